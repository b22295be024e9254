/*
 * Fits three shared editorkit dialogs to BE fonts and registers the resources of the Batch menu.
 * Each constructor hands its base a template id with the texts or file filters to use, while the
 * behaviour stays in the base. RegisterBatchDialogResources puts the strings and templates under
 * those same ids, so it has to run before one of the dialogs opens.
 */
#include "quintra_batch_dialogs.h"

#include "archive_dialogs.h"
#include "dialog_styles.h"
#include "merge_character_dlg.h"
#include "string_table.h"

namespace quintra {
namespace {
// Constexpr at namespace scope gives this static storage, so it outlives each dialog that is
// constructed from it.
constexpr editorkit::MergeCompositesForm kMergeCompositesForm{IDD_BE_MERGE_COMPOSITES, IDS_SELECT_COMPOSITES_FILE,
                                                              IDS_GIVE_BASE_AND_COMPOSITE, IDS_GIVE_ACCENT};

// "Merge Composites" (251 x 218): the composites file on the first line, the accent,
// the base and composite numbers, the placement box of the merge dialogs; OK and Cancel
// at the top right.
DialogTemplate MergeCompositesTemplate() {
  using namespace dialog_styles;
  DialogTemplate t{IDD_BE_MERGE_COMPOSITES, "Merge Composites", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                   251, 218,
                   {{IDC_MCOMP_FROM_FILE, "BUTTON", "Input from file", kCheck, 7, 8, 62, 10},
                    {IDC_MCOMP_FILE, "EDIT", "", kEdit, 70, 7, 110, 12},
                    {IDC_MCOMP_BROWSE, "BUTTON", "...", kButton, 183, 7, 14, 12},
                    {-1, "STATIC", "Accent", WS_VISIBLE, 7, 26, 48, 8},
                    {IDC_MCOMP_ACCENT, "EDIT", "", kEdit, 58, 24, 50, 12},
                    {-1, "STATIC", "Base char.", WS_VISIBLE, 7, 44, 48, 8},
                    {IDC_MCOMP_BASE_CHARS, "EDIT", "", kEdit, 58, 42, 186, 12},
                    {-1, "STATIC", "Composites", WS_VISIBLE, 7, 62, 48, 8},
                    {IDC_MCOMP_COMPOSITES, "EDIT", "", kEdit, 58, 60, 186, 12}}};
  // 84 starts the shared placement box below this dialog's last row, which ends at 60 + 12 = 72.
  const std::vector<ControlTemplate> adjustment = editorkit::MergeAdjustmentControls(84);
  t.controls.insert(t.controls.end(), adjustment.begin(), adjustment.end());
  // Template order is also the tab order, so OK and Cancel come after the placement controls
  // although they sit at the top.
  t.controls.push_back({IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 200, 7, 44, 14});
  t.controls.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, 200, 24, 44, 14});
  return t;
}
}  // namespace

// The editorkit qualifier is required: the bare name in this initializer would mean the derived
// class itself.
CMergeCompositesDlg::CMergeCompositesDlg(CWnd* parent) : editorkit::CMergeCompositesDlg(kMergeCompositesForm, parent) {}

CDataManagementDlg::CDataManagementDlg(CWnd* parent)
    : editorkit::CDataManagementDlg({IDD_BE_DATA_IMPORT, "BE Files (*.be)|*.be"}, parent) {}

CMetricsDlg::CMetricsDlg(CWnd* parent)
    : editorkit::CMetricsDlg({IDD_BE_METRICS, "*.be", "Font Files (*.be)|*.be||"}, parent) {}

void RegisterBatchDialogResources() {
  platform::RegisterStrings({
      {IDS_GIVE_ACCENT, "Please give a accent char number"},
      {IDS_SELECT_COMPOSITES_FILE, "Please select a composite text file"},
      {IDS_GIVE_BASE_AND_COMPOSITE, "please give right base char number and composite char number"},
  });
  platform::RegisterDialogTemplates({MergeCompositesTemplate(),
                                     editorkit::DataManagementTemplate(IDD_BE_DATA_IMPORT, "Data Import "),
                                     editorkit::MetricsTemplate(IDD_BE_METRICS, "Metrics")});
  editorkit::RegisterArchiveDialogResources("Open font from archive", "Save font into archive");
}

}  // namespace quintra

#include "quintra_batch_dialogs.h"

#include "archive_dialogs.h"
#include "string_table.h"

namespace quintra {
namespace {
constexpr editorkit::MergeCompositesForm kMergeCompositesForm{IDD_BE_MERGE_COMPOSITES, IDS_SELECT_COMPOSITES_FILE,
                                                              IDS_GIVE_BASE_AND_COMPOSITE, IDS_GIVE_ACCENT};
}  // namespace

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
  platform::RegisterDialogTemplates({editorkit::MergeCompositesTemplate(IDD_BE_MERGE_COMPOSITES, "Merge Composites"),
                                     editorkit::DataManagementTemplate(IDD_BE_DATA_IMPORT, "Data Import "),
                                     editorkit::MetricsTemplate(IDD_BE_METRICS, "Metrics")});
  editorkit::RegisterArchiveDialogResources("Open font from archive", "Save font into archive");
}

}  // namespace quintra

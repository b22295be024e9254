// The options dialogs of Tolvane's two check option sets: one dialog class driven by a
// table of its controls. Each control names the option field it shows (by the field's
// profile key), its kind and its place; the table's order is the order of the data
// exchange, so the first field that fails keeps the focus. The dialog holds a copy of
// the option set; the caller fills it and the em-square text, runs DoModal and copies
// the set back only on IDOK. The two serif direction fields have no control: they
// travel through the copy unchanged.
#pragma once
#include <span>

#include "afx_dialog.h"
#include "afx_gdi.h"
#include "check_options.h"

namespace tolvane {
constexpr UINT IDD_BE_OPTIONS = 138, IDD_QK_OPTIONS = 156;
constexpr int IDC_EM_LABEL = 1080, IDC_EM_TEXT = 1081, IDC_TOLERANCE_GROUP = 1067, IDC_STEM_GROUP = 1053,
              IDC_CONTOUR_GROUP = 1052, IDC_OPTIONS_PICTURE = 1050, IDC_STEM_HORIZONTAL = 1055,
              IDC_STEM_VERTICAL = 1056;

enum class OptionControlKind { kEdit, kCheck, kRadio };
// Where a control stands: a tolerance row (column 0 or 1, row 0 to 2), a stem and serif
// row (0 to 2), or a contour check (column 0 or 1, row 0 to 9).
enum class OptionPlace { kTolerance, kStem, kContour };

struct OptionControl {
  const char* key;  // the option field
  int id;
  OptionControlKind kind;
  const char* text;  // check box text, or the label before an edit
  OptionPlace place;
  int column, row;
  const char* unit = nullptr;  // the unit label after a tolerance edit
};

struct OptionsDialogLayout {
  UINT templateId;
  const char* caption;
  const OptionTable& (*table)();
  std::span<const OptionControl> controls;  // in the order of the data exchange
};

const OptionsDialogLayout& BEOptionsLayout();
const OptionsDialogLayout& QKOptionsLayout();
// Registers the templates 138 and 156, built from the two layouts.
void RegisterOptionsDialogs();
}  // namespace tolvane

class COptionsDlg : public CDialog {
 public:
  COptionsDlg(const tolvane::OptionsDialogLayout& layout, CWnd* parent);
  const tolvane::OptionsDialogLayout& Layout() const { return *m_layout; }

  BOOL OnInitDialog() override;
  // Red captions of the three groups; the em label and text in bold.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;

  // The values of the dialog, one per field of the set. After construction: tolerances
  // and widths 0, "Aligned lines", "Single start points" and "Open contours" on, every
  // other check off, no stem direction (-1), serif width direction 1 and serif length
  // direction 0.
  tolvane::CheckOptionSet m_options;
  CString m_strEmText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  const tolvane::OptionsDialogLayout* m_layout;
  // Made once, on the first colour question, and kept while the dialog lives.
  CFont m_boldFont;
  bool m_bBoldMade = false;
};

class CBEOptionsDlg : public COptionsDlg {
 public:
  explicit CBEOptionsDlg(CWnd* parent = nullptr) : COptionsDlg(tolvane::BEOptionsLayout(), parent) {}
};

class CQKOptionsDlg : public COptionsDlg {
 public:
  explicit CQKOptionsDlg(CWnd* parent = nullptr) : COptionsDlg(tolvane::QKOptionsLayout(), parent) {}
};

// The converter dialog: two buttons that ask for the two files of a conversion and run
// it, and End. The outcome of each conversion is shown in a message box.
#include <memory>
#include <optional>
#include <string>

#include "afx_dialog.h"
#include "afx_filedlg.h"
#include "afx_gdi.h"
#include "module_state.h"
#include "nadrel.h"
#include "ui_services.h"
#include "window_font.h"

namespace {

constexpr UINT IDD_MARBEC = 129;
constexpr int IDC_MARBEC_TO_BE = 1005, IDC_BE_TO_MARBEC = 1006, IDC_END = 1000;

AFX_MODULE_STATE& module_state() {
  static AFX_MODULE_STATE s("Nadrel");
  return s;
}

DialogTemplate marbec_template() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  return {IDD_MARBEC, "BE<->Marbec Bezier", kDialog, 0, 0, 186, 62,
          {{IDC_MARBEC_TO_BE, "BUTTON", "Marbec To BE", kButton, 14, 14, 70, 16},
           {IDC_BE_TO_MARBEC, "BUTTON", "BE to Marbec", kButton, 100, 14, 70, 16},
           {IDC_END, "BUTTON", "End", kButton | BS_DEFPUSHBUTTON, 58, 38, 70, 16}}};
}

// One file question; the chosen path, or nothing when the user cancelled.
std::optional<std::string> ask(CWnd* parent, bool open, const char* filter, const char* name,
                               const char* title) {
  const DWORD flags = open ? OFN_HIDEREADONLY : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  CFileDialog dialog(open ? TRUE : FALSE, nullptr, name, flags, filter, parent);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.GetPathName().str();
}

class CMarbecDialog : public CDialog {
 public:
  explicit CMarbecDialog(CWnd* parent) : CDialog(IDD_MARBEC, parent) {
    MapCommand(IDC_MARBEC_TO_BE, BN_CLICKED, [this] { OnMarbecToBE(); });
    MapCommand(IDC_BE_TO_MARBEC, BN_CLICKED, [this] { OnBEToMarbec(); });
    MapCommand(IDC_END, BN_CLICKED, [this] { EndDialog(IDC_END); });
  }
  int m_nLastStatus = 0;  // of the last customer-to-BE conversion

  // The resource's font: MS P Gothic, 9 points.
  BOOL OnInitDialog() override {
    const BOOL result = CDialog::OnInitDialog();
    m_font.CreatePointFont(90, "MS PGothic");
    platform::SetWindowFont(this, m_font);
    return result;
  }

 private:
  CFont m_font;
  void OnBEToMarbec() {
    const auto be = ask(this, true, "BE Files (*.BE)|*.be|All Files (*.*)|*.*||", "*.BE",
                        "Select BE File");
    if (!be) return;
    const auto out = ask(this, false, "Marbec Files (*.256)|*.256|All Files (*.*)|*.*||", "*.256",
                         "Give a Marbec File Name");
    if (!out) return;
    WriteMarbecFile(be->c_str(), out->c_str(), "Typeface", "VRQ");
    AfxMessageBox(nadrel::LastOutcome().Summary(), MB_OK);
  }
  void OnMarbecToBE() {
    // The patterns of the first filter are separated by ';', which the file dialog reads
    // (a ',' there would show no file at all).
    const auto in = ask(this, true,
                        "Marbec Files (*.256, *.back)|*.256;*.back|All Files (*.*)|*.*||",
                        "*.256;*.back", "Select a Marbec File");
    if (!in) return;
    const auto be = ask(this, false, "BE Files (*.BE)|*.be|All Files (*.*)|*.*||", "*.BE",
                        "Give a BE File Name");
    if (!be) return;
    ReadMarbecFile(&m_nLastStatus, in->c_str(), be->c_str());
    AfxMessageBox(nadrel::LastOutcome().Summary(), MB_OK);
  }
};

}  // namespace

void MarbecConvertion(CWnd* parent) {
  AFX_MANAGE_STATE(&module_state());
  // The library's own dialog resource, in place of any the program holds under its
  // number while the dialog runs.
  const DialogTemplate* held = platform::FindDialogTemplate(IDD_MARBEC);
  std::unique_ptr<const DialogTemplate> previous;
  if (held) previous = std::make_unique<const DialogTemplate>(*held);
  platform::RegisterDialogTemplates({marbec_template()});
  {
    CMarbecDialog dialog(parent);
    dialog.DoModal();
  }
  // The program's own template comes back; without one the number is free again (the
  // program may register its own under it later).
  if (previous) platform::RegisterDialogTemplates({*previous});
  else platform::RemoveDialogTemplate(IDD_MARBEC);
}

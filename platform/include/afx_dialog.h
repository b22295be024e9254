// Dialogs: templates as resource tables, CDialog with dialog data exchange and
// validation (the framework's standard messages), property sheets and pages.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afx_file.h"
#include "afx_win.h"

// One control of a dialog template: window class ("BUTTON", "EDIT", "STATIC",
// "LISTBOX", "COMBOBOX", "SysListView32"), style bits and rectangle in dialog units.
struct ControlTemplate {
  int id;
  const char* windowClass;
  const char* text;
  DWORD style;
  int x, y, cx, cy;
};

struct DialogTemplate {
  UINT id;
  const char* caption;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  std::vector<ControlTemplate> controls;
};

namespace platform {
// Adds (or replaces) dialog templates of the program's resources.
void RegisterDialogTemplates(const std::vector<DialogTemplate>& templates);
const DialogTemplate* FindDialogTemplate(UINT id);
// Takes a template out of the resources (a library's own, lent for one dialog).
void RemoveDialogTemplate(UINT id);
// The entries a dialog's list or combo box starts with (the template's initialisation
// data), added when the dialog's controls are made; a second call replaces them.
void RegisterDialogInitData(UINT dialogId, int controlId, std::vector<std::string> items);
// Dialog units to pixels (the dialog font's average character: 6 x 13 pixels).
int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
}  // namespace platform

class CUserException : public CException {};
class CPropertySheet;

class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlg) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int id);      // the control's window; remembers it for Fail
  HWND PrepareEditCtrl(int id);  // the same for an edit (Fail then selects its text)
  [[noreturn]] void Fail();      // focus to the last prepared control, then CUserException
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // Modeless: creates and shows the window (OnInitDialog runs inside).
  virtual BOOL Create(UINT idTemplate, CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void GotoDlgCtrl(CWnd* ctl);
  void NextDlgCtrl();
  UINT GetTemplateId() const { return m_nIDTemplate; }
  BOOL DestroyWindow() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The result given to EndDialog (0 while the dialog runs).
  int GetResult() const { return m_nResult; }

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  // Builds the window and its controls from the template (no OnInitDialog).
  BOOL CreateFromTemplate(CWnd* parent, bool child);
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  int m_nResult = 0;
  bool m_bModal = false;
  friend class CPropertySheet;
};

namespace platform {
// Tests answer modal dialogs: the hook runs once a modal dialog is initialised (its
// controls exist and hold their values). It may set controls and end the dialog
// (OnOK, OnCancel or EndDialog); a dialog the hook leaves running is cancelled, so a
// scripted run never waits for a user. Returns the previous hook; an empty one restores
// the interactive run.
using ModalDialogHook = std::function<void(CDialog&)>;
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);
}  // namespace platform

namespace platform {
// The same for property sheets: the hook runs once the modal sheet shows its first page;
// a sheet the hook leaves running is cancelled.
using ModalSheetHook = std::function<void(CPropertySheet&)>;
ModalSheetHook SetModalSheetHook(ModalSheetHook hook);
}  // namespace platform

// Dialog data exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// Validation (on saving only), with the framework's messages.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minVal, short maxVal);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minVal, double maxVal);

// The framework's validation message texts (ids of its own string table).
constexpr UINT AFX_IDP_PARSE_INT = 0xF110, AFX_IDP_PARSE_REAL = 0xF111, AFX_IDP_PARSE_INT_RANGE = 0xF112,
               AFX_IDP_PARSE_REAL_RANGE = 0xF113, AFX_IDP_PARSE_STRING_SIZE = 0xF114,
               AFX_IDP_PARSE_RADIO_BUTTON = 0xF115, AFX_IDP_PARSE_BYTE = 0xF116,
               AFX_IDP_PARSE_UINT = 0xF117;
// AFX_IDP_PARSE_UINT_RANGE shares the signed range text in the framework's table.

constexpr int PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4,
              PSBTN_CANCEL = 5, PSBTN_HELP = 6;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT idTemplate, UINT idCaption = 0);
  virtual BOOL OnSetActive() { return TRUE; }
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  void OnOK() override {}
  void OnCancel() override {}
  virtual BOOL OnApply() { OnOK(); return TRUE; }
  virtual void OnReset() { OnCancel(); }
  // A wizard's buttons on this page: Back and Next answer 0 for the neighbouring page,
  // -1 to stay, or the template id of the page to show; Finish answers FALSE to stay.
  virtual LRESULT OnWizardBack() { return 0; }
  virtual LRESULT OnWizardNext() { return 0; }
  virtual BOOL OnWizardFinish() { return OnKillActive(); }
  // A changed page enables the sheet's Apply button (disabled while no page changed).
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified; }
  CString GetCaption() const;
  BOOL IsCreated() const { return m_hWnd != nullptr; }

 protected:
  UINT m_nIDCaption;
  BOOL m_bModified = FALSE;
  class CPropertySheet* m_pSheet = nullptr;
  friend class CPropertySheet;
};

// The sheet's buttons: OK (IDOK), Cancel (IDCANCEL) and Apply, found with GetDlgItem.
constexpr int ID_APPLY_NOW = 0x3021;
// The buttons of a sheet in wizard mode, and the flags of SetWizardButtons.
constexpr int ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025;
constexpr DWORD PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8;

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  explicit CPropertySheet(const char* caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT idCaption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return m_nActive; }
  CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
  // Leaves the active page (its OnKillActive must agree) and shows another.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(const char* title) { m_strCaption = title; }

  virtual INT_PTR DoModal();
  BOOL Create(CWnd* parent = nullptr);  // modeless
  // Acts as the button would: OK and Apply validate the active page first.
  BOOL PressButton(int button);
  void EndDialog(int result);
  int GetResult() const { return m_nResult; }
  BOOL DestroyWindow() override;
  // The sheet's initialisation, once its window, buttons and first page exist.
  virtual BOOL OnInitDialog() { return TRUE; }
  // Enables Apply while a page is modified.
  void UpdateApplyButton();
  // The sheet offers a Help button (IDHELP) only when this is set before it is shown.
  BOOL m_bHasHelp = FALSE;
  // Wizard mode (set before the sheet is shown): no tabs; Back, Next or Finish and
  // Cancel; DoModal answers ID_WIZFINISH when Finish ended it.
  void SetWizardMode() { m_bWizard = true; }
  bool IsWizardMode() const { return m_bWizard; }
  // Which wizard buttons the active page offers: Back enabled with PSWIZB_BACK; Finish
  // in place of Next with PSWIZB_FINISH (disabled with PSWIZB_DISABLEDFINISH).
  void SetWizardButtons(DWORD flags);
  DWORD GetWizardButtons() const { return m_dwWizardButtons; }

 protected:
  BOOL Build(CWnd* parent);
  CString m_strCaption;
  CWnd* m_pParentWnd;
  std::vector<CPropertyPage*> m_pages;
  int m_nActive = 0;
  int m_nResult = 0;
  bool m_bModal = false;
  bool m_bWizard = false;
  DWORD m_dwWizardButtons = PSWIZB_NEXT;
};

// The QK editor's small modal dialogs that File New and the Help menu use: the choice
// between a new font and a new character, the character-number question with its
// overwrite check, and the Tip of the Day. The dialogs know no editor class: the caller
// answers the font questions of the number dialog through its hooks.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"

// The bulb of the Tip of the Day (a bitmap of the program's resources).
constexpr UINT IDB_TIP_BULB = 102;
constexpr UINT IDD_TIP_OF_THE_DAY = 103, IDD_CONFIRM_NUMBER = 145, IDD_NEW_FILE_OR_CHAR = 146;
enum : int {
  IDC_TIP_PICTURE = 1000, IDC_TIP_STARTUP = 1001, IDC_TIP_NEXT = 1002, IDC_TIP_TEXT = 1004,
  IDC_NEW_CHOICE_LIST = 1000, IDC_CHAR_NUMBER = 1123,
};
constexpr UINT IDS_DID_YOU_KNOW = 106, IDS_TIPS_FILE_MISSING = 107, IDS_TIPS_FILE_TROUBLE = 108,
               IDS_CHARACTER_EXISTS = 161, IDS_FIRST_CREATE_FONT = 162, IDS_CONFIRM_NEW_CHAR = 195,
               IDS_CONFIRM = 196, IDS_NEW_FONT_ITEM = 197, IDS_NEW_CHARACTER_ITEM = 198;

// The strings and templates above, as the program registers them with its own tables.
const std::vector<std::pair<UINT, std::string>>& QkEditorDialogStrings();
const std::vector<DialogTemplate>& QkEditorDialogTemplates();
void QkEditorRegisterDialogResources();

// "New File or Character": 0 a new font, 1 a new character; -1 until OK.
class CNewFileOrCharDlg : public CDialog {
 public:
  explicit CNewFileOrCharDlg(CWnd* parent = nullptr) : CDialog(IDD_NEW_FILE_OR_CHAR, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nChoice = -1;
  CListBox m_list;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_NEW_CHOICE_LIST, m_list); }
};

// "Enter character number" (1 to 65000). With a check flag set, OK asks the caller's
// hooks whether a font is open and whether the number is taken, asks before an
// overwrite, and counts a new character through the caller.
class CConfirmOverwriteDlg : public CDialog {
 public:
  explicit CConfirmOverwriteDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_bOverwrite = 0;
  int m_bCheckExisting = 0;
  int m_bCheckFontOpen = 0;
  CString m_strCaption;
  int m_nCharNumber = 1;

  std::function<bool()> m_fontOpen;           // a font view is current
  std::function<bool(int)> m_numberTaken;     // the number is a character of that font
  std::function<void()> m_countNewCharacter;  // the font gains a character

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CheckNumber();
};

// "Tip of the Day": tips from a text file (comment lines start with a blank, a tab or
// ';'), the next position and the file's time stamp kept in the profile section "Tip".
class CTipDlg : public CDialog {
 public:
  // noTipText is the tip shown when a whole pass through the file finds no tip line.
  explicit CTipDlg(CWnd* parent = nullptr, const char* tipsFile = "tips.txt", const char* noTipText = "");
  ~CTipDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNextTip();
  void GetNextTipString(CString& text);
  // The picture area (control 1000): white, the bulb in its top-left corner and "Did
  // you know..." beside it, centred on the bulb's height.
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  void OnPaint();
  // The tip text (control 1004) on white.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;

  int m_bStartup = TRUE;
  CString m_strTip;
  bool HasTipsFile() const { return m_file != nullptr; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  std::FILE* m_file = nullptr;
  CString m_strNoTip;
};

// "Message": the save question of a changed character, its text in static 1073 and the
// answers "Save" 6, "Don't Save" 7 and "Cancel" 2 (also the close box and Escape). Each
// program gives its own template id.
#pragma once
#include <string>

#include "afx_dialog.h"

namespace editorkit {

constexpr int IDC_MESSAGE_TEXT = 1073, IDC_MESSAGE_SAVE = 6, IDC_MESSAGE_DONT_SAVE = 7;

class CMessageDlg : public CDialog {
 public:
  explicit CMessageDlg(UINT templateId, CWnd* parent = nullptr);
  CString m_strMessage;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_MESSAGE_TEXT, m_strMessage); }
};

// Asks the save question of changed character `number` in the program's dialog: the
// format's "%d" is the number. IDYES (Save), IDNO (Don't Save) or IDCANCEL.
int AskSaveCharacter(CMessageDlg& ask, const std::string& format, int number);

// The dialog's template under the given id.
DialogTemplate MessageTemplate(UINT templateId);

}  // namespace editorkit

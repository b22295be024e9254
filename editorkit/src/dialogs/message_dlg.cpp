/*
 * Asks whether a changed character is to be saved. The two save buttons end the dialog with their
 * own ids, so the caller tells them from IDCANCEL by the result of DoModal.
 */
#include "message_dlg.h"

#include <cstdio>

namespace editorkit {

CMessageDlg::CMessageDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  MapCommand(IDC_MESSAGE_SAVE, BN_CLICKED, [this] { EndDialog(IDC_MESSAGE_SAVE); });
  MapCommand(IDC_MESSAGE_DONT_SAVE, BN_CLICKED, [this] { EndDialog(IDC_MESSAGE_DONT_SAVE); });
}

// The format is a printf pattern that may use one int. Text beyond 255 characters is cut off.
int AskSaveCharacter(CMessageDlg& ask, const std::string& format, int number) {
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), number);
  ask.m_strMessage = text;
  return static_cast<int>(ask.DoModal());
}

DialogTemplate MessageTemplate(UINT templateId) {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  return {templateId, "Message", kDialog, 0, 0, 254, 73,
          {{IDC_MESSAGE_TEXT, "STATIC", "", WS_VISIBLE, 7, 13, 240, 17},
           {IDC_MESSAGE_SAVE, "BUTTON", "Save", kButton | BS_DEFPUSHBUTTON, 20, 52, 50, 14},
           {IDC_MESSAGE_DONT_SAVE, "BUTTON", "Don't Save", kButton, 97, 52, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", kButton, 174, 52, 50, 14}}};
}

}  // namespace editorkit

// The one seam through which library and program code asks the user something:
// message boxes (and, as the window layer grows, file, folder, colour and print
// dialogs). Programs install the real implementation; tests install a scripted one.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "wintypes.h"

// Message box styles and answers (Windows values).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
};

// The installed services (never null: without a program, a silent implementation that
// answers OK / Yes and writes the text to stderr).
UiServices& Ui();
// Installs services (null restores the default); returns the previous ones.
UiServices* SetUiServices(UiServices* services);

// AfxMessageBox: a message box with the program's title as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
// A message box with a string of the calling program's string table.
int AfxMessageBox(UINT string_id, UINT type = MB_OK);

// Scripted answers for tests: each message box takes the next answer (IDOK when the
// script is empty) and is recorded.
class ScriptedUi : public UiServices {
 public:
  struct Shown {
    std::string text, caption;
    UINT type;
  };
  ScriptedUi() : m_previous(SetUiServices(this)) {}
  ~ScriptedUi() override { SetUiServices(m_previous); }
  int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
    shown.push_back({text, caption, type});
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<Shown> shown;

 private:
  UiServices* m_previous;
};

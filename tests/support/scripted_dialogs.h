// Answers a program's modal dialogs in order, each by a function of the dialog; a dialog
// without an answer is cancelled. Records the template of every dialog shown.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "afx_dialog.h"

namespace test_support {
struct ScriptedDialogs {
  ScriptedDialogs() {
    previous = platform::SetModalDialogHook([this](CDialog& d) {
      shown.push_back(d.GetTemplateId());
      if (answers.empty()) return;
      auto a = std::move(answers.front());
      answers.pop_front();
      a(d);
    });
  }
  ~ScriptedDialogs() { platform::SetModalDialogHook(previous); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
  std::deque<std::function<void(CDialog&)>> answers;
  std::vector<UINT> shown;
  platform::ModalDialogHook previous;
};
}  // namespace test_support

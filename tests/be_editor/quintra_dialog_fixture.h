// Quintra's dialogs run modally on the program's own templates: every dialog shown is
// recorded by its template and answered by the test's script.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx_dialog.h"
#include "quintra_resources.h"

namespace quintra_test {

struct ModalDialogTest : ::testing::Test {
  void SetUp() override {
    quintra::RegisterResources();
    previous = platform::SetModalDialogHook([this](CDialog& d) {
      shown.push_back(d.GetTemplateId());
      if (answer) answer(d);
    });
  }
  void TearDown() override { platform::SetModalDialogHook(previous); }
  static std::string Text(CDialog& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return s.str();
  }
  std::function<void(CDialog&)> answer;
  std::vector<UINT> shown;
  platform::ModalDialogHook previous;
};

}  // namespace quintra_test

// File>Export Font driven through a program's menu command with the Export Fonts dialog
// answered (its format list, hinting in the font information it edits), and the
// listing the export leaves. Both editors' tests use it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "afx_dialog.h"
#include "afx_win.h"
#include "export_dialogs.h"
#include "kfm_info.h"
#include "log_list.h"

namespace export_font {

// File>Export Font of the open font with the dialog answered: the format of the dialog's
// list (0 TrueType, 1 Type 1, 2 OpenType CFF), hinting On in the font information the
// dialog edits; the listing's text and its window.
struct ExportRun {
  std::string text;
  std::string out;
  CDialog* window = nullptr;
};
template <typename Frame>
ExportRun ExportThroughTheMenu(Frame* main, CWinApp* app, const std::string& dir, const std::string& title,
                               int format = 0, UINT command = 32869) {
  ExportRun run;
  run.out = dir + "/exported";
  std::filesystem::create_directories(run.out);
  app->WriteProfileString("FontExportParameters", "ExportDirectory", run.out.c_str());
  int shown = 0;
  const auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    auto* e = dynamic_cast<ZVXExport*>(&d);
    if (!e) return;
    ++shown;
    EXPECT_EQ(e->m_strFontName, title.c_str());
    if (e->m_pFontInfo) e->m_pFontInfo->ConvParams.HintingMode = 0;
    e->m_FormatCombo.UserSelect(format);
    e->OnOK();
  });
  EXPECT_TRUE(main->ExecuteCommand(command));
  platform::SetModalDialogHook(previous);
  EXPECT_EQ(shown, 1);
  CLogList* listing = CLogList::m_this;
  if (!listing) {
    ADD_FAILURE() << "no listing";
    return run;
  }
  std::ifstream in(listing->LogFile().str());
  run.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  run.window = dynamic_cast<CDialog*>(listing->GetParentWnd());
  return run;
}

}  // namespace export_font

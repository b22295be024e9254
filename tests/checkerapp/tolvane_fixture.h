// Tolvane run through its own start-up (the application object and its modal main
// dialog) with scripted boxes and dialogs: fonts in a source folder, a target folder,
// the selection made in the source list and the buttons clicked as a user does.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "afx_frame.h"
#include "be_fonts.h"
#include "format_converter.h"
#include "lodrix.h"
#include "scoped_temp_dir.h"
#include "splash_wnd.h"
#include "tolvane.h"
#include "ui_services.h"

namespace tolvane_test {
namespace fs = std::filesystem;

inline QWidget* Widget(CWnd* w) { return w ? reinterpret_cast<QWidget*>(w->m_hWnd) : nullptr; }

// The lines of a result listing.
inline std::vector<std::string> LogLines(CLogList* log) {
  std::vector<std::string> out;
  CListBox* lb = log ? log->ListBox() : nullptr;
  for (int i = 0; lb && i < lb->GetCount(); ++i) {
    CString t;
    lb->GetText(i, t);
    out.push_back(t.str());
  }
  return out;
}

// The number of characters of a QK font by its header, -1 when it cannot be opened.
inline int QKCharacterCount(const std::string& font) {
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", font.c_str());
  a.m_nCommandCode = 4;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenExistingFont(&a, &h);
  if (a.m_nStatus != 0) return -1;
  const int n = static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount));
  Lodrix_CloseFont(&a);
  return n;
}

struct Fixture : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel");
    source = tmp.Mkdir("source");
    target = tmp.Mkdir("target");
  }
  // Runs the program; drive works the open dialog, then Quit ends it.
  void Run(const std::function<void(CTolvaneDlg&)>& drive, bool splash = false) {
    CTolvaneApp app;
    app.m_bShowSplash = splash;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pDlg, nullptr);
      dlg = app.m_pDlg.get();
      drive(*app.m_pDlg);
      Click(IDCANCEL);
    });
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    dlg = nullptr;
  }
  // A click on a button as the user gives it: a disabled button does nothing.
  bool Click(int id) {
    QAbstractButton* b = qobject_cast<QAbstractButton*>(Widget(dlg->GetDlgItem(id)));
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id) && dlg->GetDlgItem(id)->IsWindowEnabled(); }
  // The source and target folders, the format combo ("BE Format" 0, "QK Format" 1).
  void Folders(const std::string& from, const std::string& to, int format = 0) {
    dlg->m_comboFormat.SetCurSel(format);
    dlg->SendCommandFrom(tolvane::IDC_FORMAT, CBN_SELENDOK, dlg->m_comboFormat.m_hWnd);
    dlg->m_pInput->SetDirPath(from.c_str());
    dlg->m_pInput->Update(1);
    dlg->m_pOutputSelector->SetDirPath(to.c_str());
    dlg->m_pOutputSelector->Update(1);
  }
  // Selects every file of the source list (or the named ones) as a user does.
  void SelectSources(const std::vector<std::string>& names = {}) {
    CListCtrl& list = dlg->m_listSource;
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const std::string text = list.GetItemText(i, 0).str();
      if (names.empty() || std::find(names.begin(), names.end(), text) != names.end())
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    dlg->SendNotifyFrom(tolvane::IDC_SOURCE_LIST, NM_CLICK, list.m_hWnd);
  }
  std::vector<std::string> Listing() { return LogLines(dlg->m_pLogList.get()); }
  bool Listed(const std::string& line) {
    const auto l = Listing();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  int CountListed(const std::string& prefix) {
    int n = 0;
    for (const auto& l : Listing()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Files of a folder by name.
  static std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A BE font of a few shapes (with a corner and circles), and its QK twin made by the
  // format converter.
  std::string BEFont(const std::string& name, std::vector<int> numbers = {108, 130, 324}) {
    const std::string path = source + "/" + name;
    EXPECT_TRUE(be_fonts::Make(path, be_fonts::Shapes(numbers),
                               {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kCapHeight, 700},
                                {QKFontHeader::kXHeight, 500}, {QKFontHeader::kDistance, 200}},
                               "fixture"));
    return path;
  }
  std::string QKFont(const std::string& name, std::vector<int> numbers = {108, 130, 324}, int em = 1000) {
    const std::string be = tmp.Mkdir("be") + "/" + name + ".be";
    EXPECT_TRUE(be_fonts::Make(be, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}}));
    const std::string path = source + "/" + name;
    CZVXFormatConverter converter;
    EXPECT_EQ(converter.ConvertBEtoQK(be.c_str(), em, path.c_str()), 0);
    return path;
  }

  void TearDown() override { platform::SetDataFolder(""); }
  // The fonts the source list shows.
  int SourceFonts() {
    int n = 0;
    for (int i = 0; i < dlg->m_listSource.GetItemCount(); ++i) {
      const std::string t = dlg->m_listSource.GetItemText(i, 0).str();
      n += t.size() > 3 && (t.ends_with(".be") || t.ends_with(".qk"));
    }
    return n;
  }
  // Selects the named files of the target list as a user does.
  void SelectTargets(const std::vector<std::string>& names) {
    CListCtrl& list = dlg->m_listTarget;
    dlg->m_pOutputSelector->Update(0);
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const std::string text = list.GetItemText(i, 0).str();
      if (std::find(names.begin(), names.end(), text) != names.end()) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    dlg->SendNotifyFrom(tolvane::IDC_TARGET_LIST, NM_CLICK, list.m_hWnd);
  }
  ScopedConfigHome home;
  ScopedTempDir tmp;
  ScriptedUi ui;
  std::string source, target;
  CTolvaneDlg* dlg = nullptr;
};

}  // namespace tolvane_test

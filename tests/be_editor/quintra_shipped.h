// Quintra's shipped start-up driven through the desktop's own dialogs (the Qt UI
// services on the offscreen platform): the fixture that runs it with a driver script,
// and the main frame's widgets.
#pragma once
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "afx_profile.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace quintra_test {
using namespace real_ui;

inline quintra::CMainFrame* Main() {
  return QuintraApp() ? dynamic_cast<quintra::CMainFrame*>(QuintraApp()->m_pMainWnd) : nullptr;
}
inline QWidget* Widget(const CWnd& w) { return reinterpret_cast<QWidget*>(w.m_hWnd); }
inline QMenu* MenuOf(QWidget* window, const char* title) {
  for (QAction* a : window->findChild<QMenuBar*>()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}
// Chooses an item of the main window's menu by its text (without '&' and the key);
// FALSE when it is missing or disabled (the menu's update runs first, as when opened).
inline bool Menu(const char* menu, const char* item) {
  QMenuBar* bar = Widget(*Main())->findChild<QMenuBar*>();
  if (!bar) return false;
  std::function<bool(QMenu*)> find = [&](QMenu* m) {
    emit m->aboutToShow();
    for (QAction* a : m->actions()) {
      if (a->menu() && find(a->menu())) return true;
      if (a->text().section('\t', 0, 0).remove('&') == item) {
        if (!a->isEnabled()) return false;
        a->trigger();
        return true;
      }
    }
    return false;
  };
  for (QAction* a : bar->actions())
    if (a->text().remove('&') == menu && a->menu()) return find(a->menu());
  return false;
}

// The documents the program has open.
inline std::vector<CDocument*> Documents() {
  std::vector<CDocument*> out;
  for (CDocTemplate* t : platform::DocTemplates())
    for (CDocument* d : t->Documents()) out.push_back(d);
  return out;
}
// Chooses the menu item of the main window's menu bar by its text.
inline bool Choose(const char* menu, const char* item) {
  QMenu* m = MenuOf(Widget(*Main()), menu);
  if (!m) return false;
  for (QAction* a : m->actions())
    if (a->text().section('\t', 0, 0) == item && a->isEnabled()) {
      a->trigger();
      return true;
    }
  return false;
}
inline CRect WindowRect(const CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}
// Double-clicks the font window's cell of a character number, as a user opens its
// editor; the editor then active, or null.
inline quintra::ViewCharEditor* DoubleClickCell(CQuintraView* view, int number) {
  if (!view) return nullptr;
  const std::vector<int>& numbers = view->GetDocument()->Numbers();
  for (int i = 0; i < static_cast<int>(numbers.size()); ++i)
    if (numbers[static_cast<size_t>(i)] == number) {
      view->EnsureVisible(i);
      const CRect r = view->CellClientRect(i);
      view->OnLButtonDblClk(0, CPoint(r.left + 5, r.top + 5));
      platform::PumpFor(20);
      return dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    }
  return nullptr;
}
// A BE font of TeX Gyre Heros glyphs (by glyph name) under the given codes, with its body
// size and a Distance of 210.
inline void WriteHerosFont(const std::string& path, const std::map<std::string, int>& wanted, int body) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  std::map<int, be_fonts::Char> chars;
  for (const be_glyphs::Glyph& g : glyphs) {
    auto it = wanted.find(g.name);
    if (it == wanted.end()) continue;
    be_fonts::Char& c = chars[it->second];
    c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  }
  ASSERT_EQ(chars.size(), wanted.size());
  ASSERT_TRUE(be_fonts::Make(path, chars, {{QKFontHeader::kBodySize, body}, {QKFontHeader::kDistance, 210}}));
}
// Opens a BE font as File>Open does with its path; the font window is then active.
inline void OpenFont(const std::string& font) {
  ASSERT_NE(QuintraApp()->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  ASSERT_NE(QuintraApp()->m_pActiveFontView, nullptr);
}
struct QuintraStart : ::testing::Test {
  // The program folder's tables as the build lays them beside the programs.
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/");
  }
  void TearDown() override { platform::SetDataFolder(""); }
  // The shipped start-up path with the given arguments, the driver running its script
  // once the main frame is up and no message is waiting.
  int RunShipped(std::vector<std::string> args, Driver& driver) {
    args.insert(args.begin(), "Quintra");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    driver.ready = [] { return Main() && Main()->IsWindowVisible() && !platform::ModalWindowActive(); };
    driver.Start();
    return quintra::RunProgram(static_cast<int>(argv.size()), argv.data());
  }
  static void Quit() {
    if (quintra::CMainFrame* m = Main()) m->OnClose();
  }
  static void Screenshot(const char* name) {
    platform::PumpFor(30);
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(Main()->SaveScreenshot(path.c_str()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  }
  ScopedConfigHome home;
};

}  // namespace quintra_test

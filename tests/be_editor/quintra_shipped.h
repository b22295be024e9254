// Quintra's shipped start-up driven through the desktop's own dialogs (the Qt UI
// services on the offscreen platform): the fixture that runs it with a driver script,
// and the main frame's widgets.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "afx_profile.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "mouse_driver.h"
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
// The documents the program has open.
inline std::vector<CDocument*> Documents() {
  std::vector<CDocument*> out;
  for (CDocTemplate* t : platform::DocTemplates())
    for (CDocument* d : t->Documents()) out.push_back(d);
  return out;
}
// Chooses the item of a menu of the main window's menu bar by its text (the shortcut
// after the tab aside), as a user does; false when it is not there or greyed.
inline bool Choose(const char* menu, const char* item) {
  if (Main()) Main()->UpdateAllCommands();
  QMenu* m = Main() ? MenuOf(Widget(*Main()), menu) : nullptr;
  if (!m) return false;
  for (QAction* a : m->actions())
    if (a->text().section('\t', 0, 0) == item && a->isEnabled()) {
      a->trigger();
      return true;
    }
  return false;
}
// Chooses an item of the main window's menu bar (or of one of its submenus) by its text
// without the '&', as a user does; FALSE when it is missing or disabled.
inline bool ChooseMenuItem(const char* menu, const char* item) {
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
// The pixels of a window that are clearly red, as the window paints them now.
inline int RedPixels(const CWnd& w, const std::function<bool(QRgb)>& red) {
  platform::PumpFor(5);
  const QImage shot = Widget(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    n += static_cast<int>(std::count_if(row, row + shot.width(), red));
  }
  return n;
}
// The same, under the name the font administration tests use.
inline bool Menu(const char* menu, const char* item) { return ChooseMenuItem(menu, item); }
// A menu entry of the main window by its texts (without '&' and the key), triggered
// when enabled; FALSE when it is missing or greyed.
inline QAction* FindEntry(QMenu* menu, const std::vector<std::string>& path, size_t at) {
  if (!menu) return nullptr;
  emit menu->aboutToShow();  // its entries enabled and checked as the user sees them
  for (QAction* a : menu->actions()) {
    if (a->text().section('\t', 0, 0).remove('&').toStdString() != path[at]) continue;
    if (at + 1 == path.size()) return a;
    return FindEntry(a->menu(), path, at + 1);
  }
  return nullptr;
}
inline QAction* Entry(const std::vector<std::string>& path) {
  Main()->UpdateAllCommands();
  QMenu* functions = nullptr;
  for (QAction* a : Widget(*Main())->findChild<QMenuBar*>()->actions())
    if (a->text().remove('&').toStdString() == path[0]) functions = a->menu();
  return FindEntry(functions, path, 1);
}
inline bool Choose(const std::vector<std::string>& path) {
  QAction* a = Entry(path);
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  platform::PumpFor(5);
  return true;
}

// The bytes of a file (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The texts of the message boxes the driver answered, in order.
inline std::vector<std::string> MessagesOf(const Driver& d) {
  std::vector<std::string> out;
  for (const Seen& s : d.seen)
    if (s.kind == "message") out.push_back(s.text);
  return out;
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
// A double click as the mouse gives it, on the deepest window under the point.
inline void MouseDoubleClick(QWidget* top, QPoint at) {
  QWidget* w = top->childAt(at) ? top->childAt(at) : top;
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFrom(top, at));
  platform::PumpFor(20);
}

// Opens the font and double-clicks the cell of the character; its editor, or null.
inline quintra::ViewCharEditor* OpenEditorByMouse(const std::string& font, int number) {
  OpenFont(font);
  auto* view = dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView);
  if (!view) return nullptr;
  const std::vector<int>& numbers = view->GetDocument()->Numbers();
  const auto at = std::find(numbers.begin(), numbers.end(), number);
  if (at == numbers.end()) return nullptr;
  const int index = static_cast<int>(at - numbers.begin());
  view->EnsureVisible(index);
  const CRect r = view->CellClientRect(index);
  MouseDoubleClick(Widget(*view), QPoint(r.left + 5, r.top + 5));
  auto* editor = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
  EXPECT_TRUE(editor && editor->m_CharData.m_header[3] == number);
  return editor;
}

// Kerbol reads character number of the font back as the editor showed it (the font
// stores a character with its x minimum 0: the same up to one shift in x).
inline void ExpectStoredUpToXShift(const std::string& font, int number, const mouse_driver::GlyphPoints& shown) {
  const be_fonts::Font f = be_fonts::Read(font);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.chars.count(number), 1u);
  const be_fonts::Char& c = f.chars.at(number);
  ASSERT_EQ(c.x.size(), shown.x.size());
  ASSERT_FALSE(c.x.empty());
  const float dx = c.x[0] - shown.x[0];
  for (size_t i = 0; i < c.x.size(); ++i) {
    EXPECT_NEAR(c.x[i] - shown.x[i], dx, 1.0f) << i;
    EXPECT_NEAR(c.y[i], shown.y[i], 1.0f) << i;
  }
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

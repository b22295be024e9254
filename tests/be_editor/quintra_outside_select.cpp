// Quintra's character chooser (dialog 139 of the main frame, started through the shipped
// start-up) on a BE font of TeX Gyre Heros glyphs written through Kerbol: the numbers in
// index order, the BE outline drawn in red, typed numbers, OK. No BE font window exists
// yet, so a stand-in font view takes the cell selection.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "editor_model.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using namespace real_ui;

quintra::CMainFrame* Main() {
  return QuintraApp() ? dynamic_cast<quintra::CMainFrame*>(QuintraApp()->m_pMainWnd) : nullptr;
}

// The font view the chooser talks to: its cells and the selections it was given.
struct StandInFontView : editorkit::FontHost {
  bool HasFontWindow() const override { return true; }
  int CellCount() const override { return cells; }
  void SelectCell(int index) override { selected.push_back(index); }
  int FontBodySize() const override { return body; }
  int cells = 0, body = 1000;
  std::vector<int> selected;
};

// Pixels of the window that are clearly red.
int RedCount(const CWnd& w) {
  return quintra_test::RedPixels(w, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; });
}

struct QuintraChooser : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/");
    std::string error;
    const auto& glyphs = be_glyphs::heros(&error);
    ASSERT_GE(glyphs.size(), 60u) << error;
    const std::string path = fonts / "heros.be";
    {
      // Letters of the font under numbers out of order.
      KorrinFileAccessParam writer;
      std::snprintf(writer.m_szFileName, sizeof writer.m_szFileName, "%s", path.c_str());
      writer.m_nCommandCode = 1;
      writer.m_nUnit = 98;
      writer.AllocIOBuffer();
      QKFontHeader created{};
      Kerbol_OpenFont(&writer, &created);
      ASSERT_EQ(writer.m_nStatus, 0);
      for (std::size_t i = 0; i < kNumbers.size(); ++i) {
        QKCharData g;
        be_glyphs::to_char_data(glyphs[40 + i], g);
        g.m_header[3] = static_cast<std::int16_t>(kNumbers[i]);
        int written = -1, flushed = -1;
        Kerbol_SaveCharKXY_New(1, &writer, kNumbers[i], &g, &written, &flushed);
        ASSERT_EQ(written, 0);
      }
      Kerbol_SaveFont(&writer);
      Kerbol_CloseFont(&writer);
    }
    // Opened again as a font view would have it.
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = 4;
    access.m_nUnit = 99;
    access.AllocIOBuffer();
    Kerbol_OpenExistingFont(&access, &header);
    ASSERT_EQ(access.m_nStatus, 0);
    Kerbol_GetRecIndex(&access, &header, &index);
    ASSERT_NE(index, nullptr);
    HandleClass lock(index, 1);
    const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; i < static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)); ++i)
      order.push_back(words[3 * i]);
    ASSERT_EQ(order.size(), kNumbers.size());
  }
  void TearDown() override {
    platform::SetDataFolder("");
    Kerbol_CloseFont(&access);
    FreeHandle(&index);
  }
  int LineOf(int number) const {
    return static_cast<int>(std::find(order.begin(), order.end(), number) - order.begin());
  }
  const std::vector<int> kNumbers = {650, 65, 612, 7, 1000, 66};
  ScopedConfigHome home;
  ScopedTempDir fonts;
  KorrinFileAccessParam access;
  QKFontHeader header{};
  HGLOBAL index = nullptr;
  std::vector<int> order;  // the numbers in index order
  StandInFontView view;
};

TEST_F(QuintraChooser, ListsTheIndexDrawsTheOutlineAndSelectsTheCell) {
  Driver d;
  d.ready = [] { return Main() && Main()->IsWindowVisible() && !platform::ModalWindowActive(); };
  d.Then([&] {
    CSelectCharacterDlg& c = Main()->m_dlgSelectCharacter;
    c.ShowWindow(SW_SHOW);
    c.FillCharacterList(&index, header, &access, &view);
    ASSERT_EQ(c.m_listChars.GetCount(), static_cast<int>(order.size()));
    for (int i = 0; i < c.m_listChars.GetCount(); ++i) {
      CString s;
      c.m_listChars.GetText(i, s);
      EXPECT_EQ(s.str(), std::to_string(order[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(c.m_listChars.GetCurSel(), 0);
    EXPECT_EQ(c.m_nCharNumber, order[0]);
    EXPECT_EQ(c.m_previewChar.m_header[3] & 0xFFFF, order[0]) << "read through Kerbol";
    EXPECT_GT(RedCount(c.m_wndPreview), 20) << "the BE outline in red";
    const std::string shot = std::string(KORRIN_BINARY_DIR) + "/quintra_select_character.png";
    EXPECT_TRUE(platform::SaveWindowImage(c.m_hWnd, shot.c_str()));
    // Typed numbers: the number itself, else the first line that begins with it.
    struct Case {
      const char* typed;
      int number;
    };
    const Case cases[] = {{"612", 612}, {"100", 1000}, {"65", 65}, {"7", 7}};
    for (const Case& k : cases) {
      SCOPED_TRACE(k.typed);
      c.SetDlgItemText(IDC_SELECT_NUMBER, k.typed);
      EXPECT_EQ(c.m_listChars.GetCurSel(), LineOf(k.number));
      EXPECT_EQ(c.m_previewChar.m_header[3] & 0xFFFF, k.number);
    }
    // OK gives the line's cell to the font view and hides the chooser.
    view.cells = static_cast<int>(order.size());
    c.SetDlgItemText(IDC_SELECT_NUMBER, "1000");
    c.OnOK();
    EXPECT_EQ(view.selected, std::vector<int>{LineOf(1000)});
    EXPECT_FALSE(c.IsWindowVisible());
    // A font view without that many cells: the message, and the chooser stays up.
    view.cells = LineOf(1000);
    c.ShowWindow(SW_SHOW);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] { Main()->m_dlgSelectCharacter.OnOK(); });
  d.Then([&] {
    EXPECT_EQ(view.selected.size(), 1u);
    EXPECT_TRUE(Main()->m_dlgSelectCharacter.IsWindowVisible());
    // An empty index: nothing listed, nothing read.
    QKFontHeader empty = header;
    empty.Word(QKFontHeader::kCharCount) = 0;
    CSelectCharacterDlg& c = Main()->m_dlgSelectCharacter;
    c.FillCharacterList(&index, empty, &access, &view);
    EXPECT_EQ(c.m_listChars.GetCount(), 0);
    Main()->OnClose();
  });
  d.Start();
  char name[] = "Quintra";
  char* argv[] = {name};
  EXPECT_EQ(quintra::RunProgram(1, argv), 0);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].text, "The Character has not been found in this font.");
  EXPECT_FALSE(d.unexpected);
}

}  // namespace

// Quintra's font window through the shipped start-up (the Qt UI services, offscreen):
// BE fonts of TeX Gyre Heros glyphs written through Kerbol, opened from the command
// line; the grid's cells and their layout, deleting a character, the Font Header and
// File>Save, read back through Kerbol; screenshots of the window.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;

quintra::CMainFrame* Main() {
  return QuintraApp() ? dynamic_cast<quintra::CMainFrame*>(QuintraApp()->m_pMainWnd) : nullptr;
}
CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
void Command(UINT id) {
  if (CQuintraView* view = FontView()) view->GetParentFrame()->SendMessage(WM_COMMAND, id, 0);
}
// The dialog object of a modal window the desktop shows.
CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }

// A BE font of count characters numbered first, first + step, ... drawn as the letters of
// TeX Gyre Heros in turn, body size 1000.
void WriteFont(const std::string& path, int count, int first = 1, int step = 1) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_GE(glyphs.size(), 60u) << error;
  KorrinFileAccessParam writer;
  std::snprintf(writer.m_szFileName, sizeof writer.m_szFileName, "%s", path.c_str());
  writer.m_nCommandCode = 1;
  writer.m_nUnit = 97;
  writer.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenFont(&writer, &header);
  ASSERT_EQ(writer.m_nStatus, 0);
  header.Word(QKFontHeader::kBodySize) = 1000;
  header.Word(QKFontHeader::kDistance) = 210;
  {
    HandleClass buf(writer.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&header, static_cast<short*>(buf.Lock()));
  }
  for (int i = 0; i < count; ++i) {
    QKCharData g;
    be_glyphs::to_char_data(glyphs[34 + static_cast<size_t>(i) % 26], g);
    const int number = first + i * step;
    g.m_header[3] = static_cast<std::int16_t>(number);
    std::memcpy(writer.m_szCommand, "write", 5);
    Kerbol_SaveCharKXY(&writer, number, &g);
    ASSERT_EQ(writer.m_nStatus, 0) << number;
  }
  Kerbol_SaveFont(&writer);
  Kerbol_CloseFont(&writer);
}

// The font as Kerbol reads it back: its header and its character numbers.
struct ReadBack {
  explicit ReadBack(const std::string& path) {
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
    p.m_nCommandCode = 4;
    p.m_nUnit = 96;
    p.AllocIOBuffer();
    Kerbol_OpenExistingFont(&p, &header);
    status = p.m_nStatus;
    if (status != 0) return;
    HGLOBAL index = nullptr;
    Kerbol_GetRecIndex(&p, &header, &index);
    if (index) {
      HandleClass lock(index, 1);
      const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
      for (int i = 0; i < static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)); ++i)
        numbers.push_back(words[3 * i]);
    }
    Kerbol_CloseFont(&p);
    FreeHandle(&index);
  }
  QKFontHeader header{};
  int status = -1;
  std::vector<int> numbers;
};

struct QuintraFontWindow : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/");
  }
  void TearDown() override { platform::SetDataFolder(""); }
  // The shipped start-up; the script's first step opens the font (Open).
  int Run(Driver& d) {
    std::string name = "Quintra";
    char* argv[] = {name.data()};
    d.ready = [] { return Main() && Main()->IsWindowVisible() && !platform::ModalWindowActive(); };
    d.Start();
    return quintra::RunProgram(1, argv);
  }
  // Opens the font in its font window through the program's document template.
  static void Open(const std::string& font) {
    CQuintraApp* app = QuintraApp();
    ASSERT_NE(app, nullptr);
    CDocTemplate* t = app->m_pDocTemplate;
    if (!t) {
      t = new CDocTemplate(quintra::IDR_QUINTRATYPE, RUNTIME_CLASS(CQuintraDoc), &quintra::CChildFrame::classCChildFrame,
                           RUNTIME_CLASS(CQuintraView));
      platform::AddDocTemplate(t);
    }
    ASSERT_NE(t->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    ASSERT_NE(FontView(), nullptr);
  }
  static void Quit() {
    if (quintra::CMainFrame* m = Main()) m->OnClose();
  }
  static void Screenshot(const char* name) {
    platform::PumpFor(30);
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(Main()->SaveScreenshot(path.c_str()));
  }
  // Clicks the cell at an index position (scrolled into the window first).
  static void ClickCell(CQuintraView* view, int position) {
    view->EnsureVisible(position);
    const CRect r = view->CellClientRect(position);
    view->OnLButtonDown(0, CPoint(r.left + 5, r.top + 5));
  }
  // Every cell at its index position, its number the index's.
  static void ExpectCellsFollowTheIndex(CQuintraView* view) {
    const std::vector<int>& numbers = view->GetDocument()->Numbers();
    ASSERT_EQ(view->CellCount(), static_cast<int>(numbers.size()));
    for (int i = 0; i < view->CellCount(); ++i) ASSERT_EQ(view->Cell(i)->m_nCharIndex, i);
  }
  ScopedConfigHome home;
  ScopedTempDir dir;
};

// The grid's cells: 30 x 45 in 4 columns until (count div 4 + 1) x 45 passes the 16-bit
// window coordinates, then 20 x 30 in 6; a character added refits the grid.
TEST_F(QuintraFontWindow, CellsSwitchToSmallOnesPastTheSixteenBitHeight) {
  struct Case {
    int count;
    bool addOne;
    int width, columns;
    const char* shot;
  };
  const Case cases[] = {
      {2911, false, 30, 4, "quintra_font_window_2911.png"},
      {2912, false, 20, 6, "quintra_font_window_2912.png"},
      {2911, true, 20, 6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << (c.addOne ? " and one added" : ""));
    const std::string font = dir / ("grid" + std::to_string(c.count) + (c.addOne ? "a" : "") + ".be");
    WriteFont(font, c.count);
    Driver d;
    d.Then([&] { Open(font); });
    d.Then([&] {
      CQuintraView* view = FontView();
      ASSERT_NE(view, nullptr);
      if (c.addOne) {
        EXPECT_EQ(view->m_cellSize, 30);
        ASSERT_TRUE(view->GetDocument()->AddEmptyCharacter(c.count + 1));
        ASSERT_NE(view->AddCharacterCell(c.count), nullptr);
      }
      const int count = c.count + (c.addOne ? 1 : 0);
      EXPECT_EQ(view->CellCount(), count);
      EXPECT_EQ(view->m_cellSize, c.width);
      EXPECT_EQ(view->CellHeight(), c.width * 3 / 2);
      EXPECT_EQ(view->m_columns, c.columns);
      // The scroll sizes: 100 wide, (count div columns + 1) rows of 1.5 widths.
      EXPECT_EQ(view->GetTotalSize(), CSize(100, (count / c.columns + 1) * c.width * 3 / 2));
      // Neighbours share their border: cell 7 one row down, a column in.
      const int col = 7 % c.columns, row = 7 / c.columns;
      EXPECT_EQ(view->CellRect(7), CRect(col * (c.width - 1), static_cast<int>((1.5 * c.width - 1) * row),
                                         col * (c.width - 1) + c.width,
                                         static_cast<int>((1.5 * c.width - 1) * row) + c.width * 3 / 2));
      ExpectCellsFollowTheIndex(view);
      if (c.shot) Screenshot(c.shot);
      Quit();
    });
    EXPECT_EQ(Run(d), 0);
    EXPECT_FALSE(d.unexpected);
    EXPECT_TRUE(d.seen.empty()) << d.seen.front().text;
  }
}

// Deleting the middle character of five: after the question the font lacks it, every
// later cell moves up one place, and no cell is selected; No keeps the font.
TEST_F(QuintraFontWindow, DeletingAMiddleCharacterRenumbersTheCells) {
  const std::string font = dir / "five.be";
  WriteFont(font, 5, 10, 10);
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    CQuintraView* view = FontView();
    ASSERT_NE(view, nullptr);
    ClickCell(view, 2);
    EXPECT_EQ(view->m_pSelectedCell, view->Cell(2));
    EXPECT_EQ(view->Cell(2)->m_bSelected, 1);
    Command(quintra::ID_FILE_DELETE_CHARACTER);  // answered No
  });
  d.Answer_(Click(QMessageBox::No));
  d.Then([&] {
    CQuintraView* view = FontView();
    EXPECT_EQ(view->GetDocument()->Numbers(), (std::vector<int>{10, 20, 30, 40, 50}));
    view->OnKeyDown(VK_DELETE, 1, 0);  // answered Yes
  });
  d.Answer_(Click(QMessageBox::Yes));
  d.Then([&] {
    CQuintraView* view = FontView();
    EXPECT_EQ(view->GetDocument()->Numbers(), (std::vector<int>{10, 20, 40, 50}));
    ExpectCellsFollowTheIndex(view);
    EXPECT_EQ(view->m_pSelectedCell, nullptr);
    for (int i = 0; i < view->CellCount(); ++i) EXPECT_EQ(view->Cell(i)->m_bSelected, 0) << i;
    EXPECT_EQ(view->GetTotalSize(), CSize(100, 90)) << "(4 div 4 + 1) rows";
    Screenshot("quintra_font_window_deleted.png");
    // Backspace with nothing selected.
    view->OnKeyDown(VK_BACK, 1, 0);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    EXPECT_EQ(FontView()->CellCount(), 4);
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 3u);
  EXPECT_EQ(d.seen[0].text, "Do you really want to delete this glyph ?");
  EXPECT_EQ(d.seen[1].text, "Do you really want to delete this glyph ?");
  EXPECT_EQ(d.seen[2].text, "Please select one character first!");
  const ReadBack back(font);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.numbers, (std::vector<int>{10, 20, 40, 50}));
}

// Edit>Change Font Header: the values of words 59 to 67 and the name go into the header
// and, after File>Save, into the file; a name longer than the header's field is refused
// and the dialog comes back.
TEST_F(QuintraFontWindow, FontHeaderWordsPersistAfterSave) {
  const std::string font = dir / "header.be";
  WriteFont(font, 3);
  struct Field {
    int control, word, value;
  };
  const Field fields[] = {{1016, QKFontHeader::kCapHeight, 712}, {1015, QKFontHeader::kBodySize, 1000},
                          {1017, QKFontHeader::kXHeight, 523},   {1018, QKFontHeader::kDistance, 212},
                          {1019, QKFontHeader::kTextDistance, 1190}, {1057, QKFontHeader::kStem, 88},
                          {1055, QKFontHeader::kAngle, -120},    {1056, QKFontHeader::kCharWidth, 560}};
  const std::string longName(41, 'N');
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] { Command(quintra::ID_EDIT_CHANGE_FONT_HEADER); });
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(1218, longName.c_str());
    dlg->OnOK();
  });
  d.Answer_(PressKey(Qt::Key_Return));  // the name is too long
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    CString shown;
    dlg->GetDlgItemText(1218, shown);
    EXPECT_EQ(shown.str(), longName) << "the dialog comes back with the name typed";
    dlg->SetDlgItemText(1218, "Heros Test");
    for (const Field& f : fields) dlg->SetDlgItemText(f.control, std::to_string(f.value).c_str());
    dlg->OnOK();
  });
  d.Then([&] {
    CQuintraDoc* doc = FontView()->GetDocument();
    EXPECT_TRUE(doc->IsModified());
    for (const Field& f : fields) EXPECT_EQ(doc->m_header.Word(f.word), f.value) << f.word;
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 3u);
  EXPECT_EQ(d.seen[0].text, "Font Header");
  EXPECT_NE(d.seen[1].text.find("too long"), std::string::npos) << d.seen[1].text;
  const ReadBack back(font);
  ASSERT_EQ(back.status, 0);
  for (const Field& f : fields) EXPECT_EQ(back.header.Word(f.word), f.value) << f.word;
  EXPECT_STREQ(back.header.m_szFontName, "Heros Test");
  EXPECT_EQ(back.numbers.size(), 3u);
}

}  // namespace

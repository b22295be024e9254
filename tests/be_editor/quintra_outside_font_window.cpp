// Quintra's font window through the shipped start-up (the Qt UI services, offscreen):
// BE fonts of TeX Gyre Heros glyphs written through Kerbol, opened from the command
// line; the grid's cells and their layout, deleting a character, the Font Header and
// File>Save, read back through Kerbol; screenshots of the window.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_BBOX_H

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <map>
#include <set>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "be_glyphs.h"
#include "cell_outline_compare.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"
#include "quintra_shipped.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
void Command(UINT id) {
  if (CQuintraView* view = FontView()) view->GetParentFrame()->SendMessage(WM_COMMAND, id, 0);
}
// The dialog object of a modal window the desktop shows.
CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }

// A BE font of count characters numbered first, first + step, ... drawn as the glyphs of
// TeX Gyre Heros in turn (glyph 34 on, or the glyphs listed), body size 1000.
void WriteFont(const std::string& path, int count, int first = 1, int step = 1, const std::vector<size_t>& pick = {}) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_GE(glyphs.size(), 60u) << error;
  std::map<int, be_fonts::Char> chars;
  for (int i = 0; i < count; ++i) {
    const be_glyphs::Glyph& g = glyphs[pick.empty() ? 34 + static_cast<size_t>(i) % 26 : pick[static_cast<size_t>(i)]];
    be_fonts::Char& c = chars[first + i * step];
    c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  }
  ASSERT_TRUE(be_fonts::Make(path, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
}

struct QuintraFontWindow : quintra_test::QuintraStart {
  // The shipped start-up; the script's first step opens the font (Open).
  int Run(Driver& d) { return RunShipped({}, d); }
  // Opens the font in its font window as File>Open does.
  static void Open(const std::string& font) {
    CQuintraApp* app = QuintraApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    ASSERT_NE(FontView(), nullptr);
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
      if (c.width == 30 && !c.addOne) {
        // A wider (maximised) window takes as many columns as its width holds.
        CFrameWnd* frame = view->GetParentFrame();
        CRect r;
        frame->GetWindowRect(&r);
        frame->MoveWindow(0, 0, 500, r.Height());
        platform::PumpFor(10);
        CRect client;
        view->GetClientRect(&client);
        EXPECT_GT(view->m_columns, 4);
        EXPECT_EQ(view->m_columns, (client.Width() - 1) / 29);
        EXPECT_LE(view->CellRect(view->m_columns - 1).right, client.Width());
      }
      Quit();
    });
    EXPECT_EQ(Run(d), 0);
    EXPECT_FALSE(d.unexpected);
    EXPECT_TRUE(d.seen.empty()) << d.seen.front().text;
  }
}

// Deleting the middle character of five: after the question the font lacks it, every
// later cell moves up one place, and no cell is selected; No keeps the font, and so do
// no selection and an open character.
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
    CQuintraView* view = FontView();
    EXPECT_EQ(view->CellCount(), 4);
    // A cell whose character is open in an editor (its frame noted) is not deleted.
    ClickCell(view, 1);
    view->Cell(1)->m_pCharFrame = Main();
    EXPECT_EQ(view->IsCharacterOpen(1), 1);
    view->OnKeyDown(VK_DELETE, 1, 0);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    CQuintraView* view = FontView();
    view->Cell(1)->m_pCharFrame = nullptr;
    EXPECT_EQ(view->GetDocument()->Numbers(), (std::vector<int>{10, 20, 40, 50}));
    EXPECT_EQ(view->m_pSelectedCell, view->Cell(1));
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 4u);
  EXPECT_EQ(d.seen[3].text, "Close the character first!");
  EXPECT_EQ(d.seen[0].text, "Do you really want to delete this glyph ?");
  EXPECT_EQ(d.seen[1].text, "Do you really want to delete this glyph ?");
  EXPECT_EQ(d.seen[2].text, "Please select one character first!");
  const be_fonts::Font back = be_fonts::Read(font);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.numbers, (std::vector<int>{10, 20, 40, 50}));
}

// Deleting the only character leaves an empty grid one row of cells high.
TEST_F(QuintraFontWindow, DeletingTheOnlyCharacterLeavesAnEmptyGrid) {
  const std::string font = dir / "one.be";
  WriteFont(font, 1, 65);
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    ClickCell(FontView(), 0);
    Command(quintra::ID_FILE_DELETE_CHARACTER);
  });
  d.Answer_(Click(QMessageBox::Yes));
  d.Then([&] {
    CQuintraView* view = FontView();
    EXPECT_EQ(view->CellCount(), 0);
    EXPECT_EQ(view->FontCell(0), nullptr);
    EXPECT_EQ(view->m_pSelectedCell, nullptr);
    EXPECT_EQ(view->GetTotalSize(), CSize(100, 45));
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  const be_fonts::Font back = be_fonts::Read(font);
  ASSERT_EQ(back.status, 0);
  EXPECT_TRUE(back.numbers.empty());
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
  const be_fonts::Font back = be_fonts::Read(font);
  ASSERT_EQ(back.status, 0);
  for (const Field& f : fields) EXPECT_EQ(back.header.Word(f.word), f.value) << f.word;
  EXPECT_STREQ(back.header.m_szFontName, "Heros Test");
  EXPECT_EQ(back.numbers.size(), 3u);
}

// The cells of 20 letters painted at device pixel ratio 2, each against FreeType's
// unhinted rendering of TeX Gyre Heros at the cell's size and place (the cell centres the
// glyph's extent on its em): the outline lies on FreeType's edge, and the two, each
// widened by 1.5 pixels of the window, overlap by 0.85 of their union on the mean.
TEST_F(QuintraFontWindow, CellsAgreeWithFreeTypeAtDevicePixelRatioTwo) {
  cell_compare::Face face(be_glyphs::font_path());
  ASSERT_NE(face.face, nullptr);
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  std::vector<size_t> pick;
  for (char letter = 'A'; letter < 'A' + 20; ++letter) {
    const auto at = std::find_if(glyphs.begin(), glyphs.end(), [&](const be_glyphs::Glyph& g) { return g.name == std::string(1, letter); });
    ASSERT_NE(at, glyphs.end()) << letter;
    pick.push_back(static_cast<size_t>(at - glyphs.begin()));
  }
  const std::string font = dir / "letters.be";
  WriteFont(font, 20, 'A', 1, pick);
  constexpr double kRatio = 2.0;
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    CQuintraView* view = FontView();
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(&client);
    const int W = static_cast<int>(std::ceil(client.Width() * kRatio)), H = static_cast<int>(std::ceil(client.Height() * kRatio));
    double iouSum = 0;
    for (int cell = 0; cell < 20; ++cell) {
      SCOPED_TRACE(testing::Message() << "letter " << static_cast<char>('A' + cell));
      view->EnsureVisible(cell);
      CRasterDC dc(W, H);
      dc.SetDeviceScale(kRatio);
      view->PaintNow(&dc);
      if (cell == 0) EXPECT_TRUE(dc.Image().save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/quintra_cells_ratio2.png")));
      double ox, by, ppu;
      view->GlyphPlacement(cell, ox, by, ppu);
      const CPoint scroll = view->GetScrollPosition();
      const CRect r = view->CellRect(cell);
      cell_compare::CellPlace place;
      place.left = static_cast<int>(std::ceil((r.left + 1 - scroll.x) * kRatio));
      place.top = static_cast<int>(std::ceil((r.top + 1 - scroll.y) * kRatio));
      place.w = static_cast<int>(std::floor((r.right - 1 - scroll.x) * kRatio)) - place.left;
      place.h = static_cast<int>(std::floor((r.bottom - 1 - scroll.y) * kRatio)) - place.top;
      place.sepTop = static_cast<int>(std::floor((by - scroll.y) * kRatio)) - 1;
      place.sepBottom = static_cast<int>(std::ceil((by + 1 - scroll.y) * kRatio)) + 1;
      // FreeType's outline in font units: its extent centred on the em as the cell does.
      const FT_UInt index = static_cast<FT_UInt>(glyphs[pick[static_cast<size_t>(cell)]].index);
      ASSERT_EQ(FT_Load_Glyph(face.face, index, FT_LOAD_NO_SCALE), 0);
      FT_BBox box;
      FT_Outline_Get_BBox(&face.face->glyph->outline, &box);
      const int body = view->CellBody();
      const double shift = (body - static_cast<double>(box.xMax - box.xMin)) / 2.0 - static_cast<double>(box.xMin);
      place.devX = (ox - scroll.x + shift * ppu) * kRatio;
      place.devY = (by - scroll.y) * kRatio;
      place.ppem = static_cast<int>(std::lround(ppu * face.face->units_per_EM * kRatio));
      place.near = 3;  // 1.5 pixels of the window
      place.iou = true;
      const cell_compare::Agreement a = cell_compare::Compare(dc, place, face.face, index);
      ASSERT_TRUE(a.rendered);
      ASSERT_GT(a.ink, 0);
      if (std::getenv("KORRIN_CELL_TRACE"))
        std::fprintf(stderr, "%c iou %.3f on edge %.3f covered %.3f ours (%.2f, %.2f) theirs (%.2f, %.2f)\n", 'A' + cell,
                     a.iou, static_cast<double>(a.inkOnEdge) / a.ink, static_cast<double>(a.edgeCovered) / std::max(1, a.edge),
                     a.ourX, a.ourY, a.edgeX, a.edgeY);
      EXPECT_GE(a.iou, 0.8);
      EXPECT_GE(static_cast<double>(a.inkOnEdge) / a.ink, 0.85) << "outline off the edge";
      EXPECT_GE(static_cast<double>(a.edgeCovered) / std::max(1, a.edge), 0.85) << "edge without outline";
      iouSum += a.iou;
    }
    EXPECT_GE(iouSum / 20, 0.85) << "the mean intersection over union of the 20 cells";
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_TRUE(d.seen.empty());
}

// The font window's commands in the main frame's update pass: those of the window on
// (the Proof toggle with its check mark, View>Font Administration), those of windows
// not built yet off; File>
// Select Character lists the font in the main frame's chooser.
TEST_F(QuintraFontWindow, MenuStateProofToggleAndSelectCharacter) {
  const std::string font = dir / "menu.be";
  WriteFont(font, 6, 100, 3);
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    quintra::CMainFrame* main = Main();
    struct Item {
      UINT id;
      BOOL enabled;
    };
    const Item items[] = {{ID_FILE_SAVE, TRUE},
                          {quintra::ID_FILE_SELECT_CHARACTER, TRUE},
                          {quintra::ID_FILE_DELETE_CHARACTER, TRUE},
                          {quintra::ID_EDIT_CHANGE_FONT_HEADER, TRUE},
                          {quintra::ID_FILE_PRINTING_OPTION, TRUE},
                          {quintra::ID_WINDOW_CLOSE_ALL, TRUE},
                          {quintra::ID_FILE_EXPORT_FONT, TRUE},
                          {quintra::ID_PROOF_TOGGLE, TRUE},
                          {quintra::ID_VIEW_FONT_ADMINISTRATION, TRUE},
                          {quintra::ID_EDIT_METRICS_EDITOR, TRUE},
                          {quintra::ID_EDIT_METRICS_TABLE, TRUE}};
    for (const Item& item : items) EXPECT_EQ(main->QueryCommand(item.id).m_bEnabled, item.enabled) << item.id;
    EXPECT_EQ(main->QueryCommand(quintra::ID_PROOF_TOGGLE).m_nCheck, 0);
    Command(quintra::ID_PROOF_TOGGLE);
    EXPECT_EQ(QuintraApp()->m_bProof, 1);
    EXPECT_EQ(main->QueryCommand(quintra::ID_PROOF_TOGGLE).m_nCheck, 1);
    Command(quintra::ID_PROOF_TOGGLE);
    EXPECT_EQ(main->QueryCommand(quintra::ID_PROOF_TOGGLE).m_nCheck, 0);
    // The chooser lists the index: 100, 103, ... 115.
    Command(quintra::ID_FILE_SELECT_CHARACTER);
    CSelectCharacterDlg& chooser = main->m_dlgSelectCharacter;
    EXPECT_TRUE(chooser.IsWindowVisible());
    ASSERT_EQ(chooser.m_listChars.GetCount(), 6);
    CString line;
    chooser.m_listChars.GetText(5, line);
    EXPECT_EQ(line.str(), "115");
    chooser.SetDlgItemText(IDC_SELECT_NUMBER, "109");
    chooser.OnOK();
    EXPECT_EQ(FontView()->m_selected, std::set<int>{3}) << "the cell of 109";
    Quit();
  });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_TRUE(d.seen.empty());
}

// File>Printing Option on the application's print options: the values come back on OK;
// Set Text (a proof text of character numbers given) sets the Proof flag, All
// characters clears it.
TEST_F(QuintraFontWindow, PrintingOptionEditsThePrintOptionsAndTheProofFlag) {
  const std::string font = dir / "print.be";
  WriteFont(font, 2);
  struct Case {
    const char* size;
    int choice;  // the radio group: 0 All characters, 1 Set Text
    float expectedSize;
    int proof;
  };
  const Case cases[] = {{"12.5", 1, 12.5f, 1}, {"8", 0, 8.0f, 0}};
  Driver d;
  d.Then([&] {
    Open(font);
    QuintraApp()->m_proof.entries = {65, 66, -1, 65};
  });
  for (const Case& c : cases) {
    d.Then([&] { Command(quintra::ID_FILE_PRINTING_OPTION); });
    d.Answer_([&](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      ASSERT_NE(dlg, nullptr);
      dlg->SetDlgItemText(1002, c.size);
      dlg->CheckDlgButton(1102, c.choice == 0 ? 1 : 0);
      dlg->CheckDlgButton(1073, c.choice == 1 ? 1 : 0);
      dlg->OnOK();
    });
    d.Then([&] {
      EXPECT_FLOAT_EQ(QuintraApp()->m_print.SeveralCharSize, c.expectedSize);
      EXPECT_EQ(QuintraApp()->m_proof.printChoice, c.choice);
      EXPECT_EQ(QuintraApp()->m_bProof, c.proof);
      EXPECT_EQ(QuintraApp()->m_proof.entries, (std::vector<std::int32_t>{65, 66, -1, 65}));
    });
  }
  d.Then([] { Quit(); });
  EXPECT_EQ(Run(d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 2u);
  EXPECT_EQ(d.seen[0].text, "Printing Options");
}

}  // namespace

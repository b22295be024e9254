// The font administration window: opening and closing from the font window's menu,
// snapping and scrolling, code tables and labels, the grey bitmap block, selection by
// mouse and keys, the popup menu, the clipboard operations and printing's cancel.
#include <fstream>

#include "afx_clipboard.h"
#include "afx_input.h"
#include "velmora_font_admin.h"
#include "parameter_dialogs.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

using namespace velmora_test;

namespace {

// A layout table of the given columns; row k holds the values of column c as given.
void WriteCha(const std::string& path, const std::string& header, const std::vector<std::string>& rows) {
  std::ofstream out(path);
  out << "Version 002.000;;\nStarttable;;\n" << header << "\n";
  for (const std::string& r : rows) out << r << "\n";
  out << "Endtable;;\n";
}

struct FontAdminTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    data = (dir / "data") + "/";
    std::filesystem::create_directories(data);
    platform::SetDataFolder(data);
    font = (dir / "a.qk");
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 32));  // characters 32 to 71
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
  }
  // Opens the font and the font administration window over it.
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    EXPECT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
    platform::PumpFor(20);
    CVelmoraView* v = ActiveView();
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    view = v;
    EXPECT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
    platform::PumpFor(20);
    return v->m_pFontAdminFrm;
  }
  static CPoint Centre(FontAdminFrm* f, int cell) {
    int l, gb, r, t, bb;
    f->GetCellRect(cell, l, gb, r, t, bb);
    return CPoint(l + 15, t + 20);
  }
  static std::vector<int> Selected(FontAdminFrm* f) {
    std::vector<int> out;
    for (int i = 0; i < 256; ++i)
      if (f->m_bSelected[i]) out.push_back(i);
    return out;
  }
  // Sizes the frame so that its client area is w by h (before snapping).
  static void SizeClient(FontAdminFrm* f, int w, int h) {
    CRect outer, inner;
    f->GetWindowRect(&outer);
    f->GetClientRect(&inner);
    f->SetWindowPos(nullptr, 0, 0, w + outer.Width() - inner.Width(), h + outer.Height() - inner.Height(),
                    SWP_NOMOVE | SWP_NOZORDER);
    platform::PumpFor(30);
  }
  std::string data, font;
  CVelmoraView* view = nullptr;
};

// Whether the window lies wholly inside the MDI area it opened in.
bool InsideTheArea(const CWnd* frame) {
  QWidget* w = velmora_test::Widget(frame);
  return w && w->parentWidget() && w->parentWidget()->rect().contains(w->geometry());
}

// The font window and its administration window, opened from the menus, lie inside the
// MDI area and take the keys at once (no click into them first). The administration
// window shows its 16 columns at full width at the size it opens with: every row where
// the area is high enough, else fewer rows and a scroll range that reaches the last.
TEST_F(FontAdminTest, TheWindowsOpenInsideTheAreaWithSixteenColumnsAndTakeTheKeys) {
  WriteCha(data + "quintra.cha", "KorrinNum;ANNumLat1", {"65;65"});
  Start();
  CSplashWnd::ReleaseSplashScreen();  // it would take the first key
  QWidget* mainWindow = velmora_test::Widget(main);
  for (const QSize size : {QSize(1000, 620), QSize(1400, 1100)}) {
    SCOPED_TRACE(size.height());
    mainWindow->resize(size);
    platform::PumpFor(20);
    FontAdminFrm* f = Open(font);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(InsideTheArea(view->GetParentFrame()));
    EXPECT_TRUE(InsideTheArea(f));
    EXPECT_EQ(f->m_nColumns, 16);
    CRect c;
    f->GetClientRect(&c);
    EXPECT_EQ(c.Width(), 480);
    int lo = -1, hi = -1;
    f->m_pClient->GetScrollRange(SB_VERT, &lo, &hi);
    if (f->m_nVisibleRows >= 16) {
      EXPECT_EQ(hi, 0);
    } else {
      EXPECT_EQ(hi, (255 - f->m_nVisibleRows * 16) / 16 + 1) << "the scroll range reaches the last row";
      EXPECT_GT(hi, 0);
    }
    Screenshot(size.height() > 1000 ? "velmora_fontadmin_default_large.png" : "velmora_fontadmin_default_small.png");
    // The grid has the keys: Right puts the cursor on the first column (it stood on none).
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(velmora_test::Widget(f)->isAncestorOf(focus));
    EXPECT_EQ(focus, velmora_test::Widget(f->m_pClient.get())) << focus->metaObject()->className();
    QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(f->m_ptCursor, CPoint(0, -1));
    // Closed again (Ctrl+U), the font window's grid has the keys: Right stands on the
    // first cell.
    ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
    platform::PumpFor(10);
    view->GetParentFrame()->ActivateFrame(-1);
    platform::PumpFor(5);
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(velmora_test::Widget(view->GetParentFrame())->isAncestorOf(focus));
    view->m_selected.clear();
    view->m_anchor = -1;
    QTest::keyClick(focus, Qt::Key_Right);
    platform::PumpFor(2);
    EXPECT_EQ(view->m_anchor, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    platform::PumpFor(2);
    EXPECT_EQ(view->m_anchor, 1);
    platform::CloseAllDocuments(FALSE);
    platform::PumpFor(10);
  }
}

TEST_F(FontAdminTest, CtrlUOpensAndClosesTheWindowAndItSnapsToWholeCells) {
  WriteCha(data + "quintra.cha", "KorrinNum;ANNumLat1", {"65;65"});
  Start();
  FontAdminFrm* f = Open(font);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetRuntimeClass()->m_lpszClassName, "FontAdminFrm");
  EXPECT_EQ(f->m_pFontView, view);
  Screenshot("velmora_fontadmin_open.png");
  // The window's own client area: 500 wide snaps to 480 (16 columns).
  SizeClient(f, 500, 765);
  CRect c;
  f->GetClientRect(&c);
  EXPECT_EQ(c.Width(), 480);
  EXPECT_EQ(c.Height(), 765);
  EXPECT_EQ(f->m_nColumns, 16);
  EXPECT_EQ(f->m_nVisibleRows, 16);
  int lo = -1, hi = -1;
  f->m_pClient->GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0) << "16 columns by 16 rows show every cell";
  EXPECT_EQ(f->m_ptCursor, CPoint(-1, -1));
  Screenshot("velmora_fontadmin_480.png");
  // Smaller than 90 by 90: 3 columns, 1 visible row; cell 255 lies in row 85.
  SizeClient(f, 40, 50);
  f->GetClientRect(&c);
  EXPECT_EQ(c.Width(), 90);
  EXPECT_EQ(c.Height(), 90);
  EXPECT_EQ(f->m_nColumns, 3);
  EXPECT_EQ(f->m_nVisibleRows, 1);
  EXPECT_EQ(f->m_nRows, 86);
  int row = 0, column = 0;
  f->GetCellRowColumn(255, row, column);
  EXPECT_EQ(row, 85);
  f->GetCellRowColumn(256, row, column);
  EXPECT_EQ(row, -2);
  // Scrolling by rows: page up at 2 goes to 0, page down stops at the end.
  f->m_pClient->GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 85);
  f->OnVScroll(SB_THUMBPOSITION, 2, nullptr);
  EXPECT_EQ(f->m_nTopRow, 2);
  f->OnVScroll(SB_PAGEUP, 0, nullptr);
  EXPECT_EQ(f->m_nTopRow, 0);
  f->OnVScroll(SB_THUMBPOSITION, 84, nullptr);
  f->OnVScroll(SB_PAGEDOWN, 0, nullptr);
  EXPECT_EQ(f->m_nTopRow, 85);
  f->OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(f->m_nTopRow, 85);
  // Ctrl+U again closes it (the window is the active one).
  EXPECT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
  platform::PumpFor(20);
  EXPECT_EQ(view->m_pFontAdminFrm, nullptr);
  for (CMDIChildWnd* child : main->MDIChildren()) EXPECT_EQ(dynamic_cast<FontAdminFrm*>(child), nullptr);
  // And once more opens it again.
  view->OnViewFontAdministration();
  EXPECT_NE(view->m_pFontAdminFrm, nullptr);
}

TEST_F(FontAdminTest, CodeTablesAndLabels) {
  // The code pages in file order; Korrin-Number chosen after creation.
  WriteCha(data + "quintra.cha", "ANNumLat1;KorrinNum;ANNumGr", {"65;101;65", "66;102;66", "38;1138;38"});
  Start();
  FontAdminFrm* f = Open(font);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->m_pCodePageCombo->GetCount(), 3);
  CString text;
  f->m_pCodePageCombo->GetLBText(0, text);
  EXPECT_EQ(text.str(), "PC-West");
  f->m_pCodePageCombo->GetLBText(1, text);
  EXPECT_EQ(text.str(), "Korrin-Number");
  EXPECT_EQ(f->m_pCodePageCombo->GetCurSel(), 1);
  EXPECT_EQ(f->m_strCodeColumn, "KorrinNum");
  for (int i = 0; i < 256; ++i) EXPECT_EQ(f->m_nCharNumber[i], i) << i;
  EXPECT_EQ(f->CellLabel(0, "Korrin", 0), "undef");
  EXPECT_EQ(f->CellLabel(65, "Korrin", 0), "65");
  // PC-West: the characters of the CHA column, the other codes without number.
  f->m_pCodePageCombo->UserSelect(0);
  EXPECT_EQ(f->m_strCodeColumn, "ANNumLat1");
  EXPECT_EQ(f->m_nCharNumber[65], 101);
  EXPECT_EQ(f->m_nCharNumber[38], 1138);
  EXPECT_EQ(f->m_nCharNumber[67], 0);
  // PC-Greek: ANSI labels by cell number.
  f->m_pCodePageCombo->UserSelect(2);
  f->m_pNumberDisplayCombo->GetLBText(f->m_pNumberDisplayCombo->GetCurSel(), text);
  EXPECT_EQ(text.str(), "ANSI");
  EXPECT_EQ(f->CellLabel(65, "ANSI", 0), "A");
  EXPECT_EQ(f->CellLabel(38, "ANSI", 0), "&&") << "drawn as one ampersand";
  EXPECT_EQ(f->CellLabel(0, "ANSI", 0), "NUL");
  EXPECT_EQ(f->CellLabel(0, "QUICKDRAW", 0), "ABC");
  EXPECT_EQ(f->CellLabel(200, "DECIMAL", 0), "200");
  Screenshot("velmora_fontadmin_greek.png");
}

TEST_F(FontAdminTest, UnicodePagesNumberTheCellsInHex) {
  std::filesystem::copy_file(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha", data + "quintra.cha");
  Start();
  FontAdminFrm* f = Open(font);
  ASSERT_NE(f, nullptr);
  const int unicode = f->m_pCodePageCombo->FindStringExact(-1, "Unicode");
  ASSERT_GE(unicode, 0);
  f->m_pCodePageCombo->UserSelect(unicode);
  CString text;
  f->m_pNumberDisplayCombo->GetLBText(f->m_pNumberDisplayCombo->GetCurSel(), text);
  EXPECT_EQ(text.str(), "HEX");
  EXPECT_EQ(f->m_strCodeColumn, "UNINum");
  EXPECT_EQ(f->CellLabel(0, "HEX", f->CurrentPage()), "00");
  EXPECT_EQ(f->CellLabel(255, "HEX", f->CurrentPage()), "FF");
  EXPECT_EQ(f->m_nCharNumber[0x41], 101) << "U+0041 is Korrin number 101";
  f->m_pUnicodeLowCombo->UserSelect(4);
  EXPECT_EQ(f->CurrentPage(), 4);
  EXPECT_EQ(f->CellLabel(0, "HEX", f->CurrentPage()), "0400");
  EXPECT_EQ(f->CellLabel(255, "HEX", f->CurrentPage()), "04FF");
  EXPECT_NE(f->m_nCharNumber[0x41], 101) << "U+0441 is another character";
  EXPECT_EQ(f->m_nCharNumber[0xFF], 0) << "U+04FF is no character of the table";
  EXPECT_NE(f->m_nCharNumber[0x10], 0) << "U+0410, Cyrillic A";
}

TEST_F(FontAdminTest, AnUnreadableLayoutFileNumbersTheCellsByThemselves) {
  Start();
  ScriptedUi ui;
  FontAdminFrm* f = nullptr;
  {
    ui.fileAnswers.push_back(FileDialogAnswer{{font}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
    f = view->m_pFontAdminFrm;
  }
  ASSERT_NE(f, nullptr);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Sorry, cannot open " + data + "quintra.cha");
  EXPECT_EQ(f->m_nCharNumber[0], 0);
  for (int i = 1; i < 256; ++i) EXPECT_EQ(f->m_nCharNumber[i], i);
  EXPECT_EQ(f->m_strCodeColumn, "KorrinNum");
  EXPECT_EQ(f->m_pCodePageCombo->GetCount(), 1);
}

TEST(FontAdminTables, LabelsAndCodePageNames) {
  EXPECT_EQ(fontadmin::MapCodePageName("ANNumLat1"), "PC-West");
  EXPECT_EQ(fontadmin::MapCodePageName("PC-West"), "ANNumLat1");
  EXPECT_EQ(fontadmin::MapCodePageName("KorrinNum"), "Korrin-Number");
  EXPECT_EQ(fontadmin::MapCodePageName("PSName"), "");
  const std::pair<int, const char*> ansi[] = {{0, "NUL"}, {27, "ESC "}, {32, "SP"}, {44, ", "}, {49, "1 "},
                                             {68, "D "},  {127, "DEL"}, {128, "Euro"}, {129, " "}, {160, ""},
                                             {0xE9, "\xC3\xA9"}, {0x9C, "\xC5\x93"}};
  for (const auto& [code, text] : ansi) EXPECT_STREQ(fontadmin::AnsiLabel(code), text) << code;
  const std::pair<int, const char*> qd[] = {{128, "\xC3\x84"}, {173, "!="}, {186, "Sum"}, {219, "Euro"},
                                           {240, "apple"}, {251, "\xC2\xB0"}, {202, " "}};
  for (const auto& [code, text] : qd) EXPECT_STREQ(fontadmin::QuickDrawLabel(code), text) << code;
  EXPECT_EQ(fontadmin::BodySizeOf(0), 15000);
  EXPECT_EQ(fontadmin::BodySizeOf(static_cast<std::int16_t>(40000)), 40000);
  EXPECT_EQ(fontadmin::GlyphOffset(15000, 15000), 0);
  EXPECT_EQ(fontadmin::GlyphOffset(15000, 0), 16);
}

TEST(FontAdminTables, GreyBitmapBlockIsAnEightBitDib) {
  const std::uint8_t pixels[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
  std::uint8_t r[16], g[16], b[16];
  for (int k = 0; k < 16; ++k) r[k] = g[k] = b[k] = static_cast<std::uint8_t>(255 - 17 * k);
  const std::vector<std::uint8_t> block = fontadmin::MakeGreyDib(pixels, 5, 3, r, g, b);
  ASSERT_EQ(block.size(), 1078u + 8 * 3);
  auto u32 = [&](size_t at) { return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | block[at + 3] << 24; };
  EXPECT_EQ(block[0], 'B');
  EXPECT_EQ(block[1], 'M');
  EXPECT_EQ(u32(2), 1078 + 24);
  EXPECT_EQ(u32(6), 0);
  EXPECT_EQ(u32(10), 1078);
  EXPECT_EQ(u32(14), 40);
  EXPECT_EQ(u32(18), 5);
  EXPECT_EQ(u32(22), 3);
  EXPECT_EQ(block[26] | block[27] << 8, 1);
  EXPECT_EQ(block[28] | block[29] << 8, 8);
  EXPECT_EQ(u32(30), 0);
  EXPECT_EQ(u32(34), 0);
  EXPECT_EQ(u32(38), 23);
  EXPECT_EQ(u32(42), 23);
  EXPECT_EQ(u32(46), 256);
  EXPECT_EQ(u32(50), 0);
  for (int k = 0; k < 256; ++k) {
    const int v = k < 16 ? 255 - 17 * k : 0;
    EXPECT_EQ(block[54 + 4 * k], v);
    EXPECT_EQ(block[55 + 4 * k], v);
    EXPECT_EQ(block[56 + 4 * k], v);
    EXPECT_EQ(block[57 + 4 * k], 0);
  }
  // Rows padded to 4 bytes, in the renderer's order.
  EXPECT_EQ(block[1078 + 8 + 0], 5);
  EXPECT_EQ(block[1078 + 8 + 5], 0);
  CDib dib;
  ASSERT_TRUE(dib.LoadFromMemory(block.data(), block.data() + 14, block.data() + 54, block.data() + 1078,
                                 block.size() - 1078));
  EXPECT_EQ(dib.Width(), 5);
  EXPECT_EQ(dib.Height(), 3);
  // Bottom row first: the first row of the renderer is the bottom row of the image.
  EXPECT_EQ(dib.PixelColor(0, 2), RGB(255, 255, 255));
  EXPECT_EQ(dib.PixelColor(4, 0), RGB(0, 0, 0));
  // A header that runs past its data is refused.
  std::vector<std::uint8_t> bad = block;
  bad[22] = 100;
  CDib broken;
  EXPECT_FALSE(broken.LoadFromMemory(bad.data(), bad.data() + 14, bad.data() + 54, bad.data() + 1078, bad.size() - 1078));
  EXPECT_FALSE(broken.IsValid());
}

TEST_F(FontAdminTest, SelectionByMouseKeysAndMenu) {
  WriteCha(data + "quintra.cha", "KorrinNum;ANNumLat1", {"65;65"});
  Start();
  FontAdminFrm* f = Open(font);
  ASSERT_NE(f, nullptr);
  SizeClient(f, 480, 765);
  auto range = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  // Press on 10, drag to 15, back to 12, across the anchor to 8.
  f->OnLButtonDown(MK_LBUTTON, Centre(f, 10));
  EXPECT_EQ(Selected(f), std::vector<int>{10});
  f->OnMouseMove(MK_LBUTTON, Centre(f, 15));
  EXPECT_EQ(Selected(f), range(10, 15));
  f->OnMouseMove(MK_LBUTTON, Centre(f, 12));
  EXPECT_EQ(Selected(f), range(10, 12));
  f->OnMouseMove(MK_LBUTTON, Centre(f, 8));
  EXPECT_EQ(Selected(f), range(8, 12));
  // A move without the button changes nothing.
  f->OnMouseMove(0, Centre(f, 30));
  EXPECT_EQ(Selected(f), range(8, 12));
  // Shift: a press toggles and moves the anchor; a drag toggles and toggles back.
  f->OnLButtonDown(MK_LBUTTON, Centre(f, 10));
  f->OnMouseMove(MK_LBUTTON | MK_SHIFT, Centre(f, 15));
  EXPECT_EQ(Selected(f), range(10, 15));
  f->OnMouseMove(MK_LBUTTON | MK_SHIFT, Centre(f, 10));
  EXPECT_EQ(Selected(f), std::vector<int>{10});
  // Ctrl toggles one cell and keeps the others; the anchor stays.
  f->OnLButtonDown(MK_CONTROL, Centre(f, 20));
  EXPECT_EQ(Selected(f), (std::vector<int>{10, 20}));
  f->OnLButtonDown(MK_CONTROL, Centre(f, 10));
  EXPECT_EQ(Selected(f), std::vector<int>{20});
  EXPECT_EQ(f->m_nAnchorCell, 10);
  // A press in the header band hits nothing: anchor and last cell 255.
  f->OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
  EXPECT_EQ(f->m_nAnchorCell, 255);
  // Arrows after a layout change: Right selects the first column, Down only cell 0.
  SizeClient(f, 500, 765);
  f->OnKeyDown(VK_RIGHT, 1, 0);
  std::vector<int> column;
  for (int r = 0; r < 16; ++r) column.push_back(16 * r);
  EXPECT_EQ(Selected(f), column);
  f->OnKeyDown(VK_DOWN, 1, 0);
  EXPECT_EQ(Selected(f), std::vector<int>{0});
  f->OnKeyDown(VK_LEFT, 1, 0);
  EXPECT_EQ(Selected(f), range(0, 15)) << "the cursor on the row header selects the row";
  f->OnKeyDown(VK_LEFT, 1, 0);
  EXPECT_EQ(f->m_ptCursor.x, -1);
  // Select All: exactly the cells whose characters the font holds (32 to 71).
  f->OnEditSelectAll();
  EXPECT_EQ(Selected(f), range(32, 71));
  // The popup menu: Copy greyed without a selection, Paste without clipboard data.
  ScriptedUi ui;
  std::fill(std::begin(f->m_bSelected), std::end(f->m_bSelected), 0);
  f->OnRButtonDown(MK_RBUTTON, Centre(f, 40));
  ASSERT_EQ(ui.popupRequests.size(), 1u);
  ASSERT_EQ(ui.popupRequests[0].items.size(), 2u);
  EXPECT_EQ(ui.popupRequests[0].items[0].text, "Copy selected char.");
  EXPECT_TRUE(ui.popupRequests[0].items[0].grayed);
  EXPECT_EQ(ui.popupRequests[0].items[1].text, "Paste clipbord");
  EXPECT_EQ(Selected(f), std::vector<int>{}) << "the right button selects nothing";
  f->m_bSelected[40] = 1;
  f->OnRButtonDown(MK_RBUTTON, Centre(f, 40));
  EXPECT_FALSE(ui.popupRequests[1].items[0].grayed);
  // The menu's state follows the selection.
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FONTADMIN_COPY));
  std::fill(std::begin(f->m_bSelected), std::end(f->m_bSelected), 0);
  EXPECT_FALSE(main->IsMenuItemEnabled(ID_FONTADMIN_COPY));
}

TEST_F(FontAdminTest, DoubleClickOnASelectedMissingCharacterCreatesAndOpensIt) {
  WriteCha(data + "quintra.cha", "KorrinNum;ANNumLat1", {"65;65"});
  Start();
  FontAdminFrm* f = Open(font);
  ASSERT_NE(f, nullptr);
  SizeClient(f, 480, 765);
  // An unselected cell opens nothing.
  f->OnLButtonDblClk(MK_LBUTTON, Centre(f, 100));
  EXPECT_EQ(f->CharExists(100), 0);
  f->m_bSelected[100] = 1;
  f->OnLButtonDblClk(MK_LBUTTON, Centre(f, 100));
  EXPECT_EQ(f->CharExists(100), 1);
  const auto chars = ReadFont(font, 0);
  ASSERT_TRUE(chars.count(100));
  EXPECT_TRUE(chars.at(100).k.empty());
  EXPECT_EQ(view->CellCount(), 41);
  EXPECT_EQ(view->CharacterFrames().size(), 1u) << "the new character is open in an editor";
}

}  // namespace

// View>Edit Coordinates of Quintra's character editor through the shipped start-up (Qt UI
// services, offscreen) on TeX Gyre Heros "a": the panel's title and rows, clicks that
// select a row's point (and clicks beside every point that change nothing), the number
// box moving the selected points in one undo step, a double click selecting a contour.
// Then Functions>Numeric>Italic slanting the character, saved and read back with Kerbol,
// and the width and side-bearing edit writing the character into the BE font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "corvex_selection.h"
#include "mouse_driver.h"
#include "quintra_cell_edits.h"
#include "quintra_shipped.h"
#include "raster_dc.h"
#include "xy_edit_window.h"

namespace {
using namespace quintra_test;
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;

constexpr int kA = 97, kH = 72;

CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }
QWidget* WidgetOf(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }
void Press(QWidget* w, const char* text) {
  if (QPushButton* b = Button(w, text)) b->click();
}
void QuitDiscarding(Driver& d) {
  for (int i = 0; i < 4; ++i) d.Answer_([](QWidget* w) { Press(w, "Don't Save"); });
  QuintraStart::Quit();
}
quintra::ViewCharEditor* OpenEditor(const std::string& font, int number) {
  OpenFont(font);
  return DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), number);
}

std::vector<int> Selected(QKCharData& g) {
  std::vector<int> out;
  for (int i = 0; i < g.PointCount(); ++i)
    if (Corvex_IsPointSelected(&g, i)) out.push_back(i);
  return out;
}
float Coord(QKCharData& g, bool x, int i) {
  HandleClass h(x ? g.m_hX : g.m_hY, 1);
  return static_cast<const float*>(h.Lock())[i];
}
void SetX(QKCharData& g, int i, float v) {
  HandleClass h(g.m_hX, 1);
  static_cast<float*>(h.Lock())[i] = v;
}
std::string TextOf(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s.str();
}

// The texts the list draws at x, in row order, and the red rules across the window.
struct Drawn {
  std::vector<std::pair<int, std::string>> texts;  // (x, text)
  int redRules = 0;
};
// (height -1: the rows the window shows; else the rows down to that height)
Drawn Record(editorkit::XYEditWindow* list, int height = -1) {
  CRect client;
  list->GetClientRect(&client);
  CRecordDC dc(client.Width(), client.Height());
  list->DrawLines(&dc, height);
  Drawn out;
  bool red = false;
  const std::string across = "LineTo(" + std::to_string(client.right) + ",";
  for (const std::string& call : dc.Calls()) {
    if (call.rfind("SelectObject(pen", 0) == 0) red = call.find("rgb(255,0,0)") != std::string::npos;
    if (red && call.rfind(across, 0) == 0) ++out.redRules;
    int x = 0, y = 0;
    char text[128] = {};
    if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%127[^\"]\")", &x, &y, text) == 3) out.texts.push_back({x, text});
  }
  return out;
}

// ------------------------------------------------------------------ the coordinate list

TEST_F(QuintraStart, EditCoordinatesListsTheBePointsAndItsClicksAndBoxEditTheCharacter) {
  ScopedTempDir dir;
  const std::string font = dir / "a.be";
  WriteHerosFont(font, {{"a", kA}}, 1000);
  Driver d;
  d.Then([&] {
    quintra::ViewCharEditor* ed = OpenEditor(font, kA);
    ASSERT_NE(ed, nullptr);
    QKCharData& g = ed->m_CharData;
    const int n = g.PointCount();
    ASSERT_GT(n, 10);
    QAction* entry = Entry({"View", "Edit Coordinates"});
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_FALSE(entry->isChecked());
    // Ctrl+E shows the panel beside the editor.
    EXPECT_TRUE(Main()->TranslateAccelerator('E', FVIRTKEY | FCONTROL));
    platform::PumpFor(10);
    ASSERT_NE(ed->m_pEditCoordinateDlg, nullptr);
    ASSERT_TRUE(ed->m_pEditCoordinateDlg->IsWindowVisible());
    EXPECT_TRUE(Entry({"View", "Edit Coordinates"})->isChecked());
    editorkit::XYEditWindow* list = ed->m_pCoordList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TextOf(ed->m_pEditCoordinateDlg), "Edit XY List 97");
    EXPECT_EQ(ed->m_pEditCoordinateDlg->m_strTitleLine.str(), font) << "the static line names the font file";
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 0);
    int lo = -1, hi = -1;
    list->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, n);
    Screenshot("quintra_coordinate_list.png");

    // The rows: "(    1)", rounded x and y, the kind; a red rule above each start point.
    const editorkit::XYEditWindow::Metrics m = list->ClickMetrics();
    Drawn drawn = Record(list);
    int starts = 0;
    {
      HandleClass hk(g.m_hKinds, 1);
      const auto* k = static_cast<const short*>(hk.Lock());
      for (int i = 0; i < n; ++i) starts += k[i] == 12;
    }
    ASSERT_GE(starts, 2);
    // The rows the window shows: the number, x, y and the kind of each.
    ASSERT_GE(drawn.texts.size(), 8u);
    EXPECT_EQ(drawn.texts[0], (std::pair<int, std::string>{5, "(    1)"}));
    char want[16];
    std::snprintf(want, sizeof want, "%6d", editorkit::RoundCoordinate(Coord(g, true, 0)));
    EXPECT_EQ(drawn.texts[1].second, want);
    std::snprintf(want, sizeof want, "%6d", editorkit::RoundCoordinate(Coord(g, false, 0)));
    EXPECT_EQ(drawn.texts[2].second, want);
    EXPECT_EQ(drawn.texts[3].second, "  Start Point");
    EXPECT_EQ(drawn.texts[4], (std::pair<int, std::string>{5, "(    2)"}));
    {
      // The columns: x at W1 + 5, y at W1 + W9 + 5, the kind at 2 W9 + W1 + 15, with W1
      // the width of "(NNNNN)" and W9 of "NNNNNNNNN" in the list's font.
      CRect client;
      list->GetClientRect(&client);
      CRecordDC dc(client.Width(), client.Height());
      CFont f;
      editorkit::XYEditWindow::MakeFont(&dc, f);
      dc.SelectObject(&f);
      const int w1 = dc.GetTextExtent(std::string("(NNNNN)")).cx, w9 = dc.GetTextExtent(std::string("NNNNNNNNN")).cx;
      EXPECT_EQ(drawn.texts[1].first, w1 + 5);
      EXPECT_EQ(drawn.texts[2].first, w1 + w9 + 5);
      EXPECT_EQ(drawn.texts[3].first, 2 * w9 + w1 + 15);
    }
    bool control = false, anchor = false;
    for (const auto& [x, t] : drawn.texts) control |= t == "  Control Point", anchor |= t == "  Corner Point";
    EXPECT_TRUE(control && anchor) << "anchor and control points named";
    // All rows drawn: one red rule a contour.
    EXPECT_GE(drawn.redRules, 1);
    EXPECT_EQ(Record(list, 1000000).redRules, starts);
    list->SetScrollPos(SB_VERT, n);
    EXPECT_EQ(Record(list).texts.size(), 0u) << "at the point count the list is empty";
    list->SetScrollPos(SB_VERT, 0);

    // Clicks on the kind column: y = H is the first row's, y = H + 1 the second's.
    const int labelX = m.P.cx + 2 * m.N9.cx + 40;
    list->OnLButtonDown(0, CPoint(labelX, m.H));
    {
      // (a start point is selected with the point that closes its contour)
      const std::vector<int> s = Selected(g);
      EXPECT_TRUE(!s.empty() && s.front() == 0 && std::find(s.begin(), s.end(), 1) == s.end());
      EXPECT_LE(s.size(), 2u);
    }
    list->OnLButtonDown(0, CPoint(labelX, m.H + 1));
    EXPECT_EQ(Selected(g), (std::vector<int>{1}));
    // Shift toggles one point and keeps the others.
    list->OnLButtonDown(MK_SHIFT, CPoint(labelX, 3 * m.H));
    EXPECT_EQ(Selected(g), (std::vector<int>{1, 2}));
    list->OnLButtonDown(MK_SHIFT, CPoint(labelX, 3 * m.H));
    EXPECT_EQ(Selected(g), (std::vector<int>{1}));
    // Beside every point: the top pixel row at the top of the list, and below the last
    // row. Nothing changes, with or without Shift.
    list->OnLButtonDown(0, CPoint(labelX, 0));
    list->OnLButtonDown(MK_SHIFT, CPoint(labelX, 0));
    list->SetScrollPos(SB_VERT, n - 2);
    list->OnLButtonDown(0, CPoint(labelX, 5 * m.H));
    list->OnLButtonDown(MK_SHIFT, CPoint(labelX, 5 * m.H));
    list->OnLButtonDblClk(0, CPoint(labelX, 5 * m.H));
    EXPECT_EQ(Selected(g), (std::vector<int>{1})) << "clicks beside every point change nothing";
    // The top pixel row further down the list is the row above the first shown.
    list->OnLButtonDown(0, CPoint(labelX, 0));
    EXPECT_EQ(Selected(g), (std::vector<int>{n - 3}));
    list->SetScrollPos(SB_VERT, 0);

    // Typing 150 over x 100 moves every selected point 50 units right, one undo step.
    SetX(g, 4, 100);
    list->OnLButtonDown(0, CPoint(labelX, 5 * m.H));  // point 4 alone
    list->OnLButtonDown(MK_SHIFT, CPoint(labelX, 7 * m.H));  // and point 6
    ASSERT_EQ(Selected(g), (std::vector<int>{4, 6}));
    const float x6 = Coord(g, true, 6), y4 = Coord(g, false, 4);
    const size_t undos = ed->m_lstUndo.size();
    const CPoint xCell(m.P.cx + 8, 4 * m.H + 2);
    list->OnLButtonDown(0, xCell);
    EXPECT_EQ(Selected(g), (std::vector<int>{4, 6})) << "a click on a selected point's value keeps the selection";
    ASSERT_NE(list->m_pNumberEdit, nullptr);
    editorkit::CNumberEdit* box = list->m_pNumberEdit;
    EXPECT_EQ(TextOf(box), "100");
    EXPECT_EQ(box->GetDlgCtrlID(), editorkit::IDC_NUMBER_EDIT);
    QApplication::setActiveWindow(WidgetOf(ed->m_pEditCoordinateDlg));
    platform::PumpFor(5);
    QTest::keyClick(WidgetOf(box), Qt::Key_End);
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_1, Qt::Key_5, Qt::Key_0})
      QTest::keyClick(WidgetOf(box), k);
    EXPECT_EQ(TextOf(box), "150");
    QTest::keyClick(WidgetOf(box), Qt::Key_Return);
    platform::PumpFor(5);
    EXPECT_EQ(list->m_pNumberEdit, nullptr) << "the box closed";
    EXPECT_EQ(Coord(g, true, 4), 150.0f);
    EXPECT_EQ(Coord(g, true, 6), x6 + 50);
    EXPECT_EQ(Coord(g, false, 4), y4);
    EXPECT_EQ(ed->m_lstUndo.size(), undos + 1);
    EXPECT_TRUE(ed->m_bModified);
    // The same value: no undo copy.
    list->OnLButtonDown(0, xCell);
    ASSERT_NE(list->m_pNumberEdit, nullptr);
    QTest::keyClick(WidgetOf(list->m_pNumberEdit), Qt::Key_Return);
    platform::PumpFor(5);
    EXPECT_EQ(ed->m_lstUndo.size(), undos + 1);
    // An empty text stands for the first one.
    list->OnLButtonDown(0, xCell);
    ASSERT_NE(list->m_pNumberEdit, nullptr);
    list->m_pNumberEdit->SetWindowText("");
    list->m_pNumberEdit->OnKillFocus(list);
    EXPECT_EQ(list->m_pNumberEdit, nullptr);
    EXPECT_EQ(Coord(g, true, 4), 150.0f);
    EXPECT_EQ(ed->m_lstUndo.size(), undos + 1);
    // "-" alone keeps the box open.
    list->OnLButtonDown(0, xCell);
    box = list->m_pNumberEdit;
    ASSERT_NE(box, nullptr);
    box->SetWindowText("-");
    box->OnKillFocus(list);
    EXPECT_EQ(list->m_pNumberEdit, box);
    EXPECT_NE(box->m_hWnd, nullptr);
    // Escape ends the box like Enter: the typed value is applied.
    box->SetWindowText("160");
    QTest::keyClick(WidgetOf(box), Qt::Key_Escape);
    platform::PumpFor(5);
    EXPECT_EQ(list->m_pNumberEdit, nullptr);
    EXPECT_EQ(Coord(g, true, 4), 160.0f);
    EXPECT_EQ(ed->m_lstUndo.size(), undos + 2);
    // A y value moves in y.
    const CPoint yCell(m.P.cx + m.N7.cx + 8, 4 * m.H + 2);
    list->OnLButtonDown(0, yCell);
    ASSERT_NE(list->m_pNumberEdit, nullptr);
    EXPECT_EQ(list->m_pNumberEdit->m_bEditX, 0);
    list->m_pNumberEdit->SetWindowText(std::to_string(editorkit::RoundCoordinate(y4) - 30).c_str());
    list->m_pNumberEdit->OnKillFocus(list);
    EXPECT_NEAR(Coord(g, false, 4), y4 - 30, 1.0f);
    EXPECT_EQ(Coord(g, true, 4), 160.0f);
    // Six characters at most; Backspace still works; letters are dropped.
    SetX(g, 4, -32000);
    list->OnLButtonDown(0, xCell);
    box = list->m_pNumberEdit;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), "-32000");
    QTest::keyClick(WidgetOf(box), Qt::Key_End);
    QTest::keyClick(WidgetOf(box), Qt::Key_5);
    EXPECT_EQ(TextOf(box), "-32000") << "a seventh character is refused";
    QTest::keyClick(WidgetOf(box), Qt::Key_Backspace);
    QTest::keyClick(WidgetOf(box), Qt::Key_7);
    QTest::keyClick(WidgetOf(box), Qt::Key_A);
    EXPECT_EQ(TextOf(box), "-32007");
    box->SetWindowText("-32000");
    box->OnKillFocus(list);
    // Undo puts the character back, the list follows.
    ASSERT_TRUE(Choose({"Edit", "Undo"}));
    EXPECT_EQ(TextOf(ed->m_pEditCoordinateDlg), "Edit XY List 97");

    // A double click beside the values selects the whole contour of the row's point;
    // with Shift the next contour joins it.
    int second = 1;
    {
      HandleClass hk(g.m_hKinds, 1);
      const auto* k = static_cast<const short*>(hk.Lock());
      while (second < n && k[second] != 12) ++second;
    }
    ASSERT_LT(second, n);
    list->OnLButtonDown(0, CPoint(labelX, 2 * m.H));
    list->OnLButtonDblClk(0, CPoint(labelX, 2 * m.H));
    std::vector<int> first;
    for (int i = 0; i < second; ++i) first.push_back(i);
    EXPECT_EQ(Selected(g), first);
    list->SetScrollPos(SB_VERT, second);
    list->OnLButtonDblClk(MK_SHIFT, CPoint(labelX, m.H));
    EXPECT_GT(static_cast<int>(Selected(g).size()), second) << "the second contour joined";
    list->SetScrollPos(SB_VERT, 0);
    Screenshot("quintra_coordinate_list_selected.png");
    // The panel itself (a window of its own beside the main window).
    EXPECT_TRUE(WidgetOf(ed->m_pEditCoordinateDlg)
                    ->grab()
                    .save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/quintra_coordinate_panel.png")));

    // The menu entry hides the panel again.
    ASSERT_TRUE(Choose({"View", "Edit Coordinates"}));
    EXPECT_FALSE(ed->m_pEditCoordinateDlg->IsWindowVisible());
    EXPECT_FALSE(Entry({"View", "Edit Coordinates"})->isChecked());
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
}

// ------------------------------------------------------------------ Italic

// Functions>Numeric>Italic with 15 degrees slants every point by y tan 15 degrees; Ctrl+S
// stores it (Kerbol reads the slanted character back).
TEST_F(QuintraStart, ItalicFromTheMenuSlantsTheCharacterAndKerbolReadsItBack) {
  ScopedTempDir dir;
  const std::string font = dir / "h.be";
  WriteHerosFont(font, {{"H", kH}}, 1000);
  Driver d;
  GlyphPoints before, after;
  std::string shownAngle, title;
  int centreOff = -1;
  d.Then([&] {
    quintra::ViewCharEditor* ed = OpenEditor(font, kH);
    ASSERT_NE(ed, nullptr);
    before = PointsOf(ed->m_CharData);
    const size_t undos = ed->m_lstUndo.size();
    d.Answer_([&](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      ASSERT_NE(dlg, nullptr);
      CString s;
      dlg->GetDlgItemText(1031, s);
      shownAngle = s.str();
      title = w->windowTitle().toStdString();
      // Centred on the window of its parent.
      const QRect owner(Widget(*Main())->mapToGlobal(QPoint(0, 0)), Widget(*Main())->size());
      centreOff = (w->frameGeometry().center() - owner.center()).manhattanLength();
      dlg->SetDlgItemText(1031, "15");
      Press(w, "OK");
    });
    ASSERT_TRUE(Choose({"Functions", "Numeric", "Italic"}));
    after = PointsOf(ed->m_CharData);
    EXPECT_EQ(ed->m_lstUndo.size(), undos + 1);
    EXPECT_TRUE(Main()->TranslateAccelerator('S', FVIRTKEY | FCONTROL));
    platform::PumpFor(5);
    EXPECT_FALSE(ed->m_bModified);
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_EQ(title, "Italic");
  EXPECT_GE(centreOff, 0);
  EXPECT_LE(centreOff, 40);
  EXPECT_EQ(std::stof(shownAngle), 0.0f);
  ASSERT_EQ(after.x.size(), before.x.size());
  ASSERT_FALSE(after.x.empty());
  const double t = std::tan(15.0 * 3.14159265358979 / 180.0);
  const double shift0 = after.x[0] - before.x[0] - before.y[0] * t;
  for (size_t i = 0; i < after.x.size(); ++i) {
    EXPECT_NEAR(after.x[i] - before.x[i] - before.y[i] * t, shift0, 1.0) << i;
    EXPECT_NEAR(after.y[i], before.y[i], 1e-3) << i;
  }
  ExpectStoredUpToXShift(font, kH, after);
}

// ------------------------------------------------------------------ the in-place value edits

// The width edit of the metrics windows over a small host: 600 for an advance width of
// 700 and an LSB of 50 gives LSB 100 and RSB 500 - width, written into the font at once;
// Escape leaves the character; the list cell edit's Escape reports no text; the pair
// edit stays open on an arrow key when its switch is off.
TEST_F(QuintraStart, WidthEditWritesTheBeCharacterAtOnceAndEscapeLeavesIt) {
  ScopedTempDir dir;
  const std::string font = dir / "w.be";
  WriteHerosFont(font, {{"H", kH}}, 1000);
  Driver d;
  int width = 0;
  std::vector<std::int16_t> midway;
  std::vector<std::pair<bool, int>> reported;  // text given, its length
  bool pairEditOpen = false;
  d.Then([&] {
    OpenFont(font);
    CQuintraDoc* doc = dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView)->GetDocument();
    ASSERT_NE(doc, nullptr);
    QKCharData g;
    ASSERT_TRUE(doc->ReadCharacter(kH, g));
    g.m_header[8] = 700, g.m_header[9] = 50;
    width = g.m_header[10];
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, 0));
    auto commit = [&](editorkit::CCellEdit* edit) {
      QPointer<QWidget> w(WidgetOf(edit));
      if (w && CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w.data())) == edit) edit->OnKillFocus(&host);
    };
    auto* edit = quintra::NewCharNameEdit(&host, RECT{5, 5, 60, 25}, 0, 300, "700", &g, 0, doc);
    ASSERT_NE(edit->m_hWnd, nullptr);
    EXPECT_EQ(TextOf(edit), "700");
    EXPECT_EQ(edit->m_strRepaintClass, "MetricsMain");
    edit->SetWindowText("600");
    edit->OnChar('\r', 1, 0);
    commit(edit);
    QKCharData back;
    ASSERT_TRUE(doc->ReadCharacter(kH, back));
    midway.assign(back.m_header, back.m_header + 17);
    // Escape over an LSB edit: the first text back, the character as it was.
    auto* lsb = quintra::NewCharNameEdit(&host, RECT{5, 5, 60, 25}, 0, 300, "100", &back, 1, doc);
    lsb->SetWindowText("180");
    lsb->OnChar(0x1B, 1, 0);
    commit(lsb);
    // The list cell edit.
    struct Owner : CWnd {};
    Owner owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    CWnd list;
    ASSERT_TRUE(list.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &owner, 77));
    owner.MapNotify(400, LVN_ENDLABELEDIT, [&](NMHDR* hdr, LRESULT*) {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
      reported.push_back({info->item.pszText != nullptr, info->item.cchTextMax});
    });
    for (bool escape : {false, true}) {
      auto* cell = new editorkit::CValueEdit(2, 1, "12");
      ASSERT_TRUE(cell->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 60, 25}, &list, 400));
      cell->SetWindowText("-15");
      cell->OnChar(escape ? 0x1B : '\r', 1, 0);
      QPointer<QWidget> w(WidgetOf(cell));
      if (w && CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w.data())) == cell) cell->OnKillFocus(&list);
    }
    // The pair edit with its arrow-keys switch off stays open on Down.
    HGLOBAL pairs = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * editorkit::kKernPairRecord);
    auto* pair = new editorkit::CCharCodeEdit(&host, RECT{5, 5, 60, 25}, 0, 301, "0", pairs, 1);
    pair->m_bArrowsEnd = 0;
    QPointer<QWidget> pw(WidgetOf(pair));
    pair->OnKeyDown(VK_DOWN, 1, 0);
    pairEditOpen = pw && pair->m_nEndKey == 0;
    pair->SetWindowText("-35");
    pair->OnKillFocus(&host);
    EXPECT_EQ(editorkit::CCharCodeEdit::PairValue(pairs, 1), -35);
    GlobalFree(pairs);
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  ASSERT_EQ(midway.size(), 17u);
  EXPECT_EQ(static_cast<std::uint16_t>(midway[8]), 600);
  EXPECT_EQ(midway[9], 100);
  EXPECT_EQ(midway[11], 500 - width);
  EXPECT_TRUE(pairEditOpen);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], (std::pair<bool, int>{true, 3}));
  EXPECT_EQ(reported[1], (std::pair<bool, int>{false, 0})) << "Escape: no text";
  // Kerbol reads the written character back from the closed font.
  const be_fonts::Font f = be_fonts::Read(font);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.chars.count(kH), 1u);
  const std::vector<std::int16_t>& h = f.chars.at(kH).header;
  EXPECT_EQ(static_cast<std::uint16_t>(h[8]), 600);
  EXPECT_EQ(h[9], 100) << "Escape left the LSB";
  EXPECT_EQ(h[11], 500 - width);
}

}  // namespace

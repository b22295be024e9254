// Quintra's character editor driven with the mouse and the keys through the shipped
// start-up (the Qt UI services, offscreen), on TeX Gyre Heros characters: the Arrow and
// Shift Smooth gestures with their modifiers, Delete and Insert Point, the Pen Tool, the
// tools from the menu and the keys, the read-outs, and gestures that must change nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../bench/support/be_circle_char.h"
#include "be_fonts.h"
#include "../qk_editor/velmora_dialog_driver.h"
#include "be_glyphs.h"
#include "character_header_dlg.h"
#include "corvex_selection.h"
#include "heptal.h"
#include "mirvale_points.h"
#include "mouse_driver.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;
using mouse_driver::Selected;
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}

struct Gestures : mouse_driver::DriverBase<quintra::ViewCharEditor, quintra::CMainFrame> {
  CPoint At(float x, float y) { return ed->GlyphToClient(x, y); }
  CPoint AtPoint(int i) {
    const GlyphPoints p = PointsOf(ed->m_CharData);
    return At(p.x[static_cast<size_t>(i)], p.y[static_cast<size_t>(i)]);
  }
  void Key(UINT key) {
    ed->OnKeyDown(key, 1, 0);
    ed->OnKeyUp(key, 1, 0);
  }
  GlyphPoints P() { return PointsOf(ed->m_CharData); }
  // Reads the character again from the font (the edits of the previous case go).
  void Reload() {
    ed->m_CharData.FreeArrays();
    ed->LoadCharacter(ed->m_nCharIndex);
    ed->ClearUndo();
    ed->m_nHitPoint = -1;
    ed->m_bModified = 0;
    platform::SetKeyDown(VK_MENU, false);
    flags = 0;
  }
};

// Heros' "o", "l", "a", "e" and "B" under their codes, body 1000, and an empty character 32.
void WriteFont(const std::string& path) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  std::map<int, be_fonts::Char> chars;
  for (const be_glyphs::Glyph& g : glyphs) {
    if (g.name.size() != 1 || std::string("olaeB").find(g.name[0]) == std::string::npos) continue;
    be_fonts::Char& c = chars[g.name[0]];
    c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  }
  chars[32].advance = 278;
  ASSERT_EQ(chars.size(), 6u);
  ASSERT_TRUE(be_fonts::Make(path, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
}

// The first curved section (anchor, 14, 14, anchor) whose anchor is smooth or corner; -1.
int FirstCurve(const GlyphPoints& p, short startKind = 0) {
  for (size_t s = 0; s + 3 < p.k.size(); ++s)
    if (p.k[s + 1] == 14 && p.k[s + 2] == 14 && (startKind == 0 || p.k[s] == startKind)) return static_cast<int>(s);
  return -1;
}
int FirstLine(const GlyphPoints& p) {
  for (size_t s = 0; s + 1 < p.k.size(); ++s)
    if (p.k[s] != 14 && p.k[s + 1] != 14 && p.k[s + 1] != 12) return static_cast<int>(s);
  return -1;
}

struct QuintraMouse : quintra_test::QuintraStart {
  // Runs the shipped start-up on the Heros font, opens the editor of a character by a
  // double click on its cell and hands it to the body; the program then quits.
  void RunOn(int code, const std::function<void(Gestures&)>& body) {
    const std::string font = dir / "heros.be";
    WriteFont(font);
    if (HasFatalFailure()) return;
    Driver d;
    d.Then([&] {
      Gestures g;
      if (QuintraApp()->OpenDocumentFile(font.c_str())) {
        platform::PumpFor(20);
        g.ed = quintra_test::DoubleClickCell(FontView(), code);
      }
      g.main = Main();
      if (g.ed) body(g);
      else ADD_FAILURE() << "no editor of " << code;
      Quit();
    });
    EXPECT_EQ(RunShipped({}, d), 0);
  }
  ScopedTempDir dir;
};

TEST_F(QuintraMouse, ArrowGesturesGiveTheirKindsPositionsSelectionsAndUndoCopies) {
  RunOn('o', [&](Gestures& g) {
    g.Tool(quintra::ID_TOOL_ARROW);
    const GlyphPoints o = g.P();
    const int n = static_cast<int>(o.k.size());
    ASSERT_GT(n, 10);
    const int s = FirstCurve(o);
    ASSERT_GE(s, 0);
    // The middle of the curve s .. s+3 (t = 0.5).
    auto mid = [&](const GlyphPoints& p, int i) {
      const size_t a = static_cast<size_t>(i);
      return std::pair<float, float>{(p.x[a] + 3 * p.x[a + 1] + 3 * p.x[a + 2] + p.x[a + 3]) / 8,
                                     (p.y[a] + 3 * p.y[a + 1] + 3 * p.y[a + 2] + p.y[a + 3]) / 8};
    };
    const auto [mx, my] = mid(o, s);

    // Ctrl+Alt on a curve: split into 14, 14, 15, 14, 14 (three points more), one copy.
    g.flags = MK_CONTROL;
    g.Alt(true);
    g.Click(g.At(mx, my));
    g.Alt(false);
    g.flags = 0;
    GlyphPoints p = g.P();
    ASSERT_EQ(static_cast<int>(p.k.size()), n + 3);
    EXPECT_EQ(std::vector<short>(p.k.begin() + s + 1, p.k.begin() + s + 6), (std::vector<short>{14, 14, 15, 14, 14}));
    EXPECT_EQ(g.Undos(), 1);

    // Ctrl (no Alt) on the new smooth anchor: a corner; again: smooth.
    g.Reload();
    g.flags = MK_CONTROL;
    g.Alt(true);
    g.Click(g.At(mx, my));
    g.Alt(false);
    const int anchor = s + 3;
    g.Click(g.AtPoint(anchor));
    EXPECT_EQ(g.P().k[static_cast<size_t>(anchor)], 13);
    g.Click(g.AtPoint(anchor));
    EXPECT_EQ(g.P().k[static_cast<size_t>(anchor)], 15);
    g.flags = 0;

    // Alt far from every point switches the nearest section between curve and line.
    g.Reload();
    g.Alt(true);
    g.Click(g.At(mx, my));
    g.Alt(false);
    EXPECT_EQ(static_cast<int>(g.P().k.size()), n - 2) << "the curve lost its control points";
    EXPECT_EQ(g.Undos(), 1);

    // A press and release on a point: a selection, no copy; a drag: one copy, the point
    // at the mouse; Shift ties go horizontal.
    g.Reload();
    const int pt = s + 3 < n - 1 ? s + 3 : s;
    const float px = o.x[static_cast<size_t>(pt)], py = o.y[static_cast<size_t>(pt)];
    g.Click(g.AtPoint(pt));
    EXPECT_EQ(Selected(g.ed->m_CharData), std::vector<int>{pt});
    EXPECT_EQ(g.Undos(), 0);
    EXPECT_EQ(g.ed->m_bModified, 0);
    g.Drag(g.AtPoint(pt), g.At(px + 60, py - 40), 6);
    EXPECT_EQ(g.Undos(), 1) << "one copy for the whole drag";
    p = g.P();
    EXPECT_NEAR(p.x[static_cast<size_t>(pt)], px + 60, 3);
    EXPECT_NEAR(p.y[static_cast<size_t>(pt)], py - 40, 3);
    g.Reload();
    g.flags = MK_SHIFT;
    g.Click(g.AtPoint(pt));  // Shift on a point toggles it (selected now)
    g.flags = 0;
    g.Reload();
    g.Click(g.AtPoint(pt));
    g.flags = MK_SHIFT;
    g.Press(g.AtPoint(pt));
    g.Release(g.AtPoint(pt));
    EXPECT_TRUE(Selected(g.ed->m_CharData).empty()) << "Shift on a selected point deselects it";
    g.flags = 0;

    // A start point's drag moves its closing point with it.
    g.Reload();
    int first = 0, last = 0;
    Mirvale_FindStartEndIndex(&g.ed->m_CharData, 0, &first, &last);
    g.Drag(g.AtPoint(0), g.At(o.x[0] + 50, o.y[0]), 4);
    p = g.P();
    EXPECT_EQ(p.x[0], p.x[static_cast<size_t>(last)]);
    EXPECT_EQ(p.y[0], p.y[static_cast<size_t>(last)]);
    EXPECT_NEAR(p.x[0], o.x[0] + 50, 3);

    // A curve-section drag (Ctrl on no point) keeps both handle directions.
    g.Reload();
    const GlyphPoints q = g.P();
    const auto [cx, cy] = mid(q, s);
    g.flags = MK_CONTROL;
    g.Press(g.At(cx, cy));
    g.flags = 0;
    for (int i = 1; i <= 4; ++i) g.Move(g.At(cx + 10.0f * i, cy + 10.0f * i));
    g.Release(g.At(cx + 40, cy + 40));
    p = g.P();
    auto angle = [](const GlyphPoints& r, int a, int b) {
      return std::atan2(r.y[static_cast<size_t>(b)] - r.y[static_cast<size_t>(a)],
                        r.x[static_cast<size_t>(b)] - r.x[static_cast<size_t>(a)]);
    };
    EXPECT_EQ(g.Undos(), 1);
    EXPECT_NEAR(angle(p, s, s + 1), angle(q, s, s + 1), 0.02);
    EXPECT_NEAR(angle(p, s + 3, s + 2), angle(q, s + 3, s + 2), 0.02);
    EXPECT_TRUE(p.x[static_cast<size_t>(s + 1)] != q.x[static_cast<size_t>(s + 1)] ||
                p.x[static_cast<size_t>(s + 2)] != q.x[static_cast<size_t>(s + 2)]);

    // A Shift+X range from a point back to an earlier one wraps round the start.
    g.Reload();
    Mirvale_FindStartEndIndex(&g.ed->m_CharData, 0, &first, &last);
    g.Click(g.AtPoint(last - 2));
    g.flags = MK_SHIFT;
    platform::SetKeyDown('X', true);
    g.Click(g.AtPoint(2));
    platform::SetKeyDown('X', false);
    g.flags = 0;
    const std::vector<int> range = Selected(g.ed->m_CharData);
    EXPECT_EQ(range, (std::vector<int>{0, 1, 2, last - 2, last - 1, last}));
    // Ends in two contours select nothing more.
    g.Reload();
    g.Click(g.AtPoint(2));
    g.flags = MK_SHIFT;
    platform::SetKeyDown('X', true);
    g.Click(g.AtPoint(last + 2));
    platform::SetKeyDown('X', false);
    g.flags = 0;
    EXPECT_EQ(Selected(g.ed->m_CharData), std::vector<int>{2});

    // A band selects what lies inside it; with Ctrl it adds.
    g.Reload();
    // The band toggles the points inside it (whole units, right and top edges open).
    auto inside = [&](CPoint a, CPoint b, std::vector<int> also) {
      const CPoint ga = g.ed->ClientToGlyph(a), gb = g.ed->ClientToGlyph(b);
      const GlyphPoints r = g.P();
      for (size_t i = 0; i < r.x.size(); ++i) {
        const float x = std::trunc(r.x[i]), y = std::trunc(r.y[i]);
        if (x >= std::min(ga.x, gb.x) && x < std::max(ga.x, gb.x) && y >= std::min(ga.y, gb.y) &&
            y < std::max(ga.y, gb.y)) {
          auto at = std::find(also.begin(), also.end(), static_cast<int>(i));
          if (at == also.end()) also.push_back(static_cast<int>(i));
          else also.erase(at);
        }
      }
      std::sort(also.begin(), also.end());
      return also;
    };
    const CPoint a0 = g.AtPoint(0);
    const CPoint b0(a0.x - 40, a0.y - 40), b1(a0.x + 15, a0.y + 15);
    const std::vector<int> first_band = inside(b0, b1, {});
    ASSERT_FALSE(first_band.empty());
    g.Drag(b0, b1);
    EXPECT_EQ(Selected(g.ed->m_CharData), first_band);
    const CPoint a2 = g.AtPoint(last / 2);
    const CPoint c0(5, 5), c1(a2.x + 3, a2.y + 3);
    const std::vector<int> both = inside(c0, c1, first_band);
    g.flags = MK_SHIFT;
    g.Drag(c0, c1);
    g.flags = 0;
    EXPECT_EQ(Selected(g.ed->m_CharData), both) << "Shift adds";
    // In the Shift Smooth tool Control adds too (the Arrow tool's Control drags a curve
    // section instead).
    g.Tool(quintra::ID_TOOL_SHIFT_SMOOTH);
    const CPoint a3 = g.AtPoint(last / 3);
    const CPoint d0(g.ed->m_pDisplay ? 5 : 0, 400), d1(a3.x + 3, a3.y + 3);
    const std::vector<int> more = inside(d0, d1, both);
    g.flags = MK_CONTROL;
    g.Drag(d0, d1);
    g.flags = 0;
    EXPECT_EQ(Selected(g.ed->m_CharData), more) << "Control adds";
    g.Tool(quintra::ID_TOOL_ARROW);
    EXPECT_EQ(g.Undos(), 0) << "selections take no copy";

    // The arrow keys: 15, 150 with Shift, 750 with Shift and Tab (Tab alone: 15).
    g.Reload();
    g.Click(g.AtPoint(2));
    const float x2 = g.P().x[2];
    struct Nudge { bool shift, tab; float by; };
    float expected = x2;
    for (const Nudge& k : {Nudge{false, false, 15}, Nudge{true, false, 150}, Nudge{true, true, 750},
                           Nudge{false, true, 15}}) {
      platform::SetKeyDown(VK_SHIFT, k.shift);
      platform::SetKeyDown(VK_TAB, k.tab);
      g.Key(VK_RIGHT);
      expected += k.by;
      EXPECT_FLOAT_EQ(g.P().x[2], expected) << k.shift << k.tab;
    }
    platform::SetKeyDown(VK_SHIFT, false);
    platform::SetKeyDown(VK_TAB, false);
    EXPECT_EQ(g.Undos(), 4);
    // Backspace deletes the selected points.
    g.Click(g.AtPoint(s + 3));
    const size_t before = g.P().k.size();
    g.Key(VK_BACK);
    EXPECT_LT(g.P().k.size(), before);

    // U zooms by 2.0 about the mouse.
    const int zoom = g.ed->m_pDisplay->m_live.zoom;
    g.Move(g.AtPoint(0), false);
    g.Key('U');
    EXPECT_EQ(g.ed->m_pDisplay->m_live.zoom, zoom * 2);
    g.Key('D');
    EXPECT_EQ(g.ed->m_pDisplay->m_live.zoom, zoom);
    quintra_test::QuintraStart::Screenshot("quintra_mouse_arrow.png");
  });
}

TEST_F(QuintraMouse, SideBearingsHandlesAndShiftSmooth) {
  RunOn('o', [&](Gestures& g) {
    g.Tool(quintra::ID_TOOL_ARROW);
    // The left edge line: a press alone takes no copy; dragged right it lowers the LSB
    // and the total width, with one copy.
    g.ed->m_settings.IsLSBRSBGuideLineSet = 1;
    const std::int16_t lsb = g.ed->m_CharData.m_header[9], total = g.ed->m_CharData.m_header[8];
    const float edge = static_cast<float>(g.ed->m_CharData.m_lLeftEdge);
    const GlyphPoints o = g.P();
    float low = 1e9f;
    for (float y : o.y) low = std::min(low, y);
    const CPoint on = g.At(edge, low - 200);
    g.Click(on);
    EXPECT_EQ(g.Undos(), 0) << "a press near the line changes nothing";
    EXPECT_EQ(g.ed->m_bModified, 0);
    g.Drag(on, g.At(edge + 30, low - 200), 3);
    EXPECT_EQ(g.Undos(), 1);
    EXPECT_NEAR(g.ed->m_CharData.m_header[9], lsb - 30, 2);
    EXPECT_NEAR(g.ed->m_CharData.m_header[8], total - 30, 2);
    g.ed->m_settings.IsLSBRSBGuideLineSet = 0;

    // Alt+Shift on a smooth anchor's handle at 45 degrees makes both handles vertical.
    g.Reload();
    GlyphPoints p = g.P();
    int a = -1;
    for (size_t i = 1; i + 1 < p.k.size(); ++i)
      if (p.k[i] == 15 && p.k[i - 1] == 14 && p.k[i + 1] == 14) { a = static_cast<int>(i); break; }
    ASSERT_GE(a, 0);
    {
      HandleClass hx(g.ed->m_CharData.m_hX, 1), hy(g.ed->m_CharData.m_hY, 1);
      auto* x = static_cast<float*>(hx.Lock());
      auto* y = static_cast<float*>(hy.Lock());
      x[a + 1] = x[a] + 80, y[a + 1] = y[a] + 80;
      x[a - 1] = x[a] - 80, y[a - 1] = y[a] - 80;
    }
    g.flags = MK_SHIFT;
    g.Alt(true);
    g.Click(g.AtPoint(a + 1));
    g.Alt(false);
    g.flags = 0;
    p = g.P();
    EXPECT_EQ(p.x[static_cast<size_t>(a + 1)], p.x[static_cast<size_t>(a)]);
    EXPECT_EQ(p.x[static_cast<size_t>(a - 1)], p.x[static_cast<size_t>(a)]);
    EXPECT_EQ(p.k[static_cast<size_t>(a)], 15);

    // Shift Smooth keeps every smooth anchor smooth.
    g.Reload();
    g.Tool(quintra::ID_TOOL_SHIFT_SMOOTH);
    p = g.P();
    int s = -1;
    for (size_t i = 1; i + 1 < p.k.size(); ++i)
      if (p.k[i] == 15) { s = static_cast<int>(i); break; }
    ASSERT_GE(s, 0);
    g.Drag(g.AtPoint(s), g.At(p.x[static_cast<size_t>(s)] + 40, p.y[static_cast<size_t>(s)] + 25), 5);
    EXPECT_EQ(g.Undos(), 1);
    p = g.P();
    EXPECT_NEAR(p.x[static_cast<size_t>(s)], g.P().x[static_cast<size_t>(s)], 0);
    {
      HandleClass hk(g.ed->m_CharData.m_hKinds, 1), hx(g.ed->m_CharData.m_hX, 1), hy(g.ed->m_CharData.m_hY, 1);
      auto* k = static_cast<short*>(hk.Lock());
      auto* x = static_cast<float*>(hx.Lock());
      auto* y = static_cast<float*>(hy.Lock());
      for (int i = 0; i < g.ed->m_CharData.PointCount(); ++i) {
        if (k[i] != 15) continue;
        int first = 0, last = 0;
        Mirvale_FindStartEndIndex(&g.ed->m_CharData, i, &first, &last);
        EXPECT_EQ(Mirvale_is_smooth_anchor(k, x, y, first, last, i), 1) << i;
      }
    }
    quintra_test::QuintraStart::Screenshot("quintra_mouse_shift_smooth.png");

    // Shift Outline pushes a curve section through the mouse: its anchors stay, its
    // handles keep their directions, one copy for the drag.
    g.Reload();
    g.Tool(quintra::ID_TOOL_SHIFT_OUTLINE);
    const GlyphPoints before = g.P();
    const int c = FirstCurve(before);
    ASSERT_GE(c, 0);
    const size_t ci = static_cast<size_t>(c);
    const float mx = (before.x[ci] + 3 * before.x[ci + 1] + 3 * before.x[ci + 2] + before.x[ci + 3]) / 8;
    const float my = (before.y[ci] + 3 * before.y[ci + 1] + 3 * before.y[ci + 2] + before.y[ci + 3]) / 8;
    const float ox = mx - 500, oy = my - 350;  // towards the middle of the "o"
    const float len = std::hypot(ox, oy);
    g.Drag(g.At(mx, my), g.At(mx - 20 * ox / len, my - 20 * oy / len), 3);
    const GlyphPoints after = g.P();
    EXPECT_EQ(g.Undos(), 1);
    EXPECT_EQ(after.x[ci], before.x[ci]);
    EXPECT_EQ(after.y[ci + 3], before.y[ci + 3]);
    auto direction = [](const GlyphPoints& r, size_t a, size_t b) { return std::atan2(r.y[b] - r.y[a], r.x[b] - r.x[a]); };
    EXPECT_NEAR(direction(after, ci, ci + 1), direction(before, ci, ci + 1), 0.01);
    EXPECT_NEAR(direction(after, ci + 3, ci + 2), direction(before, ci + 3, ci + 2), 0.01);

    // Change Label: a release on a smooth anchor with Control makes it a corner; with
    // Shift on an anchor it becomes the contour's start point.
    g.Reload();
    g.Tool(quintra::ID_TOOL_CHANGE_LABEL);
    p = g.P();
    int smooth = -1;
    for (size_t i = 1; i < p.k.size(); ++i)
      if (p.k[i] == 15) { smooth = static_cast<int>(i); break; }
    ASSERT_GE(smooth, 0);
    g.flags = MK_CONTROL;
    g.Click(g.AtPoint(smooth));
    g.flags = 0;
    EXPECT_EQ(g.P().k[static_cast<size_t>(smooth)], 13);
    const float sx = p.x[static_cast<size_t>(smooth)], sy = p.y[static_cast<size_t>(smooth)];
    g.flags = MK_SHIFT;
    g.Click(g.AtPoint(smooth));
    g.flags = 0;
    p = g.P();
    EXPECT_EQ(p.k[0], 12);
    EXPECT_EQ(p.x[0], sx);
    EXPECT_EQ(p.y[0], sy);
    EXPECT_EQ(g.Undos(), 2);
  });
}

TEST_F(QuintraMouse, DeleteInsertPenAndBadInput) {
  RunOn('o', [&](Gestures& g) {
    const GlyphPoints o = g.P();
    const int n = static_cast<int>(o.k.size());
    // Delete Point takes the other selected points along.
    g.Tool(quintra::ID_TOOL_ARROW);
    g.Click(g.AtPoint(3));
    g.Tool(quintra::ID_TOOL_DELETE_POINT);
    g.Click(g.AtPoint(6));
    EXPECT_LT(static_cast<int>(g.P().k.size()), n - 1);
    EXPECT_EQ(g.Undos(), 1);
    // With Shift one anchor between two curves leaves one curve.
    g.Reload();
    int a = -1;
    const GlyphPoints q = g.P();
    for (size_t i = 3; i + 3 < q.k.size(); ++i)
      if ((q.k[i] == 15 || q.k[i] == 13) && q.k[i - 1] == 14 && q.k[i + 1] == 14) { a = static_cast<int>(i); break; }
    ASSERT_GE(a, 0);
    g.flags = MK_SHIFT;
    g.Click(g.AtPoint(a));
    g.flags = 0;
    GlyphPoints p = g.P();
    EXPECT_EQ(static_cast<int>(p.k.size()), n - 3);
    EXPECT_EQ(p.k[static_cast<size_t>(a - 2)], 14);
    EXPECT_EQ(p.k[static_cast<size_t>(a - 1)], 14);
    // Insert Point on the outline.
    g.Reload();
    g.Tool(quintra::ID_TOOL_INSERT_POINT);
    const int s = FirstCurve(q);
    const float mx = (q.x[s] + 3 * q.x[s + 1] + 3 * q.x[s + 2] + q.x[s + 3]) / 8;
    const float my = (q.y[s] + 3 * q.y[s + 1] + 3 * q.y[s + 2] + q.y[s + 3]) / 8;
    g.Click(g.At(mx, my));
    EXPECT_EQ(static_cast<int>(g.P().k.size()), n + 3);
    EXPECT_EQ(g.Undos(), 1);

    // Bad input: outside the client, beyond 16-bit coordinates, moves and releases
    // without a press; then an empty character: nothing changes, no copy.
    g.Reload();
    g.Tool(quintra::ID_TOOL_ARROW);
    const GlyphPoints before = g.P();
    for (CPoint far : {CPoint(-5000, -5000), CPoint(70000, 70000), CPoint(-2000000000, 2000000000)}) {
      g.Move(far, false);
      g.Release(far);
      g.Move(far);
    }
    EXPECT_EQ(g.P(), before);
    EXPECT_EQ(g.Undos(), 0);

    // A character of 30000 points (one contour round the "o"): every tool's gestures run
    // through without a fault and leave a consistent point list.
    bench_chars::MakeCircleCharacter(g.ed->m_CharData, 30000, 300, 300, 250);
    ASSERT_EQ(g.ed->m_CharData.PointCount(), 30000);
    for (UINT tool : {quintra::ID_TOOL_ARROW, quintra::ID_TOOL_SHIFT_SMOOTH, quintra::ID_TOOL_DELETE_POINT,
                      quintra::ID_TOOL_INSERT_POINT, quintra::ID_TOOL_PEN}) {
      g.Tool(tool);
      g.Move(g.AtPoint(5), false);
      g.Drag(g.AtPoint(5), g.At(400, 300), 2);
      const int n = g.ed->m_CharData.PointCount();
      EXPECT_GT(n, 29000) << tool;
      EXPECT_LE(n, 65535) << tool;
    }
    g.Tool(quintra::ID_TOOL_ARROW);
  });
}

TEST_F(QuintraMouse, EmptyCharacterPenSequencesToolsAndReadouts) {
  RunOn(32, [&](Gestures& g) {
    ASSERT_EQ(g.ed->m_CharData.PointCount(), 0);
    for (int tool : {quintra::ID_TOOL_DELETE_POINT, quintra::ID_TOOL_INSERT_POINT, quintra::ID_TOOL_ARROW,
                     quintra::ID_TOOL_SHIFT_SMOOTH}) {
      g.Tool(static_cast<UINT>(tool));
      g.Click(g.At(100, 100));
      g.Drag(g.At(100, 100), g.At(300, 200));
      EXPECT_EQ(g.ed->m_CharData.PointCount(), 0) << tool;
      EXPECT_EQ(g.Undos(), 0) << tool;
    }
    // The pen: a first press 12; a drag from it 12, 14; a press away 13; a press and drag
    // after a control point 14, 15, 14 mirrored; on the start point it closes with 13.
    g.Tool(quintra::ID_TOOL_PEN);
    auto kinds = [&] { return g.P().k; };
    g.Press(g.At(100, 100));
    EXPECT_EQ(kinds(), (std::vector<short>{12}));
    for (int i = 1; i <= 3; ++i) g.Move(g.At(100 + 30.0f * i, 100));
    g.Release(g.At(190, 100));
    EXPECT_EQ(kinds(), (std::vector<short>{12, 14}));
    g.Press(g.At(400, 300));
    for (int i = 1; i <= 3; ++i) g.Move(g.At(400 + 20.0f * i, 300 + 10.0f * i));
    g.Release(g.At(460, 330));
    GlyphPoints p = g.P();
    ASSERT_EQ(p.k, (std::vector<short>{12, 14, 14, 15, 14}));
    EXPECT_NEAR(p.x[2] + p.x[4], 2 * p.x[3], 1.0f) << "the incoming handle mirrors the outgoing";
    EXPECT_NEAR(p.y[2] + p.y[4], 2 * p.y[3], 1.0f);
    // A press at the smooth anchor whose outgoing handle ends the list drops the handle
    // and makes the anchor a corner: an edit with its undo copy.
    const int undos = g.Undos();
    g.Click(g.AtPoint(3));
    EXPECT_EQ(g.P().k, (std::vector<short>{12, 14, 14, 13}));
    EXPECT_EQ(g.Undos(), undos + 1);
    g.ed->OnEditUndo();
    EXPECT_EQ(g.P().k, (std::vector<short>{12, 14, 14, 15, 14})) << "undone";
    g.ed->OnEditRedo();
    g.Move(g.At(700, 100), false);
    g.Click(g.At(700, 100));
    p = g.P();
    EXPECT_EQ(p.k.back(), 13);
    g.Click(g.At(600, 600));
    EXPECT_EQ(g.P().k.back(), 13);
    // On the start point: hover, then a press and release closes with 13 there.
    g.Move(g.At(100, 100), false);
    g.Click(g.At(100, 100));
    p = g.P();
    EXPECT_EQ(p.k.back(), 13);
    EXPECT_EQ(p.x.back(), p.x.front());
    EXPECT_EQ(p.y.back(), p.y.front());
    // The next press starts a new contour.
    g.Click(g.At(200, 200));
    EXPECT_EQ(g.P().k.back(), 12);

    // Tools from the menu and the keys carry their check marks.
    g.main->SendMessage(WM_COMMAND, quintra::ID_TOOL_ARROW, 0);
    g.main->UpdateAllCommands();
    EXPECT_EQ(g.ed->GetCurrentTool(), quintra::ID_TOOL_ARROW);
    QMenu* tools = quintra_test::MenuOf(quintra_test::Widget(*Main()), "&Tools");
    ASSERT_NE(tools, nullptr);
    auto checked = [&](const char* text) {
      for (QAction* a : tools->actions())
        if (a->text().section('\t', 0, 0) == text) return a->isChecked();
      return false;
    };
    for (QAction* a : tools->actions())
      if (a->text().section('\t', 0, 0) == "Pen Tool") a->trigger();
    g.main->UpdateAllCommands();
    EXPECT_EQ(g.ed->GetCurrentTool(), quintra::ID_TOOL_PEN);
    tools->popup(quintra_test::Widget(*Main())->mapToGlobal(QPoint(10, 10)));
    platform::PumpFor(5);
    EXPECT_TRUE(checked("Pen Tool"));
    EXPECT_FALSE(checked("Arrow"));
    auto enabled = [&](const char* text) {
      for (QAction* a : tools->actions())
        if (a->text().section('\t', 0, 0) == text) return a->isEnabled();
      return false;
    };
    EXPECT_TRUE(enabled("Delete Point"));
    EXPECT_TRUE(enabled("Rotate")) << "its press, moves and release are built";
    tools->hide();

    // The tools' keys of the accelerator table, as the frame translates them.
    struct Shortcut {
      UINT key, mods;
      int tool;
    };
    for (const Shortcut& k : {Shortcut{'A', FALT, quintra::ID_TOOL_ARROW}, Shortcut{'Q', FALT, quintra::ID_TOOL_PEN},
                              Shortcut{'X', FALT, quintra::ID_TOOL_SHIFT_SMOOTH},
                              Shortcut{'1', FSHIFT, quintra::ID_TOOL_DELETE_POINT},
                              Shortcut{'2', FSHIFT, quintra::ID_TOOL_INSERT_POINT},
                              Shortcut{'3', FSHIFT, quintra::ID_TOOL_CHANGE_LABEL}}) {
      EXPECT_TRUE(Main()->TranslateAccelerator(k.key, FVIRTKEY | k.mods)) << k.tool;
      EXPECT_EQ(g.ed->GetCurrentTool(), k.tool) << k.tool;
    }

    // The status pane and the tip: "X = %ld Y = %ld " and the nearest point, never with
    // Shift or the pen.
    g.Tool(quintra::ID_TOOL_ARROW);
    g.Move(g.At(110, 95), false);
    UINT id = 0, style = 0;
    int width = 0;
    Main()->m_wndStatusBar.GetPaneInfo(1, id, style, width);
    const CPoint at = g.ed->ClientToGlyph(g.At(110, 95));
    EXPECT_EQ(std::string(Main()->m_wndStatusBar.GetPaneText(1).str()),
              "X = " + std::to_string(at.x) + " Y = " + std::to_string(at.y) + " ");
    EXPECT_GT(width, 0);
    EXPECT_EQ(std::string(g.ed->m_strPointTip.str()).substr(0, 12), "C=  1 P=   1");
    // The tip shows once the mouse has rested; a press hides it.
    ASSERT_NE(g.ed->m_pDataTip, nullptr);
    CPoint screen = g.At(110, 95);
    g.ed->ClientToScreen(&screen);
    platform::SetTestCursorPos(screen);  // the cursor rests where the tip was armed
    platform::PumpFor(400);
    platform::ClearTestCursorPos();
    EXPECT_EQ(TFXDataTip::Current(), g.ed->m_pDataTip);
    EXPECT_EQ(std::string(g.ed->m_pDataTip->m_tipText.str()), std::string(g.ed->m_strPointTip.str()));
    g.Press(g.At(110, 95));
    EXPECT_EQ(TFXDataTip::Current(), nullptr);
    g.Release(g.At(110, 95));
    g.ed->m_strPointTip = "";
    g.flags = MK_SHIFT;
    g.Move(g.At(120, 95), false);
    g.flags = 0;
    EXPECT_EQ(std::string(g.ed->m_strPointTip.str()), "");
    quintra_test::QuintraStart::Screenshot("quintra_mouse_pen.png");
  });
}

TEST_F(QuintraMouse, StraightSectionsTangentsAndShiftTies) {
  RunOn('l', [&](Gestures& g) {
    g.Tool(quintra::ID_TOOL_ARROW);
    const GlyphPoints l = g.P();
    const int n = static_cast<int>(l.k.size());
    const int s = FirstLine(l);
    ASSERT_GE(s, 0);
    const size_t a = static_cast<size_t>(s), b = a + 1;
    // Ctrl+Alt a little beside a straight section: a corner at the foot, one point more.
    const float mx = (l.x[a] + l.x[b]) / 2, my = (l.y[a] + l.y[b]) / 2;
    const bool vertical = std::fabs(l.x[a] - l.x[b]) < std::fabs(l.y[a] - l.y[b]);
    g.flags = MK_CONTROL;
    g.Alt(true);
    g.Click(g.At(mx + (vertical ? 4.0f : 0.0f), my + (vertical ? 0.0f : 4.0f)));
    g.Alt(false);
    g.flags = 0;
    GlyphPoints p = g.P();
    ASSERT_EQ(static_cast<int>(p.k.size()), n + 1);
    EXPECT_EQ(p.k[b], 13);
    if (vertical) EXPECT_NEAR(p.x[b], l.x[a], 0.5f) << "on the line, not at the click";
    else EXPECT_NEAR(p.y[b], l.y[a], 0.5f);

    // Shift ties of a point drag go horizontal: a 45-degree drag keeps the point's y.
    g.Reload();
    const int pt = s + 1;
    const CPoint from = g.AtPoint(pt);
    // A pixel whose glyph offset from the point is exactly diagonal.
    const CPoint start(static_cast<int>(l.x[static_cast<size_t>(pt)]), static_cast<int>(l.y[static_cast<size_t>(pt)]));
    CPoint to = g.At(static_cast<float>(start.x + 40), static_cast<float>(start.y + 40));
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const CPoint c = g.ed->ClientToGlyph(CPoint(to.x + dx, to.y + dy));
        if (c.x - start.x == c.y - start.y && c.x > start.x) to = CPoint(to.x + dx, to.y + dy), dx = dy = 4;
      }
    const CPoint target = g.ed->ClientToGlyph(to);
    ASSERT_EQ(target.x - start.x, target.y - start.y);
    g.Press(from);
    g.flags = MK_SHIFT;  // held from the first move on
    g.Move(to);
    g.Release(to);
    g.flags = 0;
    p = g.P();
    EXPECT_EQ(p.y[static_cast<size_t>(pt)], l.y[static_cast<size_t>(pt)]) << "Shift tie is horizontal";
    EXPECT_GT(p.x[static_cast<size_t>(pt)], l.x[static_cast<size_t>(pt)]);
  });
  RunOn('o', [&](Gestures& g) {
    // Shift on a selected smooth anchor deselects it and still drags it along its
    // tangent (the line through it and its incoming control point).
    g.Tool(quintra::ID_TOOL_ARROW);
    const GlyphPoints o = g.P();
    int a = -1;
    for (size_t i = 1; i + 1 < o.k.size(); ++i)
      if (o.k[i] == 15 && o.k[i - 1] == 14) { a = static_cast<int>(i); break; }
    ASSERT_GE(a, 0);
    const size_t ai = static_cast<size_t>(a);
    g.Click(g.AtPoint(a));
    g.flags = MK_SHIFT;
    const CPoint from = g.AtPoint(a);
    g.Press(from);
    EXPECT_TRUE(Selected(g.ed->m_CharData).empty() || Selected(g.ed->m_CharData) != std::vector<int>{a});
    g.Move(CPoint(from.x + 15, from.y + 25));
    g.Release(CPoint(from.x + 15, from.y + 25));
    g.flags = 0;
    const GlyphPoints p = g.P();
    const double ux = o.x[ai] - o.x[ai - 1], uy = o.y[ai] - o.y[ai - 1];
    const double vx = p.x[ai] - o.x[ai - 1], vy = p.y[ai] - o.y[ai - 1];
    EXPECT_TRUE(p.x[ai] != o.x[ai] || p.y[ai] != o.y[ai]) << "the anchor moved";
    EXPECT_LT(std::fabs(ux * vy - uy * vx) / std::hypot(ux, uy), 1.5) << "along its tangent";
    EXPECT_EQ(g.Undos(), 1);

    // Change Character Header (Ctrl+I) sets the LSB, RSB and total width, with one copy.
    g.Reload();
    const std::int16_t xmin = g.ed->m_CharData.m_header[12], xmax = g.ed->m_CharData.m_header[13];
    platform::ModalDialogHook previous = platform::SetModalDialogHook([](CDialog& d) {
      velmora_test::ShowActive(d);
      velmora_test::Retype(d, IDC_HDR_LSB, "70");
      velmora_test::Key(d, Qt::Key_Tab);
      velmora_test::Retype(d, IDC_HDR_RSB, "40");
      velmora_test::Key(d, Qt::Key_Tab);
      velmora_test::Key(d, Qt::Key_Return);
    });
    g.main->SendMessage(WM_COMMAND, quintra::ID_EDIT_CHANGE_CHARACTER_HEADER, 0);
    platform::SetModalDialogHook(previous);
    EXPECT_EQ(g.ed->m_CharData.m_lLeftEdge, xmin - 70);
    EXPECT_EQ(g.ed->m_CharData.m_lRightEdge, xmax + 40);
    EXPECT_EQ(g.ed->m_CharData.m_header[8], (xmax - xmin) + 110);
    EXPECT_EQ(g.Undos(), 1);
  });
  RunOn('B', [&](Gestures& g) {
    // Reorder Contour: a double click on the first of three contours makes it the third.
    const GlyphPoints b = g.P();
    ASSERT_EQ(std::count(b.k.begin(), b.k.end(), 12), 3);
    g.Tool(quintra::ID_TOOL_REORDER_CONTOUR);
    const CPoint at = g.AtPoint(1);
    g.ed->OnLButtonDown(MK_LBUTTON, at);
    g.ed->OnLButtonUp(0, at);
    g.ed->OnLButtonDblClk(MK_LBUTTON, at);
    g.ed->OnLButtonUp(0, at);
    const GlyphPoints p = g.P();
    ASSERT_EQ(p.k.size(), b.k.size());
    size_t len = 1;
    while (len < b.k.size() && b.k[len] != 12) ++len;
    const size_t tail = p.x.size() - len;
    EXPECT_EQ(std::vector<float>(p.x.begin() + static_cast<long>(tail), p.x.end()),
              std::vector<float>(b.x.begin(), b.x.begin() + static_cast<long>(len)))
        << "the first contour is now the third";
    // The pen: Shift on a press at 45 degrees from the last point gives a vertical section.
    g.Tool(quintra::ID_TOOL_PEN);
    g.Reload();
    g.Click(g.At(-300, -300));
    g.flags = MK_SHIFT;
    g.Click(g.At(-200, -200));
    g.flags = 0;
    const GlyphPoints q = g.P();
    EXPECT_EQ(q.k.back(), 13);
    EXPECT_EQ(q.x.back(), q.x[q.x.size() - 2]) << "a tie in the pen is vertical";
  });
}

}  // namespace


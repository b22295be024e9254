// Quintra's area and geometry tools driven with the mouse through the shipped start-up
// (Qt UI services, offscreen) on TeX Gyre Heros characters: the shape tools, Change
// Sense, Zoom, Measurement, Rotate, Adjust Baseline and the I and T disconnections of
// an "H", every outline they leave checked by Shapely.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "be_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "mouse_driver.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"
#include "splash_wnd.h"

namespace {
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;
using quintra::ViewCharEditor;

struct Hand : mouse_driver::DriverBase<ViewCharEditor, quintra::CMainFrame> {
  CPoint At(float x, float y) { return ed->GlyphToClient(x, y); }
  CPoint AtPoint(int i) {
    const GlyphPoints p = PointsOf(ed->m_CharData);
    return At(p.x[static_cast<size_t>(i)], p.y[static_cast<size_t>(i)]);
  }
  GlyphPoints P() { return PointsOf(ed->m_CharData); }
  void Fresh() {
    ed->m_CharData.FreeArrays();
    ed->LoadCharacter(ed->m_nCharIndex);
    ed->ClearUndo();
    ed->m_bModified = 0;
    flags = 0;
  }
};

// Shapely's verdict on every contour: valid and its signed area.
struct Ring {
  bool valid = false;
  double area = 0;
};
std::vector<Ring> Shapely(const GlyphPoints& p, const std::string& file) {
  {
    std::ofstream out(file);
    for (size_t i = 0; i < p.k.size(); ++i) out << p.k[i] << ' ' << p.x[i] << ' ' << p.y[i] << '\n';
  }
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/be_editor/check_contours_valid.py " + file;
  std::vector<Ring> rings;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return rings;
  int valid = 0;
  double area = 0;
  while (std::fscanf(pipe.get(), "%d %lf", &valid, &area) == 2) rings.push_back({valid == 1, area});
  return rings;
}

CPoint operator+(CPoint a, CPoint b) { return CPoint(a.x + b.x, a.y + b.y); }

int Contours(const GlyphPoints& p) {
  int n = 0;
  for (short k : p.k) n += k == 12;
  return n;
}

struct QuintraTools : quintra_test::QuintraStart {
  // Heros' "H" and "o" under their codes, body 1000, and an empty character 32.
  void RunOn(int code, const std::function<void(Hand&)>& body) {
    std::string error;
    const auto& glyphs = be_glyphs::heros(&error);
    ASSERT_FALSE(glyphs.empty()) << error;
    std::map<int, be_fonts::Char> chars;
    for (const be_glyphs::Glyph& g : glyphs)
      if (g.name == "H" || g.name == "o") {
        be_fonts::Char& c = chars[g.name[0]];
        c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
      }
    chars[32].advance = 278;
    ASSERT_EQ(chars.size(), 3u);
    const std::string font = dir / "heros.be";
    ASSERT_TRUE(be_fonts::Make(font, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
    real_ui::Driver d;
    d.Then([&] {
      Hand h;
      if (QuintraApp()->OpenDocumentFile(font.c_str())) {
        platform::PumpFor(20);
        h.ed = quintra_test::DoubleClickCell(
            QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr, code);
      }
      h.main = quintra_test::Main();
      if (h.ed) body(h);
      else ADD_FAILURE() << "no editor of " << code;
      Quit();
    });
    EXPECT_EQ(RunShipped({}, d), 0);
  }
  ScopedTempDir dir;
};

TEST_F(QuintraTools, ShapesAddValidContoursOfTheirSizesAndChangeSenseFlipsThem) {
  RunOn(32, [&](Hand& h) {
    h.ed->m_settings.PolygonConer = 4;
    h.ed->m_settings.StarCorners = 5;
    const CPoint c(300, 300);
    struct Case {
      int tool;
      CPoint drag;
      size_t points;
    };
    for (const Case& k : {Case{quintra::ID_TOOL_CIRCLE, {100, -30}, 13}, Case{quintra::ID_TOOL_RECTANGLE, {120, 70}, 5},
                          Case{quintra::ID_TOOL_TRI_EDGE, {60, 90}, 4}, Case{quintra::ID_TOOL_POLYLINE, {70, 50}, 5},
                          Case{quintra::ID_TOOL_STAR, {30, 80}, 11}, Case{quintra::ID_TOOL_ELLIPSIS, {140, 60}, 25}}) {
      h.Fresh();
      h.Tool(static_cast<UINT>(k.tool));
      h.Drag(c, c + k.drag, 5);
      const GlyphPoints p = h.P();
      ASSERT_EQ(p.k.size(), k.points) << k.tool;
      EXPECT_EQ(p.k.front(), 12) << k.tool;
      EXPECT_EQ(p.x.front(), p.x.back()) << k.tool;
      EXPECT_EQ(p.y.front(), p.y.back()) << k.tool;
      EXPECT_EQ(h.Undos(), 1) << k.tool;
      const std::vector<Ring> rings = Shapely(p, dir / "shape.txt");
      ASSERT_EQ(rings.size(), 1u) << k.tool;
      EXPECT_TRUE(rings[0].valid) << k.tool;
      // Change Sense on the shape's start point flips its signed area.
      h.Tool(623);
      h.Click(h.AtPoint(0));
      const std::vector<Ring> flipped = Shapely(h.P(), dir / "flipped.txt");
      ASSERT_EQ(flipped.size(), 1u);
      EXPECT_NEAR(flipped[0].area, -rings[0].area, std::fabs(rings[0].area) * 1e-3) << k.tool;
      EXPECT_EQ(h.Undos(), 2) << k.tool;
      if (k.tool == quintra::ID_TOOL_CIRCLE) {
        // 100 right and 30 up: the square of 100 pixels from the press, upwards.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (size_t i = 0; i < p.x.size(); ++i)
          x0 = std::min(x0, p.x[i]), x1 = std::max(x1, p.x[i]), y0 = std::min(y0, p.y[i]), y1 = std::max(y1, p.y[i]);
        const CPoint a = h.ed->ClientToGlyph(c), b = h.ed->ClientToGlyph(c + CPoint(100, -100));
        EXPECT_NEAR(y1 - y0, b.y - a.y, 2);
        EXPECT_NEAR((y0 + y1) / 2, (a.y + b.y) / 2.0f, 2);
        EXPECT_NEAR((x0 + x1) / 2, (a.x + b.x) / 2.0f, 2);
      }
      if (k.tool == quintra::ID_TOOL_STAR) {
        // The first point lies 80 pixels below the centre (outer radius), the second
        // 30 pixels off (inner radius).
        const CPoint below = h.ed->ClientToGlyph(c + CPoint(0, 80)), centre = h.ed->ClientToGlyph(c);
        EXPECT_NEAR(p.x[0], below.x, 1);
        EXPECT_NEAR(p.y[0], below.y, 1);
        const CPoint side = h.ed->ClientToGlyph(c + CPoint(30, 0));
        EXPECT_NEAR(std::hypot(p.x[1] - centre.x, p.y[1] - centre.y), side.x - centre.x, 4);
      }
      if (k.tool == quintra::ID_TOOL_POLYLINE) {
        const CPoint g0 = h.ed->ClientToGlyph(c), g1 = h.ed->ClientToGlyph(c + k.drag);
        const float dx = static_cast<float>(g1.x - g0.x), dy = static_cast<float>(g1.y - g0.y);
        const float want[5][2] = {{0, dy}, {dx, 0}, {0, -dy}, {-dx, 0}, {0, dy}};
        for (int i = 0; i < 5; ++i) {
          EXPECT_NEAR(p.x[static_cast<size_t>(i)], g0.x + want[i][0], 1) << i;
          EXPECT_NEAR(p.y[static_cast<size_t>(i)], g0.y + want[i][1], 1) << i;
        }
      }
    }
    // Fewer than 3 corners, or a click without a drag, add nothing.
    for (int tool : {quintra::ID_TOOL_POLYLINE, quintra::ID_TOOL_STAR}) {
      h.Fresh();
      h.ed->m_settings.PolygonConer = 2, h.ed->m_settings.StarCorners = 2;
      h.Tool(static_cast<UINT>(tool));
      h.Drag(c, c + CPoint(50, 50));
      EXPECT_EQ(h.ed->m_CharData.PointCount(), 0) << tool;
      EXPECT_EQ(h.Undos(), 0) << tool;
    }
    h.Tool(quintra::ID_TOOL_RECTANGLE);
    h.Click(c);
    EXPECT_EQ(h.ed->m_CharData.PointCount(), 0);
    quintra_test::QuintraStart::Screenshot("quintra_tools_shapes.png");
  });
}

TEST_F(QuintraTools, ZoomByClickShiftAndBand) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_ZOOM);
    auto zoom = [&] { return h.ed->m_pDisplay->m_live.zoom; };
    struct Case {
      float factor;
      float expected;
    };
    // A factor outside 1 to 10 counts as 2.0.
    for (const Case& k : {Case{2.0f, 2.0f}, Case{3.0f, 3.0f}, Case{0.0f, 2.0f}, Case{25.0f, 2.0f}}) {
      h.ed->m_settings.fZoomFactor = k.factor;
      const int z0 = zoom();
      h.Click(CPoint(200, 200));
      EXPECT_EQ(zoom(), static_cast<int>(static_cast<float>(z0) * k.expected)) << k.factor;
      h.flags = MK_SHIFT;
      h.Click(CPoint(200, 200));
      h.flags = 0;
      EXPECT_NEAR(zoom(), z0, 1) << k.factor;
    }
    // A band narrower than 8 logical pixels is a click; a wider one fills the window in
    // its tighter direction.
    h.ed->m_settings.fZoomFactor = 2.0f;
    const int narrow = 8 * h.ed->m_nLogPerPixel - 1;
    int z0 = zoom();
    h.Drag(CPoint(100, 100), CPoint(100 + narrow, 140), 4);
    EXPECT_EQ(zoom(), z0 * 2);
    h.flags = MK_SHIFT;
    h.Click(CPoint(200, 200));
    h.flags = 0;
    CRect visible;
    h.ed->GetVisibleRect(visible);
    z0 = zoom();
    const int W = visible.Width(), H = std::abs(visible.Height());
    const int bw = 8 * h.ed->m_nLogPerPixel + 40, bh = bw / 2;
    const CPoint la = h.ed->DeviceToLogical(CPoint(20, 20)), lb = h.ed->DeviceToLogical(CPoint(20 + bw, 20 + bh));
    h.Drag(CPoint(20, 20), CPoint(20 + bw, 20 + bh), 4);
    const double grow = std::min(static_cast<double>(W) / std::abs(lb.x - la.x), static_cast<double>(H) / std::abs(lb.y - la.y));
    EXPECT_NEAR(zoom(), z0 * grow, z0 * grow * 0.05);
    EXPECT_TRUE(h.ed->m_rcBand.IsRectEmpty());
  });
}

TEST_F(QuintraTools, ScaleWithAnEmptyTrackerChangesNothing) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_SCALE);
    h.ed->m_tracker.m_rect.SetRectEmpty();
    const GlyphPoints before = h.P();
    h.Click(h.AtPoint(3));
    h.Drag(h.AtPoint(3), h.AtPoint(8), 3);
    EXPECT_EQ(h.P().x, before.x);
    EXPECT_EQ(h.P().y, before.y);
    EXPECT_EQ(h.Undos(), 0);
    EXPECT_EQ(h.ed->GetCurrentTool(), quintra::ID_TOOL_SCALE);
  });
}

TEST_F(QuintraTools, FitPointToGuideLines) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_FIT_TO_GUIDE_LINE);
    ViewCharEditor* ed = h.ed;
    const GlyphPoints o = h.P();
    int a = -1;
    for (size_t i = 1; i + 1 < o.k.size(); ++i)
      if (o.k[i] == 15 && o.k[i - 1] == 14 && o.k[i + 1] == 14) {
        a = static_cast<int>(i);
        break;
      }
    ASSERT_GE(a, 0);
    const size_t u = static_cast<size_t>(a);
    // A plain press on a point adds a vertical line at its x, once.
    float d = 0;
    h.Click(h.AtPoint(a));
    const int v = ed->FindNearestVertGuideLine(o.x[u], &d);
    ASSERT_GE(v, 0);
    EXPECT_EQ(ed->GetVertGuideLine(v), static_cast<int>(o.x[u]));
    EXPECT_EQ(ed->m_nSelVertGuide, v);
    const int before = ed->GetVertGuideLine(v);
    h.Click(h.AtPoint(a));
    EXPECT_EQ(ed->FindNearestVertGuideLine(o.x[u], &d), v);
    EXPECT_EQ(ed->GetVertGuideLine(v), before);
    // Alt deletes the nearest line.
    h.Alt(true);
    h.Click(h.At(o.x[u], o.y[u] + 300));
    h.Alt(false);
    EXPECT_NE(ed->FindNearestVertGuideLine(o.x[u], &d) == v && d < 1, true);
    // Shift fits a smooth anchor's x to the nearest vertical line; its handles travel.
    const int line = static_cast<int>(o.x[u]) + 7;
    ed->AddVertGuideLine(line);
    h.flags = MK_SHIFT;
    h.Click(h.AtPoint(a));
    h.flags = 0;
    GlyphPoints p = h.P();
    const float delta = p.x[u] - o.x[u];
    EXPECT_NEAR(p.x[u], static_cast<float>(line), 0.5f);
    EXPECT_NEAR(p.x[u - 1] - o.x[u - 1], delta, 1);
    EXPECT_NEAR(p.x[u + 1] - o.x[u + 1], delta, 1);
    EXPECT_EQ(h.Undos(), 1);
    // Control and Shift fit its y to the nearest horizontal line; Alt with Control picks
    // the horizontal line at a tie.
    const int hy = static_cast<int>(o.y[u]) - 5;
    const int hl = ed->AddHorzGuideLine(hy);
    ASSERT_GE(hl, 0);
    h.flags = MK_CONTROL | MK_SHIFT;
    h.Click(h.AtPoint(a));
    h.flags = 0;
    EXPECT_NEAR(h.P().y[u], static_cast<float>(hy), 0.5f);
    const CPoint tie = h.At(static_cast<float>(line) - 100, static_cast<float>(hy) + 30);
    const CPoint g = ed->ClientToGlyph(tie);
    ed->m_nSelHorzGuide = ed->m_nSelVertGuide = -1;
    const int vl = ed->AddVertGuideLine(g.x - (g.y - hy));
    h.flags = MK_CONTROL;
    h.Alt(true);
    h.Click(tie);
    h.Alt(false);
    h.flags = 0;
    EXPECT_EQ(ed->m_nSelHorzGuide, hl);
    EXPECT_EQ(ed->m_nSelVertGuide, -1);
    (void)vl;
  });
}

// The editor takes the keys: the splash window is gone (it takes the first key while it
// is up) and the editor has the focus.
void KeysTo(ViewCharEditor* ed) {
  if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
  ed->SetFocus();
  platform::PumpFor(10);
}
// Keys as the keyboard gives them to the editor's window.
void Press(ViewCharEditor* ed, Qt::Key key, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(quintra_test::Widget(*ed), key);
}
void WithShift(ViewCharEditor* ed, const std::function<void()>& keys) {
  QWidget* w = quintra_test::Widget(*ed);
  QTest::keyPress(w, Qt::Key_Shift);
  keys();
  QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
}

// With "Fit point to guideline" the arrow keys move the selected guide lines: Up and
// Down the horizontal one, Left and Right the vertical one, by 1 (10 with Shift).
TEST_F(QuintraTools, ArrowKeysMoveTheSelectedGuideLines) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_FIT_TO_GUIDE_LINE);
    ViewCharEditor* ed = h.ed;
    const GlyphPoints o = h.P();
    h.Click(h.AtPoint(2));  // a vertical line at the point's x, selected
    h.flags = MK_CONTROL;
    h.Click(h.AtPoint(2));  // a horizontal one at its y, selected
    h.flags = 0;
    ASSERT_GE(ed->m_nSelVertGuide, 0);
    ASSERT_GE(ed->m_nSelHorzGuide, 0);
    const int x = ed->GetVertGuideLine(ed->m_nSelVertGuide), y = ed->GetHorzGuideLine(ed->m_nSelHorzGuide);
    EXPECT_EQ(x, static_cast<int>(o.x[2]));
    EXPECT_EQ(y, static_cast<int>(o.y[2]));
    KeysTo(ed);
    WithShift(ed, [&] { Press(ed, Qt::Key_Up, 3); });
    Press(ed, Qt::Key_Down);
    Press(ed, Qt::Key_Left, 2);
    WithShift(ed, [&] { Press(ed, Qt::Key_Right); });
    EXPECT_EQ(ed->GetHorzGuideLine(ed->m_nSelHorzGuide), y + 30 - 1);
    EXPECT_EQ(ed->GetVertGuideLine(ed->m_nSelVertGuide), x - 2 + 10);
    EXPECT_EQ(h.P(), o) << "the points stay";
    // Without a selected line the keys move nothing.
    ed->m_nSelHorzGuide = -1;
    const int hy = ed->GetHorzGuideLine(0);
    Press(ed, Qt::Key_Up);
    EXPECT_EQ(ed->GetHorzGuideLine(0), hy);
  });
}

// With "Scale/Shift BE background" the arrow keys move the framed background (at least
// a glyph unit a key, more with Shift), not the character.
TEST_F(QuintraTools, ArrowKeysMoveTheBeBackground) {
  RunOn('o', [&](Hand& h) {
    ViewCharEditor* ed = h.ed;
    ed->m_bgBE.m_glyph.CopyFrom(ed->m_CharData);
    ed->m_bgBE.m_bShown = 1;
    ed->m_bgBE.m_nMode = 0;
    const GlyphPoints o = h.P();
    h.Tool(quintra::ID_TOOL_BE_BACKGROUND);
    ASSERT_FALSE(ed->m_tracker.m_rect.IsRectEmpty());
    const CRect frame = ed->m_tracker.m_rect;
    KeysTo(ed);
    Press(ed, Qt::Key_Right);
    GlyphPoints b = PointsOf(ed->m_bgBE.m_glyph);
    ASSERT_EQ(b.x.size(), o.x.size());
    const float dx = b.x[0] - o.x[0];
    EXPECT_GE(dx, 1.0f);
    for (size_t i = 0; i < o.x.size(); ++i) {
      EXPECT_NEAR(b.x[i] - o.x[i], dx, 0.01f) << i;
      EXPECT_NEAR(b.y[i], o.y[i], 0.01f) << i;
    }
    WithShift(ed, [&] { Press(ed, Qt::Key_Up); });
    b = PointsOf(ed->m_bgBE.m_glyph);
    EXPECT_GE(b.y[0] - o.y[0], 1.0f) << "Up moves it up";
    EXPECT_EQ(ed->m_tracker.m_rect, CRect(frame.left + 1, frame.top - 10, frame.right + 1, frame.bottom - 10));
    EXPECT_GE(ed->m_bgBE.m_nMode, 10) << "placed by hand";
    EXPECT_EQ(h.P(), o) << "the character stays";
  });
}

// The Zoom tool shows the zoom-in cursor while Shift is held, the zoom-out one after.
TEST_F(QuintraTools, ZoomCursorFollowsShift) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_ZOOM);
    ViewCharEditor* ed = h.ed;
    KeysTo(ed);
    QWidget* w = quintra_test::Widget(*ed);
    QTest::keyPress(w, Qt::Key_Shift);
    EXPECT_EQ(GetCursor(), LoadCursor("ZOOMIN"));
    QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(GetCursor(), LoadCursor("ZOOMOUT"));
  });
}

TEST_F(QuintraTools, MeasurementSnapsToPointsAndReadsTheLine) {
  RunOn(32, [&](Hand& h) {
    short kinds[4] = {12, 13, 13, 13};
    float xs[4] = {0, 300, 600, 0}, ys[4] = {0, 400, 0, 0};
    Corvex_AddContour(&h.ed->m_CharData, kinds, xs, ys, 4);
    h.Tool(quintra::ID_TOOL_MEASUREMENT);
    // A first press sets the start and leaves the previous point unset.
    h.Click(h.At(3, -2));
    EXPECT_EQ(h.ed->m_fMeasStartX, 0);
    EXPECT_EQ(h.ed->m_fMeasStartY, 0);
    EXPECT_EQ(h.ed->m_nMeasStartKind, 12);
    EXPECT_EQ(h.ed->m_fMeasPrevX, -1.0f);
    h.Click(h.At(302, 398));
    EXPECT_EQ(h.ed->m_fMeasPrevX, 0);
    EXPECT_EQ(h.ed->m_fMeasStartX, 300);
    EXPECT_EQ(h.ed->m_fMeasStartY, 400);
    EXPECT_EQ(h.ed->m_nMeasStartKind, 13);
    // A free press stores kind -1.
    h.Click(h.At(150, -300));
    EXPECT_EQ(h.ed->m_nMeasStartKind, -1);
    EXPECT_EQ(h.ed->m_fMeasPrevX, 300);
    // A line from (0, 0) drawn onto (300, 400) snaps there.
    h.Press(h.AtPoint(0));
    h.Move(h.At(100, 100));
    h.Move(h.At(299, 401));
    EXPECT_EQ(std::string(h.ed->m_strMeasureLine),
              "x:     0  |  y:     0  |  x:   300 |  y:   400  |  distance:  500.00 | horizontal:  300.00  |  "
              "vertical:  400.00  |  Angle: -126.87");
    // With Shift the line keeps to the larger offset's axis.
    h.flags = MK_SHIFT;
    h.Move(h.At(250, 40));
    EXPECT_EQ(h.ed->m_fMeasEndY, 0);
    h.flags = 0;
    // The line's end snaps onto the outline between points.
    h.Move(h.At(452, 201));
    EXPECT_EQ(h.ed->m_bMeasSnapped, 1);
    EXPECT_NEAR(h.ed->m_fMeasEndX * 4 + h.ed->m_fMeasEndY * 3, 2400, 2) << "on the line from (300, 400) to (600, 0)";
    h.Release(h.At(452, 201));
    EXPECT_EQ(h.ed->m_fMeasEndX, -1.0f);
    EXPECT_EQ(h.Undos(), 0);
  });
}

TEST_F(QuintraTools, RotateTurnsThePickedContoursByTheDragsAngle) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_ROTATE);
    ASSERT_TRUE(h.ed->HasRotationFrame());
    ASSERT_EQ(h.ed->m_anRotContours.size(), 2u);
    // 10 pixels from the centre arm a centre move, 11 do not.
    const CPoint centre = h.At(h.ed->m_fRotCenterX, h.ed->m_fRotCenterY);
    for (int off : {10, 11}) {
      const CPoint at = centre + CPoint(off, 0);
      CDC* dc = h.ed->GetDC();
      const float t = h.ed->m_pDisplay->GetScreenPixelToLog(dc, 10);
      h.ed->ReleaseDC(dc);
      const CPoint g = h.ed->ClientToGlyph(at);
      h.Press(at);
      EXPECT_EQ(h.ed->m_bMoveCenter, std::fabs(g.x - h.ed->m_fRotCenterX) <= t ? 1 : 0) << off;
      h.Release(at);
    }
    const CPoint pixel(250, 250);
    const float keepX = h.ed->m_fRotCenterX, keepY = h.ed->m_fRotCenterY;
    const CPoint on = h.ed->ClientToGlyph(pixel);
    h.ed->m_fRotCenterX = static_cast<float>(on.x), h.ed->m_fRotCenterY = static_cast<float>(on.y);
    for (int off : {10, 11}) {
      h.Press(pixel + CPoint(off, 0));
      EXPECT_EQ(h.ed->m_bMoveCenter, off == 10 ? 1 : 0) << off;
      h.Release(pixel + CPoint(off, 0));
    }
    h.ed->m_fRotCenterX = keepX, h.ed->m_fRotCenterY = keepY;

    // A quarter turn dragged in steps from the right of the centre to below it.
    const GlyphPoints before = h.P();
    const float cx = h.ed->m_fRotCenterX, cy = h.ed->m_fRotCenterY;
    const double r = 60;
    const CPoint from = centre + CPoint(static_cast<int>(r), 0);
    h.Press(from);
    ASSERT_EQ(h.ed->m_bRotating, 1);
    CPoint last = from;
    for (int i = 1; i <= 18; ++i) {
      const double a = -i * 5 * 3.14159265358979 / 180.0;
      last = centre + CPoint(static_cast<int>(std::lround(r * std::cos(a))), static_cast<int>(std::lround(-r * std::sin(a))));
      h.Move(last);
    }
    h.Release(last);
    EXPECT_EQ(h.Undos(), 1);
    const CPoint g0 = h.ed->ClientToGlyph(from), g1 = h.ed->ClientToGlyph(last);
    const float angle = static_cast<float>((std::atan2(g0.y - cy, g0.x - cx) - std::atan2(g1.y - cy, g1.x - cx)) *
                                           57.2957795);
    EXPECT_NEAR(angle, 90, 1.5);
    QKCharData expected;
    expected.CopyFrom(h.ed->m_CharData);
    {
      HandleClass hx(expected.m_hX, 1), hy(expected.m_hY, 1);
      auto* x = static_cast<float*>(hx.Lock());
      auto* y = static_cast<float*>(hy.Lock());
      for (size_t i = 0; i < before.x.size(); ++i) x[i] = before.x[i], y[i] = before.y[i];
    }
    for (int c = 0; c < 2; ++c)
      Corvex_RotateContourWithAxis(&expected, c, angle, static_cast<int>(cx), static_cast<int>(cy));
    const GlyphPoints got = h.P(), want = PointsOf(expected);
    ASSERT_EQ(got.x.size(), want.x.size());
    for (size_t i = 0; i < got.x.size(); ++i) {
      EXPECT_NEAR(got.x[i], want.x[i], 1) << i;
      EXPECT_NEAR(got.y[i], want.y[i], 1) << i;
    }
    for (const Ring& ring : Shapely(got, dir / "rotated.txt")) EXPECT_TRUE(ring.valid);
    // Leaving the tool clears the frame and the selection.
    h.Tool(quintra::ID_TOOL_ARROW);
    platform::PumpFor(20);
    h.main->UpdateAllCommands();
    EXPECT_FALSE(h.ed->HasRotationFrame());
    EXPECT_TRUE(mouse_driver::Selected(h.ed->m_CharData).empty());
  });
}

TEST_F(QuintraTools, AdjustBaselineAndDisconnectionsOfAnH) {
  RunOn('H', [&](Hand& h) {
    const GlyphPoints H = h.P();
    ASSERT_EQ(Contours(H), 1);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (float x : H.x) x0 = std::min(x0, x), x1 = std::max(x1, x);
    for (float y : H.y) y0 = std::min(y0, y), y1 = std::max(y1, y);
    // The crossbar's corners: the points well inside the stems' outer edges.
    std::vector<int> bar;
    for (size_t i = 0; i + 1 < H.x.size(); ++i)
      if (H.x[i] > x0 + 50 && H.x[i] < x1 - 50 && H.y[i] > y0 + 10 && H.y[i] < y1 - 10) bar.push_back(static_cast<int>(i));
    ASSERT_EQ(bar.size(), 4u);
    float yb = 1e9f, yt = -1e9f;
    for (int i : bar) yb = std::min(yb, H.y[static_cast<size_t>(i)]), yt = std::max(yt, H.y[static_cast<size_t>(i)]);
    const float mid = (x0 + x1) / 2;

    // I Disconnection by a line dragged across the crossbar: two valid pieces.
    h.Tool(quintra::ID_TOOL_I_DISCONNECTION);
    h.Drag(h.At(mid, yb - 60), h.At(mid, yt + 60), 5);
    GlyphPoints p = h.P();
    EXPECT_EQ(Contours(p), 2);
    EXPECT_EQ(h.Undos(), 1);
    for (const Ring& ring : Shapely(p, dir / "i_line.txt")) EXPECT_TRUE(ring.valid);

    // I Disconnection by the two left corners of the crossbar, then T Disconnection the
    // same way: the left stem comes apart.
    for (int tool : {quintra::ID_TOOL_I_DISCONNECTION, quintra::ID_TOOL_T_DISCONNECTION}) {
      h.Fresh();
      h.Tool(static_cast<UINT>(tool));
      int lo = -1, hi = -1;
      for (int i : bar) {
        const size_t u = static_cast<size_t>(i);
        if (H.x[u] > mid) continue;
        (H.y[u] < (yb + yt) / 2 ? lo : hi) = i;
      }
      ASSERT_GE(lo, 0);
      ASSERT_GE(hi, 0);
      h.Click(h.AtPoint(lo));
      EXPECT_EQ(h.ed->m_nDiscFirst, lo);
      h.Click(h.AtPoint(hi));
      EXPECT_EQ(h.ed->m_nDiscFirst, -1);
      p = h.P();
      EXPECT_EQ(Contours(p), 2) << tool;
      EXPECT_EQ(h.Undos(), 1) << tool;
      for (const Ring& ring : Shapely(p, dir / "pair.txt")) EXPECT_TRUE(ring.valid) << tool;
    }
    quintra_test::QuintraStart::Screenshot("quintra_tools_disconnected_h.png");

    // Adjust Baseline levels two picked points; a press on no point does nothing.
    h.Fresh();
    {
      HandleClass hy(h.ed->m_CharData.m_hY, 1);
      static_cast<float*>(hy.Lock())[bar[0]] += 20;
    }
    h.Tool(quintra::ID_TOOL_ADJUST_BASELINE);
    h.Click(h.At(mid, yt + 200));
    EXPECT_EQ(h.ed->m_nDiscFirst, -1);
    int other = -1;
    for (int i : bar)
      if (i != bar[0] && std::fabs(H.y[static_cast<size_t>(i)] - H.y[static_cast<size_t>(bar[0])]) < 1) other = i;
    ASSERT_GE(other, 0);
    h.Click(h.AtPoint(bar[0]));
    h.Click(h.AtPoint(other));
    p = h.P();
    EXPECT_NEAR(p.y[static_cast<size_t>(bar[0])], p.y[static_cast<size_t>(other)], 1);
    EXPECT_EQ(h.Undos(), 1);
  });
}

}  // namespace

TEST_F(QuintraTools, ScaleDragMapsTheSelectionAsItsFrameChanges) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_SCALE);
    // The first paint frames the whole character (nothing selected: all points).
    h.ed->Invalidate(TRUE);
    platform::PumpFor(30);
    const CRect before = h.ed->m_tracker.m_rect;
    ASSERT_FALSE(before.IsRectEmpty());
    const GlyphPoints p0 = h.P();
    const CPoint lb = h.ed->ClientToGlyph(CPoint(before.left, before.bottom));
    struct Case {
      const char* what;
      CPoint grab;    // a handle, or the middle
      CPoint offset;  // pixels
    };
    const Case cases[] = {
        {"bottom-right corner 40 right, 30 down", CPoint(before.right - 2, before.bottom - 2), CPoint(40, 30)},
        {"the middle 25 left, 15 up", before.CenterPoint(), CPoint(-25, -15)},
    };
    for (const Case& c : cases) {
      h.Fresh();
      h.ed->Invalidate(TRUE);
      platform::PumpFor(30);
      const CRect from = h.ed->m_tracker.m_rect;
      ASSERT_EQ(from, before) << c.what;
      const CPoint to(c.grab.x + c.offset.x, c.grab.y + c.offset.y);
      platform::ScriptTrackerMoves({CPoint(c.grab.x + c.offset.x / 2, c.grab.y + c.offset.y / 2), to});
      h.Press(c.grab);
      h.Release(to);
      // The frame after the drag: a corner moves its two sides, the middle all four.
      CRect after = from;
      if (c.grab == before.CenterPoint()) after.OffsetRect(c.offset.x, c.offset.y);
      else after.right += c.offset.x, after.bottom += c.offset.y;
      const CPoint nlb = h.ed->ClientToGlyph(CPoint(after.left, after.bottom));
      const double fx = static_cast<double>(after.Width()) / from.Width();
      const double fy = static_cast<double>(after.Height()) / from.Height();
      // x' = (x - left) fx + left + dx and y' = (y - bottom) fy + bottom + dy, the
      // frame's left and bottom moving by dx and dy.
      const GlyphPoints p1 = h.P();
      ASSERT_EQ(p1.x.size(), p0.x.size()) << c.what;
      for (size_t i = 0; i < p0.x.size(); ++i) {
        EXPECT_NEAR(p1.x[i], (p0.x[i] - lb.x) * fx + nlb.x, 1.5) << c.what << " " << i;
        EXPECT_NEAR(p1.y[i], (p0.y[i] - lb.y) * fy + nlb.y, 1.5) << c.what << " " << i;
      }
      EXPECT_EQ(h.Undos(), 1) << c.what;
      EXPECT_EQ(h.ed->m_bModified, 1) << c.what;
      EXPECT_EQ(h.ed->GetCurrentTool(), quintra::ID_TOOL_SCALE) << c.what;
    }
    for (const Ring& ring : Shapely(h.P(), dir / "scaled.txt")) EXPECT_TRUE(ring.valid);
  });
}

TEST_F(QuintraTools, MoveScreenDragsThePictureAndSpaceHoldsIt) {
  RunOn('o', [&](Hand& h) {
    h.Tool(quintra::ID_TOOL_MOVE_SCREEN);
    EXPECT_EQ(h.ed->GetCurrentTool(), quintra::ID_TOOL_MOVE_SCREEN);
    const GlyphPoints before = h.P();
    const int zoom = h.ed->m_pDisplay->m_live.zoom;
    const CPoint p(200, 200), end(p.x + 30, p.y + 25);
    const CPoint under = h.ed->ClientToGlyph(p);
    const int pixel = std::abs(h.ed->ClientToGlyph(CPoint(p.x + 10, p.y)).x - under.x) / 10 + 1;
    // The band grows by 40 across and 25 down, then shrinks back by 10 across.
    platform::ScriptTrackerMoves({CPoint(p.x + 20, p.y + 10), CPoint(p.x + 40, p.y + 25), end});
    h.Press(p);
    h.Release(end);
    EXPECT_EQ(h.ed->m_bButtonDown, 0);
    EXPECT_EQ(h.ed->m_pDisplay->m_live.zoom, zoom);
    // What was under the press is under the end; the character is untouched.
    const CPoint now = h.ed->ClientToGlyph(end);
    EXPECT_LE(std::abs(now.x - under.x), 2 * pixel + 1);
    EXPECT_LE(std::abs(now.y - under.y), 2 * pixel + 1);
    EXPECT_EQ(h.P().x, before.x);
    EXPECT_EQ(h.Undos(), 0);

    // Space (or M) held gives Move screen and its release the tool before; from Fit point
    // to guideline the release comes back to the Arrow.
    struct Case {
      UINT tool;
      UINT key;
      UINT back;
    };
    for (const Case& c : {Case{quintra::ID_TOOL_ZOOM, VK_SPACE, quintra::ID_TOOL_ZOOM},
                          Case{quintra::ID_TOOL_ROTATE, 'M', quintra::ID_TOOL_ROTATE},
                          Case{quintra::ID_TOOL_FIT_TO_GUIDE_LINE, VK_SPACE, quintra::ID_TOOL_ARROW}}) {
      h.Tool(c.tool);
      h.ed->OnKeyDown(c.key, 1, 0);
      EXPECT_EQ(h.ed->GetCurrentTool(), static_cast<int>(quintra::ID_TOOL_MOVE_SCREEN)) << c.tool;
      h.ed->OnKeyUp(c.key, 1, 0);
      EXPECT_EQ(h.ed->GetCurrentTool(), static_cast<int>(c.back)) << c.tool;
    }
    // The palette's Move screen is enabled in the editor.
    h.main->UpdateAllCommands();
    EXPECT_TRUE(h.main->QueryCommand(quintra::ID_TOOL_MOVE_SCREEN).m_bEnabled);
  });
}

TEST_F(QuintraTools, TheMeasurementBarComesAndGoesWithItsTool) {
  RunOn('o', [&](Hand& h) {
    CDialogBar& bar = h.main->m_wndMeasureBar;
    ASSERT_TRUE(bar.m_hWnd);
    EXPECT_FALSE(bar.IsWindowVisible());
    h.Tool(quintra::ID_TOOL_MEASUREMENT);
    EXPECT_TRUE(bar.IsWindowVisible());
    h.Click(h.AtPoint(0));
    h.Click(h.AtPoint(3));
    CString text;
    bar.GetDlgItemText(quintra::IDC_MEASURE_TEXT, text);
    EXPECT_NE(text.str().find("distance:"), std::string::npos) << text.str();
    // Another tool: the bar hides with its caption text and the points are forgotten.
    h.Tool(quintra::ID_TOOL_ARROW);
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.GetDlgItemText(quintra::IDC_MEASURE_TEXT, text);
    EXPECT_EQ(text.str(), "Measurment");
    EXPECT_EQ(h.ed->m_fMeasStartX, -1.0f);
    EXPECT_EQ(h.ed->m_fMeasPrevX, -1.0f);
    EXPECT_EQ(h.ed->m_nMeasStartKind, -1);
  });
}

// With a QK and a BE background shown the tool 622 frames and moves the QK one; a press
// outside its frame ends the tool.
TEST_F(QuintraTools, BackgroundTrackerMovesTheQKBackgroundAndAPressOutsideEndsIt) {
  RunOn('H', [&](Hand& h) {
    ASSERT_TRUE(h.ed->GetDocument()->ReadCharacter('o', h.ed->m_bgQK.m_glyph));
    ASSERT_TRUE(h.ed->GetDocument()->ReadCharacter('H', h.ed->m_bgBE.m_glyph));
    h.ed->m_bgQK.m_bShown = h.ed->m_bgBE.m_bShown = 1;
    h.ed->m_bgQK.m_nMode = h.ed->m_bgBE.m_nMode = 10;  // placed where they are
    const GlyphPoints qk0 = PointsOf(h.ed->m_bgQK.m_glyph), be0 = PointsOf(h.ed->m_bgBE.m_glyph);
    h.Tool(quintra::ID_TOOL_BE_BACKGROUND);
    EXPECT_EQ(h.ed->GetCurrentTool(), quintra::ID_TOOL_BE_BACKGROUND);
    EXPECT_EQ(mouse_driver::Selected(h.ed->m_bgQK.m_glyph).size(), qk0.k.size()) << "the QK character selected";
    // The set-up frames it at once, as the paint does.
    const CRect setUp = h.ed->m_tracker.m_rect;
    EXPECT_FALSE(setUp.IsRectEmpty());
    h.ed->Invalidate(TRUE);
    platform::PumpFor(30);
    const CRect frame = h.ed->m_tracker.m_rect;
    ASSERT_FALSE(frame.IsRectEmpty());
    EXPECT_EQ(frame, setUp);
    Screenshot("quintra_background_tracker.png");
    // The frame has the QK character's extents (not the larger BE "H"'s).
    const std::int16_t* hq = h.ed->m_bgQK.m_glyph.m_header;
    const CPoint lb = h.At(hq[12], hq[14]), rt = h.At(hq[13], hq[15]);
    EXPECT_NEAR(frame.Width(), rt.x - lb.x, 2);
    EXPECT_NEAR(frame.Height(), lb.y - rt.y, 2);
    // The middle dragged 30 right and 20 up moves the QK background by as much.
    const CPoint from = frame.CenterPoint(), to(from.x + 30, from.y - 20);
    const CPoint g0 = h.ed->ClientToGlyph(from), g1 = h.ed->ClientToGlyph(to);
    platform::ScriptTrackerMoves({CPoint(from.x + 15, from.y - 10), to});
    h.Press(from);
    h.Release(to);
    const GlyphPoints qk1 = PointsOf(h.ed->m_bgQK.m_glyph), be1 = PointsOf(h.ed->m_bgBE.m_glyph);
    ASSERT_EQ(qk1.x.size(), qk0.x.size());
    for (size_t i = 0; i < qk0.x.size(); ++i) {
      EXPECT_NEAR(qk1.x[i] - qk0.x[i], g1.x - g0.x, 2) << i;
      EXPECT_NEAR(qk1.y[i] - qk0.y[i], g1.y - g0.y, 2) << i;
    }
    EXPECT_EQ(be1.x, be0.x) << "the BE background stays";
    EXPECT_GE(h.ed->m_bgQK.m_nMode, 10) << "placed by hand";
    EXPECT_EQ(h.Undos(), 0) << "the character is not edited";
    // A press outside the frame: the tracker goes, the QK points are deselected, the
    // Arrow is the tool.
    h.ed->Invalidate(TRUE);
    platform::PumpFor(30);
    const CRect now = h.ed->m_tracker.m_rect;
    h.Click(CPoint(now.right + 40, now.top - 40 > 5 ? now.top - 40 : now.bottom + 40));
    h.main->UpdateAllCommands();
    EXPECT_EQ(h.ed->GetCurrentTool(), quintra::ID_TOOL_ARROW);
    EXPECT_TRUE(h.ed->m_tracker.m_rect.IsRectEmpty());
    EXPECT_TRUE(mouse_driver::Selected(h.ed->m_bgQK.m_glyph).empty());
  });
}

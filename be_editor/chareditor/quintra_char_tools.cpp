// The area and geometry tools of Quintra's character editor: Zoom by click or band, the
// six shape tools (Circle, Rectangle, Tri-Edge, Polyline, Star, Ellipsis) that add a
// closed BE contour, Change Sense of Rotation, Measurement with its snapping to points,
// curves and lines, Rotate (centre, frame and the contours it turns), and the two-point
// tools: Adjust Baseline and the I and T disconnections.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "afx_input.h"
#include "be_disconnectors.h"
#include "be_sections.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "quintra_contour_templates.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "editor_frames.h"
#include "editor_geometry.h"
#include "editor_layers.h"
#include "heptal.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"
#include "move_screen_tracker.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_char_mouse.h"

namespace quintra {

using editorkit::KindAt;
using editorkit::PointAt;
using editorkit::RopScope;
using editorkit::ShapePoint;

namespace {
// Degrees in one radian (180 / pi), used to turn the atan2 results below into degrees.
constexpr double kDegrees = 57.2957795;


// Kind 12 marks the start point of a contour, so counting those points counts the contours. The
// rectangle that ShapeRelease builds with the kinds 12, 13, 13, 13, 13 counts as one.
int ContourCount(const QKCharData& glyph) {
  int n = 0;
  for (int i = 0; i < glyph.PointCount(); ++i) n += KindAt(glyph, i) == 12;
  return n;
}

// The measurement marks a missing point with -1, and one coordinate at -1 is enough to make the
// pair count as unset.
bool IsSet(float x, float y) { return x != -1.0f && y != -1.0f; }

// The foot of (px, py) on the line through points s and s + 1, and its distance (the
// largest float when the foot is not finite).
float FootOnLine(QKCharData& glyph, int s, float px, float py, float& fx, float& fy) {
  float ax = 0, ay = 0, bx = 0, by = 0, d = 0, ux = 0, uy = 0;
  int where = 0;
  // The index is not checked here: callers make sure that s is not negative and that s + 1 is
  // below the point count.
  PointAt(glyph, s, ax, ay);
  PointAt(glyph, s + 1, bx, by);
  abstax1_(px, py, ax, ay, bx, by, d, ux, uy, fx, fy, where);
  // FLT_MAX fails the callers' tolerance test, so a foot that could not be computed is never
  // snapped to and needs no separate error result.
  return std::isfinite(fx) && std::isfinite(fy) ? std::hypot(fx - px, fy - py) : FLT_MAX;
}

// The curved section s at the parameter t, and its distance from (px, py).
float OnCurve(QKCharData& glyph, int s, float t, float px, float py, float& fx, float& fy) {
  HandleClass hx(glyph.m_hX, 1), hy(glyph.m_hY, 1);
  int i = s;
  bezfun_(static_cast<float*>(hx.Lock()), static_cast<float*>(hy.Lock()), &i, &t, &fx, &fy);
  return std::hypot(fx - px, fy - py);
}
}  // namespace

// ------------------------------------------------------------------ zoom

void ViewCharEditor::MoveScreenPress(Event& e) {
  editorkit::MoveScreen(this, *m_pDisplay, e.point);
  // The move handlers below that test m_bButtonDown then ignore the mouse until a new press.
  m_bButtonDown = 0;
}

void ViewCharEditor::ZoomMove(Event& e) { BandMove(e); }

void ViewCharEditor::ZoomRelease(Event& e) {
  // Drawing the same band a second time in XOR takes it off the screen. This has to happen before
  // ZoomByBand can change the zoom, while the band still matches what was drawn.
  editorkit::DrawXorBand(*m_pDisplay, e.dc, &m_rcBand);
  m_rcBand.SetRectEmpty();
  editorkit::ZoomByBand(*this, m_pDisplay->m_live, [this](int z) { SetZoom(z); }, m_ptDown, e.point,
                        editorkit::ClampedZoomFactor(m_settings.fZoomFactor), e.keys.shift);
}

// ------------------------------------------------------------------ shapes

std::vector<ShapePoint> ViewCharEditor::ShapeOutline(int tool, CPoint end, bool glyph) {
  // The tri-edge and the star are laid out in client pixels (y downwards), the polygon
  // in glyph units; the result is in glyph units when glyph is set, else client pixels.
  auto toGlyph = [this](ShapePoint p) {
    // The pixel position is cut to whole pixels first and ClientToGlyph returns a CPoint, so the
    // corners land on whole glyph units. A corner at 10.7 pixels is converted as 10.
    const CPoint g = ClientToGlyph(CPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
    return ShapePoint{static_cast<float>(g.x), static_cast<float>(g.y)};
  };
  const ShapePoint down{static_cast<float>(m_ptDown.x), static_cast<float>(m_ptDown.y)};
  // Stays empty for a tool without an outline here; the preview then draws nothing and
  // ShapeRelease adds nothing.
  std::vector<ShapePoint> line;
  if (tool == ID_TOOL_TRI_EDGE) {
    line = editorkit::TriEdgePoints(down, {static_cast<float>(end.x), static_cast<float>(end.y)});
  } else if (tool == ID_TOOL_STAR) {
    // The star takes the vertical drag first and the horizontal one second, both without sign, so
    // the drag direction does not matter. From (100, 100) to (130, 60) it gets 40 and 30.
    line = editorkit::StarPoints(down, static_cast<float>(std::abs(end.y - m_ptDown.y)),
                                 static_cast<float>(std::abs(end.x - m_ptDown.x)), m_settings.StarCorners);
  } else if (tool == ID_TOOL_POLYLINE) {
    const CPoint c = ClientToGlyph(m_ptDown), l = ClientToGlyph(end);
    // Unlike the star, the polygon gets the signed offset from the press to the end, so the
    // direction of the drag counts as well as its length.
    line = editorkit::PolygonPoints({static_cast<float>(c.x), static_cast<float>(c.y)}, static_cast<float>(l.x - c.x),
                                    static_cast<float>(l.y - c.y), m_settings.PolygonConer);
    if (!glyph)
      for (ShapePoint& p : line) {
        const CPoint q = GlyphToClient(p.x, p.y);
        p = {static_cast<float>(q.x), static_cast<float>(q.y)};
      }
    // The polygon returns here because its points already have the wanted unit; going on to the
    // loop below would convert glyph units as if they were pixels.
    return line;
  }
  if (glyph)
    for (ShapePoint& p : line) p = toGlyph(p);
  return line;
}

// Callers select R2_NOTXORPEN first, so one call draws the shape and a second call with the same
// tool and end removes it. An erase must therefore get exactly the end that was drawn.
void ViewCharEditor::DrawShapePreview(CDC* dc, int tool, CPoint end) {
  if (end == m_ptDown) return;  // nothing was drawn for an empty drag
  if (tool == ID_TOOL_CIRCLE || tool == ID_TOOL_RECTANGLE || tool == ID_TOOL_ELLIPSIS) {
    CRect r(m_ptDown.x, m_ptDown.y, end.x, end.y);
    r.NormalizeRect();
    // After NormalizeRect the bottom left and top right pixel corners are enough to give all four
    // sides, whichever way the mouse was dragged.
    const CPoint lb = ClientToGlyph(CPoint(r.left, r.bottom)), rt = ClientToGlyph(CPoint(r.right, r.top));
    const float l = static_cast<float>(lb.x), b = static_cast<float>(lb.y), rr = static_cast<float>(rt.x),
                t = static_cast<float>(rt.y);
    if (tool == ID_TOOL_RECTANGLE) m_pDisplay->DrawClipRect(dc, l, t, rr, b);
    else m_pDisplay->DrawClipEllipse(dc, l, t, rr, b);
    return;
  }
  const std::vector<ShapePoint> line = ShapeOutline(tool, end, true);
  // Starts at 1 because each line needs the point before it; an empty outline gives no lines.
  for (size_t i = 1; i < line.size(); ++i)
    m_pDisplay->DrawClipLine(dc, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y);
}

// Removes the shape at m_ptLast, then draws it at the new end. While m_ptLast still equals
// m_ptDown the first call draws nothing, so the first step of a drag has nothing to remove.
void ViewCharEditor::ShapeMove(Event& e) {
  if (!m_bButtonDown) return;
  RopScope rop(e.dc, R2_NOTXORPEN);
  DrawShapePreview(e.dc, e.tool, m_ptLast);
  const CPoint end = e.tool == ID_TOOL_CIRCLE ? editorkit::CircleDragEnd(m_ptDown, e.point) : e.point;
  DrawShapePreview(e.dc, e.tool, end);
  // Keeps the end that was really drawn, which for the circle is the adjusted one and not the
  // mouse position. The next erase and ShapeRelease both depend on this.
  m_ptLast = end;
}

void ViewCharEditor::ShapeRelease(Event& e) {
  // With no drag, or one that came back to its start, there is no shape and the glyph and undo
  // state stay as they are.
  if (m_ptLast == m_ptDown) return;
  std::vector<short> kinds;
  std::vector<float> xs, ys;
  // Built from m_ptLast and not from the release position, so that the contour added is the one
  // last previewed.
  CRect r(m_ptDown.x, m_ptDown.y, m_ptLast.x, m_ptLast.y);
  r.NormalizeRect();
  const CPoint lb = ClientToGlyph(CPoint(r.left, r.bottom)), rt = ClientToGlyph(CPoint(r.right, r.top));
  const float left = static_cast<float>(lb.x), bottom = static_cast<float>(lb.y), right = static_cast<float>(rt.x),
              top = static_cast<float>(rt.y);
  const int tool = e.tool;
  if (tool == ID_TOOL_CIRCLE || tool == ID_TOOL_ELLIPSIS) {
    // Centre and half extents of the dragged box: left 100 and right 300 give cx 200 and rx 100.
    const float cx = (left + right) / 2, cy = (bottom + top) / 2;
    const float rx = std::fabs(right - left) / 2, ry = std::fabs(top - bottom) / 2;
    const int capacity = tool == ID_TOOL_CIRCLE ? kCirclePoints : kEllipsePoints;
    // The template functions write into these buffers without knowing their size, so each must
    // hold the full 13 or 25 points.
    std::vector<std::int16_t> k(static_cast<size_t>(capacity));
    xs.resize(static_cast<size_t>(capacity));
    ys.resize(static_cast<size_t>(capacity));
    int count = 0;
    // The circle takes half the height as its radius and ignores rx, so it relies on CircleDragEnd
    // for the end of the drag.
    if (tool == ID_TOOL_CIRCLE) MakeCircleContour(&cx, &cy, &ry, k.data(), xs.data(), ys.data(), &count);
    else MakeEllipseContour(&cx, &cy, &rx, &ry, k.data(), xs.data(), ys.data(), &count);
    if (count <= 0 || count > capacity) return;
    kinds.assign(k.begin(), k.begin() + count);
    xs.resize(static_cast<size_t>(count));
    ys.resize(static_cast<size_t>(count));
  } else if (tool == ID_TOOL_RECTANGLE) {
    // Five points for four corners: the last repeats the first to close the contour. They run top
    // left, top right, bottom right, bottom left.
    kinds = {12, 13, 13, 13, 13};
    xs = {left, right, right, left, left};
    ys = {top, top, bottom, bottom, top};
  } else {
    const std::vector<ShapePoint> line = ShapeOutline(tool, m_ptLast, true);
    if (line.size() < 4) return;  // too few corners: nothing to add
    for (size_t i = 0; i < line.size(); ++i) {
      kinds.push_back(i == 0 ? 12 : 13);
      xs.push_back(line[i].x);
      ys.push_back(line[i].y);
    }
    // The last outline point counts as the closing one and gets the exact coordinates of the
    // first. That is why a triangle needs four points to pass the size test above.
    xs.back() = xs.front(), ys.back() = ys.front();
  }
  // Saved only after the early returns, so a drag that adds nothing leaves no undo step, and
  // before the contour is added, so undo gives the glyph without it.
  SaveUndoState();
  if (tool != ID_TOOL_CIRCLE && tool != ID_TOOL_RECTANGLE) {
    RopScope rop(e.dc, R2_NOTXORPEN);
    DrawShapePreview(e.dc, tool, m_ptLast);
  }
  Corvex_AddContour(&m_CharData, kinds.data(), xs.data(), ys.data(), static_cast<int>(kinds.size()));
  m_bModified = 1;
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ Change Sense of Rotation

void ViewCharEditor::ChangeSenseRelease(Event& e) {
  int contour = 0, point = 0;
  // The count is tested first, so an empty glyph never reaches the hit test. A click that misses
  // the points returns before anything is saved or changed.
  if (m_CharData.PointCount() <= 0 ||
      !Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point))
    return;
  SaveUndoState();
  EraseContour(e.dc, contour);
  Corvex_ChangeSenseOfRotation(&m_CharData, contour);
  EraseContour(e.dc, contour);
  m_bModified = 1;
  if (m_nDisplayMode == 0) Invalidate(TRUE);
}

// ------------------------------------------------------------------ measurement

void ViewCharEditor::MeasurePress(Event& e) {
  // The start falls back to the mouse position with kind -1. A hit point replaces the position and
  // the kind, while a foot on the outline replaces the position alone.
  float sx = e.x(), sy = e.y();
  short kind = -1;
  int contour = 0, point = 0;
  const int n = m_CharData.PointCount();
  if (n > 0 && Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, sx, sy, &contour, &point)) {
    Corvex_GetQKPoint(&m_CharData, &sx, &sy, &kind, point);
  } else if (n > 0) {
    // The snap of the last move decides whether the press keeps to the outline.
    const int s = FindSection(e.x(), e.y());
    float fx = 0, fy = 0;
    bool found = false;
    auto foot = [&] {
      m_fMeasCurveDist = FootOnLine(m_CharData, s, e.x(), e.y(), fx, fy);
      return m_fMeasCurveDist <= m_fPickTolerance;
    };
    if (m_bMeasOnCurve) {
      if (s < 0) {
        m_bMeasOnCurve = 0;
      } else if (!m_bMeasSnapped) {
        // Kind 14 after s means a Bezier section, which needs the four points s to s + 3, hence
        // the test against n. The work array's entry 1 serves as the curve parameter, so it is
        // read straight after FindSection.
        if (KindAt(m_CharData, s + 1) == 14 && s + 3 < n) {
          m_fMeasCurveDist = OnCurve(m_CharData, s, m_afSectionWork[1], e.x(), e.y(), fx, fy);
          found = m_fMeasCurveDist <= m_fPickTolerance;
        } else if (s + 1 < n && foot()) {
          m_bMeasSnapped = 1;
          found = true;
        }
      }
    } else if (m_bMeasSnapped && s >= 0 && s + 1 < n) {
      // A move that snapped to a line leaves the curve flag at 0 and the snapped flag at 1. A
      // press there starts at the foot of the click on that line, if it is within the tolerance.
      found = foot();
    }
    if (found) sx = fx, sy = fy;
  }
  // The old start becomes the previous one only if there was one, so the first press does not
  // store the -1 mark as a measured point.
  if (IsSet(m_fMeasStartX, m_fMeasStartY)) {
    m_fMeasPrevX = m_fMeasStartX, m_fMeasPrevY = m_fMeasStartY;
    m_nMeasPrevKind = m_nMeasStartKind;
  }
  m_fMeasStartX = sx, m_fMeasStartY = sy;
  m_nMeasStartKind = kind;
  // The end begins on the start, so the first move of the drag erases a line of no length and not
  // one to an old end.
  m_fMeasEndX = m_fMeasStartX, m_fMeasEndY = m_fMeasStartY;
  ShowMeasurement();
  RefreshCharInfoPreview();
}

// Erases the old line, looks for a snap, then draws the new line. The snap search runs with the
// button up too, because MeasurePress reads the flags it leaves.
void ViewCharEditor::MeasureMove(Event& e) {
  RopScope rop(e.dc, R2_NOTXORPEN);
  // There is a line to erase only if both ends are set; MeasureRelease unsets the end, so the next
  // drag does not redraw a finished line.
  const bool drawn = m_bButtonDown && IsSet(m_fMeasEndX, m_fMeasEndY) && IsSet(m_fMeasStartX, m_fMeasStartY);
  if (drawn) m_pDisplay->DrawClipLine(e.dc, m_fMeasStartX, m_fMeasStartY, m_fMeasEndX, m_fMeasEndY);
  // The end snaps to a point, else to the nearest curve or line within the tolerance.
  float ex = -1.0f, ey = -1.0f;
  const int n = m_CharData.PointCount();
  int contour = 0, point = 0;
  m_bMeasSnapped = 0;
  if (n > 0 && Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point)) {
    m_bMeasSnapped = 1;
    PointAt(m_CharData, point, ex, ey);
  }
  const int s = n > 0 ? FindSection(e.x(), e.y()) : -1;
  if (s < 0) {
    m_bMeasOnCurve = 0;
  } else if (!m_bMeasSnapped) {
    float fx = 0, fy = 0;
    if (KindAt(m_CharData, s + 1) == 14 && s + 3 < n) {
      m_fMeasCurveDist = OnCurve(m_CharData, s, m_afSectionWork[1], e.x(), e.y(), fx, fy);
      // On a curve both flags take the same value. On a line only the snapped flag is set, which
      // is how MeasurePress tells the two apart.
      m_bMeasSnapped = m_bMeasOnCurve = m_fMeasCurveDist <= m_fPickTolerance;
      if (m_bMeasSnapped) ex = fx, ey = fy;
    } else if (s + 1 < n) {
      m_fMeasCurveDist = FootOnLine(m_CharData, s, e.x(), e.y(), fx, fy);
      if (m_fMeasCurveDist <= m_fPickTolerance) {
        m_bMeasSnapped = 1;
        ex = fx, ey = fy;
      }
      m_bMeasOnCurve = 0;
    }
  }
  if (!m_bButtonDown || !IsSet(m_fMeasStartX, m_fMeasStartY)) return;
  const float sx = m_fMeasStartX, sy = m_fMeasStartY;
  // With no snap the end follows the mouse itself.
  if (!m_bMeasOnCurve && !IsSet(ex, ey)) ex = e.x(), ey = e.y();
  if (e.keys.shift) {
    // Shift keeps the larger of the two distances and levels the other. From (100, 100) to (180,
    // 130) the x distance 80 beats 30, so the end becomes (180, 100). This comes after snapping,
    // so the end may leave the snapped spot; equal distances give a vertical line.
    if (std::fabs(ex - sx) > std::fabs(ey - sy)) ey = sy;
    else ex = sx;
  }
  m_pDisplay->DrawClipLine(e.dc, sx, sy, ex, ey);
  m_fMeasEndX = ex, m_fMeasEndY = ey;
  // The angle is taken from the end towards the start. A line from (0, 0) to (100, 0) gives
  // atan2(0, -100), which is 180 degrees.
  const editorkit::MeasureLine line = editorkit::MeasureLineReadout(
      sx, sy, ex, ey, std::atan2(sy - static_cast<double>(ey), sx - static_cast<double>(ex)) * kDegrees);
  if (m_pDataTip) {
    m_pDataTip->SetTip(e.point, line.tip.c_str());
    m_pDataTip->On(TRUE);
  }
  m_strMeasureLine = line.text.c_str();
}

void ViewCharEditor::MeasureRelease(Event&) {
  // Only the end is unset. The start stays, so that the next press can keep it as the previous
  // point.
  m_fMeasEndX = m_fMeasEndY = -1.0f;
  if (m_pDataTip) m_pDataTip->Hide();
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ rotate

void ViewCharEditor::RotatePress(Event& e) {
  SetCapture();
  // A copy left from an earlier drag would turn old outlines; cleared here, it is taken anew at
  // the first step of the rotation.
  m_rotationCopy.Clear();
  // The centre is tested first, so it can be grabbed even where it lies over a point or inside the
  // frame.
  if (editorkit::NearRotationCentre(*m_pDisplay, e.dc, m_fRotCenterX, m_fRotCenterY, e.x(), e.y())) {
    m_bMoveCenter = 1;
    return;
  }
  int contour = 0, point = 0;
  const bool hit = m_CharData.PointCount() > 0 &&
                   Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point);
  if (!hit) {
    // A press away from the points starts turning only inside an existing frame. Contours must
    // therefore be picked first, by clicks on their points.
    if (HasRotationFrame() && editorkit::InRotationFrame(*m_pDisplay, m_afRotFrame, e.x(), e.y())) m_bRotating = 1;
    return;
  }
  const COLORREF color = SelectionColor();
  m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, color);
  int c = 0;
  Corvex_FindContour(&m_CharData, point, &c);
  Corvex_ToggolSelectPointsOfContour(&m_CharData, c);
  // The list and the frame are rebuilt from all selected contours after the toggle, so neither
  // keeps a contour that has just been deselected.
  m_anRotContours.clear();
  editorkit::ResetRotateFrame(m_afRotFrame);
  const int contours = ContourCount(m_CharData);
  for (int i = 0; i < contours; ++i) {
    if (!Corvex_IsContourSelected(&m_CharData, i)) continue;
    m_pDisplay->DrawSelectedContour(e.dc, &m_CharData, i, color);
    m_anRotContours.push_back(i);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Corvex_FindContourXYMinMax(&m_CharData, i, &x0, &x1, &y0, &y1);
    editorkit::ExtendRotateFrame(m_afRotFrame, x0, y0, x1, y1);
  }
  if (HasRotationFrame()) {
    // The centre goes to the middle of the new frame, so a centre moved by hand lasts only until
    // the next click on a point. Sides at 100 and 300 put it at 200.
    m_fRotCenterX = (m_afRotFrame[0] + m_afRotFrame[2]) / 2;
    m_fRotCenterY = (m_afRotFrame[3] + m_afRotFrame[7]) / 2;
  }
  m_nHitPoint = point;
  Invalidate(TRUE);
}

void ViewCharEditor::RotateMove(Event& e) {
  if (!m_bButtonDown) return;
  const CPoint L = ClientToGlyph(m_ptLast);
  if (m_bMoveCenter) {
    editorkit::DrawRotateCentre(*m_pDisplay, e.dc, m_fRotCenterX, m_fRotCenterY);
    // The shift is the step since the last move, not since the press, so m_ptLast has to be
    // updated before returning. From (100, 50) to (104, 47) the centre moves by 4 and -3.
    m_fRotCenterX += static_cast<float>(e.P.x - L.x);
    m_fRotCenterY += static_cast<float>(e.P.y - L.y);
    editorkit::DrawRotateCentre(*m_pDisplay, e.dc, m_fRotCenterX, m_fRotCenterY);
    m_ptLast = e.point;
    return;
  }
  if (!HasRotationFrame() || !m_bRotating) return;
  // The undo state is saved once per drag, before the first turn. Saving at each step would leave
  // undo with half-turned contours; RotateRelease clears the flag for the next drag.
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  const double a1 = std::atan2(e.y() - static_cast<double>(m_fRotCenterY), e.x() - static_cast<double>(m_fRotCenterX));
  const double a0 = std::atan2(L.y - static_cast<double>(m_fRotCenterY), L.x - static_cast<double>(m_fRotCenterX));
  const COLORREF fill = m_settings.FillDisplay;
  {
    RopScope rop(e.dc, R2_NOTXORPEN);
    for (int c : m_anRotContours) {
      if (m_bFirstRotStep) m_pDisplay->DrawSelectedContour(e.dc, &m_CharData, c, SelectionColor());
      // Drawn from the points as they still are: in this pen mode a repeated draw cancels the
      // first, so it must run before Turn changes them. The loop after Turn draws the new
      // position.
      m_pDisplay->DisplayBEContour(e.dc, &m_CharData, c, m_nDisplayMode, fill, kPreviewGrey);
    }
    m_bFirstRotStep = 0;
    m_fRotAngle = 0;
    editorkit::DrawRotateFrame(*m_pDisplay, e.dc, m_afRotFrame, m_fRotCenterX, m_fRotCenterY, m_fRotAngle);
    m_fRotAngle = static_cast<float>((a0 - a1) * kDegrees);
    // Every step turns the contours as the drag found them by the whole angle.
    if (!m_rotationCopy.Taken()) m_rotationCopy.Take(m_CharData);
    m_rotationCopy.Turn(m_CharData, m_anRotContours, m_fRotAngle, static_cast<int>(m_fRotCenterX),
                        static_cast<int>(m_fRotCenterY));
    for (int c : m_anRotContours) m_pDisplay->DisplayBEContour(e.dc, &m_CharData, c, m_nDisplayMode, fill, kPreviewGrey);
  }
  editorkit::DrawRotateFrame(*m_pDisplay, e.dc, m_afRotFrame, m_fRotCenterX, m_fRotCenterY, m_fRotAngle);
  m_ptLast = e.point;
}

void ViewCharEditor::RotateRelease(Event&) {
  // A press without movement, or a drag of the centre alone, does not mark the character as
  // modified.
  if (HasRotationFrame() && m_bRotating && m_ptDown != m_ptLast) {
    m_bModified = 1;
    m_bUndoSaved = 0;
    Invalidate(TRUE);
  }
  m_bMoveCenter = m_bRotating = 0;
  m_bUndoSaved = 0;
  m_rotationCopy.Clear();
}

// ------------------------------------------------------------------ Scale and the background trackers

void ViewCharEditor::TrackerPress(Event& e) {
  editorkit::TrackedScaleShift t;
  // The whole drag runs inside this call, so the press handler goes on with the finished scale and
  // shift in t.
  const bool tracking = editorkit::TrackScaleShift(
      m_tracker, this, e.point,
      [this](CRect r) {
        const CPoint lb = ClientToGlyph(CPoint(r.left, r.bottom)), rt = ClientToGlyph(CPoint(r.right, r.top));
        // The rectangle is in glyph units with y upwards, so its top is larger than its bottom; do
        // not normalize it.
        return CRect(lb.x, rt.y, rt.x, lb.y);
      },
      true, t);
  if (!tracking) return;
  QKCharData* background = m_bgQK.m_bShown ? &m_bgQK.m_glyph : &m_bgBE.m_glyph;
  if (!t.changed) {
    // With the Scale tool a press that changes nothing keeps the rectangle and the tool.
    if (e.tool == ID_TOOL_SCALE) return;
    // A press that changes nothing ends the background tool.
    m_tracker.m_rect.SetRectEmpty();
    if (e.tool == ID_TOOL_BE_BACKGROUND) Corvex_DeSelectAllPoints(background);
    if (CEditorMainFrame* main = EditorMainFrame()) main->m_wndToolPalette.SetCurrentTool(0);
    Invalidate(TRUE);
    return;
  }
  if (e.tool == ID_TOOL_SCALE) {
    // Only scaling the character itself saves undo and sets m_bModified; the branches for the
    // backgrounds do neither.
    SaveUndoState();
    Corvex_ScaleShiftSelection(&m_CharData, t.sx, t.sy, t.dx, t.dy, t.before.left, t.before.top, t.before.right,
                               t.before.bottom);
    m_bModified = 1;
  } else if (e.tool == ID_TOOL_SC_BACKGROUND) {
    // Drags add up: shifts are summed and scales multiplied, so two drags by 1.5 give 2.25 times
    // the starting scale.
    m_bgSC.m_fXOffset += t.dx;
    m_bgSC.m_fYOffset += t.dy;
    m_bgSC.m_fXScale *= t.sx;
    m_bgSC.m_fYScale *= t.sy;
  } else {
    editorkit::OutlineBackgroundRecord& bg = m_bgQK.m_bShown ? m_bgQK : m_bgBE;
    Corvex_ScaleShiftSelection(&bg.m_glyph, t.sx, t.sy, t.dx, t.dy, t.before.left, t.before.top, t.before.right,
                               t.before.bottom);
    // The test adds 10 only once: mode 3 becomes 13 and stays 13 after further drags.
    if (bg.m_nMode < 10) bg.m_nMode += 10;  // placed by hand: not placed again
  }
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ Fit point to guideline

void ViewCharEditor::FitPointToGuide(int p, bool onX, float g, bool arrowVariant) {
  const int n = m_CharData.PointCount();
  if (p < 0 || p >= n) return;
  float px = 0, py = 0;
  PointAt(m_CharData, p, px, py);
  SaveUndoState();
  // Taken before the point moves, since the control points beside a smooth anchor are later
  // shifted by the same amount.
  const float delta = g - (onX ? px : py);
  editorkit::SetPointCoordinate(m_CharData, p, onX, g);
  int first = 0, last = 0;
  Mirvale_FindStartEndIndex(&m_CharData, p, &first, &last);
  const short kind = KindAt(m_CharData, p);
  // The start point has kind 12, which does not tell whether it is smooth; the closing point on
  // the same spot does. In the circle template point 0 has kind 12 and point 12 has kind 15.
  const short closingKind = p == first ? KindAt(m_CharData, last) : static_cast<short>(0);
  // The closing point must follow the start point or the contour would open. arrowVariant only
  // decides whether it moves before the neighbours are adjusted or after, at the end of the
  // method.
  if (arrowVariant && p == first && last != first) editorkit::SetPointCoordinate(m_CharData, last, onX, g);
  if (kind == 15 || (p == first && closingKind == 15)) {
    QKUpdateClass guard(&m_CharData);
    int before = -1, after = -1;
    Mirvale_NextIndex(first, last, -1, p, &before);
    Mirvale_NextIndex(first, last, +1, p, &after);
    if (before >= 0 && after >= 0 && before < n && after < n && KindAt(m_CharData, before) == 14 &&
        KindAt(m_CharData, after) == 14) {
      // Both control points move with the anchor, so their distance and direction from it stay the
      // same. An anchor taken from y 690 to 700 takes a control point at 690 to 700.
      for (int i : {before, after}) {
        float x = 0, y = 0;
        PointAt(m_CharData, i, x, y);
        editorkit::SetPointCoordinate(m_CharData, i, onX, (onX ? x : y) + delta);
      }
    } else {
      HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
      auto* k = static_cast<short*>(hk.Lock());
      auto* x = static_cast<float*>(hx.Lock());
      auto* y = static_cast<float*>(hy.Lock());
      if (k && x && y) {
        // smoothanchor_ gets indices counted from 1, so point 0 is passed as 1. The Mirvale calls
        // in this method take them from 0.
        int index = p + 1, f = first + 1, l = last + 1, corner = 0, status = 0;
        smoothanchor_(k, x, y, index, f, l, corner, status);
      }
    }
  } else if (kind == 14) {
    int anchor = -1, beyond = -1;
    if (Mirvale_FindAnchorControlIndices(&m_CharData, p, &anchor, &beyond) == 0 && anchor >= 0 && anchor < n &&
        KindAt(m_CharData, anchor) == 15 && beyond >= 0 && beyond < n) {
      float ax = 0, ay = 0, cx = 0, cy = 0, ox = 0, oy = 0;
      PointAt(m_CharData, anchor, ax, ay);
      PointAt(m_CharData, p, cx, cy);
      PointAt(m_CharData, beyond, ox, oy);
      if (KindAt(m_CharData, beyond) == 14) {
        float length = 0, ux = 1, uy = 0, l = 0, vx = 1, vy = 0;
        vekto_(ax, ay, cx, cy, length, ux, uy);
        vekto_(ax, ay, ox, oy, l, vx, vy);
        // The opposite control point is put on the line through the moved one and the anchor, at
        // its old distance, which keeps the anchor smooth. With the anchor at (100, 100), p at
        // (100, 150) and a distance of 30 it goes to (100, 70).
        float nx = ax - ux * l, ny = ay - uy * l;
        short k14 = 14;
        Corvex_SetQKPoint(&m_CharData, &nx, &ny, &k14, beyond);
      } else if (KindAt(m_CharData, beyond) == 13) {
        int af = 0, al = 0;
        Mirvale_FindStartEndIndex(&m_CharData, anchor, &af, &al);
        HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
        auto* k = static_cast<short*>(hk.Lock());
        auto* x = static_cast<float*>(hx.Lock());
        auto* y = static_cast<float*>(hy.Lock());
        // A straight line on the other side is left in place. If the moved control point no longer
        // lines up with it, the anchor becomes a corner of kind 13.
        if (k && x && y && !Mirvale_is_smooth_anchor(k, x, y, af, al, anchor)) k[anchor] = 13;
      }
    }
  }
  if (!arrowVariant && p == first && last != first) editorkit::SetPointCoordinate(m_CharData, last, onX, g);
  m_bModified = 1;
}

// Alt works on the guidelines: with Ctrl it selects the nearer one, otherwise it deletes it.
// Without Alt a point must be hit; Shift then fits it to a guideline, and without Shift a new
// guideline is laid through it.
void ViewCharEditor::FitPointPress(Event& e) {
  if (e.keys.alt) {
    float dh = 0, dv = 0;
    const int h = FindNearestHorzGuideLine(e.y(), &dh), v = FindNearestVertGuideLine(e.x(), &dv);
    const int nearer = editorkit::NearerGuideLine(h, dh, v, dv);
    if (nearer == 0) {
      AfxMessageBox("No Guideline found", MB_OK);
    } else if (e.keys.ctrl) {
      (nearer == 1 ? m_nSelHorzGuide : m_nSelVertGuide) = nearer == 1 ? h : v;
    } else if (nearer == 1) {
      DeleteHorzGuideLine(h);
      // The guideline indices may shift after a deletion, so the selection is dropped.
      m_nSelHorzGuide = -1;
    } else {
      DeleteVertGuideLine(v);
      m_nSelVertGuide = -1;
    }
    Invalidate(TRUE);
    return;
  }
  int contour = 0, point = 0;
  if (m_CharData.PointCount() <= 0 ||
      !Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point))
    return;
  float px = 0, py = 0;
  // The point's own coordinates are used from here on, so a click slightly beside it still gives a
  // guideline through the point.
  PointAt(m_CharData, point, px, py);
  float distance = 0;
  // Tested before Ctrl alone, which would otherwise catch this case too. Ctrl stands for the
  // horizontal guidelines and its absence for the vertical ones.
  if (e.keys.ctrl && e.keys.shift) {
    const int h = FindNearestHorzGuideLine(py, &distance);
    if (h < 0) return;
    FitPointToGuide(point, false, static_cast<float>(GetHorzGuideLine(h)), false);
  } else if (e.keys.ctrl) {
    // Guidelines take whole units: a point at y 412.6 gets its guideline at 412. A negative result
    // leaves the selected guideline as it was.
    const int i = AddHorzGuideLine(static_cast<int>(py));
    if (i >= 0) m_nSelHorzGuide = i;
  } else if (e.keys.shift) {
    const int v = FindNearestVertGuideLine(px, &distance);
    if (v < 0) return;
    FitPointToGuide(point, true, static_cast<float>(GetVertGuideLine(v)), false);
  } else {
    const int i = AddVertGuideLine(static_cast<int>(px));
    if (i >= 0) m_nSelVertGuide = i;
  }
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ Adjust Baseline, I and T Disconnection

void ViewCharEditor::TwoPointPress(Event& e) {
  // Two presses make one action: the first stores its point in m_nDiscFirst, the second does the
  // work. m_bPairDone then tells IDisconnectMove and IDisconnectRelease that this press is already
  // dealt with.
  m_bPairDone = 0;
  if (e.tool != ID_TOOL_ADJUST_BASELINE) SetCapture();
  int contour = 0, point = 0;
  if (m_CharData.PointCount() <= 0 ||
      !Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point))
    return;
  Corvex_SelectPoint(&m_CharData, point);
  m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, point, SelectionColor());
  if (m_nDiscFirst == -1) {
    m_nDiscFirst = point;
    return;
  }
  // The marks of the two picked points are removed before the undo state is saved, so that undo
  // does not bring them back.
  Corvex_DeSelectAllPoints(&m_CharData);
  SaveUndoState();
  m_nDiscSecond = point;
  if (e.tool == ID_TOOL_ADJUST_BASELINE) {
    Corvex_AdjustBaseLine(&m_CharData, m_nDiscFirst, m_nDiscSecond);
  } else {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PointAt(m_CharData, m_nDiscFirst, x1, y1);
    PointAt(m_CharData, m_nDiscSecond, x2, y2);
    // Mode 3 goes with a pair of picked points; the dragged line in IDisconnectRelease uses mode
    // 1.
    int mode = 3, width = m_settings.iDisconnectorOverlap;
    if (e.tool == ID_TOOL_T_DISCONNECTION) Mirvale_TDisconnector(&m_CharData, &mode, &x1, &y1, &x2, &y2, &width);
    else Mirvale_IDisconnector(&m_CharData, &mode, &x1, &y1, &x2, &y2, &width);
  }
  m_bModified = 1;
  m_bPairDone = 1;
  m_nDiscFirst = m_nDiscSecond = -1;
  Invalidate(TRUE);
}

void ViewCharEditor::IDisconnectMove(Event& e) {
  if (!m_bButtonDown || m_bPairDone) return;
  RopScope rop(e.dc, R2_NOTXORPEN);
  const CPoint a = ClientToGlyph(m_ptDown);
  // The lambda reads m_ptLast at each call, so the first call removes the old line and the second,
  // after the update, draws the new one.
  auto line = [&] {
    if (m_ptLast == m_ptDown) return;
    const CPoint b = ClientToGlyph(m_ptLast);
    m_pDisplay->DrawClipLine(e.dc, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                             static_cast<float>(b.y));
  };
  line();
  m_ptLast = e.point;
  line();
}

void ViewCharEditor::IDisconnectRelease(Event&) {
  if (m_bPairDone) {
    m_bPairDone = 0;
    return;
  }
  // A first point that waits for its partner differs from the second index, which is still -1, and
  // must survive this release. When no point was hit both are -1, and the drag itself gives the
  // line.
  if (m_nDiscFirst != m_nDiscSecond) return;  // a point pair is pending
  m_nDiscSecond = -1;
  if (m_ptDown != m_ptLast) {
    SaveUndoState();
    const CPoint a = ClientToGlyph(m_ptDown), b = ClientToGlyph(m_ptLast);
    float x1 = static_cast<float>(a.x), y1 = static_cast<float>(a.y), x2 = static_cast<float>(b.x),
          y2 = static_cast<float>(b.y);
    int mode = 1, width = m_settings.iDisconnectorOverlap;
    Mirvale_IDisconnector(&m_CharData, &mode, &x1, &y1, &x2, &y2, &width);
    m_bModified = 1;
  }
  m_nDiscFirst = m_nDiscSecond = -1;
  Invalidate(TRUE);
}

}  // namespace quintra

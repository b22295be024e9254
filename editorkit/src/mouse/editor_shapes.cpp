// The geometry of the area tools: zoom step, zoom by click or band, rubber shapes.
#include "editor_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "afx_gdi.h"
#include "corvex_transform.h"
#include "heptal.h"
#include "mouse_frame.h"

namespace editorkit {

namespace {
constexpr float kPi = 3.1415927f;
float Radians(float degrees) { return degrees * (kPi / 180.0f); }
}  // namespace

float ClampedZoomFactor(float setting) { return (setting >= 1.0f && setting <= 10.0f) ? setting : 2.0f; }

bool ZoomByBand(CBigScrollView& view, DisplayParams& live, const std::function<void(int)>& setZoom, CPoint down,
                CPoint up, float factor, bool out) {
  CRect r(down.x, down.y, up.x, up.y);
  r.NormalizeRect();
  const CPoint a = view.DeviceToLogical(CPoint(r.left, r.top)), b = view.DeviceToLogical(CPoint(r.right, r.bottom));
  const int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
  if (r.Width() < 8 * view.m_nLogPerPixel || w == 0)
    return ZoomAboutPoint(view, live, setZoom, view.DeviceToLogical(up), factor, out);
  const int z0 = live.zoom > 0 ? live.zoom : 1;
  const CPoint c(MulDiv((a.x + b.x) / 2, 1000, z0), MulDiv((a.y + b.y) / 2, 1000, z0));
  CRect visible;
  view.GetVisibleRect(visible);
  const int W = visible.Width(), H = std::abs(visible.Height());
  const int z = (h != 0 && MulDiv(h, W, w) > H) ? MulDiv(z0, H, h) : MulDiv(z0, W, w);
  setZoom(z);
  if (live.zoom == z0) return false;
  view.CenterOnPoint(MulDiv(c.x, live.zoom, 1000), MulDiv(c.y, live.zoom, 1000));
  view.Invalidate(TRUE);
  return true;
}

CPoint CircleDragEnd(CPoint down, CPoint point) {
  const int dx = point.x - down.x, dy = point.y - down.y;
  if (std::abs(dy) < std::abs(dx))
    return CPoint(point.x, down.y < point.y ? down.y + std::abs(dx) : down.y - std::abs(dx));
  return CPoint(down.x < point.x ? down.x + std::abs(dy) : down.x - std::abs(dy), point.y);
}

std::vector<ShapePoint> TriEdgePoints(ShapePoint apex, ShapePoint end) {
  return {apex, end, {2 * apex.x - end.x, end.y}, apex};
}

std::vector<ShapePoint> PolygonPoints(ShapePoint c, float dx, float dy, int corners) {
  std::vector<ShapePoint> out;
  if (corners < 3 || corners > 360) return out;
  const float step = static_cast<float>(360 / corners);
  for (int i = 0; i < corners; ++i) {
    const float a = Radians(static_cast<float>(i) * step);
    out.push_back({c.x + std::sin(a) * dx, c.y + std::cos(a) * dy});
  }
  out.push_back(out.front());
  return out;
}

std::vector<ShapePoint> StarPoints(ShapePoint c, float outer, float inner, int points) {
  std::vector<ShapePoint> out;
  if (points < 3 || points > 360) return out;
  const float step = static_cast<float>(360 / points);
  for (int k = 0; k < points; ++k) {
    const float a = Radians(static_cast<float>(k) * step), b = Radians(static_cast<float>(k) * step + step / 2);
    out.push_back({c.x + std::sin(a) * outer, c.y + std::cos(a) * outer});
    out.push_back({c.x + std::sin(b) * inner, c.y + std::cos(b) * inner});
  }
  out.push_back(out.front());
  return out;
}

bool TrackScaleShift(CRectTracker& tracker, CWnd* window, CPoint point, const std::function<CRect(CRect)>& toGlyph,
                     bool trueRect, TrackedScaleShift& out) {
  out = TrackedScaleShift{};
  if (tracker.m_rect.IsRectEmpty()) return false;
  CRect before, after;
  auto read = [&](CRect& r) {
    if (trueRect) tracker.GetTrueRect(&r);
    else r = tracker.m_rect;
  };
  read(before);
  const BOOL tracked = tracker.Track(window, point, FALSE, nullptr);
  read(after);
  if (!tracked || after == before) return true;
  out.changed = true;
  out.sx = before.Width() != 0 ? static_cast<float>(after.Width()) / static_cast<float>(before.Width()) : 1.0f;
  out.sy = before.Height() != 0 ? static_cast<float>(after.Height()) / static_cast<float>(before.Height()) : 1.0f;
  out.before = toGlyph(before);
  const CRect n = toGlyph(after);
  out.dx = static_cast<float>(n.left - out.before.left);
  out.dy = static_cast<float>(n.bottom - out.before.bottom);
  return true;
}

MeasureLine MeasureLineReadout(float sx, float sy, float ex, float ey, double angle) {
  const double dx = static_cast<double>(ex) - sx, dy = static_cast<double>(ey) - sy;
  const double distance = std::sqrt(dx * dx + dy * dy);
  char tip[32], text[400];
  std::snprintf(tip, sizeof tip, "%6.0f", distance);
  std::snprintf(text, sizeof text,
                "x:%6.0f  |  y:%6.0f  |  x:%6.0f |  y:%6.0f  |  distance:%8.2f | horizontal:%8.2f  |  vertical:%8.2f  |  "
                "Angle:%8.2f",
                static_cast<double>(sx), static_cast<double>(sy), static_cast<double>(ex), static_cast<double>(ey),
                distance, dx, dy, angle);
  return {tip, text};
}

int NearerGuideLine(int h, float dh, int v, float dv) {
  if (h >= 0 && v >= 0) return dv < dh ? 2 : 1;
  if (h >= 0) return 1;
  return v >= 0 ? 2 : 0;
}

bool NearRotationCentre(DisplayRoutine& display, CDC* dc, float cx, float cy, float x, float y) {
  const float t = display.GetScreenPixelToLog(dc, 10);
  return cx - t <= x && x <= cx + t && cy - t <= y && y <= cy + t;
}

bool InRotationFrame(DisplayRoutine& display, const float frame[8], float x, float y) {
  POINT corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = POINT{display.xPos(frame[2 * i]), display.yPos(frame[2 * i + 1])};
  CRgn region;
  region.CreatePolygonRgn(corners, 4, WINDING);
  const bool inside = region.PtInRegion(display.xPos(x), display.yPos(y)) != 0;
  region.DeleteObject();
  return inside;
}

void RotationCopy::Take(const QKCharData& glyph) {
  Clear();
  const int n = glyph.PointCount();
  HandleClass hx(glyph.m_hX, 1), hy(glyph.m_hY, 1);
  const auto* x = static_cast<const float*>(hx.Lock());
  const auto* y = static_cast<const float*>(hy.Lock());
  if (n > 0 && x && y) {
    m_x.assign(x, x + n);
    m_y.assign(y, y + n);
  }
  m_taken = true;
}

void RotationCopy::Clear() {
  m_taken = false;
  m_angle = 0;
  m_x.clear();
  m_y.clear();
}

void RotationCopy::Turn(QKCharData& glyph, const std::vector<int>& contours, float step, int cx, int cy) {
  m_angle += step;
  const int n = glyph.PointCount();
  if (n == static_cast<int>(m_x.size()) && n > 0) {
    HandleClass hx(glyph.m_hX, 1), hy(glyph.m_hY, 1);
    auto* x = static_cast<float*>(hx.Lock());
    auto* y = static_cast<float*>(hy.Lock());
    if (x && y) {
      std::copy(m_x.begin(), m_x.end(), x);
      std::copy(m_y.begin(), m_y.end(), y);
    }
  }
  for (int c : contours) Corvex_RotateContourWithAxis(&glyph, c, m_angle, cx, cy);
}

}  // namespace editorkit

// BE display: anchors and control points flattened into polylines.
#include "tamrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "heptal.h"

void tamrix::Flatten(QKCharData* ch, std::vector<float>& xy, std::vector<int>& counts) {
  xy.clear();
  counts.clear();
  if (!ch || !ch->m_hContours || !ch->m_hKinds || !ch->m_hX || !ch->m_hY || ch->m_nContours <= 0) return;
  int points = ch->PointCount();
  points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hKinds) / 2));
  points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hX) / 4));
  points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hY) / 4));
  const int nc = std::min<int>(ch->m_nContours, static_cast<int>(GlobalSize(ch->m_hContours) / 12));
  HandleClass hc(ch->m_hContours, 1), hk(ch->m_hKinds, 1), hx(ch->m_hX, 1), hy(ch->m_hY, 1);
  const auto* h = static_cast<const std::int16_t*>(hc.Lock());
  const auto* k = static_cast<const short*>(hk.Lock());
  const auto* x = static_cast<const float*>(hx.Lock());
  const auto* y = static_cast<const float*>(hy.Lock());
  int s = 0;
  for (int c = 0; c < nc; ++c) {
    const int n = static_cast<std::uint16_t>(h[6 * c + 5]);
    if (n <= 0 || s + n > points) break;
    const size_t before = xy.size();
    xy.push_back(x[s]);
    xy.push_back(y[s]);
    int i = s + 1;
    const int e = s + n - 1;
    while (i <= e) {
      if (k[i] == 14 && i + 2 <= e && k[i + 1] == 14) {
        // Cubic from the anchor before through two control points to the next anchor.
        const float x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i], x2 = x[i + 1], y2 = y[i + 1], x3 = x[i + 2],
                    y3 = y[i + 2];
        for (int t = 1; t <= kCubicSteps; ++t) {
          const float u = static_cast<float>(t) / kCubicSteps, v = 1.0f - u;
          const float a = v * v * v, b = 3 * v * v * u, cc = 3 * v * u * u, d = u * u * u;
          xy.push_back(a * x0 + b * x1 + cc * x2 + d * x3);
          xy.push_back(a * y0 + b * y1 + cc * y2 + d * y3);
        }
        i += 3;
      } else {
        xy.push_back(x[i]);
        xy.push_back(y[i]);
        ++i;
      }
    }
    counts.push_back(static_cast<int>((xy.size() - before) / 2));
    s += n;
  }
}

namespace {
void Draw(CDC* dc, const std::vector<POINT>& pts, const std::vector<int>& counts, int mode, COLORREF color) {
  if (!dc || counts.empty()) return;
  if (mode == 0) {
    CBrush brush(color);
    CBrush* old = dc->SelectObject(&brush);
    const int fill = dc->SetPolyFillMode(WINDING);
    dc->PolyPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()));
    dc->SetPolyFillMode(fill);
    dc->SelectObject(old);
  } else if (mode == 1) {
    size_t at = 0;
    for (int n : counts) {
      if (n > 1) dc->Polyline(pts.data() + at, n);
      at += static_cast<size_t>(n);
    }
  }
}
}  // namespace

void Tamrix::DisplayBECharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(ch, xy, counts);
  std::vector<POINT> pts(xy.size() / 2);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = {xPos(xy[2 * i]), yPos(xy[2 * i + 1])};
  Draw(dc, pts, counts, mode, color);
}

void Tamrix_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(ch, xy, counts);
  std::vector<POINT> pts(xy.size() / 2);
  for (size_t i = 0; i < pts.size(); ++i)
    pts[i] = {static_cast<LONG>(std::trunc(xy[2 * i])), static_cast<LONG>(std::trunc(xy[2 * i + 1]))};
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc ? dc->SelectObject(&pen) : nullptr;
  Draw(dc, pts, counts, mode, color);
  if (dc) dc->SelectObject(old);
}

void Tamrix::ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                             COLORREF tangent, int, float, long markSize, int) {
  if (!dc || !ch || !ch->m_hKinds || !ch->m_hX || !ch->m_hY) return;
  const int n = std::min<int>(ch->PointCount(), static_cast<int>(GlobalSize(ch->m_hX) / 4));
  HandleClass hk(ch->m_hKinds, 1), hx(ch->m_hX, 1), hy(ch->m_hY, 1);
  const auto* k = static_cast<const short*>(hk.Lock());
  const auto* x = static_cast<const float*>(hx.Lock());
  const auto* y = static_cast<const float*>(hy.Lock());
  const long m = markSize > 0 ? markSize : 3;
  CPen* old = nullptr;
  for (int i = 0; i < n; ++i) {
    const COLORREF c = k[i] == 12 ? start : k[i] == 13 ? corner : k[i] == 14 ? curve : tangent;
    CPen pen(PS_SOLID, 0, c);
    CPen* prev = dc->SelectObject(&pen);
    if (!old) old = prev;
    const int sx = xPos(x[i]), sy = yPos(y[i]);
    if (k[i] == 14) {
      DrawClipLine(dc, static_cast<long>(sx - m), static_cast<long>(sy), static_cast<long>(sx + m), static_cast<long>(sy));
      DrawClipLine(dc, static_cast<long>(sx), static_cast<long>(sy - m), static_cast<long>(sx), static_cast<long>(sy + m));
    } else {
      RectangleLine(dc, CRect(sx - m, sy + m, sx + m, sy - m));
    }
    dc->SelectObject(old);
  }
}

// Point marks in both builds.
#include <algorithm>
#include <cmath>

#include "feylon.h"
#include "feylon_internal.h"
#include "heptal.h"

namespace {
struct V {
  float x, y;
};

// The mark sizes of one device: S1, S2, S5, S15.
struct Sizes {
  float s1, s2, s5, s15;
};
// On a printer, size is in millimetres, turned into pixels and then logical units: 4800 pixels
// over 200 mm is 24 a millimetre, and a window of 1000 on a viewport of 2000 makes that 12, so
// size 0.5 gives 6, 12, 30 and 45. On screen size is ignored and the marks keep fixed pixel sizes.
Sizes MarkSizes(CDC* dc, const DisplayRoutine* tr, float size) {
  const CSize we = dc->GetWindowExt(), ve = dc->GetViewportExt();
  if (dc->IsPrinting()) {
    const float perMm = static_cast<float>(dc->GetDeviceCaps(HORZRES)) / static_cast<float>(dc->GetDeviceCaps(HORZSIZE));
    const float g = ve.cx ? static_cast<float>(we.cx) * perMm / static_cast<float>(ve.cx) : perMm;
    return {size * g, 2 * size * g, 5 * size * g, 7.5f * size * g};
  }
  const float p = tr ? tr->GetScreenPixelToLog(dc, 1) : (ve.cx ? static_cast<float>(we.cx) / static_cast<float>(ve.cx) : 1.0f);
  return {2 * p, 4 * p, 10 * p, 15 * p};
}

// d is the direction of the outline at the point and o its outgoing direction. side picks the side
// the mark stands on: values beyond -1..1 count as 1, while 0 makes both normals zero, so the mark
// has no sideways extent.
void Mark(const DisplayRoutine* tr, CDC* dc, float x, float y, short kind, V d, V o, int side, float size) {
  if (!dc) return;
  auto clamp = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  d = {clamp(d.x), clamp(d.y)};
  o = {clamp(o.x), clamp(o.y)};
  const float sg = (side < -1 || side > 1) ? 1.0f : static_cast<float>(side);
  // The normals are d and o turned by a quarter: d = (1, 0) with side 1 gives n = (0, -1).
  const V n{sg * d.y, -sg * d.x}, m{sg * o.y, -sg * o.x};
  const Sizes s = MarkSizes(dc, tr, size);
  // Marks begin s1 away from the point, which leaves a gap to the outline.
  const V A{x + s.s1 * n.x, y + s.s1 * n.y};
  auto T = [](V v) { return V{std::trunc(v.x), std::trunc(v.y)}; };
  auto line = [&](V a, V b) {
    if (tr) {
      const_cast<DisplayRoutine*>(tr)->DrawClipLine(dc, a.x, a.y, b.x, b.y);
    } else {
      dc->MoveTo(static_cast<int>(std::trunc(a.x)), static_cast<int>(std::trunc(a.y)));
      dc->LineTo(static_cast<int>(std::trunc(b.x)), static_cast<int>(std::trunc(b.y)));
    }
  };
  switch (kind) {
    case kStartPoint: {
      // The corners are truncated before reuse, so the next segment starts exactly where the last
      // one ended. For point (100, 100), both directions (1, 0), side 1 and one unit a pixel, the
      // stem runs (100, 98) to (100, 88) and the arm on to (115, 88).
      const V q1 = T({A.x + s.s5 * n.x, A.y + s.s5 * n.y});
      line(A, q1);
      const V q2 = T({q1.x + s.s15 * o.x, q1.y + s.s15 * o.y});
      line(q1, q2);
      // The cross stroke sits s1 before the arm's tip and is centred on it, since s2 is twice s1:
      // in the same example it runs from (113, 90) to (113, 86).
      const V q3 = T({q2.x - s.s1 * (m.x + o.x), q2.y - s.s1 * (m.y + o.y)});
      const V q4 = T({q3.x + s.s2 * m.x, q3.y + s.s2 * m.y});
      line(q3, q4);
      break;
    }
    case kCornerPoint:
      line({A.x + s.s1 * n.x, A.y + s.s1 * n.y}, {A.x + s.s5 * n.x, A.y + s.s5 * n.y});
      break;
    case kCurvePoint:
      line(A, {A.x + s.s2 * n.x, A.y + s.s2 * n.y});
      break;
    case kTangentPoint: {
      // Two strokes open from one foot into a V, s2 to either side along the outline.
      const V t{s.s2 * d.x, s.s2 * d.y}, w{s.s5 * n.x, s.s5 * n.y};
      line(A, {A.x + w.x + t.x, A.y + w.y + t.y});
      line(A, {A.x + w.x - t.x, A.y + w.y - t.y});
      break;
    }
    default:
      break;
  }
}

V Unit(int i, int j) {
  float x1 = pfx[i], y1 = pfy[i], x2 = pfx[j], y2 = pfy[j], l, c, s;
  Feylon_vektoc(&x1, &y1, &x2, &y2, &l, &c, &s);
  return {c, s};
}

void ContourMarks(const DisplayRoutine* tr, CDC* dc, QKCharData* ch, int contour, COLORREF start, COLORREF corner,
                  COLORREF curve, COLORREF tangent, float size) {
  if (!dc || !ch || !ch->m_hKinds || !ch->m_hX || !ch->m_hY) return;
  const auto contours = feylon::ReadContours(ch);
  if (contour < 0 || contour >= static_cast<int>(contours.size()) || contours[contour].count <= 0) return;
  // The colours go through the library's global variables, and the pens below read them back from
  // there, so a call leaves its colours set.
  colStartColor = start;
  colCornerColor = corner;
  colCurveColor = curve;
  colTangentColor = tangent;
  GetTempForQK temp(ch);
  HandleClass hk(ch->m_hKinds, 1), hx(ch->m_hX, 1), hy(ch->m_hY, 1), hs(ch->m_hSelect, 1);
  pk = static_cast<short*>(hk.Lock());
  pfx = static_cast<float*>(hx.Lock());
  pfy = static_cast<float*>(hy.Lock());
  pbSelect = ch->m_hSelect ? static_cast<int*>(hs.Lock()) : nullptr;
  pCharHeader = ch->m_header;
  const auto& c = contours[contour];
  const int cs = c.start, ce = c.start + c.count - 1;
  // Gets just the index range, so the globals above must already point at this glyph's locked
  // arrays.
  feylon::wankko(cs, ce);
  int sigma = c.sense == 0 ? 1 : c.sense;
  // Odd nesting levels swap the side: sense 1 at level 1 gives -1, and sense 0 counts as 1.
  if (c.level % 2 == 1) sigma = -sigma;
  CPen pens[4] = {CPen(PS_SOLID, 0, colStartColor), CPen(PS_SOLID, 0, colCornerColor), CPen(PS_SOLID, 0, colCurveColor),
                  CPen(PS_SOLID, 0, colTangentColor)};
  const bool closed = pfx[ce] == pfx[cs] && pfy[ce] == pfy[cs];
  V prevOut{0, 0};
  for (int i = cs; i <= ce; ++i) {
    // On a closed contour the last point repeats the first, so its mark is put on the opposite
    // side and does not cover the start mark.
    if (i == ce) sigma = -sigma;
    V d{1, 0}, o{1, 0};
    if (cs != ce) {
      // Wrapping goes to ce - 1 and cs + 1 because the end points of a closed contour coincide;
      // stepping between them would give a segment of no length.
      const int before = i == cs ? ce - 1 : i - 1, after = i == ce ? cs + 1 : i + 1;
      const bool curveish = pk[i] == kCurvePoint ||
                            (pk[i] == kTangentPoint && (pk[before] == kCurvePoint || pk[after] == kCurvePoint));
      bool general = true;
      // A tangent exactly parallel to an axis is taken as it is. Other curve points fall through
      // to the chord directions below.
      if (curveish && (pc[i] == 0.0f || ps[i] == 0.0f)) {
        d = o = {pc[i], ps[i]};
        general = false;
      }
      if (general) {
        V in{0, 0}, out = prevOut;
        if (i > cs) in = Unit(i - 1, i);
        else if (closed && ce - 1 >= cs) in = Unit(ce - 1, i);
        if (i < ce) out = Unit(i, i + 1);
        else if (closed && cs + 1 <= ce) out = Unit(i, cs + 1);
        else in = {0, 0};
        V sum{in.x + out.x, in.y + out.y};
        const float l = std::sqrt(sum.x * sum.x + sum.y * sum.y);
        // The sum of the two unit vectors bisects the corner: (1, 0) and (0, 1) give about (0.71,
        // 0.71). If the outline turns straight back the sum is zero, and (1, 0) stands in to avoid
        // dividing by zero.
        d = l != 0.0f ? V{sum.x / l, sum.y / l} : V{1, 0};
        o = out;
        prevOut = out;
      }
    }
    const int k = pk[i];
    // Unknown kinds get no mark and must not index pens, whose order has to follow the kind values
    // from start to tangent. The test comes after the direction step so that prevOut is still
    // updated.
    if (k < kStartPoint || k > kTangentPoint) continue;
    CPen* old = dc->SelectObject(&pens[k - kStartPoint]);
    Mark(tr, dc, pfx[i], pfy[i], static_cast<short>(k), d, o, sigma, size);
    dc->SelectObject(old);
  }
}
}  // namespace

void Feylon::lgemak(float x, float y, short kind, float dx, float dy, float ox, float oy, int side, CDC* dc, float size) {
  Mark(this, dc, x, y, kind, {dx, dy}, {ox, oy}, side, size);
}
void Feylon_lgemak(float x, float y, short kind, float dx, float dy, float ox, float oy, int side, CDC* dc, float size) {
  Mark(nullptr, dc, x, y, kind, {dx, dy}, {ox, oy}, side, size);
}

void Feylon::ShowQKContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF a, COLORREF b, COLORREF c, COLORREF d,
                                int, float size) {
  ContourMarks(this, dc, ch, contour, a, b, c, d, size);
}
void Feylon_ShowQKContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF a, COLORREF b, COLORREF c, COLORREF d,
                               int, float size) {
  ContourMarks(nullptr, dc, ch, contour, a, b, c, d, size);
}
// The arrays are locked and released again for each contour, so no lock is held between the calls.
void Feylon::ShowQKCharMarks(CDC* dc, QKCharData* ch, COLORREF a, COLORREF b, COLORREF c, COLORREF d, int u, float size) {
  const int n = static_cast<int>(feylon::ReadContours(ch).size());
  for (int k = 0; k < n; ++k) ShowQKContourMarks(dc, ch, k, a, b, c, d, u, size);
}
void Feylon_ShowQKCharMarks(CDC* dc, QKCharData* ch, COLORREF a, COLORREF b, COLORREF c, COLORREF d, int u, float size) {
  const int n = static_cast<int>(feylon::ReadContours(ch).size());
  for (int k = 0; k < n; ++k) Feylon_ShowQKContourMarks(dc, ch, k, a, b, c, d, u, size);
}

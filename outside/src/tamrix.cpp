// BE display: anchors and control points flattened into polylines, point marks drawn
// as closed polylines in device pixels around their points.
#include "tamrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "heptal.h"

namespace {
// Values of the kinds array. Any other value gets the circle mark and the fourth colour.
constexpr short kStart = 12, kCorner = 13, kControl = 14;

// The arrays of a character, locked for one call, with the point and contour counts
// cut to what the blocks hold.
struct BeArrays {
  explicit BeArrays(QKCharData* ch)
      : hc(ch ? ch->m_hContours : nullptr, 1), hk(ch ? ch->m_hKinds : nullptr, 1), hx(ch ? ch->m_hX : nullptr, 1),
        hy(ch ? ch->m_hY : nullptr, 1) {
    // Leaves the contour list empty when something is missing, so loops over Contours() do nothing
    // and the null pointers stay untouched.
    if (!ch || !ch->m_hContours || !ch->m_hKinds || !ch->m_hX || !ch->m_hY || ch->m_nContours <= 0) return;
    int points = ch->PointCount();
    // GlobalSize counts bytes: a kind takes 2 and a coordinate 4. The smallest of the blocks
    // decides how many points may be indexed.
    points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hKinds) / 2));
    points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hX) / 4));
    points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hY) / 4));
    // A contour record is 12 bytes, six 16-bit words, with the point count in the last.
    const int nc = std::min<int>(ch->m_nContours, static_cast<int>(GlobalSize(ch->m_hContours) / 12));
    h = static_cast<const std::int16_t*>(hc.Lock());
    k = static_cast<const short*>(hk.Lock());
    x = static_cast<const float*>(hx.Lock());
    y = static_cast<const float*>(hy.Lock());
    // The selection is optional and may be shorter than the point arrays, so it keeps its own
    // count. It is locked directly, and hSelect records that the destructor has to unlock it.
    if (ch->m_hSelect) {
      selectCount = static_cast<int>(GlobalSize(ch->m_hSelect) / 4);
      selected = static_cast<const int*>(GlobalLock(ch->m_hSelect));
      hSelect = ch->m_hSelect;
    }
    int s = 0;
    for (int c = 0; c < nc; ++c) {
      const int n = static_cast<std::uint16_t>(h[6 * c + 5]);
      // Contours lie one after another, so each start depends on the counts before it. The first
      // empty or overlong contour therefore ends the list: counts of 4 and 5 with 7 points
      // available keep only the first.
      if (n <= 0 || s + n > points) break;
      starts.push_back(s);
      counts.push_back(n);
      s += n;
    }
  }
  ~BeArrays() {
    if (hSelect) GlobalUnlock(hSelect);
  }
  // A copy would unlock the selection block a second time.
  BeArrays(const BeArrays&) = delete;
  BeArrays& operator=(const BeArrays&) = delete;

  int Contours() const { return static_cast<int>(starts.size()); }
  bool HasSelected(int c) const {
    if (!selected) return false;
    // Points beyond the end of the selection block count as not selected.
    for (int i = starts[c]; i < starts[c] + counts[c] && i < selectCount; ++i)
      if (selected[i]) return true;
    return false;
  }
  // Appends the flattened contour c to xy and its point count to out.
  void Flatten(int c, std::vector<float>& xy, std::vector<int>& out) const {
    // e is the index of the contour's last point and is itself included.
    const int s = starts[c], e = s + counts[c] - 1;
    const size_t before = xy.size();
    xy.push_back(x[s]);
    xy.push_back(y[s]);
    int i = s + 1;
    while (i <= e) {
      // A curve needs two control points and the point after them within the contour. A control
      // point without these is treated as a plain corner, which keeps x[i + 2] inside the arrays.
      if (k[i] == kControl && i + 2 <= e && k[i + 1] == kControl) {
        // Cubic from the anchor before through two control points to the next anchor.
        const float px[4] = {x[i - 1], x[i], x[i + 1], x[i + 2]}, py[4] = {y[i - 1], y[i], y[i + 1], y[i + 2]};
        // Starts at 1 because the anchor at u = 0 has already been appended.
        for (int t = 1; t <= tamrix::kCubicSteps; ++t) {
          const float u = static_cast<float>(t) / tamrix::kCubicSteps, v = 1.0f - u;
          // The four Bernstein weights add up to 1; halfway, at u = 0.5, they are 0.125, 0.375,
          // 0.375 and 0.125.
          const float a = v * v * v, b = 3 * v * v * u, cc = 3 * v * u * u, d = u * u * u;
          xy.push_back(a * px[0] + b * px[1] + cc * px[2] + d * px[3]);
          xy.push_back(a * py[0] + b * py[1] + cc * py[2] + d * py[3]);
        }
        // Steps over both control points and the end anchor, which the last curve step has just
        // produced.
        i += 3;
      } else {
        xy.push_back(x[i]);
        xy.push_back(y[i]);
        ++i;
      }
    }
    // Two floats make a point. A start point followed by one cubic yields kCubicSteps + 1 points.
    out.push_back(static_cast<int>((xy.size() - before) / 2));
  }

  HandleClass hc, hk, hx, hy;
  const std::int16_t* h = nullptr;
  const short* k = nullptr;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* selected = nullptr;
  int selectCount = 0;
  HGLOBAL hSelect = nullptr;
  std::vector<int> starts, counts;
};

// Filled (winding, the context's pen strokes) or stroked polygons.
void Draw(CDC* dc, const std::vector<POINT>& pts, const std::vector<int>& counts, int mode, COLORREF color) {
  // The points of all contours lie in one array, and counts tells where each ends. Modes other
  // than 0 and 1 draw nothing.
  if (!dc || counts.empty()) return;
  if (mode == 0) {
    CBrush brush(color);
    CBrush* old = dc->SelectObject(&brush);
    // With winding fill, an inner contour stays a hole only if it runs in the opposite direction
    // to the outer one.
    const int fill = dc->SetPolyFillMode(WINDING);
    dc->PolyPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()));
    dc->SetPolyFillMode(fill);
    // The old brush has to be back in the context before the local one is destroyed at the end of
    // this block.
    dc->SelectObject(old);
  } else if (mode == 1) {
    size_t at = 0;
    for (int n : counts) {
      // A single point makes no line, but the offset must still move past it for the next contour.
      if (n > 1) dc->Polyline(pts.data() + at, n);
      at += static_cast<size_t>(n);
    }
  }
}

std::vector<POINT> Through(const DisplayRoutine& t, const std::vector<float>& xy) {
  std::vector<POINT> pts(xy.size() / 2);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = {t.xPos(xy[2 * i]), t.yPos(xy[2 * i + 1])};
  return pts;
}

std::vector<POINT> Logical(const std::vector<float>& xy, float xShift = 0.0f) {
  std::vector<POINT> pts(xy.size() / 2);
  // Truncation is towards zero, so -2.7 becomes -2; the shift is added before it and affects x
  // alone.
  for (size_t i = 0; i < pts.size(); ++i)
    pts[i] = {static_cast<LONG>(std::trunc(xy[2 * i] + xShift)), static_cast<LONG>(std::trunc(xy[2 * i + 1]))};
  return pts;
}

// The mark shapes as closed polylines around the device point (0, 0), half-size h.
enum class Shape { Triangle, Square, Diamond, Circle };

// Device y grows downwards, so -h is the top. Each outline repeats its first point because
// Polyline does not close a figure.
std::vector<POINT> Outline(Shape s, LONG h) {
  switch (s) {
    case Shape::Triangle:
      return {{0, -h}, {h, h}, {-h, h}, {0, -h}};
    case Shape::Square:
      return {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    case Shape::Diamond:
      return {{0, -h}, {h, 0}, {0, h}, {-h, 0}, {0, -h}};
    case Shape::Circle: {
      std::vector<POINT> p;
      constexpr int kSides = 16;
      for (int i = 0; i <= kSides; ++i) {
        // The modulo makes the seventeenth point identical to the first, so the circle closes
        // exactly. With h = 10, i = 2 is 45 degrees and gives (7, 7).
        const double a = 2.0 * 3.14159265358979323846 * (i % kSides) / kSides;
        p.push_back({static_cast<LONG>(std::lround(h * std::cos(a))), static_cast<LONG>(std::lround(h * std::sin(a)))});
      }
      return p;
    }
  }
  return {};
}

// Draws the shape centred on the logical point in the context's pen.
void MarkAt(CDC* dc, POINT at, Shape s, long h) {
  if (!dc || h <= 0) return;
  POINT d = at;
  // The offsets are added in device pixels and the result converted back, so a mark keeps its size
  // on screen whatever the mapping mode or zoom.
  dc->LPtoDP(&d);
  std::vector<POINT> pts = Outline(s, static_cast<LONG>(h));
  for (POINT& p : pts) p = {p.x + d.x, p.y + d.y};
  dc->DPtoLP(pts.data(), static_cast<int>(pts.size()));
  dc->Polyline(pts.data(), static_cast<int>(pts.size()));
}

Shape ShapeOf(short kind) {
  return kind == kStart ? Shape::Triangle : kind == kCorner ? Shape::Square : kind == kControl ? Shape::Diamond
                                                                                                : Shape::Circle;
}

// Marks of the contours' points but their closing ones, each in the colour of its kind.
template <typename ToLogical>
void Marks(CDC* dc, QKCharData* ch, int from, int to, const COLORREF colors[4], long h, int hideControls,
           ToLogical logical) {
  if (!dc || !ch) return;
  BeArrays a(ch);
  CPen* old = nullptr;
  // The requested range is cut to the contours that passed the checks in BeArrays, so an index
  // past the end draws nothing.
  for (int c = std::max(0, from); c < std::min(to, a.Contours()); ++c) {
    const int s = a.starts[c], last = s + a.counts[c] - 1;
    // Stops before the last point, which counts as the closing one: 5 points give 4 marks. The
    // second condition still marks a contour that has a single point.
    for (int i = s; i < last || (i == s && last == s); ++i) {
      const short kind = a.k[i];
      if (kind == kControl && hideControls) continue;
      const COLORREF color = kind == kStart ? colors[0] : kind == kCorner ? colors[1]
                             : kind == kControl ? colors[2] : colors[3];
      CPen pen(PS_SOLID, 0, color);
      CPen* prev = dc->SelectObject(&pen);
      // Remembers the caller's pen from the first selection.
      if (!old) old = prev;
      MarkAt(dc, logical(a.x[i], a.y[i]), ShapeOf(kind), h);
      // The pen is local to this turn of the loop, so the caller's must be selected again before
      // it is destroyed.
      dc->SelectObject(old);
    }
  }
}
}  // namespace

// Half the mark's width in device pixels. Zero and negative sizes give 3, sizes 1 and 2 give 4 and
// 5, and from 3 on the size is used as it is.
long tamrix::MarkHalfSize(long markSize) {
  if (markSize <= 0) return 3;
  if (markSize <= 2) return 3 + markSize;
  return markSize;
}

// Fills xy with x, y pairs for all usable contours in a row and counts with the number of points
// in each. Old contents are cleared first, so a null character gives two empty lists.
void tamrix::Flatten(QKCharData* ch, std::vector<float>& xy, std::vector<int>& counts) {
  xy.clear();
  counts.clear();
  BeArrays a(ch);
  for (int c = 0; c < a.Contours(); ++c) a.Flatten(c, xy, counts);
}

// An index out of range leaves both lists empty, which the drawing methods take as nothing to
// draw.
void tamrix::FlattenContour(QKCharData* ch, int contour, std::vector<float>& xy, std::vector<int>& counts) {
  xy.clear();
  counts.clear();
  BeArrays a(ch);
  if (contour >= 0 && contour < a.Contours()) a.Flatten(contour, xy, counts);
}

// Selects no pen of its own: lines take the context's current pen, and the colour matters only for
// the fill of mode 0.
void Tamrix::DisplayBECharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(ch, xy, counts);
  Draw(dc, Through(*this, xy), counts, mode, color);
}

// The outline colour draws the lines in both modes; the fill colour is used only in mode 0.
void Tamrix::DisplayBEContour(CDC* dc, QKCharData* ch, int contour, int mode, COLORREF fill, COLORREF outline) {
  if (!dc) return;
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::FlattenContour(ch, contour, xy, counts);
  if (counts.empty()) return;
  CPen pen(PS_SOLID, 0, outline);
  CPen* old = dc->SelectObject(&pen);
  Draw(dc, Through(*this, xy), counts, mode, fill);
  dc->SelectObject(old);
}

// One selected point is enough for its whole contour to be drawn. The chosen contours are gathered
// into a single list, so that filling treats them together and holes among them remain.
void Tamrix::DisplayBESelContour(CDC* dc, QKCharData* ch, int mode, COLORREF color, int) {
  if (!dc) return;
  std::vector<float> xy;
  std::vector<int> counts;
  {
    // The inner scope ends the use of the arrays, and unlocks the selection, before any drawing
    // starts.
    BeArrays a(ch);
    for (int c = 0; c < a.Contours(); ++c)
      if (a.HasSelected(c)) a.Flatten(c, xy, counts);
  }
  if (counts.empty()) return;
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  Draw(dc, Through(*this, xy), counts, mode, color);
  dc->SelectObject(old);
}

void Tamrix::ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                             COLORREF tangent, int, float, long markSize, int hideControlPoints) {
  // Stored in the object and not just passed on, because the single-mark methods below draw with
  // this size too.
  m_nMarkHalf = tamrix::MarkHalfSize(markSize);
  const COLORREF colors[4] = {start, corner, curve, tangent};
  Marks(dc, ch, 0, ch ? ch->m_nContours : 0, colors, m_nMarkHalf, hideControlPoints,
        [this](float x, float y) { return POINT{xPos(x), yPos(y)}; });
}

void Tamrix::ShowBeContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF start, COLORREF corner,
                                COLORREF curve, COLORREF tangent, int, float, long markSize, int,
                                int hideControlPoints) {
  m_nMarkHalf = tamrix::MarkHalfSize(markSize);
  const COLORREF colors[4] = {start, corner, curve, tangent};
  // Without this, a negative index such as -1 would end up as an empty range anyway; the size
  // above has been updated by then.
  if (contour < 0) return;
  Marks(dc, ch, contour, contour + 1, colors, m_nMarkHalf, hideControlPoints,
        [this](float x, float y) { return POINT{xPos(x), yPos(y)}; });
}

// This and the next three draw one mark each, in the context's current pen and at the size last
// stored in m_nMarkHalf.
void Tamrix::DrawBEStartDigitizerMark(CDC* dc, float x, float y) {
  MarkAt(dc, {xPos(x), yPos(y)}, Shape::Triangle, m_nMarkHalf);
}
void Tamrix::DrawBECorner(CDC* dc, float x, float y) { MarkAt(dc, {xPos(x), yPos(y)}, Shape::Square, m_nMarkHalf); }
void Tamrix::DrawBECurve(CDC* dc, float x, float y) { MarkAt(dc, {xPos(x), yPos(y)}, Shape::Diamond, m_nMarkHalf); }
void Tamrix::DrawBETangent(CDC* dc, float x, float y) { MarkAt(dc, {xPos(x), yPos(y)}, Shape::Circle, m_nMarkHalf); }

void Tamrix::DrawCurSelPoint(CDC* dc, float x, float y) {
  // Two nested squares: the point's own mark size and two pixels more.
  MarkAt(dc, {xPos(x), yPos(y)}, Shape::Square, m_nMarkHalf + 2);
  MarkAt(dc, {xPos(x), yPos(y)}, Shape::Square, m_nMarkHalf);
}

// Exactly four points are taken as a cubic; any other number from two up is joined by straight
// lines. The call returns quietly on null arrays or fewer than two points.
void Tamrix::DrawBezierCurve(CDC* dc, float* x, float* y, int n) {
  if (!dc || !x || !y || n < 2) return;
  std::vector<POINT> pts;
  if (n == 4) {
    // Starts at 0, unlike BeArrays::Flatten, since the first anchor has not been added here.
    for (int t = 0; t <= tamrix::kCubicSteps; ++t) {
      const float u = static_cast<float>(t) / tamrix::kCubicSteps, v = 1.0f - u;
      const float a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, d = u * u * u;
      pts.push_back({xPos(a * x[0] + b * x[1] + c * x[2] + d * x[3]), yPos(a * y[0] + b * y[1] + c * y[2] + d * y[3])});
    }
  } else {
    for (int i = 0; i < n; ++i) pts.push_back({xPos(x[i]), yPos(y[i])});
  }
  dc->Polyline(pts.data(), static_cast<int>(pts.size()));
}

// Draws in the context's logical units, with coordinates truncated to whole numbers and no view
// mapping from a DisplayRoutine.
void Tamrix_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(ch, xy, counts);
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc ? dc->SelectObject(&pen) : nullptr;
  Draw(dc, Logical(xy), counts, mode, color);
  if (dc) dc->SelectObject(old);
}

void Tamrix_ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                            COLORREF tangent, int n, float scale, int hideControlPoints) {
  if (!dc) return;
  const float units = static_cast<float>(n) * scale;
  long h;
  // On a printer the size is tied to paper: 20 units are 1 mm, so 4800 pixels across 200 mm give a
  // half-size of 24 pixels. On screen the same 20 units give 6.
  if (dc->IsPrinting()) {
    const int mm = dc->GetDeviceCaps(HORZSIZE);
    // Falls back to 4 pixels per millimetre when the device reports no width, which avoids a
    // division by zero.
    const float perMm = mm > 0 ? static_cast<float>(dc->GetDeviceCaps(HORZRES)) / static_cast<float>(mm) : 4.0f;
    h = std::lround(units / 20.0f * perMm);
  } else {
    h = std::lround(units * 0.3f);
  }
  const COLORREF colors[4] = {start, corner, curve, tangent};
  // At least one pixel, because MarkAt skips a half-size of 0.
  Marks(dc, ch, 0, ch ? ch->m_nContours : 0, colors, std::max(1L, h), hideControlPoints, [](float x, float y) {
    return POINT{static_cast<LONG>(std::trunc(x)), static_cast<LONG>(std::trunc(y))};
  });
}

void Tamrix_DisplayOrgBeChar(CDC* dc, QKCharData* ch, int mode, float xShift, int cellWidth) {
  if (!dc || !ch) return;
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(ch, xy, counts);
  if (counts.empty()) return;
  // The extent is measured on the flattened outline, so control points that lie outside the curve
  // do not push the character off centre.
  float xmin = xy[0], xmax = xy[0];
  for (size_t i = 0; i < xy.size(); i += 2) xmin = std::min(xmin, xy[i]), xmax = std::max(xmax, xy[i]);
  // Centres the character in the cell. With x from 100 to 300, a cell of 500 and no extra shift,
  // this is 150 - 100 = 50, which places it from 150 to 350.
  const float shift = (static_cast<float>(cellWidth) - (xmax - xmin)) / 2.0f - xmin + xShift;
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  Draw(dc, Logical(xy, shift), counts, mode, RGB(0, 0, 0));
  dc->SelectObject(old);
}

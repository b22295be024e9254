// Whole characters, single contours and selected contours in both builds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "corvex_selection.h"
#include "feylon.h"
#include "feylon_internal.h"
#include "heptal.h"

using feylon::ContourSpan;

// Spans come back in storage order. Starts are not stored in the records, so they are built as a
// running sum of the counts, and the result can hold fewer contours than m_nContours. Use its
// size, not the header's count, to bound contour indices.
std::vector<ContourSpan> feylon::ReadContours(QKCharData* ch) {
  std::vector<ContourSpan> out;
  if (!ch || ch->m_nContours <= 0 || !ch->m_hContours) return out;
  // A contour record is six 16-bit values, 12 bytes. The smaller of the stored count and what the
  // memory block can hold wins, so the loop stays inside the block.
  const SIZE_T room = GlobalSize(ch->m_hContours) / 12;
  const int nc = static_cast<int>(std::min<SIZE_T>(room, static_cast<SIZE_T>(ch->m_nContours)));
  int points = ch->PointCount();
  // The point total is cut down to the shortest of the arrays that exist: 2 bytes a kind, 4 bytes
  // a coordinate. An absent array is skipped here; the drawing code rejects such glyphs through
  // Usable.
  if (ch->m_hKinds) points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hKinds) / 2));
  if (ch->m_hX) points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hX) / 4));
  if (ch->m_hY) points = std::min<int>(points, static_cast<int>(GlobalSize(ch->m_hY) / 4));
  HandleClass lock(ch->m_hContours, 1);
  const auto* h = static_cast<const std::int16_t*>(lock.Lock());
  int s = 0;
  for (int k = 0; k < nc; ++k) {
    // Read as unsigned, so counts above 32767 do not turn negative and move the running start
    // backwards.
    const int n = static_cast<std::uint16_t>(h[6 * k + 5]);
    // Stops instead of skipping, because later starts depend on this count. With 10 points and
    // counts 4, 5, 3 the spans are 0..3 and 4..8; the third would need 9 + 3 = 12 points and is
    // dropped.
    if (s + n > points) break;
    out.push_back({s, n, h[6 * k + 2], h[6 * k + 3], static_cast<std::uint16_t>(h[6 * k + 4])});
    s += n;
  }
  return out;
}

namespace {

// Locks the glyph's arrays for one call and points the memory library's variables at them.
class GlyphLock {
 public:
  // The variables set here are globals shared with the curve engine, so use them while this object
  // is alive and check Ok() first. m_temp is declared first, hence built before the handle members
  // and destroyed after them.
  explicit GlyphLock(QKCharData* ch)
      : m_temp(ch), m_k(ch->m_hKinds, 1), m_x(ch->m_hX, 1), m_y(ch->m_hY, 1), m_s(ch->m_hSelect, 1) {
    pk = static_cast<short*>(m_k.Lock());
    pfx = static_cast<float*>(m_x.Lock());
    pfy = static_cast<float*>(m_y.Lock());
    // Selection is optional: null here means the glyph has none, and Ok() does not test it. Code
    // that reads pbSelect has to check it separately.
    pbSelect = ch->m_hSelect ? static_cast<int*>(m_s.Lock()) : nullptr;
    pCharHeader = ch->m_header;
  }
  bool Ok() const { return pk && pfx && pfy; }

 private:
  GetTempForQK m_temp;
  HandleClass m_k, m_x, m_y, m_s;
};

// The precondition for building a GlyphLock, whose constructor dereferences ch and hands over the
// three handles unchecked. The selection handle is not required.
bool Usable(QKCharData* ch) { return ch && ch->m_hKinds && ch->m_hX && ch->m_hY && ch->m_nContours > 0; }

// Holds one polyline buffer from initialisation to release. The logical flag picks the element
// type: 32-bit integers when true, floats when false. It must stay the same for all Add calls and
// for Points, or the data would be read as the wrong type.
struct Buffer {
  explicit Buffer(bool logical) : logical(logical) {
    dp = DisplayParameter{};
    if (logical)
      Feylon_InitDisplayParameter(&dp);
    else
      DisplayRoutine().InitDisplayParameter(&dp);
    // Scales of 1 keep the polyline in glyph coordinates. In the transformed build the device
    // mapping is applied later, in Points, so scaling here as well would count twice.
    dp.xFactor = dp.yFactor = 1.0f;
  }
  ~Buffer() {
    if (logical)
      Feylon_FreeDisplayParameter(&dp);
    else
      DisplayRoutine().FreeDisplayParameter(&dp);
  }
  // from and to are inclusive point indices, so a whole contour is start to start + count - 1. The
  // engine reads the points through the globals, so a GlyphLock must be alive during the call.
  void Add(int from, int to, int cs, int ce) { feylon::detail::CreateXYContourCoord(logical, from, to, cs, ce, &dp); }
  // The buffer as device points (through the transform) and counts.
  void Points(const DisplayRoutine* tr, std::vector<POINT>& pts, std::vector<int>& counts) {
    pts.resize(static_cast<size_t>(dp.nPoints));
    counts.resize(static_cast<size_t>(dp.nContours));
    if (dp.nPoints > 0) {
      HandleClass lock(dp.hPoints, 1);
      void* p = lock.Lock();
      for (int i = 0; i < dp.nPoints; ++i) {
        if (logical) {
          const auto* q = static_cast<const std::int32_t*>(p);
          pts[i] = {q[2 * i], q[2 * i + 1]};
        } else {
          const auto* q = static_cast<const float*>(p);
          pts[i] = {tr->xPos(q[2 * i]), tr->yPos(q[2 * i + 1])};
        }
      }
    }
    if (dp.nContours > 0) {
      HandleClass lock(dp.hCounts, 1);
      const int* c = static_cast<const int*>(lock.Lock());
      std::copy(c, c + dp.nContours, counts.begin());
    }
  }
  bool logical;
  DisplayParameter dp;
};

// Mode 0: one winding PolyPolygon; mode 1: a Polyline a contour.
void Draw(CDC* dc, Buffer& buf, const DisplayRoutine* tr, int mode, bool perContourPolyline) {
  std::vector<POINT> pts;
  std::vector<int> counts;
  buf.Points(tr, pts, counts);
  if (counts.empty()) return;
  if (mode == kDisplayFilled) {
    // With WINDING, an inner contour leaves a hole if it runs opposite to the outer one and is
    // filled if it runs the same way. The previous mode is put back because the device context
    // belongs to the caller.
    const int old = dc->SetPolyFillMode(WINDING);
    dc->PolyPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()));
    dc->SetPolyFillMode(old);
  } else if (mode == kDisplayOutline) {
    (void)perContourPolyline;
    size_t at = 0;
    for (int n : counts) {
      // Polyline does not join the last point to the first, so an outline looks closed when its
      // points end where they began. It draws with the current pen and ignores the brush.
      if (n > 0) dc->Polyline(pts.data() + at, n);
      // The offset moves on for skipped contours too, keeping points and counts in step: counts 4
      // and 3 start at points 0 and 4.
      at += static_cast<size_t>(n);
    }
  }
}

// Even levels start black and odd ones white. The high byte of colorWord is a 1-based colour index
// that replaces this, and the low byte picks a raster record that lightens the result; 0 in either
// byte means not set. For 0x0203 the colour is colors[1] and the record begins at byte 36.
COLORREF NestingColor(int level, int colorWord) {
  COLORREF c = (level % 2 == 0) ? RGB(0, 0, 0) : RGB(255, 255, 255);
  const int ci = (colorWord >> 8) & 0xFF, ri = colorWord & 0xFF;
  if (ci != 0 && pColTable && pColTable->colors && ci - 1 < pColTable->count) c = pColTable->colors[ci - 1];
  if (ri != 0 && pRasterFile && pRasterFile->fixedRecords) {
    const BYTE* rec = pRasterFile->fixedRecords + 12 * ri;
    const std::int16_t v = static_cast<std::int16_t>(rec[6] | (rec[7] << 8));
    const float f = 1.0f - static_cast<float>(v) / 255.0f;
    // Moves a channel towards 255 by the fraction f. A record value of 255 gives f = 0 and leaves
    // the colour alone; a value of 0 gives f = 1 and turns it white.
    auto lighten = [f](int b) { return static_cast<int>(std::trunc((255 - b) * f + b)); };
    c = RGB(lighten(GetRValue(c)), lighten(GetGValue(c)), lighten(GetBValue(c)));
  }
  return c;
}

// Shared by both builds: tr is the transform with logical false, or null with logical true. fill
// matters in filled mode alone; nesting mode takes its colours from NestingColor, and outlines use
// whatever pen the caller has selected.
void Character(CDC* dc, QKCharData* ch, int mode, COLORREF fill, const DisplayRoutine* tr, bool logical) {
  if (!dc || !Usable(ch)) return;
  const auto contours = feylon::ReadContours(ch);
  GlyphLock lock(ch);
  if (!lock.Ok()) return;
  const int nc = static_cast<int>(contours.size());
  if (mode == kDisplayNesting) {
    int top = 0;
    for (const auto& c : contours) top = std::max(top, static_cast<int>(c.level));
    // Levels are painted from the outside in, because the polygons are opaque and a deeper contour
    // has to land on top of the one around it.
    for (int level = 0; level <= top; ++level) {
      for (const auto& c : contours) {
        if (c.level != level || c.count <= 0) continue;
        CBrush brush(NestingColor(level, c.color));
        CBrush* old = dc->SelectObject(&brush);
        Buffer buf(logical);
        buf.Add(c.start, c.start + c.count - 1, c.start, c.start + c.count - 1);
        std::vector<POINT> pts;
        std::vector<int> counts;
        buf.Points(tr, pts, counts);
        dc->Polygon(pts.data(), static_cast<int>(pts.size()));
        // The old brush goes back before the local one is destroyed at the end of the iteration; a
        // GDI object must not be deleted while it is selected.
        dc->SelectObject(old);
      }
    }
    return;
  }
  if (mode != kDisplayFilled && mode != kDisplayOutline) return;
  CBrush brush(fill);
  CBrush* old = dc->SelectObject(&brush);
  {
    Buffer buf(logical);
    // Collects the contours by rising level into one buffer, so a single PolyPolygon can cut the
    // holes. Among nc contours the deepest nesting possible is nc - 1, which bounds the loop.
    // Single points are left out as they make no line.
    for (int level = 0; level < nc; ++level)
      for (const auto& c : contours)
        if (c.level == level && c.count >= 2) buf.Add(c.start, c.start + c.count - 1, c.start, c.start + c.count - 1);
    Draw(dc, buf, tr, mode, true);
  }
  dc->SelectObject(old);
}

void Contour(CDC* dc, QKCharData* ch, int k, int mode, COLORREF fill, COLORREF penColor, const DisplayRoutine* tr,
             bool logical) {
  if (!dc || !Usable(ch)) return;
  const auto contours = feylon::ReadContours(ch);
  // Checked against the spans actually read, which may be fewer than the glyph's stored count.
  if (k < 0 || k >= static_cast<int>(contours.size())) return;
  if (mode != kDisplayFilled && mode != kDisplayOutline) return;
  GlyphLock lock(ch);
  if (!lock.Ok()) return;
  CBrush brush(fill);
  // Width 0 gives a pen one pixel wide whatever the mapping mode.
  CPen pen(PS_SOLID, 0, penColor);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  {
    Buffer buf(logical);
    const auto& c = contours[k];
    if (c.count > 0) buf.Add(c.start, c.start + c.count - 1, c.start, c.start + c.count - 1);
    Draw(dc, buf, tr, mode, false);
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

}  // namespace

// ---------------------------------------------------------------- transformed build

void Feylon::CreateXYContourCoord(QKCharData* ch, int from, int to, int cs, int ce, DisplayParameter* dp) {
  // The caller owns dp and must have initialised it. An unusable glyph or a failed lock leaves it
  // untouched, with no error reported.
  if (!Usable(ch)) return;
  GlyphLock lock(ch);
  if (lock.Ok()) feylon::detail::CreateXYContourCoord(false, from, to, cs, ce, dp);
}

namespace {
// Narrows [first, last] (the contour's ends) to the section around point i: the nearest
// start, corner or tangent points before and after it.
void SectionIndex(int* first, int* last, int i) {
  const int F = *first, L = *last;
  auto joint = [](int j) { return pk[j] == kStartPoint || pk[j] == kCornerPoint || pk[j] == kTangentPoint; };
  if (i != F) {
    for (int j = i - 1; j >= F + 1; --j)
      if (joint(j)) {
        *first = j;
        break;
      }
  }
  if (i != L) {
    for (int j = i + 1; j <= L - 1; ++j)
      if (joint(j)) {
        *last = j;
        break;
      }
  }
}
}  // namespace

// Works on the global pk and does not look at ch, so the caller must already have locked the right
// glyph. The return value is 1 in all cases.
int Feylon::GetSectionIndex(QKCharData* ch, int* first, int* last, int i) {
  (void)ch;
  SectionIndex(first, last, i);
  return 1;
}

void Feylon::DisplayQKCharacter(CDC* dc, QKCharData* ch, DisplayMode mode, COLORREF fill) {
  Character(dc, ch, mode, fill, this, false);
}

void Feylon::DisplayQKContour(CDC* dc, QKCharData* ch, int contour, DisplayMode mode, COLORREF fill, COLORREF pen) {
  Contour(dc, ch, contour, mode, fill, pen, this, false);
}

namespace {
// Draws the contours that hold a selected point. A contour is added whole unless sections is set,
// the mode is outline, wholeOnly is 0 and Corvex_IsContourSelected reports 0; then just the
// sections around its selected points are added.
void SelContour(CDC* dc, QKCharData* ch, int mode, COLORREF color, int wholeOnly, const DisplayRoutine* tr,
                bool logical, bool sections) {
  if (!dc || !Usable(ch) || !ch->m_hSelect) return;
  if (mode != kDisplayFilled && mode != kDisplayOutline) return;
  const auto contours = feylon::ReadContours(ch);
  GlyphLock lock(ch);
  if (!lock.Ok() || !pbSelect) return;
  CPen pen(PS_SOLID, 0, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  {
    Buffer buf(logical);
    DisplayRoutine probe;
    for (int k = 0; k < static_cast<int>(contours.size()); ++k) {
      const auto& c = contours[k];
      if (c.count <= 0) continue;
      const int s = c.start, e = c.start + c.count - 1;
      // The end index is exclusive here, hence e + 1, whereas buf.Add takes an inclusive end.
      if (!probe.HasSelectedPointInContur(pbSelect, s, e + 1)) continue;
      if (sections && Corvex_IsContourSelected(ch, k) == 0 && mode == kDisplayOutline && wholeOnly == 0) {
        int prev = s;
        for (int i = s; i <= e; ++i) {
          if (pbSelect[i] != 1) continue;
          int first = s, last = e;
          SectionIndex(&first, &last, i);
          // Clips the section to where the last one ended, so no stretch is added twice. With
          // joints 3 and 6 in 0..8 and points 1 and 3 selected, the first section is 0..3; point 3
          // yields 0..6, which is clipped to 3..6.
          if (first < prev) first = prev;
          prev = last;
          buf.Add(first, last, first, last);
          // Steps back one so that, after ++i, the joint that ended this section is examined
          // itself: if selected, it also brings in the section that follows. When the section
          // reaches the contour's end, the loop finishes.
          i = (last + 1 < s + c.count) ? std::max(i, last - 1) : last;
        }
      } else {
        buf.Add(s, e, s, e);
      }
    }
    Draw(dc, buf, tr, mode, false);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}
}  // namespace

void Feylon::DisplayQKSelContour(CDC* dc, QKCharData* ch, DisplayMode mode, COLORREF color, int wholeOnly) {
  SelContour(dc, ch, mode, color, wholeOnly, this, false, true);
}

// ---------------------------------------------------------------- logical build

void Feylon_InitDisplayParameter(DisplayParameter* dp) { DisplayRoutine().InitDisplayParameter(dp); }
void Feylon_FreeDisplayParameter(DisplayParameter* dp) { DisplayRoutine().FreeDisplayParameter(dp); }

void Feylon_CreateXYContourCoord(QKCharData* ch, int from, int to, int cs, int ce, DisplayParameter* dp) {
  if (!Usable(ch)) return;
  GlyphLock lock(ch);
  if (lock.Ok()) feylon::detail::CreateXYContourCoord(true, from, to, cs, ce, dp);
}

void Feylon_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF fill) {
  Character(dc, ch, mode, fill, nullptr, true);
}

void Feylon_DisplayContour(CDC* dc, QKCharData* ch, int contour, int mode, COLORREF fill, COLORREF pen) {
  Contour(dc, ch, contour, mode, fill, pen, nullptr, true);
}

// Passing wholeOnly 1 and sections false means that a contour with any selected point is drawn
// whole.
void Feylon_DisplaySelContour(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  SelContour(dc, ch, mode, color, 1, nullptr, true, false);
}

void Feylon_DisplayCharacterROP(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  if (!dc || !Usable(ch) || (mode != kDisplayFilled && mode != kDisplayOutline)) return;
  const auto contours = feylon::ReadContours(ch);
  GlyphLock lock(ch);
  if (!lock.Ok()) return;
  // With R2_NOTXORPEN, drawing the same shape a second time restores the pixels beneath, so a
  // repeated call with equal arguments erases the first. It is set after the early returns, so
  // they leave the caller's mode unchanged.
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 0, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  {
    Buffer buf(true);
    for (const auto& c : contours)
      if (c.count > 0) buf.Add(c.start, c.start + c.count - 1, c.start, c.start + c.count - 1);
    Draw(dc, buf, nullptr, mode, false);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  dc->SetROP2(oldRop);
}

namespace {
// Joins the stored points directly with straight lines, bypassing the curve engine and the Buffer.
// Coordinates are truncated toward zero. Filling uses the fill mode already set in the device
// context, unlike Draw.
void PointPolygons(CDC* dc, QKCharData* ch, int mode, COLORREF color, bool shifted, int cellWidth) {
  if (!dc || !Usable(ch) || (mode != kDisplayFilled && mode != kDisplayOutline)) return;
  const auto contours = feylon::ReadContours(ch);
  GlyphLock lock(ch);
  if (!lock.Ok()) return;
  CPen pen(PS_SOLID, 0, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  std::vector<POINT> pts;
  std::vector<int> counts;
  const int xmin = ch->m_header[12], xmax = ch->m_header[13];
  // Both halves are integer divisions: a cell of 1001 and a box from 0 to 701 give 500 - 350 =
  // 150. It is added to x alone, and just when shifted is set.
  const int shift = cellWidth / 2 - (xmax - xmin) / 2;
  for (const auto& c : contours) {
    if (shifted) {
      // Skips the contour's points and its count together, so the two vectors stay matched.
      if (c.count < 2) continue;
      for (int i = c.start; i < c.start + c.count; ++i)
        pts.push_back({static_cast<LONG>(std::trunc(pfx[i] + static_cast<float>(shift))),
                       static_cast<LONG>(std::trunc(pfy[i]))});
      counts.push_back(c.count);
    } else {
      const bool sel = pbSelect && DisplayRoutine().HasSelectedPointInContur(pbSelect, c.start, c.start + c.count);
      // An unselected contour still contributes its full number of points, all at the origin, so
      // it collapses to nothing visible in size while counts and points stay aligned. Without a
      // selection array this happens to all contours.
      for (int i = c.start; i < c.start + c.count; ++i)
        pts.push_back(sel ? POINT{static_cast<LONG>(std::trunc(pfx[i])), static_cast<LONG>(std::trunc(pfy[i]))}
                          : POINT{0, 0});
      counts.push_back(c.count);
    }
  }
  if (!counts.empty()) {
    if (mode == kDisplayFilled) {
      dc->PolyPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()));
    } else {
      size_t at = 0;
      for (int n : counts) {
        if (n > 0) dc->Polyline(pts.data() + at, n);
        at += static_cast<size_t>(n);
      }
    }
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}
}  // namespace

void Feylon_DisplayOrgQKChar(CDC* dc, QKCharData* ch, int mode, COLORREF color, int cellWidth) {
  PointPolygons(dc, ch, mode, color, true, cellWidth);
}

void Feylon_DisplayOrgQKCharSelectContourOnly(CDC* dc, QKCharData* ch, int mode, COLORREF color) {
  PointPolygons(dc, ch, mode, color, false, 0);
}

/*
 * Moves glyph headers and contour tables between record form and QKCharData, and brings derived
 * header words up to date after points are edited. The Update functions fill the glyph and the
 * Copy functions read from it. PointViews directs the shared pfx, pfy and pk pointers at one
 * glyph, so work on two glyphs must not be interleaved. The update classes do their work in
 * destructors: the header is current only after such an object has gone out of scope.
 */
#include "glyph_header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "heptal.h"

namespace {
// A float truncated toward zero into a 16-bit word (wrapping like the stored form).
std::int16_t to_word(float v) {
  // Values that are not finite or do not fit 32 bits become 0. Others lose their fraction and keep
  // the low 16 bits: 40000.7 becomes 40000, stored as -25536.
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= 2147483647.0 || t <= -2147483648.0) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(t)));
}

std::int32_t to_int(float v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= 2147483647.0 || t <= -2147483648.0) return 0;
  return static_cast<std::int32_t>(t);
}

// Reverses that wrapping: -25536 reads as 40000.
float as_unsigned(std::int16_t w) { return static_cast<float>(static_cast<std::uint16_t>(w)); }

// Locks the glyph's x, y and kind arrays and points the current-glyph variables at them.
struct PointViews {
  HandleClass x, y, kinds;
  explicit PointViews(QKCharData* g) : x(g->m_hX, 0), y(g->m_hY, 0), kinds(g->m_hKinds, 0) {
    pfx = static_cast<float*>(x.Lock());
    pfy = static_cast<float*>(y.Lock());
    pk = static_cast<short*>(kinds.Lock());
  }
  // The point count, limited to what the three arrays hold (a damaged count must not
  // lead past a block).
  int Held(const QKCharData* g) const {
    if (!pfx || !pfy || !pk) return 0;
    SIZE_T n = static_cast<SIZE_T>(g->PointCount());
    // Coordinates take 4 bytes and kinds 2. If the header claims 100 points but the x block has
    // 200 bytes, at most 50 are used.
    n = std::min(n, GlobalSize(x.Handle()) / 4);
    n = std::min(n, GlobalSize(y.Handle()) / 4);
    n = std::min(n, GlobalSize(kinds.Handle()) / 2);
    return static_cast<int>(n);
  }
};
}  // namespace

// Points of negative kind are left out of the extent, and an empty glyph gives 0 for both limits.
void coord_extent_(const short* kinds, const float* coords, int& n, float& min, float& max) {
  min = max = 0;
  if (n <= 0) return;
  if (kinds[0] >= 0) min = max = coords[0];
  for (int i = 1; i < n; ++i) {
    if (kinds[i] < 0) continue;
    if (coords[i] < min) min = coords[i];
    if (coords[i] > max) max = coords[i];
  }
}

void Jorrel_UpdateCharHeader(QKCharData* glyph, const float header[17]) {
  for (int i = 0; i < 17; ++i) glyph->m_header[i] = to_word(header[i]);
  // The edges are formed from the floats, before the cut to 16 bits. With a minimum x of 100 and
  // header[9] = 20 the left edge is 80; with a maximum of 500 and header[11] = 30 the right edge
  // is 530.
  glyph->m_lLeftEdge = to_int(header[12] - header[9]);
  glyph->m_lRightEdge = to_int(header[11] + header[13]);
}

void Jorrel_CopyCharHeader(QKCharData* glyph, float header[17]) {
  const std::int16_t* h = glyph->m_header;
  for (int i = 0; i < 17; ++i) header[i] = h[i];
  // These words are read as unsigned, the remaining ones keep their sign.
  for (int i : {0, 1, 2, 3, 7, 8, 10}) header[i] = as_unsigned(h[i]);
  PointViews views(glyph);
  int n = views.Held(glyph);
  coord_extent_(pk, pfx, n, header[12], header[13]);
  coord_extent_(pk, pfy, n, header[14], header[15]);
  // Reverses the sums in Jorrel_UpdateCharHeader: 100 - 80 gives 20 again. It uses the stored
  // extent words, which QKUpdateClass refreshes after an edit, and 64 bits so that extreme edges
  // cannot overflow.
  header[9] = static_cast<float>(std::int64_t{h[12]} - glyph->m_lLeftEdge);
  header[11] = static_cast<float>(std::int64_t{glyph->m_lRightEdge} - h[13]);
}

void Jorrel_UpdateContourHeader(QKCharData* glyph, const std::int16_t* area) {
  glyph->m_wAreaLenHigh = area[0];
  glyph->m_wAreaLenLow = area[1];
  const int length = glyph->AreaLength();
  // The area length includes its own two words, and a contour takes six words or 12 bytes. A
  // length of 14 therefore means two contours.
  const int contours = length > 2 ? (length - 2) / 6 : 0;
  GetMemory(&glyph->m_hContours, static_cast<SIZE_T>(contours) * 12);
  if (contours > 0) {
    HandleClass view(glyph->m_hContours, 1);
    std::memcpy(view.Lock(), area + 2, static_cast<std::size_t>(contours) * 12);
  }
  glyph->m_nContours = contours;
}

void Jorrel_CopyContourHeader(QKCharData* glyph, std::int16_t* area) {
  area[0] = glyph->m_wAreaLenHigh;
  area[1] = glyph->m_wAreaLenLow;
  const int length = glyph->AreaLength();
  int contours = length > 2 ? (length - 2) / 6 : 0;
  if (contours <= 0 || !glyph->m_hContours) return;
  const int held = static_cast<int>(GlobalSize(glyph->m_hContours) / 12);
  // The length words may promise more contours than the block holds, so the copy stops at the end
  // of the block.
  if (contours > held) contours = held;
  HandleClass view(glyph->m_hContours, 1);
  std::memcpy(area + 2, view.Lock(), static_cast<std::size_t>(contours) * 12);
}

QKUpdateClass::~QKUpdateClass() {
  QKCharData* g = m_glyph;
  PointViews views(g);
  int n = views.Held(g);
  // Rounding comes before the extents are taken, so that the header describes the coordinates as
  // finally stored.
  if (m_round) {
    for (int i = 0; i < n; ++i) {
      pfx[i] = round_half_away(pfx[i]);
      pfy[i] = round_half_away(pfy[i]);
    }
  }
  float lo, hi;
  coord_extent_(pk, pfx, n, lo, hi);
  g->m_header[12] = to_word(lo);
  g->m_header[13] = to_word(hi);
  coord_extent_(pk, pfy, n, lo, hi);
  g->m_header[14] = to_word(lo);
  g->m_header[15] = to_word(hi);
  g->m_header[10] = static_cast<std::int16_t>(g->m_header[13] - g->m_header[12]);
  // The advance is a 16-bit word of the record; edges far apart (a damaged record) wrap as the
  // word does instead of overflowing the subtraction.
  const std::int64_t advance = std::int64_t{g->m_lRightEdge} - g->m_lLeftEdge;
  // Edges at 80 and 530 give an advance of 450, while a distance of 70000 is stored as 4464.
  g->m_header[8] = static_cast<std::int16_t>(static_cast<std::uint16_t>(advance & 0xFFFF));
  g->m_nContours = (g->AreaLength() - 2) / 6;
}

// Starts with twice the room, so a glyph of 100 points can grow to 200 before ExpandSize is
// needed.
QKExpandUpdate::QKExpandUpdate(QKCharData* glyph) : QKUpdateClass(glyph), m_room(0) {
  ResizeArrays(2 * glyph->PointCount());
}

// The room is counted from the glyph's point count, not from the present room: with 100 points,
// ExpandSize(20) gives 120 even if there was room for 200.
void QKExpandUpdate::ExpandSize(int n) { ResizeArrays(m_glyph->PointCount() + n); }

// The four arrays run in parallel, so they must be resized together.
void QKExpandUpdate::ResizeArrays(int points) {
  if (points < 0) points = 0;
  m_room = points;
  const SIZE_T p = static_cast<SIZE_T>(points);
  ResizeMemory(&m_glyph->m_hX, p * 4);
  ResizeMemory(&m_glyph->m_hY, p * 4);
  ResizeMemory(&m_glyph->m_hKinds, p * 2);
  ResizeMemory(&m_glyph->m_hSelect, p * 4);
}

// Runs before the base destructor, which then measures the trimmed arrays. The glyph's point count
// must be final by now, or points beyond it are cut off.
QKExpandUpdate::~QKExpandUpdate() { ResizeArrays(m_glyph->PointCount()); }

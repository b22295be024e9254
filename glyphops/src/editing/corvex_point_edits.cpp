// Point and contour edits.
#include "corvex_point_edits.h"

#include <algorithm>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "corvex_selection.h"
#include "glyph_header.h"
#include "outline_toolbox.h"

using corvex::AreaCopy;
using corvex::Contours;
using corvex::Locked;

namespace {
constexpr short kStart = 12, kCorner = 13, kCurve = 14, kTangent = 15;
constexpr int kMaxPoints = 65535;  // the point count is a 16-bit word

struct PointArrays {
  Locked<float> x, y;
  Locked<short> k;
  int n;
  explicit PointArrays(QKCharData* g) : x(g->m_hX), y(g->m_hY), k(g->m_hKinds) {
    n = g->PointCount();
    if (x.room() < n) n = x.room();
    if (y.room() < n) n = y.room();
    if (k.room() < n) n = k.room();
  }
};

void set_point_count(QKCharData* g, int n) { g->m_header[7] = static_cast<std::int16_t>(n); }

// Rebuilds the glyph's contour headers from its points after points moved within their
// contours (colour words kept by position). The nesting level of contours that overlap
// only in part depends on which of their points are sampled, so a rotation or reversal
// can change it: the headers are kept equal to what the header builder gives.
void refresh_contour_headers(QKCharData* g, const short* kinds, const float* x,
                             const float* y, int n) {
  AreaCopy area(g, g->AreaLength());
  int status = 0;
  fkhqk_(kinds, x, y, n, area.get(), area.words(), status);
  if (status == 0) Jorrel_UpdateContourHeader(g, area.get());
}
}  // namespace

void set_start_point_(short* kinds, float* x, float* y, const int& first, const int& last,
                      const int& point) {
  const int s = first, e = last;
  kinds[s - 1] = kinds[e - 1];
  if (s < point && point <= e - 1) {
    const int end = e - 1;
    rotate_kinds_range_(s, end, point, kinds);
    rotate_words_range_(s, end, point, x);
    rotate_words_range_(s, end, point, y);
  }
  kinds[e - 1] = kinds[s - 1];
  x[e - 1] = x[s - 1];
  y[e - 1] = y[s - 1];
  kinds[s - 1] = kStart;
}

void Corvex_SetStartPoint(QKCharData* glyph, int point) {
  int contour = -1;
  Corvex_FindContour(glyph, point, &contour);
  if (contour < 0) return;
  const int s = Corvex_FindStartPoint(glyph, contour);
  const int e = Corvex_FindEndPoint(glyph, contour);
  PointArrays p(glyph);
  if (s < 0 || e < s || e >= p.n) return;
  if (point <= s || point >= e) return;  // the start or the closing point: nothing to do
  set_start_point_(p.k.get(), p.x.get(), p.y.get(), s + 1, e + 1, point + 1);
  if (corvex::area_points_of(glyph) <= p.n) refresh_contour_headers(glyph, p.k.get(), p.x.get(), p.y.get(), p.n);
}

void Corvex_ToggolPoint(QKCharData* glyph, int point) {
  Locked<short> kinds(glyph->m_hKinds);
  pk = kinds.get();
  const int n = corvex::points_held(glyph, kinds.room());
  if (point < 0 || point >= n) return;
  switch (kinds[point]) {
    case kCorner: kinds[point] = kTangent; break;
    case kTangent: kinds[point] = kCurve; break;
    case kCurve: kinds[point] = kCorner; break;
    case kStart: {
      int contour = -1;
      Corvex_FindContour(glyph, point, &contour);
      const int e = contour >= 0 ? Corvex_FindEndPoint(glyph, contour) : -1;
      if (e >= 0 && e < n && e != point && kinds[e] != kStart) Corvex_ToggolPoint(glyph, e);
      break;
    }
    default: break;
  }
}

void delete_selected_points_(int& n, short* kinds, float* x, float* y, std::int16_t* area,
                             const int& area_length, std::int32_t* flags, int& status) {
  status = 0;
  int m = 0, kept_contours = 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int j = 1; j <= contours; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0 || last < first || last > n) break;
    const std::int16_t colour = area[2 + 6 * (j - 1) + 4];
    if (flags[first - 1] == 1) flags[last - 1] = 1;
    if (flags[last - 1] == 1) flags[first - 1] = 1;
    const bool first_flagged = flags[first - 1] == 1;
    int first_kept = 0;
    for (int i = first; i <= last; ++i) {
      if (flags[i - 1] == 1) continue;
      ++m;
      kinds[m - 1] = kinds[i - 1];
      x[m - 1] = x[i - 1];
      y[m - 1] = y[i - 1];
      if (!first_kept) first_kept = m;
    }
    if (!first_kept) continue;
    ++kept_contours;
    area[2 + 6 * (kept_contours - 1) + 4] = colour;
    if (first_flagged) {
      ++m;
      kinds[m - 1] = kinds[first_kept - 1];
      x[m - 1] = x[first_kept - 1];
      y[m - 1] = y[first_kept - 1];
      kinds[first_kept - 1] = kStart;
    }
  }
  n = m;
  fkhqk_(kinds, x, y, n, area, area_length, status);
  if (status != 0) return;
  const int now = (char_geometry::get_pair(area) - 2) / 6;
  for (int j = 1; j <= now; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    move_start_point_(first, last, kinds, x, y);
  }
  // The moved start points can change the sampled nesting levels of contours that
  // overlap in part: build the headers once more from the final points.
  fkhqk_(kinds, x, y, n, area, area_length, status);
}

void Corvex_DeleteQKSelPoints(QKCharData* glyph) {
  QKUpdateClass guard(glyph);
  AreaCopy area(glyph, glyph->AreaLength());
  PointArrays p(glyph);
  Locked<int> flags(glyph->m_hSelect);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  const int n0 = std::min(p.n, flags.room());
  if (corvex::area_points(area.get()) > n0) return;
  std::vector<std::int32_t> copy(flags.get(), flags.get() + n0);
  int n = n0, status = 0;
  delete_selected_points_(n, pk, pfx, pfy, area.get(), area.words(), copy.data(), status);
  set_point_count(glyph, n);
  Jorrel_UpdateContourHeader(glyph, area.get());
  for (int i = 0; i < n; ++i) flags[i] = 0;
}

namespace {
// One contour: the first point a start point, no other (the area has room for one).
bool is_one_contour(const short* kinds, const float* x, const float* y, int count) {
  if (count <= 0 || !kinds || !x || !y || kinds[0] != kStart) return false;
  for (int i = 1; i < count; ++i)
    if (kinds[i] == kStart) return false;
  return true;
}
}  // namespace

void Corvex_AddContour(QKCharData* glyph, short* kinds, float* x, float* y, int count) {
  if (!is_one_contour(kinds, x, y, count)) return;
  if (glyph->PointCount() + count > kMaxPoints) return;
  QKExpandUpdate guard(glyph);
  guard.ExpandSize(count);
  AreaCopy area(glyph, glyph->AreaLength() + 6);
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  int n = glyph->PointCount();
  if (corvex::area_points(area.get()) > n) return;
  const int capacity = std::min({p.x.room(), p.y.room(), p.k.room()});
  int status = 0;
  append_contour_(n, pk, pfx, pfy, capacity, count, kinds, x, y, area.get(), area.words(),
                  status);
  if (status != 0) return;
  set_point_count(glyph, n);
  Jorrel_UpdateContourHeader(glyph, area.get());
}

int Corvex_AddContours(QKCharData* glyph, const CorvexContourPoints* contours, int count) {
  if (!glyph || !contours || count <= 0) return 0;
  const int n0 = glyph->PointCount();
  // The contours single appends would take: each that keeps the rule and still fits.
  std::vector<int> taken;
  int total = 0;
  for (int c = 0; c < count; ++c) {
    const CorvexContourPoints& k = contours[c];
    if (!is_one_contour(k.kinds, k.x, k.y, k.count) || n0 + total + k.count > kMaxPoints) continue;
    taken.push_back(c);
    total += k.count;
  }
  const auto one_by_one = [&] {
    const int before = glyph->m_nContours;
    for (int c : taken) {
      const CorvexContourPoints& k = contours[c];
      Corvex_AddContour(glyph, const_cast<short*>(k.kinds), const_cast<float*>(k.x),
                        const_cast<float*>(k.y), k.count);
    }
    return std::max(0, glyph->m_nContours - before);
  };
  if (taken.size() <= 1) return one_by_one();
  // Past the header builder's contour limit the single appends start failing part way:
  // they are left to decide which contours go in.
  {
    Locked<short> k(glyph->m_hKinds);
    const int held = std::min(n0, k.room());
    const int starts = static_cast<int>(std::count(k.get(), k.get() + held, kStart));
    if (starts + static_cast<int>(taken.size()) > char_geometry::kSaveListWords) return one_by_one();
  }
  const int before = glyph->m_nContours;
  QKExpandUpdate guard(glyph);
  guard.ExpandSize(total);
  AreaCopy area(glyph, glyph->AreaLength() + 6 * static_cast<int>(taken.size()));
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  int n = n0;
  if (corvex::area_points(area.get()) > n) return 0;
  const int capacity = std::min({p.x.room(), p.y.room(), p.k.room()});
  if (capacity < n0 + total) return 0;
  int last_start = n;
  for (int c : taken) {
    const CorvexContourPoints& k = contours[c];
    last_start = n;
    std::copy(k.kinds, k.kinds + k.count, pk + n);
    std::copy(k.x, k.x + k.count, pfx + n);
    std::copy(k.y, k.y + k.count, pfy + n);
    n += k.count;
  }
  // Each single append's guard rounds the glyph's points after its headers are built, so
  // the last headers see every point but the last contour's rounded.
  for (int i = 0; i < last_start; ++i) {
    pfx[i] = round_half_away(pfx[i]);
    pfy[i] = round_half_away(pfy[i]);
  }
  int status = 0;
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  if (status != 0) return 0;
  set_point_count(glyph, n);
  Jorrel_UpdateContourHeader(glyph, area.get());
  return std::max(0, glyph->m_nContours - before);
}

void Corvex_GetQKPoint(QKCharData* glyph, float* x, float* y, short* kind, int point) {
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  if (point < 0 || point >= p.n) return;
  *x = pfx[point];
  *y = pfy[point];
  *kind = pk[point];
}

void Corvex_SetQKPoint(QKCharData* glyph, float* x, float* y, short* kind, int point) {
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  if (point < 0 || point >= p.n) return;
  pfx[point] = *x;
  pfy[point] = *y;
  pk[point] = *kind;
}

void insert_points_(int& n, short* kinds, float* x, float* y, std::int32_t* flags, const int& m,
                    const short* new_kinds, const float* new_x, const float* new_y,
                    const int& at, const int& capacity, int& status) {
  status = 0;
  if (n + m >= capacity) {
    status = 1;
    return;
  }
  for (int k = n; k >= at + 1; --k) {
    kinds[k + m - 1] = kinds[k - 1];
    x[k + m - 1] = x[k - 1];
    y[k + m - 1] = y[k - 1];
    flags[k + m - 1] = flags[k - 1];
  }
  for (int k = 0; k < m; ++k) {
    kinds[at + k] = new_kinds[k];
    x[at + k] = new_x[k];
    y[at + k] = new_y[k];
    flags[at + k] = 0;
  }
  n += m;
}

void Corvex_InsertPoints(QKCharData* glyph, short* kinds, float* x, float* y, int at,
                         int count) {
  const int n0 = glyph->PointCount();
  if (count <= 0 || !kinds || !x || !y || at < 0 || at > n0) return;
  for (int i = 0; i < count; ++i)
    if (kinds[i] == kStart) return;  // a new contour: the area has no room for it
  if (n0 + count > kMaxPoints) return;
  QKExpandUpdate guard(glyph);
  guard.ExpandSize(count + 1);
  PointArrays p(glyph);
  Locked<int> flags(glyph->m_hSelect);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  pbSelect = flags.get();
  AreaCopy area(glyph, 6 * glyph->m_nContours + 2);
  if (corvex::area_points(area.get()) > n0) return;
  const int capacity = std::min({n0 + count + 1, p.x.room(), p.y.room(), p.k.room(), flags.room()});
  int n = n0, status = 0;
  insert_points_(n, pk, pfx, pfy, pbSelect, count, kinds, x, y, at, capacity, status);
  if (status != 0) return;
  set_point_count(glyph, n);
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  Jorrel_UpdateContourHeader(glyph, area.get());
}

void Corvex_ChangeSenseOfRotation(QKCharData* glyph, int contour) {
  const int s = Corvex_FindStartPoint(glyph, contour);
  const int e = Corvex_FindEndPoint(glyph, contour);
  if (s < 0 || e < s) return;
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  pk = p.k.get();
  if (e >= p.n) return;
  if (corvex::area_points_of(glyph) > p.n) return;
  reverse_point_range_(s + 1, e + 1, pk, pfx, pfy);
  // The sense word turns with the contour; the header builder gives it (and keeps +1
  // for a contour without area, which reads the same either way round).
  refresh_contour_headers(glyph, pk, pfx, pfy, p.n);
}

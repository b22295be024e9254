// Prepared outlines of the Type 1 generator (QK contours approximated by Bezier sections,
// BE contours scaled), and the detection of composite characters.
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "quadratic_outlines.h"
#include "section_fits.h"
#include "type1_charstrings.h"

namespace {

float round_away(float v) {
  const double r = std::floor(std::fabs(static_cast<double>(v)) + 0.5);
  return static_cast<float>(v < 0 ? -r : r);
}

// Contour ends from the start points.
std::vector<int> contour_ends(const std::vector<std::int16_t>& kinds, int n) {
  std::vector<int> ends;
  for (int i = 1; i <= n; ++i)
    if (i == n || kinds[static_cast<std::size_t>(i)] == 12) ends.push_back(i - 1);
  return ends;
}

// Fills the prepared record from rounded points with their source indices.
int finish_prepared(const CharacterRecord& c, float scale, const std::vector<std::int16_t>& k,
                    const std::vector<float>& x, const std::vector<float>& y, const std::vector<int>& source,
                    CharacterRecord& w) {
  const int size = static_cast<int>(k.size());
  if (grow_point_arrays(w.points, static_cast<std::uint32_t>(std::max(size, 1))) != 0) return 17;
  const std::vector<int> ends = contour_ends(k, size);
  if (grow_contour_arrays(w.contours, static_cast<std::uint32_t>(std::max<std::size_t>(ends.size(), 1))) != 0)
    return 17;
  w.points.count = size;
  for (int i = 0; i < size; ++i) {
    w.points.kind[static_cast<std::size_t>(i)] = k[static_cast<std::size_t>(i)];
    w.points.x[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)];
    w.points.y[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)];
  }
  w.contours.count = static_cast<int>(ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    w.contours.last_point[i] = ends[i];
    const bool known = i < static_cast<std::size_t>(std::max(c.contours.count, 0)) && i < c.contours.direction.size();
    w.contours.direction[i] = known ? c.contours.direction[i] : 0;
    w.contours.nesting[i] = known && i < c.contours.nesting.size() ? c.contours.nesting[i] : 0;
    w.contours.colour[i] = known && i < c.contours.colour.size() ? c.contours.colour[i] : 0;
  }
  delete w.hints;
  w.hints = nullptr;
  if (c.hints) {
    w.hints = new_hint_table();
    if (!w.hints) return 17;
    if (transfer_hint_table(*c.hints, *w.hints, size, source.data()) > 0) return 17;
  }
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < size; ++i) {
    const float px = x[static_cast<std::size_t>(i)], py = y[static_cast<std::size_t>(i)];
    if (i == 0 || px < xmin) xmin = px;
    if (i == 0 || px > xmax) xmax = px;
    if (i == 0 || py < ymin) ymin = py;
    if (i == 0 || py > ymax) ymax = py;
  }
  w.number = c.number;
  w.coord_scale = 1;
  w.pair_lists = c.pair_lists;
  // The record's header values are already in the typeface's units.
  w.advance = round_away(c.advance * scale);
  w.lsb = round_away(c.lsb * scale);
  w.width = round_away(xmax - xmin);
  w.rsb = w.advance - w.lsb - w.width;
  w.xmin = xmin, w.xmax = xmax, w.ymin = ymin, w.ymax = ymax;
  return 0;
}

// Largest coordinate a prepared outline may hold (its byte stream and records are 16-bit).
constexpr float kCoordinateMax = 16000.0f;  // so that differences fit too

float clamp_coordinate(float v) { return std::clamp(v, -kCoordinateMax, kCoordinateMax); }

}  // namespace

int prepare_qi_outline(const CharacterRecord& c, float tolerance, float scale, CharacterRecord& w) {
  try {
    const int n = std::clamp(c.points.count, 0,
                             static_cast<int>(std::min({c.points.kind.size(), c.points.x.size(), c.points.y.size()})));
    const int capacity = std::max(10 * n, 1) + 16;
    std::vector<short> k(static_cast<std::size_t>(capacity) + 1);
    std::vector<float> x(static_cast<std::size_t>(capacity) + 1), y(static_cast<std::size_t>(capacity) + 1);
    std::vector<int> source(static_cast<std::size_t>(capacity) + 1, -1);
    const std::vector<int> ends = contour_ends(c.points.kind, n);
    std::vector<float> wk[6];
    for (auto& v : wk) v.assign(static_cast<std::size_t>(n) + 4, 0.0f);
    int out = 0;
    const int contours = static_cast<int>(ends.size());
    const int st = panelry::convert_section_points_(
        c.points.kind.data(), c.points.x.data(), c.points.y.data(), n, contours, ends.data(), wk[0].data(),
        wk[1].data(), wk[2].data(), wk[3].data(), wk[4].data(), wk[5].data(), scale, tolerance, k.data(), x.data(),
        y.data(), source.data(), out, capacity, 2, panelry::SectionConverter::kBeziers);
    if (st != 0) return 17;
    out = std::clamp(out, 0, capacity);
    // The side bearing of a QK character is measured to its leftmost curve point; the
    // Bezier control points of the fitted sections may lie further left (a bowl whose
    // extreme falls between curve points). The charstring places the box of all prepared
    // points at the side bearing, so the bearing grows by what the control points add:
    // the outline keeps its place in the advance. As for BE points, each x is rounded
    // once where it stands in the advance (the bearing plus its distance from the leftmost
    // curve point) and kept in the record's own frame.
    bool any = false;
    float left = 0;
    for (int i = 0; i < n; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      if (c.points.kind[u] < 0) continue;
      const float px = c.points.x[u] * scale;
      if (!any || px < left) left = px;
      any = true;
    }
    const float bearing = c.lsb * scale;
    const float frame = round_away(left) - round_away(bearing);
    std::vector<std::int16_t> ok(static_cast<std::size_t>(out));
    std::vector<float> ox(static_cast<std::size_t>(out)), oy(static_cast<std::size_t>(out));
    std::vector<int> osrc(static_cast<std::size_t>(out));
    for (int i = 0; i < out; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      ok[u] = k[u];
      ox[u] = clamp_coordinate(round_away(bearing + x[u] - left) + frame);
      oy[u] = clamp_coordinate(round_away(y[u]));
      osrc[u] = source[u];
    }
    const int status = finish_prepared(c, scale, ok, ox, oy, osrc, w);
    if (status != 0 || out == 0) return status;
    if (any) {
      w.lsb += w.xmin - clamp_coordinate(round_away(left));
      w.rsb = w.advance - w.lsb - w.width;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

int prepare_qb_outline(const CharacterRecord& c, float scale, CharacterRecord& w) {
  try {
    const int n = std::clamp(c.points.count, 0,
                             static_cast<int>(std::min({c.points.kind.size(), c.points.x.size(), c.points.y.size()})));
    std::vector<std::int16_t> ok(static_cast<std::size_t>(n));
    std::vector<float> ox(static_cast<std::size_t>(n)), oy(static_cast<std::size_t>(n));
    std::vector<int> osrc(static_cast<std::size_t>(n));
    // The charstring places a point at the rounded side bearing plus its rounded distance
    // from the leftmost point; rounded apart, the two can put the point a unit off its
    // place in the advance (a composite whose accent reaches left of the base moves the
    // base's stems). Each x is therefore rounded where the point stands in the advance and
    // kept in the record's own frame: the charstring then writes that rounded place.
    float left = 0;
    for (int i = 0; i < n; ++i) {
      const float px = c.points.x[static_cast<std::size_t>(i)];
      if (i == 0 || px < left) left = px;
    }
    const float bearing = c.lsb * scale;  // as the record's side bearing is scaled
    const float frame = round_away(left * scale) - round_away(bearing);
    for (int i = 0; i < n; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      ok[u] = c.points.kind[u];
      ox[u] = clamp_coordinate(round_away(bearing + (c.points.x[u] - left) * scale) + frame);
      oy[u] = clamp_coordinate(round_away(c.points.y[u] * scale));
      osrc[u] = i;
    }
    return finish_prepared(c, scale, ok, ox, oy, osrc, w);
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

namespace {

constexpr int kMatchContourMax = 500;
constexpr double kPi = 3.14159265358979;

struct ContourShape {
  int first = 0, last = 0;  // last: the closing point
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  float end_x = 0, end_y = 0;  // the last point before the closing one, relative to the box corner
  int closing_kind = 0;
  double angle = 0;
};

// The angle where the contour closes: between the direction into its closing point and
// the direction out of its first point; pi when either is zero.
double closing_angle(const CharacterRecord& r, int s, int e) {
  const auto& x = r.points.x;
  const auto& y = r.points.y;
  const auto& k = r.points.kind;
  auto ux = [&](int i) { return static_cast<double>(x[static_cast<std::size_t>(i)]); };
  auto uy = [&](int i) { return static_cast<double>(y[static_cast<std::size_t>(i)]); };
  auto control = [&](int i) { return i >= s && i <= e && k[static_cast<std::size_t>(i)] == 14; };
  double d1x = ux(e) - ux(e - 1), d1y = uy(e) - uy(e - 1);
  if (d1x == 0 && d1y == 0 && e - 2 >= s && control(e - 1) && control(e - 2)) d1x = ux(e) - ux(e - 2), d1y = uy(e) - uy(e - 2);
  double d2x = ux(s + 1) - ux(s), d2y = uy(s + 1) - uy(s);
  if (d2x == 0 && d2y == 0 && s + 2 <= e && control(s + 1) && control(s + 2)) d2x = ux(s + 2) - ux(s), d2y = uy(s + 2) - uy(s);
  if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) return kPi;
  return std::fabs(std::atan2(d1x * d2y - d1y * d2x, d1x * d2x + d1y * d2y));
}

// The contours of an outline (split at start points); false when there are too many.
bool contour_shapes(const CharacterRecord& r, std::vector<ContourShape>& out) {
  const int n = std::clamp(r.points.count, 0,
                           static_cast<int>(std::min({r.points.kind.size(), r.points.x.size(), r.points.y.size()})));
  out.clear();
  for (int s = 0; s < n;) {
    int e = s + 1;
    while (e < n && r.points.kind[static_cast<std::size_t>(e)] != 12) ++e;
    ContourShape c;
    c.first = s;
    c.last = e - 1;
    s = e;
    if (c.last - c.first < 2) continue;  // no outline
    if (static_cast<int>(out.size()) >= kMatchContourMax) return false;
    c.xmin = c.xmax = r.points.x[static_cast<std::size_t>(c.first)];
    c.ymin = c.ymax = r.points.y[static_cast<std::size_t>(c.first)];
    for (int i = c.first; i <= c.last; ++i) {
      c.xmin = std::min(c.xmin, r.points.x[static_cast<std::size_t>(i)]);
      c.xmax = std::max(c.xmax, r.points.x[static_cast<std::size_t>(i)]);
      c.ymin = std::min(c.ymin, r.points.y[static_cast<std::size_t>(i)]);
      c.ymax = std::max(c.ymax, r.points.y[static_cast<std::size_t>(i)]);
    }
    c.end_x = r.points.x[static_cast<std::size_t>(c.last - 1)] - c.xmin;
    c.end_y = r.points.y[static_cast<std::size_t>(c.last - 1)] - c.ymin;
    c.angle = closing_angle(r, c.first, c.last);
    c.closing_kind = c.angle > 0.1 ? 13 : r.points.kind[static_cast<std::size_t>(c.last)];
    out.push_back(c);
  }
  return true;
}

}  // namespace

int match_component_contours(const CharacterRecord& composite, const CharacterRecord& component, int& x_offset,
                             int& y_offset) {
  x_offset = y_offset = 0;
  try {
    std::vector<ContourShape> a, b;
    if (!contour_shapes(composite, a) || !contour_shapes(component, b) || b.empty()) return 1;
    std::size_t next = 0;
    bool have_offset = false;
    float ox = 0, oy = 0;
    for (const ContourShape& c : b) {
      bool matched = false;
      for (std::size_t j = next; j < a.size() && !matched; ++j) {
        const ContourShape& m = a[j];
        if (std::fabs((c.xmax - c.xmin) - (m.xmax - m.xmin)) > 3) continue;
        if (std::fabs((c.ymax - c.ymin) - (m.ymax - m.ymin)) > 3) continue;
        if (std::fabs(c.end_x - m.end_x) > 3 || std::fabs(c.end_y - m.end_y) > 3) continue;
        if (c.closing_kind != m.closing_kind || std::fabs(c.angle - m.angle) > 0.1) continue;
        const float dx = c.xmin - m.xmin, dy = c.ymin - m.ymin;
        if (have_offset && (std::fabs(dx - ox) > 3 || std::fabs(dy - oy) > 3)) continue;
        if (!have_offset) ox = dx, oy = dy, have_offset = true;
        matched = true;
        next = j + 1;
      }
      if (!matched) return 1;
    }
    x_offset = static_cast<int>(round_away(ox));
    y_offset = static_cast<int>(round_away(oy));
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

// The EPS body: colour settings, outline paths and painting operators for the contours
// of the internal character, in transparent (nonzero groups) or opaque (level by level,
// holes painted white) mode.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "bezier_approximation.h"
#include "char_geometry.h"
#include "ustral_state.h"
#include "zio.h"

namespace {
using ustral::state;
// Turns the contours of state.glyph into PostScript text in the EPS body buffer. WriteEPSBody
// scales the glyph to the size limits and calls QKToPS, which for each contour finds its points
// with contour_span, converts them with build_list, widens the bounding box and writes path and
// paint operators. The box goes back to the caller for the file header. OpenEPSFile has to come
// first, since it empties the buffer these functions append to. Scaling changes the glyph itself,
// so a second call on the same glyph would scale it again.
constexpr double kToPoints = 0.0283464;  // 1/100 mm to PostScript points (72 / 2540)
constexpr float kBezierTolerance = 10.0f;

short line(const char* text) { return AppendEPSLine(text); }

// First point (0-based) and point count of contour i, or false when its header does not
// fit the points held.
bool contour_span(const QKInternalChar& g, int i, int& first, int& count) {
  // Of a header's six words, 0 and 1 hold the start pair, 3 the level, 4 colour and raster, 5 the
  // point count. The start counts two words a point and begins at 3: 3 gives index 0, 203 gives
  // index 100.
  const std::int16_t* c = &g.contours[static_cast<std::size_t>(6 * i)];
  const int p = char_geometry::get_pair(c);
  first = (p - 1) / 2 - 1;
  count = c[5];
  if (count <= 0) {
    count = 0;
    return first >= 0;
  }
  return first >= 0 && first + count <= static_cast<int>(g.points.size());
}

// The point list of one contour in PostScript points: the points as they are (BE points)
// or their Bezier approximation (QK points).
void build_list(const QKInternalChar& g, int first, int count, double scale, int point_model,
                std::vector<PathRecord>& list) {
  list.clear();
  if (count <= 0) return;
  std::vector<short> k(static_cast<std::size_t>(count));
  std::vector<float> x(static_cast<std::size_t>(count)), y(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto& p = g.points[static_cast<std::size_t>(first + i)];
    k[static_cast<std::size_t>(i)] = p.kind;
    x[static_cast<std::size_t>(i)] = p.x;
    y[static_cast<std::size_t>(i)] = p.y;
  }
  // Coordinates are in 1/100 mm: 1000, or 10 mm, becomes 28.346 points at scale 1.
  const double f = kToPoints * scale;
  if (point_model == 0 && count >= 2) {
    // The output grows with the input: room for several Bezier pieces a point, more
    // when the approximation asks for it.
    int capacity = std::max(30000, 4 * count + 16);
    // Status 17 asks for more room, and the output arrays are rebuilt four times as large: 30000,
    // 120000, then 480000 for a small contour. The third attempt is used whatever its status.
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::vector<short> ok(static_cast<std::size_t>(capacity));
      std::vector<float> ox(static_cast<std::size_t>(capacity)), oy(static_cast<std::size_t>(capacity));
      std::vector<int> src(static_cast<std::size_t>(capacity));
      // The work arrays depend on the input count, not on the output capacity, and so stay the
      // same size across attempts.
      const std::size_t wn = static_cast<std::size_t>(std::max(count, 30000));
      std::vector<float> w1(wn), w2(wn), w3(wn), w4(wn), w5(wn), w6(wn);
      const int mode = 2, first0 = 0, last0 = count - 1;
      const float one = 1.0f;
      int out = 0, status = 0;  // points written so far
      approximate_contour_beziers(mode, first0, last0, one, k.data(), x.data(), y.data(),
                                  ok.data(), ox.data(), oy.data(), capacity, out, w1.data(),
                                  w2.data(), w3.data(), w4.data(), w5.data(), w6.data(),
                                  kBezierTolerance, status, src.data());
      if (status == 17 && attempt < 2) {
        capacity *= 4;
        continue;
      }
      // The count reported may exceed what the arrays hold, so reading stops at the capacity.
      const int n = std::min(out, capacity);
      list.resize(static_cast<std::size_t>(std::max(n, 0)));
      for (int i = 0; i < n; ++i)
        list[static_cast<std::size_t>(i)] = {ox[static_cast<std::size_t>(i)] * f,
                                             oy[static_cast<std::size_t>(i)] * f,
                                             ok[static_cast<std::size_t>(i)]};
      return;
    }
  }
  // Reached for BE points and for a contour of one point; the kinds pass through unchanged.
  list.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    list[static_cast<std::size_t>(i)] = {x[static_cast<std::size_t>(i)] * f,
                                         y[static_cast<std::size_t>(i)] * f,
                                         k[static_cast<std::size_t>(i)]};
}

void write_path(const std::vector<PathRecord>& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    const PathRecord& p = list[static_cast<std::size_t>(i)];
    // Kind 12 starts a subpath. Two kinds 14 in a row are the control points of a curve that ends
    // at the point after them, whatever its kind: 12, 14, 14, 12 gives one m and one c. A 14
    // without such a partner is drawn as a line.
    if (p.kind == 12) {
      PSLine(1, p.x, p.y);
    } else if (p.kind == 14 && i + 2 < n && list[static_cast<std::size_t>(i + 1)].kind == 14) {
      const PathRecord& b = list[static_cast<std::size_t>(i + 1)];
      const PathRecord& c = list[static_cast<std::size_t>(i + 2)];
      PSCurve(p.x, p.y, b.x, b.y, c.x, c.y);
      // The loop's own step adds the third, so the curve's end point is not written again.
      i += 2;
    } else {
      PSLine(0, p.x, p.y);
    }
  }
}

void widen(const std::vector<PathRecord>& list, double& llx, double& lly, double& urx, double& ury) {
  if (list.empty()) return;
  double a, b, c, d;
  // Control points count too. A Bezier curve stays within the hull of its control points, so the
  // box covers it but can be larger than the ink.
  PathExtents(list.data(), static_cast<int>(list.size()), a, b, c, d);
  llx = std::min(llx, a);
  lly = std::min(lly, b);
  urx = std::max(urx, c);
  ury = std::max(ury, d);
}

// Word 0x0305 holds colour 3 in the high byte and raster 5 in the low one.
int color_index(int word) { return (word >> 8) & 0xFF; }
int raster_index(int word) { return word & 0xFF; }
}  // namespace

void ScaleInternalChar(double sx, double sy) {
  // Only the points change. Width and extents in the header keep their old values, so a factor
  // worked out from them again would be the same and scale twice.
  for (auto& p : state.glyph.points) {
    p.x = static_cast<float>(p.x * sx);
    p.y = static_cast<float>(p.y * sy);
  }
}

void PathExtents(const PathRecord* r, int count, double& xmin, double& ymin, double& xmax,
                 double& ymax) {
  // Starts inverted, so the first point sets all four sides; with no points the box stays
  // inverted, with xmin above xmax.
  xmin = ymin = 1000000.0;
  xmax = ymax = -1000000.0;
  for (int i = 0; i < count; ++i) {
    xmin = std::min(xmin, r[i].x);
    xmax = std::max(xmax, r[i].x);
    ymin = std::min(ymin, r[i].y);
    ymax = std::max(ymax, r[i].y);
  }
}

short PSLine(int mode, double x, double y) {
  char text[128];
  std::snprintf(text, sizeof text, "%.3f %.3f %s", x, y, mode == 1 ? "m" : "l");
  return line(text);
}

short PSCurve(double x1, double y1, double x2, double y2, double x3, double y3) {
  char text[256];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f %.3f %.3f c", x1, y1, x2, y2, x3, y3);
  return line(text);
}

// "f" is the prolog's closepath with an even-odd fill, which also ends the path. "h" only closes
// the subpath, which stays part of the current path.
short PSFill(int closed) { return line(closed ? "f" : "h"); }

short PSWhite() { return line("1 g"); }

short PSColor(int word) {
  float r = 0, g = 0, b = 0;
  GetContourColor(color_index(word), raster_index(word), r, g, b);
  char text[128];
  // Equal parts need only the grey operator: 51, 51, 51 gives "0.200 g".
  if (r == g && g == b)
    std::snprintf(text, sizeof text, "%.3lf g", static_cast<double>(r) / 255.0);
  else
    std::snprintf(text, sizeof text, "%.3lf %.3lf %.3lf rgb", static_cast<double>(r) / 255.0,
                  static_cast<double>(g) / 255.0, static_cast<double>(b) / 255.0);
  return line(text);
}

// One contour of the opaque mode: colour, path and its painting operator.
short PSCode(int /*filled*/, const std::int16_t* contour, int count,
             const std::vector<PathRecord>& list) {
  (void)count;
  // Exact comparison works because both ends were multiplied by the same factor, so equal
  // coordinates stay equal. An empty list counts as open.
  const bool closed = !list.empty() && list.front().x == list.back().x &&
                      list.front().y == list.back().y;
  if (closed) {
    const int word = static_cast<std::uint16_t>(contour[4]);
    // A colour of its own wins. Without one, an even level takes colour 1 and keeps its raster, 5
    // giving 0x0105, while an odd level is painted white over what lies below it.
    if (color_index(word) != 0)
      PSColor(word);
    else if ((contour[3] & 1) == 0)
      PSColor(0x0100 | raster_index(word));
    else
      PSWhite();
  }
  write_path(list);
  return PSFill(closed ? 1 : 0);
}

short QKToPS(QKInternalChar& g, int filled, double scale, double& llx, double& lly, double& urx,
             double& ury, int point_model, int transparent) {
  // The inverted box doubles as the sign that nothing was drawn, tested at the end.
  llx = lly = 1000000.0;
  urx = ury = -1000000.0;
  short status = 0;
  std::vector<PathRecord> list;
  const int nc = g.contour_count();
  if (transparent) {
    for (int i = 0; i < nc; ++i) {
      const std::int16_t* c = &g.contours[static_cast<std::size_t>(6 * i)];
      int first = 0, count = 0;
      // A contour that does not fit is treated as empty rather than skipped, so the fill that ends
      // its group is still written.
      if (!contour_span(g, i, first, count)) count = 0;
      // An even level opens a group and sets its colour; the odd levels after it join the same
      // path. Levels 0, 1, 1, 0 give two fills, the first over three contours.
      if ((c[3] & 1) == 0) {
        const int word = static_cast<std::uint16_t>(c[4]);
        PSColor(color_index(word) == 0 ? (0x0100 | raster_index(word)) : word);
      }
      build_list(g, first, count, scale, point_model, list);
      widen(list, llx, lly, urx, ury);
      write_path(list);
      // One nonzero fill paints the whole group, so a hole stays open only if it runs against its
      // outer contour.
      if (i + 1 == nc || (g.contours[static_cast<std::size_t>(6 * (i + 1) + 3)] & 1) == 0)
        AppendEPSBytes("fill\r\n", 6);
    }
  } else {
    // Level by level: 0 upwards, then the negative levels, lowest first.
    std::set<int> levels;
    for (int i = 0; i < nc; ++i) levels.insert(g.contours[static_cast<std::size_t>(6 * i + 3)]);
    // Later paint covers earlier paint, so the order matters: levels -2, -1, 0, 1 are painted as
    // 0, 1, -2, -1.
    std::vector<int> order;
    for (int l : levels)
      if (l >= 0) order.push_back(l);
    for (int l : levels)
      if (l < 0) order.push_back(l);
    for (int level : order) {
      for (int i = 0; i < nc && status == 0; ++i) {
        const std::int16_t* c = &g.contours[static_cast<std::size_t>(6 * i)];
        if (c[3] != level) continue;
        int first = 0, count = 0;
        if (!contour_span(g, i, first, count) || count < 2) continue;
        // Stops the whole body, not just this contour; the limit applies to the opaque mode only.
        if (count > 32000) {
          status = 106;
          break;
        }
        build_list(g, first, count, scale, point_model, list);
        widen(list, llx, lly, urx, ury);
        PSCode(filled, c, count, list);
      }
      if (status != 0) break;
    }
  }
  if (status == 0 && (urx < llx || ury < lly)) status = 128;
  if (status != 0) erro_io(0, "QKToPS", status, 0, 0, 0, 0, "");
  return status;
}

short WriteEPSBody(EPSOutputOptions& o, double& llx, double& lly, double& urx, double& ury,
                   int point_model, int transparent) {
  o.work = 0;
  auto& g = state.glyph;
  state.body_scale = 1.0;
  // Both limits at -1 is the mark apply_rules sets for original size.
  if (!(o.max_width == -1.0 && o.max_height == -1.0)) {
    // A limit of 0 or below, or a dimension of the glyph that is 0, sets no limit.
    const bool by_width = o.max_width > 0 && g.total_width > 0;
    const double height = static_cast<double>(g.ymax) - static_cast<double>(g.ymin);
    const bool by_height = o.max_height > 0 && height > 0;
    // Limits are in mm and the glyph in 1/100 mm, hence the factor 100. A width limit of 50 on
    // 10000 gives 0.5, a height limit of 40 on 5000 gives 0.8; the smaller, 0.5, fits both and
    // keeps the proportions.
    double f = 1.0;
    if (by_width && by_height)
      f = std::min(o.max_width * 100.0 / g.total_width, o.max_height * 100.0 / height);
    else if (by_width)
      f = o.max_width * 100.0 / g.total_width;
    else if (by_height)
      f = o.max_height * 100.0 / height;
    if (by_width || by_height) {
      ScaleInternalChar(f, f);
      state.body_scale = f;
    }
  }
  // Scale 1.0 because the points already carry the factor; passing it here would apply it twice.
  const short status = QKToPS(g, 1, 1.0, llx, lly, urx, ury, point_model, transparent);
  FreeRasterTable();
  return status;
}

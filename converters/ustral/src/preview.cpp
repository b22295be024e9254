// The screen preview: the glyph turned a quarter so that scan lines become image rows,
// scaled to the preview resolution, each contour scan-converted and painted level by
// level into the logo (bilevel) or into the palette raster (colour previews).
#include <algorithm>
#include <cmath>

#include "error_structure.h"
#include "preview_internal.h"
#include "ustral_state.h"

namespace ustral {
namespace {
// Holds the one picture being painted, which ilsc2 fills contour by contour through ilsck:
// transitions are collected, turned into scan lines, combined with a pattern and merged in here.
// For a bilevel preview ilsc2 takes the finished picture out at the end; for a colour preview it
// empties the store after each run of contours with the same colour and raster and paints that
// group into the palette raster. RenderEPSPreview chooses between the two and has sctiff build the
// TIFF. ini_sclogo must size the store before painting, and again after que_sclogo has emptied it.
std::vector<std::vector<std::int16_t>> g_logo;

// Each calling level reports under its own routine name, so one failure deep down gives several
// reports.
short fail(const char* routine, short code) {
  erro_io(0, routine, code, 0, 0, 0, 0, "");
  return code;
}

// Runs of a line as half-open pixel-boundary intervals.
using Runs = std::vector<std::pair<int, int>>;
// Empty runs (a equal to b) are dropped, and so is a last position without a partner.
Runs runs_of(const std::vector<std::int16_t>& v) {
  Runs r;
  for (std::size_t i = 0; i + 1 < v.size(); i += 2)
    if (v[i] < v[i + 1]) r.push_back({v[i], v[i + 1]});
  return r;
}
// Union (set) or difference (clear) of a logo line with the runs of a contour line.
std::vector<std::int16_t> merge(const std::vector<std::int16_t>& logo, const Runs& contour,
                                const Runs& pattern) {
  // Pixel boundaries where anything changes, walked left to right.
  std::vector<int> edges;
  for (auto v : logo) edges.push_back(v);
  for (auto [a, b] : contour) edges.push_back(a), edges.push_back(b);
  for (auto [a, b] : pattern) edges.push_back(a), edges.push_back(b);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const Runs lr = runs_of(logo);
  auto inside = [](const Runs& r, int x) {
    for (auto [a, b] : r)
      if (x >= a && x < b) return true;
    return false;
  };
  std::vector<std::int16_t> out;
  bool on = false;
  // Inside the contour the pattern alone decides, so it can set as well as clear; outside, the
  // logo stays. Logo {10, 20} with contour {12, 15} and an empty pattern gives {10, 12, 15, 20}; a
  // pattern covering 12 to 15 gives {10, 20} again. Runs are half-open, so the last edge is always
  // off and the result has an even number of positions, as adl_sclogo demands.
  for (int e : edges) {
    const bool v = inside(contour, e) ? inside(pattern, e) : inside(lr, e);
    if (v != on) {
      out.push_back(static_cast<std::int16_t>(e));
      on = v;
    }
  }
  return out;
}
}  // namespace

short ini_sclogo(int lines) {
  if (lines < 0) return fail("ini_sclogo", 1);
  g_logo.assign(static_cast<std::size_t>(lines), {});
  return 0;
}

short add_sclogo(const ScanPicture& contour, const ScanPicture& pattern) {
  const int n = std::min(static_cast<int>(contour.lines.size()), static_cast<int>(g_logo.size()));
  const int periods = std::max(1, static_cast<int>(pattern.lines.size()));
  for (int i = 0; i < n; ++i) {
    const auto& c = contour.lines[static_cast<std::size_t>(i)];
    // A line the contour doesn't touch keeps its logo content. Elsewhere the pattern repeats down
    // the lines by i % periods, and a pattern without lines clears the contour's area.
    if (c.empty()) continue;
    const Runs p = pattern.lines.empty() ? Runs{} : runs_of(pattern.lines[static_cast<std::size_t>(i % periods)]);
    if (adl_sclogo(i, merge(g_logo[static_cast<std::size_t>(i)], runs_of(c), p)) != 0)
      return fail("add_sclogo", 2);
  }
  return 0;
}

short adl_sclogo(int line, const std::vector<std::int16_t>& positions) {
  if (positions.size() % 2 != 0) {
    current_error_structure().code = 10;
    return fail("adl_sclogo", 1);
  }
  if (line < 0 || line >= static_cast<int>(g_logo.size())) return fail("adl_sclogo", 1);
  g_logo[static_cast<std::size_t>(line)] = positions;  // a line grows as it needs
  return 0;
}

short reo_sclogo() { return 0; }

// Moves the lines out instead of copying them. Until ini_sclogo is called again the store has no
// lines, and add_sclogo would paint nothing without reporting an error.
void que_sclogo(ScanPicture& picture) {
  picture.lines = std::move(g_logo);
  g_logo.clear();
}

void cls_sclogo() { g_logo.clear(); }

short ScanPictureExtents(const ScanPicture& p, int& first, int& last, int& lowest, int& highest) {
  if (p.lines.empty()) {
    first = last = lowest = highest = 0;
    return 0;
  }
  // If every line is empty these start values survive, so first > last tells the caller that
  // nothing is set. The highest value is the end position of a run, one past its last pixel.
  first = 32000, last = 0, lowest = 32000, highest = 0;
  for (int i = 0; i < static_cast<int>(p.lines.size()); ++i) {
    const auto& v = p.lines[static_cast<std::size_t>(i)];
    if (v.empty()) continue;
    first = std::min(first, i);
    last = std::max(last, i);
    lowest = std::min<int>(lowest, v.front());
    highest = std::max<int>(highest, v.back());
  }
  return 0;
}

short ilsck(std::vector<WorkPoint>& w, const short* kinds, int count, int lines, int color,
            int raster, int level, int /*resolution*/, int height) {
  if (ini_sckont(lines) != 0) return fail("ilsck", 1);
  RefineCurveRuns(kinds, w, count);
  if (buchsc(kinds, w, count) != 0) return fail("ilsck", 3);
  ScanPicture contour, pattern;
  que_sckont(contour);
  // The picture is turned, so positions along a scan line run in the glyph's y direction, and the
  // frame's height is what getrast takes as its width.
  if (getrast(height, color, raster, level, pattern) != 0) return fail("ilsck", 5);
  if (add_sclogo(contour, pattern) != 0) return fail("ilsck", 6);
  return 0;
}

namespace {
// Moves the lines from `first` to the front, keeps last - first + 1 of them and lowers
// every position by lowest - 1.
void trim(ScanPicture& p, int first, int last, int lowest) {
  if (first > 0) p.lines.erase(p.lines.begin(), p.lines.begin() + first);
  // Taking off lowest - 1 makes the leftmost position 1, the first pixel of a ScanPicture: with
  // lowest 15 the run {15, 20} becomes {1, 6}, pixels 0 to 4.
  p.lines.resize(static_cast<std::size_t>(std::max(0, last - first + 1)));
  for (auto& v : p.lines)
    for (auto& x : v) x = static_cast<std::int16_t>(x - (lowest - 1));
}

// Maps glyph units to pixels: u is the size of a pixel in glyph units, origin is taken off x
// before dividing, and yshift is added to y in whole pixels afterwards.
struct Frame {
  double u = 1, origin = 0;
  int yshift = 0;
};

void scale_contour(const QKInternalChar& g, int first, int count, const Frame& f,
                   std::vector<WorkPoint>& w, std::vector<short>& kinds) {
  w.assign(static_cast<std::size_t>(count), WorkPoint());
  kinds.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const auto& p = g.points[static_cast<std::size_t>(first + i)];
    double x = (p.x - f.origin) / f.u + 0.5;
    const double y = p.y / f.u + f.yshift + 0.5;
    const double nearest = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    // Keeps x at least about 0.01 away from a whole number: 7.004 becomes 7.014 and 6.995 becomes
    // 6.985. y is left as it is.
    if (std::fabs(x - nearest) < 0.01) x = x >= nearest ? x + 0.01 : x - 0.01;
    w[static_cast<std::size_t>(i)].x = x;
    w[static_cast<std::size_t>(i)].y = y;
    kinds[static_cast<std::size_t>(i)] = p.kind;
  }
}

// Reads where a contour's points lie from its six-word record. The start is a 1-based word
// position split over two words, with two words per point after the first two: c[0] = 0, c[1] = 5
// gives p = 5 and point index 1. False means the range doesn't fit the glyph's points, and the
// callers skip such a contour.
bool span(const QKInternalChar& g, int i, int& first, int& count) {
  const std::int16_t* c = &g.contours[static_cast<std::size_t>(6 * i)];
  const int p = 2048 * c[0] + c[1];
  first = (p - 1) / 2 - 1;
  count = c[5];
  return first >= 0 && count > 0 && first + count <= static_cast<int>(g.points.size());
}
}  // namespace

short ilsc2(QKInternalChar& g, int colors, int resolution, double max_width, double max_height,
            int width_selector, ScanPicture& picture) {
  (void)width_selector;
  double xmax = 0, xmin = 0, ymax = 0, ymin = 0;
  TurnPointsQuarter(g, xmax, xmin, ymax, ymin, g.ymin, g.ymax);
  if (resolution <= 0) return fail("ilsc2", 135);
  Frame f;
  // The pixel size: the preview fits the same box as the body, whose size limit already
  // scaled the points (the total width scaled with them).
  const double total = static_cast<double>(g.total_width) * state.body_scale;
  const bool by_h = max_height > 0 && xmax > xmin, by_w = max_width > 0 && total > 0;
  // The limits are in millimetres: an extent of 1000 units with max_height 50.8 at resolution 100
  // gives 5 units per pixel, so 200 pixels or two inches. The larger of uh and uw is used, so that
  // both limits hold. Without a limit a pixel is 2540 / resolution units.
  const double uh = by_h ? (xmax - xmin) * 25.4 / max_height / resolution : 0;
  const double uw = by_w ? total * 25.4 / max_width / resolution : 0;
  f.u = by_h || by_w ? std::max(uh, uw) : 2540.0 / resolution;
  if (!(f.u > 0)) f.u = 2540.0 / resolution;
  // Positions are stored as 16-bit values and 32000 is the line end mark, so the frame has to stay
  // below that.
  if ((xmax - xmin) / f.u > 31800 || ymax / f.u > 31800 || -ymin / f.u > 31800)
    return fail("ilsc2", 135);
  // The 30 extra lines leave a margin of about 15 on each side, since the origin lies 15 pixels
  // before xmin.
  const int lines = static_cast<int>((xmax - xmin) / f.u + 1) + 30;
  f.origin = std::trunc(xmin) - 15 * f.u;
  // Lifts points below zero to positive positions: a lowest y of -12.4 pixels gives a shift of 13
  // and, with the 0.5 of scale_contour, ends at 1.1.
  f.yshift = ymin / f.u < 0 ? static_cast<int>(1 - ymin / f.u) : 0;
  const int height = static_cast<int>(ymax / f.u) + f.yshift + 4;
  if ((xmax - xmin) / f.u > 31800 || height - ymin / f.u > 31800) return fail("ilsc2", 135);

  const int nc = g.contour_count();
  short status = 0;
  if (ini_sclogo(lines) != 0) return fail("ilsc2", 6);
  std::vector<WorkPoint> w;
  std::vector<short> kinds;
  int highest_level = 0;
  for (int i = 0; i < nc; ++i) highest_level = std::max<int>(highest_level, g.contours[static_cast<std::size_t>(6 * i + 3)]);
  int area_first = 0, area_last = 0, area_low = 0, area_high = 0;
  bool blank = false;
  if (colors > 0) {
    // The palette raster needs its size before anything is painted, so a first pass paints the
    // level 0 contours in one colour just to measure the area they cover.
    for (int i = 0; i < nc && status == 0; ++i) {
      int first = 0, count = 0;
      if (g.contours[static_cast<std::size_t>(6 * i + 3)] != 0 || !span(g, i, first, count)) continue;
      scale_contour(g, first, count, f, w, kinds);
      if (ilsck(w, kinds.data(), count, lines, 1, -1, 0, resolution, height) != 0) status = 7;
    }
    if (status == 0) {
      ScanPicture all;
      que_sclogo(all);
      cls_sclogo();
      ini_sclogo(lines);
      ScanPictureExtents(all, area_first, area_last, area_low, area_high);
      if (area_first > area_last) {
        // Nothing set: a blank preview of the frame.
        blank = true;
        area_first = 0;
        area_last = lines - 1;
        area_low = 1;
        area_high = height + 1;
      }
      status = tp_Init(colors, area_last - area_first + 1, area_high - area_low, 0);
      for (int k = 0; k < colors && status == 0; ++k) {
        std::uint16_t r, gg, b;
        GetPaletteColor16(k, r, gg, b);
        tp_SetColor(k, r, gg, b);
      }
    }
  }
  int prev_c = -1, prev_r = -1;
  bool have_prev = false;
  // Paints the contours gathered since the last flush in the colour of prev_c and prev_r, so it
  // must run before these change. Pass true if more contours follow, as the store must then be
  // sized anew.
  auto flush = [&](bool again) -> short {
    std::int16_t number = 0;
    FindPaletteNumber(prev_c, prev_r, number);
    ScanPicture group;
    que_sclogo(group);
    cls_sclogo();
    if (again) ini_sclogo(lines);
    int gf, gl, glo, ghi;
    ScanPictureExtents(group, gf, gl, glo, ghi);
    if (gf > gl) return 0;  // nothing painted in this group
    // The raster was sized from level 0 alone, so a group reaching outside that area can't be
    // painted.
    if (gf < area_first || gl > area_last || glo < area_low || ghi > area_high) return 136;
    // Trimmed by the area's corner and not the group's own, so that all groups share the raster's
    // coordinates.
    trim(group, area_first, gl, area_low);
    return tp_PaintPicture(group, number);
  };
  for (int level = 0; level <= highest_level && status == 0; ++level) {
    for (int i = 0; i < nc && status == 0; ++i) {
      const std::int16_t* c = &g.contours[static_cast<std::size_t>(6 * i)];
      int first = 0, count = 0;
      if (c[3] != level || !span(g, i, first, count)) continue;
      scale_contour(g, first, count, f, w, kinds);
      const int word = static_cast<std::uint16_t>(c[4]);
      int color = (word >> 8) & 0xFF;
      const int raster = word & 0xFF;
      if (colors == 0) {
        if (ilsck(w, kinds.data(), count, lines, color, -1, level, resolution, height) != 0) status = 7;
        continue;
      }
      // Colour 0 on an even level is painted as colour 1; on an odd level it stays 0, which
      // FindPaletteNumber turns into white.
      if (color == 0 && level % 2 == 0) color = 1;
      // Only neighbouring contours with the same pair are joined. Gathering all contours of a pair
      // would change the painting order, and with it what covers what.
      if (have_prev && (color != prev_c || raster != prev_r)) status = flush(true);
      prev_c = color;
      prev_r = raster;
      have_prev = true;
      if (status == 0 &&
          ilsck(w, kinds.data(), count, lines, 1, -1, level, resolution, height) != 0)
        status = 7;
    }
  }
  // The last group has no following contour to flush it.
  if (colors > 0 && status == 0 && have_prev) status = flush(false);
  cls_sckont();
  if (status != 0) {
    cls_sclogo();
    if (colors > 0) tp_End();
    return fail("ilsc2", status);
  }
  picture = ScanPicture();
  picture.number = g.number;
  if (colors > 0) {
    cls_sclogo();
    // A colour preview returns just number and width here; its pixels are in the palette raster,
    // which is ended only on failure because sctiff still has to run.
    picture.width = static_cast<float>(area_high - area_low);
    (void)blank;
    return 0;
  }
  que_sclogo(picture);
  cls_sclogo();
  int pf, pl, plo, phi;
  ScanPictureExtents(picture, pf, pl, plo, phi);
  if (pf > pl) {
    // Nothing set: a blank preview of the frame.
    for (auto& v : picture.lines) v.clear();
    picture.width = static_cast<float>(std::max(1, height));
    return 0;
  }
  // Cuts the margin away, so that the picture starts at its first painted line and position.
  trim(picture, pf, pl, plo);
  picture.width = static_cast<float>(phi - plo);
  return 0;
}

}  // namespace ustral

short RenderEPSPreview(const EPSOutputOptions& o, long& tiff_size) {
  using namespace ustral;
  tiff_size = 0;
  std::int16_t count = 0;
  GetPaletteCount(count);
  // Two entries are the fixed white and black, so a colour preview is made only if a contour has
  // added another.
  const bool palette = count > 2;
  SetPreviewPaletteMode(palette);
  ScanPicture picture;
  picture.number = state.glyph.number;
  short status = ilsc2(state.glyph, palette ? count : 0, o.resolution, o.max_width, o.max_height,
                       o.width_selector, picture);
  if (status == 0) status = sctiff(picture, o.resolution, o.resolution, o.compression, tiff_size);
  // Also done after a failure; a later GetContourColor that needs the raster table reads it again.
  FreeRasterTable();
  return status;
}

namespace ustral {
short RenderPreview(const EPSOutputOptions& options, long& tiff_size) {
  return RenderEPSPreview(options, tiff_size);
}
}  // namespace ustral

// The element stage on traced bitmaps: rendered glyphs of real fonts and drawn shapes.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "element_trace.h"
#include "section_geometry.h"

namespace {
constexpr double kPi = 3.14159265358979;
using Poly = std::vector<std::pair<double, double>>;

struct Outline {
  std::vector<Poly> contours;
  bool curved = false;
};

// The glyph's bitmap (unhinted, monochrome) and its outline in the bitmap's pixels.
bool render_glyph(const std::string& font, int dpi, unsigned char ch, int margin, sc_scans::Bitmap& b,
                  Outline& o) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return false;
  FT_Face face;
  bool ok = false;
  if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
    FT_Set_Char_Size(face, 0, 72 * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi));
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      const FT_Bitmap& fb = face->glyph->bitmap;
      b = sc_scans::Bitmap(static_cast<int>(fb.width) + 2 * margin, static_cast<int>(fb.rows) + 2 * margin);
      for (unsigned r = 0; r < fb.rows; ++r)
        for (unsigned c = 0; c < fb.width; ++c)
          if (fb.buffer[static_cast<long>(r) * fb.pitch + c / 8] & (0x80 >> (c % 8)))
            b.set(static_cast<int>(c) + margin, static_cast<int>(fb.rows - 1 - r) + margin);
      const double dx = -face->glyph->bitmap_left + margin;
      const double dy = -face->glyph->bitmap_top + static_cast<double>(fb.rows) + margin;
      FT_Load_Char(face, ch, FT_LOAD_NO_HINTING);
      const FT_Outline& ol = face->glyph->outline;
      int start = 0;
      for (int c = 0; c < ol.n_contours; ++c) {
        Poly p;
        for (int i = start; i <= ol.contours[c]; ++i) {
          if (!(ol.tags[i] & 1)) o.curved = true;
          p.push_back({ol.points[i].x / 64.0 + dx, ol.points[i].y / 64.0 + dy});
        }
        start = ol.contours[c] + 1;
        o.contours.push_back(p);
      }
      ok = true;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return ok;
}

// Pixels whose centres lie inside the polygons (even-odd).
sc_scans::Bitmap fill(const std::vector<Poly>& polys, int w, int h) {
  sc_scans::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool in = false;
      for (const Poly& p : polys)
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
          if ((p[i].second > py) != (p[j].second > py) &&
              px < (p[j].first - p[i].first) * (py - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            in = !in;
      if (in) b.set(x, y);
    }
  return b;
}

// Distance from a point to the closed polygon.
double distance_to(const Poly& p, double x, double y) {
  double best = 1e18;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const double ax = p[j].first, ay = p[j].second, dx = p[i].first - ax, dy = p[i].second - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
    t = std::fmin(1, std::fmax(0, t));
    best = std::fmin(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return best;
}

// Every corner of the straight-sided source (a turn above the corner angle) has exactly
// one corner point within a pixel of it, and the contour holds nothing else: the start
// point on a vertex, a corner point for every vertex, the closing point. A bend below
// the corner angle is either a corner point within a pixel or rounded by curve and
// tangent points, one of them within a pixel of the bend, all on the outline.
// On a noisy scan a flipped pixel on a staircase edge doubles a step, which may stop the
// line there: up to `breaks` more points (corner or curve points on the outline) are
// allowed.
void expect_corners_only(const TracedOutline& traced, const std::vector<Poly>& source, double angle,
                         const std::string& what, int breaks = 0) {
  ASSERT_EQ(traced.size(), source.size()) << what;
  std::vector<bool> used(traced.size(), false);
  for (const Poly& s : source) {
    std::vector<std::pair<double, double>> vs;
    std::vector<double> turns;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& a = s[(i + n - 1) % n];
      const auto& v = s[i];
      const auto& c = s[(i + 1) % n];
      const double t = std::remainder(std::atan2(c.second - v.second, c.first - v.first) -
                                          std::atan2(v.second - a.second, v.first - a.first),
                                      2 * kPi);
      if (std::fabs(t) < 0.02) continue;
      vs.push_back(v);
      turns.push_back(std::fabs(t));
    }
    // The traced contour that starts nearest to a vertex of this one.
    std::size_t best = 0;
    double best_d = 1e18;
    for (std::size_t t = 0; t < traced.size(); ++t) {
      if (used[t] || traced[t].empty()) continue;
      for (const auto& c : vs) {
        const double d = std::hypot(traced[t][0].x - c.first, traced[t][0].y - c.second);
        if (d < best_d) {
          best_d = d;
          best = t;
        }
      }
    }
    used[best] = true;
    const auto& contour = traced[best];
    EXPECT_EQ(contour[0].kind, 12) << what;
    if (std::getenv("TRACE_DEBUG"))
      for (const auto& q : contour) std::fprintf(stderr, "%s: %.2f %.2f %d\n", what.c_str(), q.x, q.y, q.kind);
    bool has_bend = false;
    for (std::size_t k = 0; k < vs.size(); ++k) has_bend = has_bend || turns[k] <= angle;
    auto near_corner = [&](const TracedPoint& q) {
      for (std::size_t k = 0; k < vs.size(); ++k)
        if (turns[k] > angle && std::hypot(q.x - vs[k].first, q.y - vs[k].second) <= 1.5) return true;
      return false;
    };
    // Every point lies on the outline; in a contour with a bend below the corner angle the
    // points away from the corners represent the bends (a corner or a rounding curve).
    std::size_t rounding = 0;
    for (std::size_t i = 1; i < contour.size(); ++i) {
      const auto& q = contour[i];
      EXPECT_TRUE(q.kind >= 13 && q.kind <= 15) << what << ": point " << i << " kind " << q.kind;
      if (q.kind != 13 || !near_corner(q)) {
        EXPECT_LE(distance_to(s, q.x, q.y), 1.0) << what << ": point " << i << " (" << q.x << ", " << q.y
                                                 << ") off the outline";
      }
      if (has_bend && !near_corner(q)) ++rounding;
      if (!has_bend && breaks == 0) { EXPECT_EQ(q.kind, 13) << what << ": point " << i; }
    }
    int corners = 0;
    for (std::size_t k = 0; k < vs.size(); ++k) {
      int near = 0;
      for (std::size_t i = 1; i < contour.size(); ++i) {
        const double d = std::hypot(contour[i].x - vs[k].first, contour[i].y - vs[k].second);
        // A tip sharper than 60 degrees is placed by two lines meeting at a flat angle.
        const double limit = turns[k] > 2 * kPi / 3 ? 1.5 : 1.0;
        if (contour[i].kind == 13 && d <= limit) ++near;
      }
      if (turns[k] > angle) {
        EXPECT_EQ(near, 1) << what << ": vertex (" << vs[k].first << ", " << vs[k].second << ") turning "
                           << turns[k] * 180 / kPi;
        ++corners;
      } else {
        // The traced outline (its chords, which the curve only brings closer) passes the bend.
        Poly traced_poly;
        for (const auto& q : contour) traced_poly.push_back({q.x, q.y});
        const double off = distance_to(traced_poly, vs[k].first, vs[k].second);
        EXPECT_LE(off, 1.0) << what << ": bend (" << vs[k].first << ", " << vs[k].second << ") turning "
                            << turns[k] * 180 / kPi << ": the outline passes it " << off << " px off";
      }
    }
    const std::size_t expected = static_cast<std::size_t>(corners) + 1;
    EXPECT_GE(contour.size(), expected) << what << ": points of the contour";
    EXPECT_LE(contour.size(), expected + static_cast<std::size_t>(breaks) + rounding) << what << ": points of the contour";
    if (breaks == 0 && !has_bend) { EXPECT_EQ(contour.size(), expected) << what << ": points of the contour"; }
  }
}

// Scan noise: dust specks (below the dust limit) and edge pixels flipped, away from the
// outline's vertices (a flipped pixel on a corner makes the corner itself ambiguous).
void add_scan_noise(sc_scans::Bitmap& b, unsigned seed, const std::vector<Poly>& source) {
  sc_scans::add_noise(b, seed, 12, 0);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> xs(1, b.w - 2), ys(1, b.h - 2);
  for (int placed = 0, tries = 0; placed < 30 && tries < 100000; ++tries) {
    const int x = xs(rng), y = ys(rng);
    const bool v = b.at(x, y);
    if (b.at(x + 1, y) == v && b.at(x - 1, y) == v && b.at(x, y + 1) == v && b.at(x, y - 1) == v) continue;
    bool near_vertex = false;
    for (const Poly& p : source)
      for (const auto& q : p) near_vertex = near_vertex || std::hypot(x + 0.5 - q.first, y + 0.5 - q.second) < 6;
    if (near_vertex) continue;
    b.set(x, y, !v);
    ++placed;
  }
}

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

Poly regular(double cx, double cy, double r, int n, double turn_deg, double inner = 0) {
  Poly p;
  const int m = inner > 0 ? 2 * n : n;
  for (int k = 0; k < m; ++k) {
    const double t = turn_deg * kPi / 180 + k * 2 * kPi / m;
    const double rr = inner > 0 && k % 2 ? inner : r;
    p.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
  }
  return p;
}

// Straight-sided glyphs of two real fonts, rendered at 600 dpi, clean and with noise on
// their edges: one line an edge, one corner point a vertex.
TEST(ElementStage, StraightSidedGlyphsGetACornerPointAtEveryVertex) {
  struct Case {
    const char* font;
    const char* glyphs;
  };
  const Case cases[] = {{kDejaVu, "EFHILNTZ147"}, {kLiberation, "EFHILTZ1"}};
  for (const Case& c : cases)
    for (char ch : std::string(c.glyphs))
      for (int noisy = 0; noisy < 2; ++noisy) {
        sc_scans::Bitmap b;
        Outline o;
        ASSERT_TRUE(render_glyph(c.font, 600, static_cast<unsigned char>(ch), 6, b, o));
        ASSERT_FALSE(o.curved) << ch;
        if (noisy) add_scan_noise(b, 17u + static_cast<unsigned>(ch), o.contours);
        TracedOutline out;
        ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
        expect_corners_only(out, o.contours, kPi / 4,
                            std::string(c.font) + " " + ch + (noisy ? " noisy" : " clean"), noisy ? 2 : 0);
      }
}

// Drawn shapes at scan size: rectangles, triangles, stars and squares turned by 5 and 30
// degrees.
TEST(ElementStage, DrawnStraightShapesGetACornerPointAtEveryVertex) {
  struct Case {
    const char* name;
    Poly shape;
  };
  const Case cases[] = {
      {"rectangle", {{20.3, 30.2}, {260.3, 30.2}, {260.3, 150.2}, {20.3, 150.2}}},
      {"triangle", regular(150.3, 150.2, 120, 3, 90)},
      {"turned triangle", regular(150.3, 150.2, 120, 3, 17)},
      {"star", regular(150.3, 150.2, 130, 5, 90, 60)},
      {"square turned 5", regular(150.31, 150.17, 110, 4, 50)},
      {"square turned 30", regular(150.31, 150.17, 110, 4, 75)},
      {"square turned 45", regular(150.31, 150.17, 110, 4, 90)},
  };
  for (const Case& c : cases) {
    for (int noisy = 0; noisy < 2; ++noisy) {
      auto b = fill({c.shape}, 300, 300);
      if (noisy) add_scan_noise(b, 5, {c.shape});
      TracedOutline out;
      ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0) << c.name;
      expect_corners_only(out, {c.shape}, kPi / 4, std::string(c.name) + (noisy ? " noisy" : ""));
    }
  }
}

// Each contour of a character is traced on its own: beside other shapes (a star, a ring, a
// bar and a row of small discs, with each of the three parameter sets) a shape comes out
// point for point as when it is the character's only one.
TEST(ElementStage, ContourTracesAsAloneBesideOtherShapes) {
  std::vector<std::vector<Poly>> shapes = {
      {regular(70.3, 70.2, 60, 24, 90, 30)},
      {regular(200.3, 70.2, 50, 40, 0), regular(200.3, 70.2, 30, 40, 0)},
      {{{20.3, 150.2}, {260.3, 150.2}, {260.3, 190.2}, {20.3, 190.2}}},
  };
  for (int k = 0; k < 12; ++k) shapes.push_back({regular(25.3 + 20 * k, 230.2, 4 + k % 4, 12, 0)});
  const TraceParams params[] = {editor_params(), range_params(), fixed_params()};
  auto key = [](const std::vector<TracedPoint>& c) {
    std::vector<std::tuple<double, double, int>> k;
    for (const TracedPoint& p : c) k.emplace_back(p.x, p.y, p.kind);
    return k;
  };
  for (int set = 0; set < 3; ++set) {
    std::vector<Poly> all;
    for (const auto& s : shapes) all.insert(all.end(), s.begin(), s.end());
    TracedOutline together;
    ASSERT_EQ(trace_bitmap(fill(all, 280, 250), params[set], together), 0) << set;
    std::multiset<std::vector<std::tuple<double, double, int>>> left;
    for (const auto& c : together) left.insert(key(c));
    std::size_t alone_contours = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      TracedOutline alone;
      ASSERT_EQ(trace_bitmap(fill(shapes[i], 280, 250), params[set], alone), 0) << set << " " << i;
      for (const auto& c : alone) {
        ++alone_contours;
        const auto it = left.find(key(c));
        EXPECT_NE(it, left.end()) << "set " << set << ": a contour of shape " << i
                                  << " is traced otherwise beside the others";
        if (it != left.end()) left.erase(it);
      }
    }
    EXPECT_EQ(together.size(), alone_contours) << set;
  }
}

// Where a stem runs smoothly into a bowl or a hook the junction is a tangent point on
// the stem's line, at most a fifth of the line's length from the curve.
TEST(ElementStage, TangentPointsLieOnTheLineNearTheCurve) {
  for (char ch : std::string("DPUJ")) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, kDejaVu, 0, &face), 0);
    FT_Set_Char_Size(face, 0, 72 * 64, 600, 600);
    ASSERT_EQ(FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_NO_HINTING), 0);
    // The straight segments of the source (two on-curve points in a row) with whether
    // each end meets a curve.
    struct Segment {
      double ax, ay, bx, by;
      bool a_curve, b_curve;
    };
    std::vector<Segment> segments;
    sc_scans::Bitmap b;
    Outline o;
    ASSERT_TRUE(render_glyph(kDejaVu, 600, static_cast<unsigned char>(ch), 6, b, o));
    const FT_Outline& ol = face->glyph->outline;
    int start = 0;
    for (int c = 0; c < ol.n_contours; ++c) {
      const int n = ol.contours[c] - start + 1;
      for (int i = 0; i < n; ++i) {
        const int i0 = start + i, i1 = start + (i + 1) % n;
        const int ib = start + (i + n - 1) % n, ia = start + (i + 2) % n;
        if ((ol.tags[i0] & 1) && (ol.tags[i1] & 1))
          segments.push_back({o.contours[c][i].first, o.contours[c][i].second,
                              o.contours[c][(i + 1) % n].first, o.contours[c][(i + 1) % n].second,
                              !(ol.tags[ib] & 1), !(ol.tags[ia] & 1)});
      }
      start = ol.contours[c] + 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    TracedOutline out;
    ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
    int tangents = 0;
    for (const auto& contour : out)
      for (const auto& q : contour) {
        if (q.kind != 15) continue;
        ++tangents;
        // The straight segment it lies on.
        double best = 1e18;
        const Segment* on = nullptr;
        for (const auto& s : segments) {
          const double dx = s.bx - s.ax, dy = s.by - s.ay, l2 = dx * dx + dy * dy;
          double t = ((q.x - s.ax) * dx + (q.y - s.ay) * dy) / l2;
          t = std::fmin(1, std::fmax(0, t));
          const double d = std::hypot(s.ax + t * dx - q.x, s.ay + t * dy - q.y);
          if (d < best) {
            best = d;
            on = &s;
          }
        }
        ASSERT_NE(on, nullptr);
        // On the line (it may run on a little into the curve that leaves it smoothly).
        const double dx = on->bx - on->ax, dy = on->by - on->ay;
        const double across = std::fabs((q.x - on->ax) * dy - (q.y - on->ay) * dx) / std::hypot(dx, dy);
        EXPECT_LE(across, 1.0) << ch << ": tangent point (" << q.x << ", " << q.y << ") off the line";
        const double length = std::hypot(on->bx - on->ax, on->by - on->ay);
        double from_curve = 1e18;
        if (on->a_curve) from_curve = std::hypot(q.x - on->ax, q.y - on->ay);
        if (on->b_curve) from_curve = std::fmin(from_curve, std::hypot(q.x - on->bx, q.y - on->by));
        EXPECT_LE(from_curve, length / 5 + 1.0) << ch << ": tangent point (" << q.x << ", " << q.y << ")";
      }
    EXPECT_GE(tangents, 2) << ch;
  }
}
}  // namespace

// The source outline of a glyph flattened in the bitmap's pixels (as render_glyph places
// it), 16 steps a curve.
struct Flattened {
  std::vector<Poly> contours;
  double dx = 0, dy = 0, lx = 0, ly = 0;
  void add(double x, double y) {
    contours.back().push_back({x / 64.0 + dx, y / 64.0 + dy});
    lx = x;
    ly = y;
  }
};
bool flattened_glyph(const std::string& font, int dpi, unsigned char ch, int margin, Flattened& f) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return false;
  FT_Face face;
  bool ok = false;
  if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
    FT_Set_Char_Size(face, 0, 72 * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi));
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      f.dx = -face->glyph->bitmap_left + margin;
      f.dy = -face->glyph->bitmap_top + static_cast<double>(face->glyph->bitmap.rows) + margin;
      FT_Load_Char(face, ch, FT_LOAD_NO_HINTING);
      FT_Outline_Funcs funcs = {};
      funcs.move_to = [](const FT_Vector* to, void* u) {
        auto* g = static_cast<Flattened*>(u);
        g->contours.emplace_back();
        g->add(to->x, to->y);
        return 0;
      };
      funcs.line_to = [](const FT_Vector* to, void* u) {
        static_cast<Flattened*>(u)->add(to->x, to->y);
        return 0;
      };
      funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
        auto* g = static_cast<Flattened*>(u);
        const double x0 = g->lx, y0 = g->ly;
        for (int i = 1; i <= 16; ++i) {
          const double t = i / 16.0, v = 1 - t;
          g->add(v * v * x0 + 2 * v * t * c->x + t * t * to->x, v * v * y0 + 2 * v * t * c->y + t * t * to->y);
        }
        return 0;
      };
      funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
        auto* g = static_cast<Flattened*>(u);
        const double x0 = g->lx, y0 = g->ly;
        for (int i = 1; i <= 16; ++i) {
          const double t = i / 16.0, v = 1 - t;
          g->add(v * v * v * x0 + 3 * v * v * t * c1->x + 3 * v * t * t * c2->x + t * t * t * to->x,
                 v * v * v * y0 + 3 * v * v * t * c1->y + 3 * v * t * t * c2->y + t * t * t * to->y);
        }
        return 0;
      };
      ok = FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) == 0;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return ok;
}

// The curve the display draws through the traced points stays near the source outline
// also beside the points that the improvement moves onto the outline's extremes: the
// inner bowl of this O strayed 1.6 pixels from the source (2.1 from the scan's contour,
// beyond the tolerance) when the curve check ran only before those moves.
TEST(ElementStage, DisplayedCurveStaysNearTheSourceBesideMovedExtremes) {
  const char* const serif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
  sc_scans::Bitmap b;
  Outline o;
  ASSERT_TRUE(render_glyph(serif, 600, 'O', 6, b, o));
  Flattened source;
  ASSERT_TRUE(flattened_glyph(serif, 600, 'O', 6, source));
  TracedOutline out;
  testing::internal::CaptureStdout();
  ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.size(), 2u);
  // The display works in QK units: at 600 dpi about 4.23 to a pixel.
  constexpr float kUnits = 150000.0f / 3543 / 10;
  for (const auto& c : out) {
    const int n = static_cast<int>(c.size());
    std::vector<short> k(n);
    std::vector<float> x(n), y(n), tx(n + 2), ty(n + 2), g(n + 2), cx(n + 2), cy(n + 2), cl(n + 2);
    for (int i = 0; i < n; ++i) {
      k[i] = c[i].kind;
      x[i] = static_cast<float>(c[i].x) * kUnits;
      y[i] = static_cast<float>(c[i].y) * kUnits;
    }
    display_curve_tangents_(1, n, k.data(), x.data(), y.data(), tx.data(), ty.data(), g.data(), cx.data(),
                            cy.data(), cl.data());
    for (int i = 1; i < n; ++i) {
      DisplaySection section;
      display_section_prepare_(i, 1, n, k.data(), x.data(), y.data(), tx.data(), ty.data(), g.data(), cx.data(),
                               cy.data(), cl.data(), section);
      double worst = 0;
      for (int j = 0; j <= 32; ++j) {
        float px, py, dy, dx;
        display_section_point_(section, static_cast<float>(j) / 32, px, py, dy, dx);
        double d = 1e18;
        for (const Poly& p : source.contours) d = std::fmin(d, distance_to(p, px / kUnits, py / kUnits));
        worst = std::fmax(worst, d);
      }
      EXPECT_LE(worst, 1.25) << "span from (" << c[i - 1].x << ", " << c[i - 1].y << ") to (" << c[i].x << ", "
                             << c[i].y << ")";
    }
  }
}

// Curved glyphs whose curve improvement both moves points and adds others beside them:
// every added point sorts in between the right neighbours, so the outline never turns
// back on itself at a curve point.
TEST(ElementStage, CurvePointsFollowTheContourAfterTheImprovementMovesThem) {
  const char* const termes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
  for (char ch : std::string("gj%")) {
    sc_scans::Bitmap b;
    Outline o;
    ASSERT_TRUE(render_glyph(termes, 300, static_cast<unsigned char>(ch), 6, b, o));
    TracedOutline out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
    testing::internal::GetCapturedStdout();
    for (const auto& c : out)
      for (std::size_t i = 1; i + 1 < c.size(); ++i) {
        if (c[i].kind != 14) continue;
        const double ax = c[i].x - c[i - 1].x, ay = c[i].y - c[i - 1].y;
        const double bx = c[i + 1].x - c[i].x, by = c[i + 1].y - c[i].y;
        const double turn = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
        EXPECT_LT(turn, 0.75 * kPi) << ch << " at (" << c[i].x << ", " << c[i].y << ")";
      }
  }
}

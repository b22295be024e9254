// Small glyphs for the stem module's tests: contours of QK points (the last point repeats
// the start), loaded into the work records as one contour group.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis_steps.h"
#include "stem_character.h"
#include "stem_records.h"
#include "stem_sections.h"

struct FixturePoint {
  int kind;
  double x, y;
};
using FixtureContour = std::vector<FixturePoint>;

struct StemFixture : StemCharacter {
  std::vector<std::int16_t> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> levels, zeros;
  int status = 0;

  // Contours with their nesting levels; capacity 0 lets every record grow from nothing.
  void load(const std::vector<FixtureContour>& contours, const std::vector<int>& contour_levels,
            int capacity = -1) {
    kinds.clear(), x.clear(), y.clear(), levels.clear(), zeros.clear();
    for (std::size_t c = 0; c < contours.size(); ++c) {
      for (const auto& p : contours[c]) {
        kinds.push_back(static_cast<std::int16_t>(p.kind));
        x.push_back(static_cast<float>(p.x));
        y.push_back(static_cast<float>(p.y));
      }
      levels.push_back(static_cast<std::int16_t>(c < contour_levels.size() ? contour_levels[c] : 0));
      zeros.push_back(0);
    }
    const int n = static_cast<int>(kinds.size());
    const int cap = capacity < 0 ? n : capacity;
    status = alloc_stem_outline_(outline, n) | alloc_stem_section_record_(sections, cap) |
             alloc_stem_pair_work_(pairs, cap) | alloc_stem_edge_work_(edges, cap) | alloc_stem_result_(result, cap) |
             alloc_stem_arrays_(work, n);
    if (status == 0)
      status = init_stem_work_records_(outline, sections, pairs, edges, result, params, n, kinds.data(), x.data(),
                                       y.data(), levels.data(), zeros.data());
    outline.group_count = outline.contour_count > 0 ? 1 : 0;
    if (outline.group_count) outline.group_last[0] = outline.contour_count - 1;
  }
  // The engine's own point classification: curve extrema and straight edge directions.
  void classify() { classify_stem_points(outline, params); }
  std::uint32_t& flag(int i) { return reinterpret_cast<std::uint32_t&>(outline.info[static_cast<std::size_t>(i)]); }
};

// A closed polygon of corner points (start point first, closing point repeated).
inline FixtureContour polygon(const std::vector<std::pair<double, double>>& corners) {
  FixtureContour c;
  for (std::size_t i = 0; i < corners.size(); ++i)
    c.push_back({i == 0 ? 12 : 13, corners[i].first, corners[i].second});
  c.push_back({13, corners[0].first, corners[0].second});
  return c;
}

// A clockwise circle of curve points starting at angle start (radians), n points and the
// closing point.
inline FixtureContour circle(double cx, double cy, double r, int n, double start = 0.0) {
  FixtureContour c;
  for (int i = 0; i <= n; ++i) {
    const double a = start - 2 * M_PI * i / n;
    c.push_back({i == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  c.back().x = c.front().x;
  c.back().y = c.front().y;
  return c;
}

// A grid of rings (outer radius 1000, inner 800, both clockwise), each circle of n points,
// the points moved by up to `jitter` units (a fixed pattern, as a trace's steps): with
// 10 x 10 rings of 152-point circles a glyph of 30,400 points.
inline void ring_grid(int rows, int cols, int n, double jitter, std::vector<FixtureContour>& contours,
                      std::vector<int>& levels) {
  contours.clear();
  levels.clear();
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 - 0.5) * 2 * jitter;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (double radius : {1000.0, 800.0}) {
        FixtureContour ring = circle(2500.0 * c, 2500.0 * r, radius, n);
        for (std::size_t i = 1; i + 1 < ring.size(); ++i) ring[i].x += next(), ring[i].y += next();
        contours.push_back(ring);
        levels.push_back(radius == 1000.0 ? 0 : 1);
      }
}

// The ring grid loaded into a fixture (jitter 3 units).
inline void load_ring_grid(StemFixture& f, int rows, int cols, int n) {
  std::vector<FixtureContour> contours;
  std::vector<int> levels;
  ring_grid(rows, cols, n, 3.0, contours, levels);
  f.load(contours, levels);
}

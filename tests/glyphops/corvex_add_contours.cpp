// Appending several contours at once leaves the glyph exactly as appending them one by
// one does: points, rounding, contour headers (boxes, senses, nesting levels, colours),
// glyph header, selection flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "corvex_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "glyph_header.h"
#include "heptal.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Everything of a glyph an append can change.
struct Snapshot {
  Points points;
  std::vector<int> selection;
  std::vector<std::int16_t> area;
  std::vector<std::int16_t> header;
  int contours = 0;
  long left = 0, right = 0;
};

Snapshot snap(QKCharData& g) {
  Snapshot s;
  const int n = g.PointCount();
  if (n > 0) {
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1), f(g.m_hSelect, 1);
    const auto* kk = static_cast<short*>(k.Lock());
    const auto* xx = static_cast<float*>(x.Lock());
    const auto* yy = static_cast<float*>(y.Lock());
    const auto* ff = static_cast<int*>(f.Lock());
    for (int i = 0; i < n; ++i) {
      s.points.add(kk[i], xx[i], yy[i]);
      s.selection.push_back(ff[i]);
    }
  }
  s.area.assign(std::max(2, g.AreaLength()) + 6, 0);
  Jorrel_CopyContourHeader(&g, s.area.data());
  s.area.resize(std::max(2, g.AreaLength()));
  s.header.assign(g.m_header, g.m_header + 17);
  s.contours = g.m_nContours;
  s.left = g.m_lLeftEdge;
  s.right = g.m_lRightEdge;
  return s;
}

void expect_same(const Snapshot& a, const Snapshot& b, const std::string& what) {
  EXPECT_EQ(a.points.k, b.points.k) << what;
  EXPECT_EQ(a.points.x, b.points.x) << what;
  EXPECT_EQ(a.points.y, b.points.y) << what;
  EXPECT_EQ(a.selection, b.selection) << what;
  EXPECT_EQ(a.area, b.area) << what;
  EXPECT_EQ(a.header, b.header) << what;
  EXPECT_EQ(a.contours, b.contours) << what;
  EXPECT_EQ(a.left, b.left) << what;
  EXPECT_EQ(a.right, b.right) << what;
}

using Contour = Points;

std::vector<CorvexContourPoints> views(const std::vector<Contour>& cs) {
  std::vector<CorvexContourPoints> v;
  for (const Contour& c : cs) v.push_back({c.k.data(), c.x.data(), c.y.data(), c.n()});
  return v;
}

// Appends the contours to two copies of the glyph made by `make`, one by one and at
// once, and compares the results; the first contour of the glyph is selected before, so
// the flags are seen to stay.
void compare(const std::function<void(QKCharData&)>& make, const std::vector<Contour>& add,
             const std::string& what) {
  QKCharData single, bulk;
  make(single);
  make(bulk);
  Corvex_SelectContour(&single, 0);
  Corvex_SelectContour(&bulk, 0);
  const int before = single.m_nContours;
  for (Contour c : add) Corvex_AddContour(&single, c.k.data(), c.x.data(), c.y.data(), c.n());
  const std::vector<CorvexContourPoints> v = views(add);
  const int added = Corvex_AddContours(&bulk, v.data(), static_cast<int>(v.size()));
  EXPECT_EQ(added, single.m_nContours - before) << what;
  expect_same(snap(single), snap(bulk), what);
}

// The contours of a BE glyph, each moved by (dx, dy).
std::vector<Contour> split(const be_glyphs::Glyph& g, float dx, float dy) {
  std::vector<Contour> out;
  for (int i = 0; i < g.n(); ++i) {
    if (g.kinds[i] == 12 || out.empty()) out.emplace_back();
    out.back().add(g.kinds[i], g.x[i] + dx, g.y[i] + dy);
  }
  return out;
}

void from_points(QKCharData& g, const Points& p, const std::vector<std::int16_t>& colours) {
  TestGlyph t(p, colours);
  g.CopyFrom(t.g);
}

TEST(AddContours, HerosGlyphsPastedIntoHerosGlyphsAsOneByOne) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  if (glyphs.empty()) GTEST_SKIP() << error;
  int compared = 0;
  // Every glyph takes the next glyph's contours, moved by whole units and by fractions
  // (the appends round them), and its own contours once more (the same outlines nested
  // on themselves).
  for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
    const auto& base = glyphs[i];
    const auto& other = glyphs[i + 1];
    if (base.n() == 0 || other.n() < 2) continue;
    const auto make = [&base](QKCharData& g) { be_glyphs::to_char_data(base, g); };
    compare(make, split(other, 300, 300), base.name + " + " + other.name);
    compare(make, split(other, 12.5f, -7.25f), base.name + " + " + other.name + " at fractions");
    compare(make, split(base, 0.5f, 0.5f), base.name + " on itself");
    ++compared;
  }
  EXPECT_GT(compared, 500);
}

TEST(AddContours, NestedAndOverlappingContoursAsOneByOne) {
  Points outer;
  outer.square(-1000, -1000, 4000);
  // Squares in squares (levels 1 .. 5), turning both ways; two that overlap in part; a
  // circle of cubics around the lot.
  std::vector<Contour> nested;
  for (int d = 0; d < 5; ++d) {
    Contour c;
    c.square(100.0f * d, 100.0f * d, 1000.0f - 200.0f * d, d % 2 == 1);
    nested.push_back(c);
  }
  Contour a, b;
  a.square(1500, 0, 400);
  b.square(1700, 200, 400, true);
  Contour ring;
  ring.add(12, -1500, 500);
  ring.add(14, -1500, 3500);
  ring.add(14, 3500, 3500);
  ring.add(15, 3500, 500);
  ring.add(14, 3500, -2500);
  ring.add(14, -1500, -2500);
  ring.add(13, -1500, 500);
  std::vector<Contour> all = nested;
  all.push_back(a);
  all.push_back(b);
  all.push_back(ring);
  const struct {
    const char* what;
    Points base;
    std::vector<std::int16_t> colours;
  } cases[] = {
      {"into an outer square with its colour", outer, {5}},
      {"into an empty glyph", Points{}, {}},
  };
  for (const auto& c : cases) {
    const auto make = [&c](QKCharData& g) { from_points(g, c.base, c.colours); };
    compare(make, nested, std::string(c.what) + ", nested");
    compare(make, all, std::string(c.what) + ", nested, overlapping and around");
  }
}

TEST(AddContours, PassesOverWhatSingleAppendsRefuse) {
  Points base;
  base.square(0, 0, 100);
  Contour good, two, no_start, one_point;
  good.square(200, 0, 100);
  two.square(400, 0, 10);
  two.square(500, 0, 10);
  no_start = good;
  no_start.k[0] = 13;
  one_point.add(12, 700, 700);
  Contour empty;
  Contour big;  // more points than the glyph takes besides the others
  big.add(12, 0, 0);
  for (int i = 1; i < 65530; ++i) big.add(13, static_cast<float>(i % 97), static_cast<float>(i / 97));
  big.add(13, 0, 0);
  const auto make = [&base](QKCharData& g) { from_points(g, base, {3}); };
  compare(make, {good, two, no_start, empty, one_point, good}, "broken contours among good ones");
  compare(make, {good, big, good}, "a contour that no longer fits between two that do");
  compare(make, {two, no_start}, "nothing to take");
  const std::vector<Contour> goods = {good};
  std::vector<CorvexContourPoints> v = views(goods);
  v.push_back({nullptr, good.x.data(), good.y.data(), good.n()});
  QKCharData g;
  make(g);
  EXPECT_EQ(Corvex_AddContours(&g, v.data(), static_cast<int>(v.size())), 1);
  EXPECT_EQ(g.m_nContours, 2);
  EXPECT_EQ(Corvex_AddContours(&g, nullptr, 3), 0);
  EXPECT_EQ(Corvex_AddContours(&g, v.data(), 0), 0);
  EXPECT_EQ(g.m_nContours, 2);
}

}  // namespace

// The hidden-line engine on the glyphs of a real font (DejaVu Sans through fontTools):
// the union of every glyph with itself keeps the glyph's region and contour count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "corvex_hidden_line.h"
#include "hidden_line.h"
#include "hidden_line_shapes.h"
#include "clipper_reference.h"
#include "real_glyphs.h"

namespace {

int combine(const QkPoints& a, const QkPoints& b, int mode, QkPoints& out) {
  std::vector<std::int16_t> k(10000);
  std::vector<float> x(10000), y(10000), w(10000);
  float header[17] = {};
  int status = 0;
  for (int step = 1; step <= 3; ++step) {
    const QkPoints& q = step == 1 ? a : b;
    if (step < 3) {
      for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
      header[7] = float(q.size());
    }
    lghl_(2, step, mode, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, status);
    if (status != 0) return status;
  }
  out = QkPoints{};
  for (int i = 0; i < int(header[7]); ++i) out.add(k[i], x[i], y[i]);
  return 0;
}

// A whole run (stage 1) uniting the contours of q: the status; out holds the result when
// it is 0, and left the point count the run leaves in its header either way.
int whole_run_union(const QkPoints& q, QkPoints& out, int& left) {
  const std::size_t room = std::size_t(std::max(q.size(), 10000)) + 1;
  std::vector<std::int16_t> k(room);
  std::vector<float> x(room), y(room), w(room);
  for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
  float header[17] = {};
  header[7] = float(q.size());
  int status = 0;
  lghl_(1, 0, 3, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, status);
  left = int(header[7]);
  out = QkPoints{};
  if (status == 0)
    for (int i = 0; i < left; ++i) out.add(k[i], x[i], y[i]);
  return status;
}

double perimeter(const QkPoints& q) {
  double p = 0;
  for (int i = 0; i + 1 < q.size(); ++i)
    if (q.kind[i + 1] != 12) p += std::hypot(q.x[i + 1] - q.x[i], q.y[i + 1] - q.y[i]);
  return p;
}

// Contours of more than three points (closing point included): shorter ones (the anchor
// stubs of some composite glyphs) take part in no combination.
int contour_count(const QkPoints& q) {
  int n = 0, len = 0;
  for (int i = 0; i < q.size(); ++i) {
    if (q.kind[i] == 12) {
      if (len > 3) ++n;
      len = 0;
    }
    ++len;
  }
  return n + (len > 3 ? 1 : 0);
}

// The glyph with every contour that repeats an earlier one (the same points) left out:
// composite glyphs may hold a component's contour twice (the dot below of U+1EC7 comes
// with the dot-below letter and with the mark), which fills the same region once.
QkPoints without_repeats(const QkPoints& q) {
  std::vector<QkPoints> kept;
  QkPoints cur;
  auto flush = [&] {
    if (cur.size() == 0) return;
    for (const auto& k : kept)
      if (k.x == cur.x && k.y == cur.y && k.kind == cur.kind) { cur = QkPoints{}; return; }
    kept.push_back(cur);
    cur = QkPoints{};
  };
  for (int i = 0; i < q.size(); ++i) {
    if (q.kind[i] == 12) flush();
    cur.add(q.kind[i], q.x[i], q.y[i]);
  }
  flush();
  QkPoints out;
  for (const auto& k : kept) out.append(k);
  return out;
}

}  // namespace

TEST(HiddenLineRealFont, UnionOfEveryGlyphWithItself) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  int tried = 0, failed = 0, wrong = 0;
  for (const auto& g : glyphs) {
    if (g.n() < 4) continue;
    QkPoints q;
    for (int i = 0; i < g.n(); ++i) q.add(g.kinds[i], g.x[i], g.y[i]);
    QkPoints r;
    ++tried;
    int st = combine(q, q, 3, r);
    if (st != 0) {
      ++failed;
      ADD_FAILURE() << g.name << ": status " << st;
      continue;
    }
    const QkPoints once = without_repeats(q);
    double a0 = qk_region_area2(once) / 2, a1 = qk_region_area2(r) / 2;
    double tol = perimeter(once) * 0.5;
    if (contour_count(r) != contour_count(once) || std::fabs(a0 - a1) > tol) {
      ++wrong;
      ADD_FAILURE() << g.name << ": contours " << contour_count(once) << " -> "
                    << contour_count(r) << ", area " << a0 << " -> " << a1;
    }
  }
  std::printf("%d glyphs, %d reported failures, %d changed\n", tried, failed, wrong);
  EXPECT_GT(tried, 1000);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(failed, 0);
}

#ifdef KORRIN_HAVE_CLIPPER
// A whole run (stage 1) with union on each glyph against Clipper's non-zero union of the
// glyph's polygons: contours that overlap (accents of composite glyphs) merge, the others
// stay; the region agrees within the perimeter times 0.5 units.
TEST(HiddenLineRealFont, WholeRunUnionMatchesClipper) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  ASSERT_FALSE(glyphs.empty());
  int tried = 0, failed = 0, wrong = 0;
  for (const auto& g : glyphs) {
    if (g.n() < 4) continue;
    QkPoints q;
    for (int i = 0; i < g.n(); ++i) q.add(g.kinds[i], g.x[i], g.y[i]);
    QkPoints r;
    int left = 0;
    const int st = whole_run_union(q, r, left);
    ++tried;
    if (st != 0) {
      ++failed;
      EXPECT_EQ(left, q.size()) << g.name;
      continue;
    }
    ClipperLib::Paths ref;
    double a0 = std::fabs(clipper_ref::union_area(q, &ref)), a1 = qk_region_area2(r) / 2;
    if (int(ref.size()) != contour_count(r) || std::fabs(a0 - a1) > perimeter(q) * 0.5) {
      ++wrong;
      std::printf("%s: contours %d (Clipper) / %d, area %.1f / %.1f\n", g.name.c_str(),
                  int(ref.size()), contour_count(r), a0, a1);
    }
  }
  std::printf("%d glyphs, %d reported failures, %d differ\n", tried, failed, wrong);
  // Five glyphs differ at the time of writing, none by a lost or wrong region: the
  // engine reads curve points as curves (uni0693's ring bulges beyond its chords, the
  // comma of tcommaaccent touches the curved foot of the t within the 0.1 band), and
  // squares that touch at a corner (shade, uni2624, uni269A) stay one contour here where
  // Clipper parts them.
  EXPECT_LE(wrong, 6);
  EXPECT_LT(failed, tried / 50);
}
#endif

// Every glyph together with a copy of itself moved by (30, 15), united by a whole run:
// no run fails (symbols such as uni260E, uni2789 and the faces u1F602 .. u1F639 once
// did), and no region is lost or gained: the area agrees with Clipper's non-zero union
// of both polygons within 3 % (the engine draws the curves through the QK points, which
// bulge beyond the polygon's chords by up to about 2 %) or the perimeter times 0.5. The
// comparison with the curves drawn on both sides is the Shapely check's.
TEST(HiddenLineRealFont, WholeRunUnionWithAMovedCopySucceeds) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  ASSERT_FALSE(glyphs.empty());
  int tried = 0, failed = 0, wrong = 0;
  for (const auto& g : glyphs) {
    if (g.n() < 4) continue;
    QkPoints q;
    for (int i = 0; i < g.n(); ++i) q.add(g.kinds[i], g.x[i], g.y[i]);
    for (int i = 0; i < g.n(); ++i) q.add(g.kinds[i], g.x[i] + 30, g.y[i] + 15);
    if (q.size() > 10000) continue;
    QkPoints r;
    int left = 0;
    const int st = whole_run_union(q, r, left);
    ++tried;
    if (st != 0) {
      ++failed;
      ADD_FAILURE() << g.name << ": status " << st;
      continue;
    }
#ifdef KORRIN_HAVE_CLIPPER
    const double a0 = std::fabs(clipper_ref::union_area(q)), a1 = qk_region_area2(r) / 2;
    if (std::fabs(a0 - a1) > std::max(perimeter(q) * 0.5, 0.03 * a0)) {
      ++wrong;
      ADD_FAILURE() << g.name << ": area " << a0 << " (Clipper) / " << a1;
    }
#endif
  }
  std::printf("%d glyphs, %d reported failures, %d differ\n", tried, failed, wrong);
  EXPECT_GT(tried, 1000);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(wrong, 0);
}

// Glyphs of two or more rings united with a copy moved by (30, 15): every counter of the
// union is kept and turned clockwise, every outline counter-clockwise. Two like rings
// whose counters come after another contour (Cursor's divorced), a counter stored before
// its outline (DejaVu's uni26AE), the inner line of an outlined star touching the outer one
// at its tips (uni2729).
TEST(HiddenLineRealFont, UnionWithAMovedCopyKeepsTheCounters) {
  struct Case {
    const char* font;
    const char* glyph;
    int outlines, counters;
  };
  const Case cases[] = {
      {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf", "divorced", 3, 2},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "uni26AE", 1, 2},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "uni2729", 1, 9},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "o", 1, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto& glyphs = real_glyphs::of_font(c.font, &error);
    ASSERT_FALSE(glyphs.empty()) << error;
    const real_glyphs::Glyph* g = real_glyphs::find(glyphs, c.glyph);
    ASSERT_NE(g, nullptr) << c.glyph;
    const real_glyphs::Glyph two = real_glyphs::with_moved_copy(*g, 30, 15);
    QKCharData q;
    real_glyphs::to_char_data(two, q);
    Corvex_HiddeinLine(&q, 3);
    QkPoints r;
    {
      HandleClass hk(q.m_hKinds, 1), hx(q.m_hX, 1), hy(q.m_hY, 1);
      const short* k = static_cast<short*>(hk.Lock());
      const float* x = static_cast<float*>(hx.Lock());
      const float* y = static_cast<float*>(hy.Lock());
      for (int i = 0; i < q.PointCount(); ++i) r.add(k[i], x[i], y[i]);
    }
    q.FreeArrays();
    int outlines = 0, counters = 0;
    for (const auto& contour : qk_contours(r)) (polygon_area2(contour) > 0 ? outlines : counters)++;
    EXPECT_EQ(outlines, c.outlines) << c.glyph;
    EXPECT_EQ(counters, c.counters) << c.glyph;
  }
}

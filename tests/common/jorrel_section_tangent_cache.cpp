// The section tangent cache against the routine it stands for: after every edit of a long
// curve run (points moved, inserted, removed) its tangent data equal the routine's to the bit.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "section_tangent_cache.h"

namespace {

constexpr short kStart = 12, kCorner = 13, kCurve = 14, kTangent = 15;

// A glyph of two contours: a small square, then the contour whose run a .. b is tested.
struct Glyph {
  std::vector<short> k;
  std::vector<float> x, y;
  int first = 0, last = 0, a = 0, b = 0;
  void add(short kind, double px, double py) {
    k.push_back(kind);
    x.push_back(static_cast<float>(std::lround(px)));
    y.push_back(static_cast<float>(std::lround(py)));
  }
  int n() const { return static_cast<int>(k.size()); }
  void insert(int after, short kind, float px, float py) {  // after point `after` (from 1)
    k.insert(k.begin() + after, kind);
    x.insert(x.begin() + after, px);
    y.insert(y.begin() + after, py);
    ++last;
    ++b;
  }
  void erase(int i) {
    k.erase(k.begin() + (i - 1));
    x.erase(x.begin() + (i - 1));
    y.erase(y.begin() + (i - 1));
    --last;
    --b;
  }
};

enum class Shape { kClosedRing, kBetweenCorners, kBetweenTangents, kTangentAtClose, kCornerAtStart };

Glyph make(Shape shape, int run) {
  Glyph g;
  g.add(kStart, 0, 0);
  g.add(kCorner, 0, 100);
  g.add(kCorner, 100, 100);
  g.add(kCorner, 100, 0);
  g.add(kCorner, 0, 0);
  g.first = g.n() + 1;
  const double kPi = 3.14159265358979;
  auto wave = [&](int i, int count, double& px, double& py) {
    const double t = 2 * kPi * i / count;
    const double r = 800 + 60 * std::sin(5 * t) + (i % 3) * 2;
    px = 1000 + r * std::cos(t);
    py = 1000 + r * std::sin(t);
  };
  double px, py;
  switch (shape) {
    case Shape::kClosedRing:
      for (int i = 0; i < run; ++i) {
        wave(i, run, px, py);
        g.add(i == 0 ? kStart : kCurve, px, py);
      }
      g.add(kCurve, g.x[g.first - 1], g.y[g.first - 1]);
      g.a = g.first;
      g.b = g.n();
      break;
    case Shape::kBetweenCorners:
    case Shape::kBetweenTangents: {
      const bool tangents = shape == Shape::kBetweenTangents;
      g.add(kStart, 1000, 0);
      g.add(tangents ? kTangent : kCorner, 1000, 150);
      g.a = g.n();
      for (int i = 1; i < run - 1; ++i) {  // three quarters of the wave
        wave(i, (run * 4) / 3, px, py);
        g.add(kCurve, px, py + 200);
      }
      g.add(tangents ? kTangent : kCorner, 200, 1000);
      g.b = g.n();
      g.add(kCorner, 0, 1000);
      g.add(kCorner, 1000, 0);
      break;
    }
    case Shape::kTangentAtClose:
    case Shape::kCornerAtStart:
      for (int i = 0; i < run; ++i) {
        wave(i, run, px, py);
        g.add(i == 0 ? kStart : kCurve, px, py);
      }
      g.add(shape == Shape::kTangentAtClose ? kTangent : kCorner, g.x[g.first - 1],
            g.y[g.first - 1]);
      g.a = g.first;
      g.b = g.n();
      break;
  }
  g.last = g.n();
  return g;
}

struct Data {
  std::vector<float> tx, ty, g, cx, cy, cl;
  explicit Data(int size)
      : tx(size, 7), ty(size, 7), g(size, 7), cx(size, 7), cy(size, 7), cl(size, 7) {}
  // The first value that differs from o's ("" when none).
  std::string difference(const Data& o) const {
    const std::vector<float>* mine[6] = {&tx, &ty, &g, &cx, &cy, &cl};
    const std::vector<float>* theirs[6] = {&o.tx, &o.ty, &o.g, &o.cx, &o.cy, &o.cl};
    const char* names[6] = {"tx", "ty", "g", "cx", "cy", "cl"};
    for (int a = 0; a < 6; ++a)
      for (std::size_t i = 0; i < mine[a]->size(); ++i)
        if (std::memcmp(&(*mine[a])[i], &(*theirs[a])[i], sizeof(float)) != 0)
          return std::string(names[a]) + "[" + std::to_string(i) + "] " +
                 std::to_string((*mine[a])[i]) + " against " + std::to_string((*theirs[a])[i]);
    return "";
  }
};

// The run's tangents by the cache into `cached` and by the routine into `direct`.
void run_both(SectionTangentCache& cache, const Glyph& g, Data& cached, Data& direct,
              float min_cosine = kSideTestCosine) {
  cache.compute(g.a, g.b, g.first, g.last, g.k.data(), g.x.data(), g.y.data(), cached.tx.data(),
                cached.ty.data(), cached.g.data(), cached.cx.data(), cached.cy.data(),
                cached.cl.data(), min_cosine);
  curve_section_tangents_(g.a, g.b, g.first, g.last, g.k.data(), g.x.data(), g.y.data(),
                          direct.tx.data(), direct.ty.data(), direct.g.data(), direct.cx.data(),
                          direct.cy.data(), direct.cl.data(), min_cosine);
}

struct Case {
  const char* name;
  Shape shape;
  int run;
  float min_cosine = kSideTestCosine;  // the side test of the smoothing
};

class SectionTangentCacheTest : public ::testing::TestWithParam<Case> {};

// Random edits of the run (moves by a few units, points onto a neighbour, inserts, removals,
// now and then at the run's ends); after each one the cache and the routine, each on its
// own tangent arrays, must leave them equal.
TEST_P(SectionTangentCacheTest, EqualsTheRoutineAfterEveryEdit) {
  const Case c = GetParam();
  Glyph g = make(c.shape, c.run);
  const int room = g.n() + 400;
  Data cached(room), direct(room);
  SectionTangentCache cache;
  std::mt19937 rng(12345);
  auto compare = [&](const std::string& what) {
    run_both(cache, g, cached, direct, c.min_cosine);
    ASSERT_EQ(cached.difference(direct), "") << c.name << ": " << what << " (run " << g.a << " .. "
                                             << g.b << ")";
  };
  compare("first call");
  const bool closed = c.shape == Shape::kClosedRing;
  for (int step = 0; step < 300; ++step) {
    const int len = g.b - g.a;
    // mostly inside the run, sometimes next to its ends
    int i = g.a + 1 + static_cast<int>(rng() % static_cast<unsigned>(len - 1));
    if (rng() % 10 == 0) i = rng() % 2 ? g.a + 1 : g.b - 1;
    const int what = static_cast<int>(rng() % 10);
    std::string told = "step " + std::to_string(step) + " point " + std::to_string(i);
    if (what < 5) {
      g.x[i - 1] += static_cast<float>(static_cast<int>(rng() % 7) - 3);
      g.y[i - 1] += static_cast<float>(static_cast<int>(rng() % 7) - 3);
      told += " moved";
    } else if (what == 5) {
      g.x[i - 1] = g.x[i];
      g.y[i - 1] = g.y[i];
      told += " onto its neighbour";
    } else if (what < 8 && g.n() + 2 < room) {
      g.insert(i, kCurve, std::round((g.x[i - 1] + g.x[i]) / 2 + 1),
               std::round((g.y[i - 1] + g.y[i]) / 2));
      told += " inserted after";
    } else if (len > SectionTangentCache::kMinPoints + 4) {
      g.erase(i);
      told += " removed";
    }
    if (!closed && rng() % 25 == 0) {  // an end of the run moves too
      g.x[g.b - 1] += 1;
      told += " and the run's end";
    }
    compare(told);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(cache.reused(), 150) << "the kept stages were hardly used";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SectionTangentCacheTest,
    ::testing::Values(Case{"closed ring", Shape::kClosedRing, 300},
                      Case{"between corners", Shape::kBetweenCorners, 200},
                      Case{"between tangent points", Shape::kBetweenTangents, 200},
                      Case{"tangent point closing the contour", Shape::kTangentAtClose, 150},
                      Case{"corner on the start point", Shape::kCornerAtStart, 120},
                      Case{"long closed ring", Shape::kClosedRing, 3000},
                      Case{"closed ring, display side test", Shape::kClosedRing, 300,
                           kDisplaySideTestCosine}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// Runs the cache does not keep (short, or taking a neighbour's tangent at an end) get the
// routine's values too.
TEST(SectionTangentCache, ShortAndOpenEndedRunsGoToTheRoutine) {
  Glyph g = make(Shape::kClosedRing, 20);
  Data cached(g.n() + 10), direct(g.n() + 10);
  SectionTangentCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    run_both(cache, g, cached, direct);
    EXPECT_EQ(cached.difference(direct), "");
    g.x[5] += 2;
  }
  EXPECT_EQ(cache.reused(), 0);
  // a run that starts on a curve point takes the tangent already there
  Glyph h = make(Shape::kBetweenCorners, 100);
  h.k[h.a - 1] = kCurve;
  Data c2(h.n() + 10), d2(h.n() + 10);
  c2.tx[h.a - 1] = d2.tx[h.a - 1] = 0.6f;
  c2.ty[h.a - 1] = d2.ty[h.a - 1] = 0.8f;
  run_both(cache, h, c2, d2);
  EXPECT_EQ(c2.difference(d2), "");
  EXPECT_EQ(cache.reused(), 0);
}

// Runs that go to the routine are kept by what the routine read: a run whose inputs come
// back takes the kept values over. Before every call both sides' arrays are filled with
// the same fresh noise (the tangents that the run's ends read from outside among it, drawn
// from a few values so that they recur), so that a value the kept result misses or writes
// too far shows up, and so does an outside tangent missing from what a result is kept by.
struct RecallCase {
  const char* name;
  Shape shape;
  int run;
  bool curve_start = false;  // the run starts on a curve point (takes the tangent there)
  bool curve_end = false;    // the run ends on a curve point inside the contour
  bool corner_close = false;  // a corner that closes the contour takes the first tangent
};

class SectionTangentRecallTest : public ::testing::TestWithParam<RecallCase> {};

TEST_P(SectionTangentRecallTest, KeptResultsEqualTheRoutine) {
  const RecallCase c = GetParam();
  Glyph g = make(c.shape, c.run);
  if (c.curve_start) g.k[g.a - 1] = kCurve;
  if (c.curve_end) g.k[g.b - 1] = kCurve;
  if (c.corner_close) {
    // a corner on the start point opens the run, and one closes the contour there
    g.insert(g.first, kCorner, g.x[g.first - 1], g.y[g.first - 1]);
    g.a = g.first + 1;
    g.k[g.b - 1] = kCorner;
  }
  std::vector<float> original = g.x;
  const int room = g.n() + 40;
  Data cached(room), direct(room);
  SectionTangentCache cache;
  std::mt19937 rng(777);
  const float noise[3] = {0.6f, -0.8f, 0.28f};
  for (int step = 0; step < 400; ++step) {
    for (int i = 0; i < room; ++i) {
      const float v = noise[rng() % 3];
      cached.tx[i] = direct.tx[i] = v;
      cached.ty[i] = direct.ty[i] = -v;
      cached.g[i] = direct.g[i] = v * 3;
      cached.cx[i] = direct.cx[i] = v * 5;
      cached.cy[i] = direct.cy[i] = v * 7;
      cached.cl[i] = direct.cl[i] = v * 11;
    }
    run_both(cache, g, cached, direct);
    ASSERT_EQ(cached.difference(direct), "") << c.name << ", step " << step;
    // a point inside the run, its end or the point after it moves by a unit or back; or
    // the contour before it gains or loses a corner, so that the run moves along the arrays
    const int pick[3] = {g.a + 1, g.b, g.b + 1};
    const int i = pick[rng() % 3];
    const int shift = g.first == 6 ? 1 : -1;
    if (rng() % 4 == 0) {
      if (shift > 0) {
        g.k.insert(g.k.begin() + 2, kCorner);
        g.x.insert(g.x.begin() + 2, 50.0f);
        g.y.insert(g.y.begin() + 2, 100.0f);
        original.insert(original.begin() + 2, 50.0f);
      } else {
        g.k.erase(g.k.begin() + 2);
        g.x.erase(g.x.begin() + 2);
        g.y.erase(g.y.begin() + 2);
        original.erase(original.begin() + 2);
      }
      g.first += shift;
      g.last += shift;
      g.a += shift;
      g.b += shift;
    } else if (i <= g.n()) {
      g.x[i - 1] = g.x[i - 1] == original[i - 1] ? original[i - 1] + 1 : original[i - 1];
    }
  }
  EXPECT_GT(cache.recalled(), 50) << "kept results were hardly taken over";
  EXPECT_EQ(cache.reused(), 0);
}

// A run that ends on its contour's last point, solved with that point as the last and then
// with the glyph's last point (another contour follows): the routine reads nothing of the
// next contour, so the second solve takes the first one's result over, and it is the
// routine's.
TEST(SectionTangentCache, RunAtTheContourEndKeptWhicheverLastItIsGiven) {
  for (const Shape shape : {Shape::kClosedRing, Shape::kTangentAtClose, Shape::kCornerAtStart}) {
    Glyph g = make(shape, 10);
    const int contour_last = g.last;
    g.add(kStart, 3000, 0);
    g.add(kCorner, 3000, 100);
    g.add(kCorner, 3100, 100);
    g.add(kCorner, 3000, 0);
    const int room = g.n() + 2;
    Data by_contour(room), by_glyph(room), routine(room);
    SectionTangentCache cache;
    auto solve = [&](int last, Data& d) {
      cache.solve(g.a, g.b, g.first, last, g.k.data(), g.x.data(), g.y.data(), d.tx.data(),
                  d.ty.data(), d.g.data(), d.cx.data(), d.cy.data(), d.cl.data());
    };
    solve(contour_last, by_contour);
    const long recalled = cache.recalled();
    solve(g.n(), by_glyph);
    curve_section_tangents_(g.a, g.b, g.first, g.n(), g.k.data(), g.x.data(), g.y.data(),
                            routine.tx.data(), routine.ty.data(), routine.g.data(),
                            routine.cx.data(), routine.cy.data(), routine.cl.data());
    EXPECT_EQ(by_glyph.difference(routine), "") << static_cast<int>(shape);
    EXPECT_EQ(cache.recalled(), recalled + 1) << static_cast<int>(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SectionTangentRecallTest,
    ::testing::Values(RecallCase{"closed ring", Shape::kClosedRing, 12},
                      RecallCase{"between corners", Shape::kBetweenCorners, 10},
                      RecallCase{"between tangent points", Shape::kBetweenTangents, 10},
                      RecallCase{"tangent point closing the contour", Shape::kTangentAtClose, 9},
                      RecallCase{"corner on the start point", Shape::kCornerAtStart, 8},
                      RecallCase{"three points", Shape::kBetweenCorners, 3},
                      RecallCase{"from a curve point", Shape::kBetweenCorners, 10, true},
                      RecallCase{"to a curve point", Shape::kBetweenCorners, 10, false, true},
                      RecallCase{"long, from a curve point", Shape::kBetweenCorners, 60, true},
                      RecallCase{"closing corner, first tangent", Shape::kCornerAtStart, 10,
                                 false, false, true},
                      RecallCase{"closing tangent point, inner start", Shape::kTangentAtClose,
                                 10, false, false, true}),
    [](const ::testing::TestParamInfo<RecallCase>& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

}  // namespace

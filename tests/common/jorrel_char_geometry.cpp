#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "char_geometry.h"
#include "deferred_levels.h"
#include "glyph_header.h"

namespace {

// A point list under construction.
struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  int n() const { return static_cast<int>(k.size()); }
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  // A closed polygon contour: start point, corners, closing corner on the start.
  void polygon(const std::vector<std::pair<float, float>>& corners) {
    add(12, corners[0].first, corners[0].second);
    for (std::size_t i = 1; i < corners.size(); ++i) add(13, corners[i].first, corners[i].second);
    add(13, corners[0].first, corners[0].second);
  }
  // Axis-parallel square, counter-clockwise unless cw.
  void square(float x0, float y0, float size, bool cw = false) {
    if (cw)
      polygon({{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}});
    else
      polygon({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
  }
};

struct Area {
  std::vector<std::int16_t> w;
  explicit Area(int capacity = 6 * 400 + 2) : w(capacity, 0) {}
  int length() const { return char_geometry::get_pair(w.data()); }
  int contours() const { return (length() - 2) / 6; }
  const std::int16_t* c(int k) const { return w.data() + 2 + 6 * k; }  // k from 0
  int start(int k) const { return char_geometry::get_pair(c(k)); }
  int sense(int k) const { return c(k)[2]; }
  int level(int k) const { return c(k)[3]; }
  int colour(int k) const { return c(k)[4]; }
  int count(int k) const { return c(k)[5]; }
};

int run_fkhqk(const Points& p, Area& a) {
  int n = p.n(), cap = static_cast<int>(a.w.size()), status = -1;
  fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, a.w.data(), cap, status);
  return status;
}

// The extent the headers work out (and hand on with the deferred levels) is coord_extent_'s
// of x and of y, whatever the number of points, wherever points of negative kind stand
// (far off: they would show), and with infinities and a first point that is not a number.
TEST(ContourHeaders, ExtentIsThatOfCoordExtent) {
  std::uint32_t seed = 99;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 8);
  };
  for (int n = 2; n <= 23; ++n) {
    for (int variant = 0; variant < 12; ++variant) {
      Points p;
      for (int i = 0; i < n; ++i) {
        const short kind = i == 0 ? short(12) : (next() % 4 == 0 ? short(-1) : short(13));
        float px = static_cast<float>(next() % 2001 - 1000), py = static_cast<float>(next() % 2001 - 1000);
        if (kind < 0) px *= 1000, py *= -1000;  // far off, left out of the extent
        p.add(kind, px, py);
      }
      if (variant == 1) p.x[n / 2] = HUGE_VALF, p.k[n / 2] = 13;
      if (variant == 2) p.y[n - 1] = -HUGE_VALF, p.k[n - 1] = 13;
      if (variant == 3) p.x[0] = std::nanf("");
      if (variant == 4) p.k[0] = -1;  // no start point: the first point of negative kind
      if (variant == 5) p.x[n - 1] = std::nanf(""), p.k[n - 1] = 13;
      std::vector<std::int16_t> area(6 * 40 + 2, 0);
      char_geometry::DeferredLevels deferred;
      int st = 0, m = n;
      char_geometry::contour_headers(p.k.data(), p.x.data(), p.y.data(), n, area.data(),
                                     static_cast<int>(area.size()), 5, true,
                                     char_geometry::kSaveListWords, st, deferred);
      ASSERT_TRUE(deferred.extent_known) << n << " " << variant;
      float x0, x1, y0, y1;
      coord_extent_(p.k.data(), p.x.data(), m, x0, x1);
      coord_extent_(p.k.data(), p.y.data(), m, y0, y1);
      auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      EXPECT_TRUE(same(deferred.xmin, x0)) << n << " " << variant << ": " << deferred.xmin << " " << x0;
      EXPECT_TRUE(same(deferred.xmax, x1)) << n << " " << variant << ": " << deferred.xmax << " " << x1;
      EXPECT_TRUE(same(deferred.ymin, y0)) << n << " " << variant << ": " << deferred.ymin << " " << y0;
      EXPECT_TRUE(same(deferred.ymax, y1)) << n << " " << variant << ": " << deferred.ymax << " " << y1;
    }
  }
}

// The same for glyphs of several contours, where the extent may be taken from the
// contours' boxes: it is still coord_extent_'s when a later contour starts at a point that
// is not a number (its box is not a number, its other points count), when points stand
// before the first start point or are of negative kind (far off), and with infinities.
TEST(ContourHeaders, ExtentOfSeveralContoursIsThatOfCoordExtent) {
  std::uint32_t seed = 41;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 8);
  };
  const char* const kCases[] = {"plain", "later start x not a number", "later start y not a number",
                                "stray points first", "negative kind far off", "infinity"};
  for (int c = 0; c < 6; ++c) {
    for (int round = 0; round < 20; ++round) {
      Points p;
      if (c == 3)
        for (int i = 0; i < 1 + round % 5; ++i) p.add(13, 90000.0f + i, -70000.0f - i);
      const int contours = 2 + round % 3;
      std::vector<int> starts;
      for (int j = 0; j < contours; ++j) {
        starts.push_back(p.n());
        const int m = 2 + next() % 10;
        for (int i = 0; i < m; ++i)
          p.add(i == 0 ? short(12) : short(13), static_cast<float>(next() % 2001 - 1000),
                static_cast<float>(next() % 2001 - 1000));
      }
      const int later = starts[1 + next() % (contours - 1)], inside = later + 1;
      if (c == 1) p.x[later] = std::nanf(""), p.x[inside] = 50000;
      if (c == 2) p.y[later] = std::nanf(""), p.y[inside] = -50000;
      if (c == 4) p.k[inside] = -1, p.x[inside] = -80000, p.y[inside] = 80000;
      if (c == 5) p.y[inside] = HUGE_VALF;
      std::vector<std::int16_t> area(6 * 40 + 2, 0);
      char_geometry::DeferredLevels deferred;
      int st = 0, m = p.n();
      char_geometry::contour_headers(p.k.data(), p.x.data(), p.y.data(), m, area.data(),
                                     static_cast<int>(area.size()), 5, true,
                                     char_geometry::kSaveListWords, st, deferred);
      ASSERT_EQ(st, 0) << kCases[c] << " " << round;
      ASSERT_TRUE(deferred.extent_known) << kCases[c] << " " << round;
      float x0, x1, y0, y1;
      coord_extent_(p.k.data(), p.x.data(), m, x0, x1);
      coord_extent_(p.k.data(), p.y.data(), m, y0, y1);
      EXPECT_EQ(deferred.xmin, x0) << kCases[c] << " " << round;
      EXPECT_EQ(deferred.xmax, x1) << kCases[c] << " " << round;
      EXPECT_EQ(deferred.ymin, y0) << kCases[c] << " " << round;
      EXPECT_EQ(deferred.ymax, y1) << kCases[c] << " " << round;
    }
  }
}

// The contour headers with the levels left to later, once the levels are applied, are the
// headers worked out at once, word for word (colour words of an earlier area kept, open
// contours, points of negative kind, contours nested in others), and a list of more
// contours than the area holds is refused either way.
TEST(ContourHeaders, DeferredHeadersAreTheHeadersOnceTheLevelsAreApplied) {
  std::uint32_t seed = 5;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 8);
  };
  for (int round = 0; round < 60; ++round) {
    Points p;
    const int contours = 1 + round % 7;
    for (int j = 0; j < contours; ++j) {
      const float size = static_cast<float>(2000 - 250 * j - next() % 100);
      const float x0 = static_cast<float>(120 * j + next() % 50), y0 = static_cast<float>(110 * j);
      if (next() % 4 == 0) {
        // an open run of points
        for (int i = 0; i < 2 + next() % 9; ++i)
          p.add(i == 0 ? short(12) : short(14), x0 + static_cast<float>(next() % 500),
                y0 + static_cast<float>(next() % 500));
      } else {
        p.square(x0, y0, size, next() % 2 == 0);
      }
      if (next() % 5 == 0) p.k[p.n() - 2] = -1;
    }
    if (round % 10 == 9) p.x[0] += 60000;  // scaled boxes
    for (const int capacity : {6 * 40 + 2, 6 * 3 + 2}) {
      std::vector<std::int16_t> at_once(static_cast<std::size_t>(capacity), 0);
      for (int k = 0; k < 6 && 2 + 6 * k + 4 < capacity; ++k) at_once[2 + 6 * k + 4] = static_cast<std::int16_t>(k + 3);
      at_once[1] = static_cast<std::int16_t>(std::min(capacity, 2 + 6 * (round % 6)));
      std::vector<std::int16_t> later = at_once;
      int st_once = -1, st_later = -1, n = p.n();
      char_geometry::contour_headers(p.k.data(), p.x.data(), p.y.data(), n, at_once.data(), capacity, 5,
                                     true, char_geometry::kSaveListWords, st_once);
      char_geometry::DeferredLevels deferred;
      char_geometry::contour_headers(p.k.data(), p.x.data(), p.y.data(), n, later.data(), capacity, 5,
                                     true, char_geometry::kSaveListWords, st_later, deferred);
      ASSERT_EQ(st_later, st_once) << round << " " << capacity;
      if (st_once != 0) {
        EXPECT_FALSE(deferred.pending) << round;
        EXPECT_EQ(char_geometry::get_pair(later.data()), 2) << round;
      } else {
        deferred.apply(p.x.data(), p.y.data(), later.data());
      }
      EXPECT_EQ(later, at_once) << round << " " << capacity;
    }
  }
}

// Box words (as the level pass takes them) are the boxes rounded half away from zero and
// held within 16 bits (a point of negative kind counts in its contour's box but not in
// the extent, so that a box may reach beyond the limits unscaled); a box whose start is
// not a number gives 0.
TEST(ContourHeaders, BoxWordsRoundHalfAwayAndHoldAtTheLimits) {
  const auto box_words = [](const Points& p) {
    std::vector<std::int16_t> area(6 * 4 + 2, 0);
    char_geometry::DeferredLevels deferred;
    int st = -1, n = p.n();
    char_geometry::contour_headers(p.k.data(), p.x.data(), p.y.data(), n, area.data(),
                                   static_cast<int>(area.size()), 5, true,
                                   char_geometry::kSaveListWords, st, deferred);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(deferred.pending);
    // x low, x high, y low, y high of the first contour
    return std::vector<std::int16_t>{deferred.words[3], deferred.words[4], deferred.words[6],
                                     deferred.words[7]};
  };
  const struct {
    float value;
    std::int16_t word;
  } kCases[] = {{0.5f, 1},         {1.5f, 2},           {2.4999998f, 2},     {0.49999997f, 0},
                {-0.3f, 0},        {-0.5f, -1},         {-1.5f, -2},         {-2.4999998f, -2},
                {-0.49999997f, 0}, {29999.5f, 30000},   {32767.4f, 32767},   {32767.5f, 32767},
                {40000, 32767},    {-32768.4f, -32768}, {-32768.5f, -32768}, {-40000, -32768},
                {HUGE_VALF, 32767}, {-HUGE_VALF, -32768}};
  for (const auto& c : kCases) {
    // A triangle from (0, 0) through (value, value) (of negative kind beyond the
    // extent's scale) back to the start; unscaled, the same with value as its start.
    const bool far = std::fabs(c.value) > 30000;
    const int low = c.value < 0 ? 0 : 1;  // the word of the value: low or high
    Points p;
    p.add(12, 0, 0);
    p.add(far ? short(-1) : short(13), c.value, c.value);
    p.add(13, 0, 0);
    const std::vector<std::int16_t> w = box_words(p);
    EXPECT_EQ(w[low], c.word) << c.value;
    EXPECT_EQ(w[2 + low], c.word) << c.value;
    EXPECT_EQ(w[1 - low], 0) << c.value;
    if (far) continue;
    Points q;
    q.add(12, c.value, c.value);
    q.add(13, 0, 0);
    q.add(13, c.value, c.value);
    const std::vector<std::int16_t> v = box_words(q);
    EXPECT_EQ(v[low], c.word) << c.value;
    EXPECT_EQ(v[2 + low], c.word) << c.value;
  }
  Points p;
  p.add(12, std::nanf(""), 5);
  p.add(13, 100, 100);
  p.add(13, std::nanf(""), 5);
  EXPECT_EQ(box_words(p), (std::vector<std::int16_t>{0, 0, 5, 100}));
}

// Each contour's start, count and sense word, for contours of every length from 1 to 40
// points one after another (so that a contour's end falls anywhere in a run of kinds),
// turning either way, with a point of negative kind somewhere in some of them: the sense
// is that of contour_orientation_ (none where a point has a negative kind or the contour
// does not close).
TEST(ContourHeaders, CountsAndSensesOfContoursOfEveryLength) {
  std::uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 8);
  };
  for (int variant = 0; variant < 3; ++variant) {
    Points p;
    std::vector<int> firsts;
    for (int len = 1; len <= 40; ++len) {
      firsts.push_back(p.n() + 1);
      const bool cw = (len + variant) % 2 == 1;
      for (int i = 0; i < len; ++i) {
        // A star-shaped polygon about (cx, cy): its angles grow (or fall) with i.
        const double a = 6.283185307179586 * i / len * (cw ? -1 : 1);
        const double r = 100 + next() % 400;
        const float cx = static_cast<float>(len * 700), cy = static_cast<float>(variant * 500);
        p.add(i == 0 ? short(12) : short(13), cx + static_cast<float>(std::lround(r * std::cos(a))),
              cy + static_cast<float>(std::lround(r * std::sin(a))));
      }
      if (len > 1 && variant != 2) p.add(13, p.x[firsts.back() - 1], p.y[firsts.back() - 1]);
      if (variant == 1 && len % 3 == 0) p.k[p.n() - 1 - next() % len] = -13;
    }
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0) << variant;
    ASSERT_EQ(a.contours(), 40) << variant;
    for (int c = 0; c < 40; ++c) {
      const int first = firsts[c], last = c + 1 < 40 ? firsts[c + 1] - 1 : p.n();
      EXPECT_EQ(a.start(c), 2 * first + 1) << variant << " " << c;
      EXPECT_EQ(a.count(c), last - first + 1) << variant << " " << c;
      bool negative = false;
      for (int i = first; i <= last; ++i) negative |= p.k[i - 1] < 0;
      float sense = 0;
      int status = -1, f = first, l = last;
      contour_orientation_(p.k.data(), p.x.data(), p.y.data(), f, l, sense, status);
      EXPECT_EQ(a.sense(c), status == 0 ? static_cast<int>(sense) : 0) << variant << " " << c;
      if (!negative && variant != 2 && c > 1)
        EXPECT_EQ(a.sense(c), (c + 1 + variant) % 2 == 1 ? -1 : 1) << variant << " " << c;
    }
  }
}

TEST(ContourHeaders, EmptyListGivesLengthTwo) {
  Points p;
  Area a;
  EXPECT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.w[0], 0);
  EXPECT_EQ(a.w[1], 2);
}

TEST(ContourHeaders, SinglePointIsOneContour) {
  Points p;
  p.add(13, 5, 5);
  Area a;
  EXPECT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.length(), 8);
  EXPECT_EQ(std::vector<std::int16_t>(a.w.begin() + 2, a.w.begin() + 8),
            (std::vector<std::int16_t>{0, 3, 0, 0, 0, 1}));
}

TEST(ContourHeaders, NoStartPointGivesNoContour) {
  Points p;
  p.add(13, 0, 0);
  p.add(13, 10, 0);
  p.add(14, 10, 10);
  Area a;
  EXPECT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.length(), 2);
}

TEST(ContourHeaders, StrayPointsShiftTheStartPosition) {
  Points p;
  p.add(13, 1, 1);
  p.add(13, 2, 2);
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  Area a;
  ASSERT_EQ(run_fkhqk(p, a), 0);
  ASSERT_EQ(a.contours(), 2);
  EXPECT_EQ(a.start(0), 7);           // first point is point 3: 2*3+1
  EXPECT_EQ(a.start(1), 2 * 8 + 1);   // after the 5 points of the first square
  EXPECT_EQ(a.count(0), 5);
  EXPECT_EQ(a.count(1), 5);
}

TEST(ContourHeaders, SenseOfRotation) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> corners;
    int sense;
  } cases[] = {
      {"counter-clockwise", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1},
      {"clockwise", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, -1},
      {"zero area", {{0, 0}, {100, 0}, {200, 0}}, 1},
      {"clockwise triangle far out", {{30000, 30000}, {30000, 40000}, {40000, 30000}}, -1},
  };
  for (const auto& c : cases) {
    Points p;
    p.polygon(c.corners);
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0) << c.name;
    EXPECT_EQ(a.sense(0), c.sense) << c.name;
  }
}

// The sense word of each contour header is contour_orientation_'s answer for the contour
// (0 where it gives none), whatever its points: a skipped point of negative kind that would
// flip the summed area if it counted, a contour that does not close, a lone start point.
TEST(ContourHeaders, SenseWordsAreTheOrientationOfEachContour) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> corners;
    int negative_at;  // index of a point given a negative kind (-1: none)
    float close_dx;   // the closing point moved by this much
  } cases[] = {
      {"counter-clockwise square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, -1, 0},
      {"negative point would flip it", {{0, 0}, {100, 0}, {-10000, 50}, {100, 100}, {0, 100}}, 2, 0},
      {"negative point before the closing one", {{0, 0}, {100, 0}, {100, 100}, {-10000, -20000}}, 3, 0},
      {"open by 0.5", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, -1, 0.5f},
      {"closed within 0.01", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, -1, 0.005f},
  };
  for (const auto& c : cases) {
    Points p;
    p.square(-5000, -5000, 10);  // a contour before, so that the case does not start at 1
    const int first = p.n() + 1;
    p.polygon(c.corners);
    p.x.back() += c.close_dx;
    if (c.negative_at >= 0) p.k[first - 1 + c.negative_at] = -13;
    const int last = p.n();
    p.add(12, 7000, 7000);  // and a lone start point after it
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0) << c.name;
    ASSERT_EQ(a.contours(), 3) << c.name;
    float sense = 0;
    int status = -1, f = first, l = last;
    contour_orientation_(p.k.data(), p.x.data(), p.y.data(), f, l, sense, status);
    EXPECT_EQ(a.sense(1), status == 0 ? static_cast<int>(sense) : 0) << c.name;
    EXPECT_EQ(a.sense(0), 1) << c.name;
    EXPECT_EQ(a.sense(2), 0) << c.name;
  }
}

TEST(ContourHeaders, NearlyClosedContourHasSenseButNoNesting) {
  Points p;
  p.square(0, 0, 1000);
  // second contour: closing point 0.005 away from its start point, around a small square
  p.add(12, -100, -100);
  p.add(13, 2000, -100);
  p.add(13, 2000, 2000);
  p.add(13, -100, 2000);
  p.add(13, -100.005f, -100);
  p.square(3000, 0, 100);
  Area a;
  ASSERT_EQ(run_fkhqk(p, a), 0);
  ASSERT_EQ(a.contours(), 3);
  EXPECT_EQ(a.sense(1), 1);  // closed within 0.01 for the sense
  EXPECT_EQ(a.level(1), 0);  // open for nesting
  EXPECT_EQ(a.level(0), 0);  // and it contains nothing
}

TEST(ContourHeaders, NestingLevels) {
  {
    Points p;  // square inside a square
    p.square(0, 0, 1000);
    p.square(200, 200, 100, true);
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0);
    EXPECT_EQ(a.level(0), 0);
    EXPECT_EQ(a.level(1), 1);
  }
  {
    Points p;  // side by side
    p.square(0, 0, 100);
    p.square(200, 0, 100);
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0);
    EXPECT_EQ(a.level(0), 0);
    EXPECT_EQ(a.level(1), 0);
  }
  {
    Points p;  // square inside a ring
    p.square(0, 0, 1000);
    p.square(100, 100, 800, true);
    p.square(400, 400, 100);
    Area a;
    ASSERT_EQ(run_fkhqk(p, a), 0);
    EXPECT_EQ(a.level(0), 0);
    EXPECT_EQ(a.level(1), 1);
    EXPECT_EQ(a.level(2), 2);
  }
}

TEST(ContourHeaders, ThreeHundredFortyOneContoursFillOneRecord) {
  Points p;
  for (int i = 0; i < 341; ++i) p.square(static_cast<float>(i * 20), 0, 10);
  Area a(2048);
  ASSERT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.w[0], 0);
  EXPECT_EQ(a.w[1], 2048);
  EXPECT_EQ(a.contours(), 341);
  EXPECT_EQ(a.start(340), 2 * (340 * 5 + 1) + 1);
}

TEST(ContourHeaders, FullAreaGivesStatus17) {
  Points p;
  for (int i = 0; i < 3; ++i) p.square(static_cast<float>(i * 20), 0, 10);
  Area a(6 * 2 + 2);
  EXPECT_EQ(run_fkhqk(p, a), 17);
  Area tiny(1);
  EXPECT_EQ(run_fkhqk(p, tiny), 17);
}

TEST(ContourHeaders, ColourWordStaysWithContourPosition) {
  Points p;
  for (int i = 0; i < 4; ++i) p.square(static_cast<float>(i * 200), 0, 100);
  Area a;
  ASSERT_EQ(run_fkhqk(p, a), 0);
  a.w[2 + 6 * 2 + 4] = 7;  // colour of the third contour
  // change the point list: the first contour gets one more point
  p.k.insert(p.k.begin() + 2, 13);
  p.x.insert(p.x.begin() + 2, 100);
  p.y.insert(p.y.begin() + 2, 50);
  ASSERT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.colour(0), 0);
  EXPECT_EQ(a.colour(2), 7);
  EXPECT_EQ(a.count(0), 6);
  // a rerun with fewer contours does not take colour words from beyond the old area
  Area b;
  b.w[2 + 6 * 5 + 4] = 9;  // junk beyond an empty area
  ASSERT_EQ(run_fkhqk(p, b), 0);
  for (int k = 0; k < b.contours(); ++k) EXPECT_EQ(b.colour(k), 0);
}

TEST(ContourHeaders, LargeCoordinatesAreScaledForTheBoxes) {
  Points p;
  p.square(-90000, -90000, 180000);
  p.square(-1000, -1000, 2000, true);
  Area a;
  ASSERT_EQ(run_fkhqk(p, a), 0);
  EXPECT_EQ(a.level(0), 0);
  EXPECT_EQ(a.level(1), 1);
}

TEST(PointInContour, Cases) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 100}});  // notch at the top
  struct Case {
    float tx, ty;
    int result;
  } cases[] = {
      {50, 25, -1},   {150, 25, 1},  {-10, 25, 1},  {10, 75, -1}, {50, 75, 1},
      {90, 75, -1},   {50, 50.1f, 1}, {50, 49.9f, -1}, {200, 50, 1}, {50, 0, 1},
      {101, 100, 1},  // the line through the two top corners
      {110, 0, 1},    // the line through the bottom edge
  };
  int first = 1, last = p.n();
  for (const auto& c : cases) {
    int r = 0;
    point_in_contour_(p.x.data(), p.y.data(), first, last, c.tx, c.ty, r);
    EXPECT_EQ(r, c.result) << c.tx << "," << c.ty;
  }
  // a contour that does not close exactly contains nothing
  p.x.back() = 0.001f;
  int r = 0;
  float tx = 50, ty = 25;
  point_in_contour_(p.x.data(), p.y.data(), first, last, tx, ty, r);
  EXPECT_EQ(r, 1);
}

TEST(PointInContour, VertexOnTheTestLine) {
  // a diamond: the left vertex lies on the line through the test point
  Points p;
  p.polygon({{0, 50}, {50, 0}, {100, 50}, {50, 100}});
  int first = 1, last = p.n(), r = 0;
  float tx = 50, ty = 50;
  point_in_contour_(p.x.data(), p.y.data(), first, last, tx, ty, r);
  EXPECT_EQ(r, -1);
  tx = 150;
  point_in_contour_(p.x.data(), p.y.data(), first, last, tx, ty, r);
  EXPECT_EQ(r, 1);
  // a spike touching the line from below counts twice (even)
  Points q;
  q.polygon({{0, 0}, {100, 0}, {100, 50}, {60, 50}, {50, 40}, {40, 50}, {0, 50}});
  // (test point above the spike's tip line: both neighbours of the tip are above)
  int lq = q.n();
  tx = 80, ty = 40;
  point_in_contour_(q.x.data(), q.y.data(), first, lq, tx, ty, r);
  EXPECT_EQ(r, -1);
}

TEST(ContourOrientation, Statuses) {
  Points p;
  p.square(0, 0, 10);
  float sense = 5;
  int status = -1, first = 1, last = 5;
  contour_orientation_(p.k.data(), p.x.data(), p.y.data(), first, last, sense, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sense, 1);
  int same = 1;
  contour_orientation_(p.k.data(), p.x.data(), p.y.data(), first, same, sense, status);
  EXPECT_EQ(status, 2);
  p.x[4] = 0.02f;
  contour_orientation_(p.k.data(), p.x.data(), p.y.data(), first, last, sense, status);
  EXPECT_EQ(status, 1);
  // a point with a negative kind is skipped: the area runs past it
  Points q;
  q.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  q.k.insert(q.k.begin() + 2, -13);
  q.x.insert(q.x.begin() + 2, 5);
  q.y.insert(q.y.begin() + 2, -1000);  // would flip the sense if counted
  int lq = q.n();
  contour_orientation_(q.k.data(), q.x.data(), q.y.data(), first, lq, sense, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sense, 1);
}

TEST(ContourLookup, Qk4poi) {
  Points p;
  p.square(0, 0, 100);
  p.square(20, 20, 10, true);
  Area a;
  ASSERT_EQ(run_fkhqk(p, a), 0);
  int sense = 0, level = 0, first = 0, last = 0, status = -1;
  int j = 2;
  qk4poi_(a.w.data(), j, sense, level, first, last, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sense, -1);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(last, 10);
  for (int bad : {0, 3, -1}) {
    first = -7;
    qk4poi_(a.w.data(), bad, sense, level, first, last, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(first, -7);
  }
}

TEST(SmallRoutines, VektoAndWeite) {
  float len, ux, uy;
  vekto_(0.0f, 0.0f, 3.0f, 4.0f, len, ux, uy);
  EXPECT_FLOAT_EQ(len, 5);
  EXPECT_FLOAT_EQ(ux, 0.6f);
  EXPECT_FLOAT_EQ(uy, 0.8f);
  vekto_(1.0f, 1.0f, 1.05f, 1.0f, len, ux, uy);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(ux, 1);
  EXPECT_EQ(uy, 0);
  const float v[] = {3, -2, 7, 1};
  float mn, mx;
  weite_(v, 4, mn, mx);
  EXPECT_EQ(mn, -2);
  EXPECT_EQ(mx, 7);
  weite_(v, 0, mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
}

// Lists long enough to be taken several values at a time: the first of equal smallest
// (largest) values stays, so zeros of both signs keep the sign of the first; a NaN counts
// only in first place; the extreme may sit in the last, odd places.
TEST(SmallRoutines, WeiteKeepsTheFirstOfEqualValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> v;
    float min, max;  // (NaN: a NaN is expected)
  };
  const Case cases[] = {
      {{5, 0.0f, 3, -0.0f, 8, 1, 2, 9, 4}, 0.0f, 9},
      {{5, -0.0f, 3, 0.0f, 8, 1, 2, 9, 4}, -0.0f, 9},
      {{-5, -0.0f, -3, 0.0f, -8, -1, -2, -9, -4}, -9, -0.0f},
      {{-5, 0.0f, -3, -0.0f, -8, -1, -2, -9, -4}, -9, 0.0f},
      {{nan, 1, 2, 3, 4, 5, 6, 7, 8}, nan, nan},
      {{3, 1, nan, 7, 2, 8, 4, 6, 5}, 1, 8},
      {{3, 1, 7, 2, 8, 4, 6, 5, 9, 10, nan}, 1, 10},
      {{3, 1, 7, 2, 8, 4, 6, -100}, -100, 8},
      {{3, 1, 7, 2, 8, 4, 6, 5, 9, 100, -100}, -100, 100},
      {{3, 1, 7, 2, 8, 4, 6, 5, 9, 10, 11, 0.5f}, 0.5f, 11},
  };
  for (const Case& c : cases) {
    float mn = 7, mx = 7;
    weite_(c.v.data(), static_cast<int>(c.v.size()), mn, mx);
    for (auto [got, want] : {std::pair{mn, c.min}, std::pair{mx, c.max}}) {
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << c.v.size();
      } else {
        EXPECT_EQ(got, want) << c.v.size();
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.v.size();
      }
    }
  }
}

// Tangent arrays for a point list.
struct Tangents {
  std::vector<float> tx, ty, g, cx, cy, cl;
  explicit Tangents(int n) : tx(n + 2), ty(n + 2), g(n + 2), cx(n + 2), cy(n + 2), cl(n + 2) {}
  void run(const Points& p, int first, int last) {
    curve_tangents_(first, last, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(),
                    g.data(), cx.data(), cy.data(), cl.data());
  }
};

constexpr double kPi = 3.14159265358979;

TEST(CurveTangents, CircleOfCurvePointsIsTangentToTheCircle) {
  Points p;
  const int m = 12;
  for (int i = 0; i <= m; ++i) {
    const double a = 2 * kPi * (i % m) / m;
    p.add(i == 0 ? 12 : 14, static_cast<float>(1000 * std::cos(a)),
          static_cast<float>(1000 * std::sin(a)));
  }
  Tangents t(p.n());
  t.run(p, 1, p.n());
  for (int i = 0; i < p.n(); ++i) {
    const double a = 2 * kPi * (i % m) / m;
    EXPECT_NEAR(t.tx[i], -std::sin(a), 1e-3) << i;
    EXPECT_NEAR(t.ty[i], std::cos(a), 1e-3) << i;
  }
  EXPECT_EQ(t.tx[0], t.tx[m]);
  EXPECT_EQ(t.ty[0], t.ty[m]);
  // chord data of the whole contour
  EXPECT_NEAR(t.cl[0], 2000 * std::sin(kPi / m), 0.01);
  EXPECT_NEAR(t.cx[0], -std::sin(kPi / m), 1e-5);
}

TEST(CurveTangents, ArcBetweenTwoTangentPointsFollowsTheStraights) {
  // straight up the left side, a half circle over the top, straight down: a tangent point
  // at each join.
  Points p;
  p.add(12, -100, -500);
  p.add(15, -100, 0);
  for (int i = 1; i < 6; ++i) {
    const double a = kPi - kPi * i / 6;
    p.add(14, static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a)));
  }
  p.add(15, 100, 0);
  p.add(13, 100, -500);
  p.add(13, -100, -500);
  Tangents t(p.n());
  t.run(p, 1, p.n());
  EXPECT_NEAR(t.tx[1], 0, 1e-4);  // arriving straight up
  EXPECT_NEAR(t.ty[1], 1, 1e-4);
  EXPECT_NEAR(t.tx[7], 0, 1e-4);  // leaving straight down
  EXPECT_NEAR(t.ty[7], -1, 1e-4);
  for (int i = 2; i < 7; ++i) {
    const double a = kPi - kPi * (i - 1) / 6;
    EXPECT_NEAR(t.tx[i], std::sin(a), 0.02) << i;
    EXPECT_NEAR(t.ty[i], -std::cos(a), 0.02) << i;
  }
  // the chord after the tangent point at the end of the run: straight down
  EXPECT_NEAR(t.cx[7], 0, 1e-6);
  EXPECT_NEAR(t.cy[7], -1, 1e-6);
  EXPECT_NEAR(t.cl[7], 500, 1e-3);
}

TEST(CurveTangents, RunBetweenCornersHasNaturalEnds) {
  // three curve points on a circle arc between two corners
  Points p;
  p.add(12, 0, 0);
  const double r = 1000;
  for (int i = 0; i <= 4; ++i) {
    const double a = kPi * 0.75 - kPi * 0.5 * i / 4;
    p.add(i == 0 || i == 4 ? 13 : 14, static_cast<float>(r * std::cos(a)),
          static_cast<float>(r * std::sin(a)));
  }
  p.add(13, 0, 0);
  Tangents t(p.n());
  t.run(p, 1, p.n());
  // the middle point's tangent is horizontal (symmetry), pointing right
  EXPECT_NEAR(t.ty[3], 0, 1e-5);
  EXPECT_NEAR(t.tx[3], 1, 1e-5);
  // the end tangents are mirror images and bend less than the circle's (natural ends)
  EXPECT_NEAR(t.tx[1], t.tx[5], 1e-5);
  EXPECT_NEAR(t.ty[1], -t.ty[5], 1e-5);
  EXPECT_GT(t.ty[1], 0);
  // the arrival tangent at the closing corner is kept in the coefficients
  EXPECT_FLOAT_EQ(t.g[3], t.tx[5]);
  EXPECT_FLOAT_EQ(t.g[4], t.ty[5]);
}

TEST(CurveTangents, SideTestClassifiesSegments) {
  struct Case {
    float t0x, t0y, t1x, t1y;
    int bend;
  } cases[] = {
      {0.6f, 0.8f, 0.6f, -0.8f, -1},   // bulges left, turns clockwise
      {0.6f, -0.8f, 0.6f, 0.8f, 1},    // bulges right
      {0.6f, 0.8f, 0.6f, 0.8f, 0},     // S-shaped
      {1.0f, 0.001f, 1.0f, -0.001f, 0},  // nearly straight
      {0.05f, 0.9987f, 0.05f, -0.9987f, 0},  // steep ends
  };
  for (const auto& c : cases) {
    float s0 = -1, s1 = -1, c0 = -1, c1 = -1;
    int bend = 99;
    tangent_side_test_(1.0f, 0.0f, c.t0x, c.t0y, c.t1x, c.t1y, s0, s1, c0, c1, bend);
    EXPECT_EQ(bend, c.bend) << c.t0x << "," << c.t0y;
  }
  float s0, s1, c0, c1;
  int bend;
  tangent_side_test_(1.0f, 0.0f, 0.6f, 0.8f, 0.8f, -0.6f, s0, s1, c0, c1, bend);
  EXPECT_FLOAT_EQ(s0, 0.8f);
  EXPECT_FLOAT_EQ(s1, 0.6f);
  EXPECT_FLOAT_EQ(c0, 0.6f);
  EXPECT_FLOAT_EQ(c1, 0.8f);
}

TEST(CurveTangents, BalanceTurnsTowardsTheFlatterSide) {
  float tx = 1, ty = 0;
  int done = 0;
  balance_tangent_(1, 0.5f, 0.1f, 0.4f, 0.1f, tx, ty, done);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(tx * tx + ty * ty, 1, 1e-6);
  EXPECT_GT(ty, 0);
  tx = 1, ty = 0;
  balance_tangent_(1, 0.11f, 0.1f, 0.1f, 0.1f, tx, ty, done);  // too little to matter
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tx, 1);
  EXPECT_EQ(ty, 0);
}

// The smoothing as its passes go step by step (the side test and the balance turn one
// segment at a time, forward and then backward over the reversed, negated tangents), to
// hold the routine's own, faster arrangement of the same steps to.
void smooth_step_by_step(int m, const float* chx, const float* chy, std::vector<float>& tx,
                         std::vector<float>& ty, float min_cosine) {
  struct State {
    int bend = 0;
    float s0 = 0, s1 = 0;
  };
  auto test = [&](float cx, float cy, float t0x, float t0y, float t1x, float t1y, State& st) {
    float c0 = 0, c1 = 0;
    tangent_side_test_(cx, cy, t0x, t0y, t1x, t1y, st.s0, st.s1, c0, c1, st.bend, min_cosine);
  };
  auto step = [&](float cx, float cy, float& t0x, float& t0y, float& t1x, float& t1y, State& st) {
    State now = st;
    test(cx, cy, t0x, t0y, t1x, t1y, now);
    if (st.bend != 0) {
      if (now.bend == 0) {
        t0x = t1x = cx;
        t0y = t1y = cy;
      } else if ((now.bend > 0) == (st.bend > 0)) {
        int done = 0;
        balance_tangent_(st.bend, st.s0, st.s1, now.s0, now.s1, t0x, t0y, done);
        if (done) test(cx, cy, t0x, t0y, t1x, t1y, now);
      }
    }
    st = now;
  };
  std::vector<float> vx(tx), vy(ty), wx(m + 1), wy(m + 1);
  for (int k = 0; k <= m; ++k) {
    wx[k] = -tx[m - k];
    wy[k] = -ty[m - k];
  }
  State fw, bw;
  test(chx[0], chy[0], vx[0], vy[0], vx[1], vy[1], fw);
  test(-chx[m - 1], -chy[m - 1], wx[0], wy[0], wx[1], wy[1], bw);
  for (int k = 1; k < m; ++k) {
    step(chx[k], chy[k], vx[k], vy[k], vx[k + 1], vy[k + 1], fw);
    step(-chx[m - 1 - k], -chy[m - 1 - k], wx[k], wy[k], wx[k + 1], wy[k + 1], bw);
  }
  for (int k = 0; k <= m; ++k) {
    float sx = vx[k] - wx[m - k], sy = vy[k] - wy[m - k];
    if (sx == 0 && sy == 0) {
      sx = 0;
      sy = 1;
    } else {
      const double l = std::sqrt(static_cast<double>(sx) * sx + static_cast<double>(sy) * sy);
      if (l > 0) {
        sx = static_cast<float>(sx / l);
        sy = static_cast<float>(sy / l);
      }
    }
    tx[k] = sx;
    ty[k] = sy;
  }
}

// The bits of a value; every value that is not a number alike (the sign a NaN takes
// follows the order the compiler gives the operands of a sum or product).
std::uint32_t bits_of(float v) {
  if (std::isnan(v)) return 0x7fc00000u;
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

TEST(CurveTangents, SmoothingEqualsTheStepByStepPasses) {
  // Runs of curve points between two corners, with tangents to smooth: a wave near the
  // chords (most segments bend and their tangents are turned), S-bends, straight stretches
  // (no sine), tangents across the chords (steep), repeated points (chords of no length)
  // and a tangent that is not a number; runs of 3 to 41 points (both ends of the join).
  enum Kind { kWave, kSBends, kStraight, kSteep, kRepeated, kNotANumber };
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;  // 0 .. 1
  };
  for (Kind kind : {kWave, kSBends, kStraight, kSteep, kRepeated, kNotANumber}) {
    for (int points = 3; points <= 41; ++points) {
      for (float min_cosine : {kSideTestCosine, kDisplaySideTestCosine}) {
        Points g;
        const int m = points - 1;
        for (int i = 0; i < points; ++i) {
          const float t = static_cast<float>(i);
          float py = 0;
          if (kind == kWave) py = std::round(300 * std::sin(t * 0.4f) + 20 * next());
          if (kind == kSBends) py = (i % 4 < 2 ? 1.0f : -1.0f) * std::round(40 + 30 * next());
          if (kind == kSteep) py = (i % 2) * 200.0f;
          float px = std::round(100 * t + (kind == kStraight ? 0 : 10 * next()));
          if (kind == kRepeated && i % 3 == 1) px = g.x.back(), py = g.y.back();
          g.add(i == 0 ? 12 : (i == m ? 13 : 14), px, py);
        }
        const int a = 1, b = points;
        std::vector<float> cx(points + 1), cy(points + 1), cl(points + 1), g0(points + 2);
        section_end_tangent_(a, b, a, b, g.k.data(), g.x.data(), g.y.data(), cx.data(), cy.data(),
                             cl.data());
        // tangents: the chord's direction turned a little (kWave, kRepeated), by more
        // (kSBends), straight along it (kStraight), across it (kSteep)
        std::vector<float> tx(points), ty(points);
        for (int i = 0; i < points; ++i) {
          const int c = std::min(i, m - 1);
          float angle = std::atan2(cy[c], cx[c]) + (next() - 0.5f) * 0.6f;
          if (kind == kSBends) angle += (i % 2 ? 0.5f : -0.5f);
          if (kind == kStraight) angle = std::atan2(cy[c], cx[c]);
          if (kind == kSteep) angle += (i % 2 ? 1.5f : -1.5f);
          tx[i] = std::cos(angle);
          ty[i] = std::sin(angle);
        }
        if (kind == kNotANumber) tx[points / 2] = std::nanf("");
        std::vector<float> expect_x(tx), expect_y(ty);
        smooth_step_by_step(m, cx.data(), cy.data(), expect_x, expect_y, min_cosine);
        smooth_curve_tangents_(a, b, g.k.data(), g.x.data(), g.y.data(), tx.data(), ty.data(),
                               g0.data(), cx.data(), cy.data(), cl.data(), min_cosine);
        for (int i = 0; i < points; ++i) {
          ASSERT_EQ(bits_of(tx[i]), bits_of(expect_x[i]))
              << "kind " << kind << ", " << points << " points, tangent " << i;
          ASSERT_EQ(bits_of(ty[i]), bits_of(expect_y[i]))
              << "kind " << kind << ", " << points << " points, tangent " << i;
        }
      }
    }
  }
}

}  // namespace

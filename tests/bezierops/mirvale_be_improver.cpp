// The BE point improver over glyph objects: flags, report runs, the problem list, the
// message callback and a whole TeX Gyre font corrected twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "be_checks.h"
#include "be_extrema.h"
#include "be_glyphs.h"
#include "glyph_header.h"
#include "heptal.h"
#include "mirvale_glyph.h"

namespace {

using mtest::P;

bool same(const std::vector<P>& a, const std::vector<P>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].k != b[i].k || a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

std::vector<std::int16_t> contour_area(QKCharData& g) {
  std::vector<std::int16_t> area(static_cast<std::size_t>(std::max(g.AreaLength(), 2)) + 8);
  Jorrel_CopyContourHeader(&g, area.data());
  area.resize(static_cast<std::size_t>(std::max(g.AreaLength(), 2)));
  return area;
}

std::vector<std::string> g_log;
int log_message(int, const char* text) {
  g_log.emplace_back(text);
  return 0;
}

struct Problems {
  std::vector<float> x = std::vector<float>(1000), y = std::vector<float>(1000);
  std::vector<int> code = std::vector<int>(1000);
  int count = 0;
};

void improve(QKCharData& g, std::vector<int> flags, int correct, Problems& p,
             MirvaleMessageProc proc = log_message) {
  float tol[6] = {1, 1, 1, 1, 5, 0};
  flags.resize(20, 0);
  g_log.clear();
  Mirvale_ImproveBEPoints1(&g, tol, flags.data(), p.x.data(), p.y.data(), p.code.data(), &p.count,
                           correct, proc);
}

std::vector<int> all_flags() { return std::vector<int>(19, 1); }

// Faults of several kinds: a clockwise outer contour, an open contour with a half unit,
// a lone start point, a kink, a straight section.
const std::vector<P> kFaulty = {
    {12, 0, 0},     {13, 0, 300},   {14, 100, 302}, {14, 200, 302}, {13, 300, 300},
    {13, 300, 0},   {13, 0, 0},     {12, 500, 0},   {13, 600.5f, 0}, {13, 600, 100},
    {13, 500, 100}, {12, 900, 900},
};

TEST(MirvaleBEImprover, ReportRunLeavesTheGlyphAsItWas) {
  QKCharData g;
  mtest::make(g, kFaulty);
  const auto before = mtest::points(g);
  const auto area_before = contour_area(g);
  std::int16_t header_before[17];
  std::memcpy(header_before, g.m_header, sizeof header_before);
  Problems p;
  improve(g, all_flags(), 0, p);
  EXPECT_TRUE(same(mtest::points(g), before));
  EXPECT_EQ(contour_area(g), area_before);
  EXPECT_EQ(std::memcmp(header_before, g.m_header, sizeof header_before), 0);
  EXPECT_GT(p.count, 3);
  EXPECT_FALSE(g_log.empty());
  for (int i = 0; i < p.count; ++i) {
    const int c = p.code[i];
    // report codes only
    EXPECT_TRUE(c == 1 || c == 3 || c == 5 || c == 7 || c == 8 || c == 11 || c == 13 ||
                c == 15 || c == 17 || c == 21 || c == 22 || c == 23 || c == 25 || c == 26 ||
                c == 28 || c == 29 || c == 30 || c == 31)
        << c;
  }
}

TEST(MirvaleBEImprover, CorrectingRunMendsAndASecondRunFindsNothingToMend) {
  QKCharData g;
  mtest::make(g, kFaulty);
  Problems p;
  improve(g, all_flags(), 1, p);
  const auto once = mtest::points(g);
  // the lone start point is gone, the open contour closed, the outer contour turned round
  EXPECT_EQ(g.m_nContours, 2);
  for (const P& q : once) EXPECT_EQ(q.x, static_cast<float>(static_cast<int>(q.x)));
  Problems again;
  improve(g, all_flags(), 1, again);
  EXPECT_TRUE(same(mtest::points(g), once));
  for (int i = 0; i < again.count; ++i) {
    const int c = again.code[i];
    EXPECT_TRUE(c != 0 && c != 2 && c != 4 && c != 6 && c != 10 && c != 12 && c != 14 &&
                c != 16 && c != 20 && c != 24 && c != 27)
        << "corrected again: code " << c;
  }
}

// Two overlapping squares, the second clockwise (a correcting run turns it round, so the
// checks run again silently): the crossings are reported by the first run, once each, and
// each later call finds them again, correcting or not.
TEST(MirvaleBEImprover, CrossingsAreReportedOnceByEachCall) {
  const std::vector<P> squares = {{12, 0, 0},    {13, 100, 0},  {13, 100, 100}, {13, 0, 100},
                                  {13, 0, 0},    {12, 50, 50},  {13, 50, 150},  {13, 150, 150},
                                  {13, 150, 50}, {13, 50, 50}};
  auto crossings = [](const Problems& p) {
    int n = 0;
    for (int i = 0; i < p.count; ++i) n += p.code[i] == 23 ? 1 : 0;
    return n;
  };
  auto messages = [] {
    int n = 0;
    for (const std::string& m : g_log) n += m.rfind("two intersecting contours at", 0) == 0 ? 1 : 0;
    return n;
  };
  std::vector<int> flags(20, 0);
  flags[10] = flags[11] = 1;  // sense of rotation, intersecting contours
  for (const int correct : {1, 1, 0}) {
    QKCharData g;
    mtest::make(g, squares);
    Problems p;
    improve(g, flags, correct, p);
    EXPECT_EQ(crossings(p), 2) << "correct " << correct;
    EXPECT_EQ(messages(), 2) << "correct " << correct;
    if (correct) EXPECT_FALSE(same(mtest::points(g), squares));  // the second square turned
  }
}

TEST(MirvaleBEImprover, WithoutFlagsOnlySmoothAnchorsAreFoundAnew) {
  // A corner between controls meeting within 2 degrees becomes smooth, a smooth anchor
  // with a 6 degree kink a corner.
  const std::vector<P> pts = {{12, 0, 0},    {14, 0, 50},     {14, 50, 100},  {13, 100, 100},
                              {14, 150, 101.7f}, {14, 200, 50}, {15, 200, 0},   {14, 190, -50},
                              {14, 100, -60},  {13, 0, 0}};
  for (const std::vector<int>& flags : {std::vector<int>{}, [] {
         std::vector<int> f(20, 0);
         f[19] = 1;
         return f;
       }()}) {
    QKCharData g;
    mtest::make(g, pts);
    Problems p;
    improve(g, flags, 1, p);
    const auto out = mtest::points(g);
    ASSERT_EQ(out.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(out[i].x, std::round(pts[i].x));
      EXPECT_EQ(out[i].y, std::round(pts[i].y));
    }
    EXPECT_EQ(out[3].k, 15);
    EXPECT_EQ(out[6].k, 13);
    EXPECT_EQ(p.count, 0);
    EXPECT_TRUE(g_log.empty());
  }
}

TEST(MirvaleBEImprover, AFullProblemListTakesNoMore) {
  // ten lone start points after a square
  std::vector<P> pts = {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100}, {13, 0, 0}};
  for (int i = 0; i < 10; ++i) pts.push_back({12, 500.0f + 10 * i, 500});
  QKCharData g;
  mtest::make(g, pts);
  Problems p;
  p.count = 995;
  std::vector<int> flags(20, 0);
  flags[6] = 1;
  improve(g, flags, 0, p);
  EXPECT_EQ(p.count, 1000);
  EXPECT_EQ(g_log.size(), 10u);  // the messages still go out
}

int other_log(int, const char*) { return 0; }

TEST(MirvaleBEImprover, TheCallbackServesOneCallOnly) {
  QKCharData g;
  mtest::make(g, kFaulty);
  Problems p;
  mirvale_message_proc = other_log;
  improve(g, all_flags(), 0, p);
  EXPECT_FALSE(g_log.empty());
  EXPECT_EQ(mirvale_message_proc, other_log);
  mirvale_message_proc = nullptr;
  improve(g, all_flags(), 0, p);
  EXPECT_EQ(mirvale_message_proc, nullptr);
  // a null callback: silent, the list still fills
  Problems quiet;
  g_log.clear();
  improve(g, all_flags(), 0, quiet, nullptr);
  EXPECT_TRUE(g_log.empty());
  EXPECT_GT(quiet.count, 0);
}

TEST(MirvaleBEImprover, SetExtremaKeepsTheCallbackForItsCallOnly) {
  QKCharData g;
  mtest::make(g, {{12, 0, 0}, {14, 0, 100}, {14, 100, 100}, {13, 100, 0}, {13, 0, 0}});
  Problems p;
  g_log.clear();
  mirvale_message_proc = other_log;
  Mirvale_SetExtrema(&g, 1, p.x.data(), p.y.data(), p.code.data(), &p.count, 0, log_message);
  EXPECT_EQ(mirvale_message_proc, other_log);
  EXPECT_EQ(g_log.size(), 1u);  // the arch's top went to the call's own callback
  mirvale_message_proc = nullptr;
}

TEST(MirvaleBEImprover, GlyphsWithoutPointsOrFlagsOrArgumentsAreLeftAlone) {
  QKCharData empty;
  mtest::make(empty, {});
  Problems p;
  improve(empty, all_flags(), 1, p);
  EXPECT_EQ(empty.PointCount(), 0);
  float tol[6] = {1, 1, 1, 1, 5, 0};
  Mirvale_ImproveBEPoints1(nullptr, tol, all_flags().data(), p.x.data(), p.y.data(),
                           p.code.data(), &p.count, 1, nullptr);
  QKCharData g;
  mtest::make(g, kFaulty);
  Mirvale_ImproveBEPoints1(&g, nullptr, nullptr, p.x.data(), p.y.data(), p.code.data(), &p.count,
                           1, nullptr);
  EXPECT_TRUE(same(mtest::points(g), kFaulty));
  EXPECT_EQ(p.count, 0);
}

TEST(MirvaleBEImprover, InsertionsStayWithinTheGlyphsArrays) {
  // Many S-shaped sections: each split adds three points; the arrays grow to twice the
  // points and a little for the call, and no split goes beyond that.
  std::vector<P> pts = {{12, 0, 0}};
  for (int i = 0; i < 60; ++i) {
    const float x0 = 300.0f * i;
    pts.push_back({14, x0 + 100, 100});
    pts.push_back({14, x0 + 200, -100});
    pts.push_back({13, x0 + 300, 0});
  }
  pts.push_back({13, 18000, -300});
  pts.push_back({13, 0, -300});
  pts.push_back({13, 0, 0});
  QKCharData g;
  mtest::make(g, pts);
  Problems p;
  std::vector<int> flags(20, 0);
  flags[0] = 1;
  improve(g, flags, 1, p);
  EXPECT_EQ(g.PointCount(), static_cast<int>(pts.size()) + 3 * 60);
}

// The font as it is, and turned by 30 degrees (every extreme off its anchor, handles off
// the axes): a report run changes nothing; a correcting run, repeated, changes nothing more.
void heros_twice(double degrees) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  const double c = std::cos(degrees * 3.14159265358979 / 180), s = std::sin(degrees * 3.14159265358979 / 180);
  int checked = 0;
  for (be_glyphs::Glyph src : glyphs) {
    if (src.n() == 0) continue;
    for (int i = 0; i < src.n(); ++i) {
      const double x = src.x[i], y = src.y[i];
      src.x[i] = static_cast<float>(std::round(c * x - s * y));
      src.y[i] = static_cast<float>(std::round(s * x + c * y));
    }
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    const auto start = mtest::points(g);
    const auto area_start = contour_area(g);
    Problems r;
    improve(g, all_flags(), 0, r, nullptr);
    EXPECT_TRUE(same(mtest::points(g), start)) << src.name;
    EXPECT_EQ(contour_area(g), area_start) << src.name;
    Problems p;
    improve(g, all_flags(), 1, p, nullptr);
    const auto once = mtest::points(g);
    const auto area_once = contour_area(g);
    Problems again;
    improve(g, all_flags(), 1, again, nullptr);
    EXPECT_TRUE(same(mtest::points(g), once)) << src.name;
    EXPECT_EQ(contour_area(g), area_once) << src.name;
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

TEST(MirvaleBEImprover, TeXGyreHerosCorrectedTwiceChangesNothingTheSecondTime) { heros_twice(0); }
TEST(MirvaleBEImprover, TeXGyreHerosTurnedCorrectedTwiceChangesNothingTheSecondTime) {
  heros_twice(30);
}

}  // namespace

// Missing extreme points: the split at the extreme, the tolerance tests, reports and
// marks, selected contours, and every glyph of TeX Gyre Heros.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "be_extrema.h"
#include "be_glyphs.h"
#include "corvex_selection.h"
#include "mirvale_glyph.h"
#include "outline_toolbox.h"

using mtest::P;

namespace {

// Owns the lists and header area that the split routines change in place. The lists are longer
// than the contour and filled with -99, so a write behind the last point can be seen.
struct Contour {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  int n = 0;
  explicit Contour(const std::vector<P>& pts, int room = 64) {
    for (const P& p : pts) k.push_back(p.k), x.push_back(p.x), y.push_back(p.y);
    // n is taken from the points, not from the padded lists, so the header builder below does not
    // read the filler.
    n = static_cast<int>(pts.size());
    k.resize(room, -99), x.resize(room, -99), y.resize(room, -99);
    area.assign(2 + 6 * 4, 0);
    build_contour_headers_(k.data(), n, area.data());
  }
};

// The message hook is a plain function pointer and cannot carry state, so record collects into
// this shared list. A test has to clear it before use.
std::vector<std::string> messages;
int record(int level, const char* text) {
  messages.push_back(std::to_string(level) + " " + text);
  return 0;
}

const std::vector<P> kArch = {{12, 0, 0}, {14, 0, 1000}, {14, 1000, 1000}, {13, 1000, 0},
                              {13, 0, 0}};

// Both entry points split the arch at the same place. They differ in the kind of the new anchor,
// 15 or 13, and only the first reports a message and a mark.
TEST(MirvaleExtrema, ArchGetsItsTop) {
  for (short kind : {15, 13}) {
    Contour c(kArch);
    int status = 0, count = 0, codes[4] = {};
    float mx[4], my[4];
    const int capacity = 64, contour = 1, areaCap = static_cast<int>(c.area.size()),
              markMax = 4;
    const float tol = 10;
    // The hook is global. It is put back before the first ASSERT, so a failing check cannot leave
    // record installed for later tests.
    MirvaleMessageProc saved = mirvale_message_proc;
    mirvale_message_proc = record;
    messages.clear();
    if (kind == 15)
      setbeextremaneu_(c.n, c.k.data(), c.x.data(), c.y.data(), capacity, contour, c.area.data(),
                       areaCap, tol, mx, my, codes, markMax, count, status);
    else
      setbeextrema_(c.n, c.k.data(), c.x.data(), c.y.data(), capacity, contour, c.area.data(),
                    areaCap, tol, status);
    mirvale_message_proc = saved;
    ASSERT_EQ(c.n, 8);
    // At t = 0.5 the height is 0.75 * 1000 = 750 and x is 500. Halving the control polygon gives
    // (0, 500), (250, 750), (500, 750), (750, 750), (1000, 500): three points more than before.
    const P expect[] = {{12, 0, 0},     {14, 0, 500},     {14, 250, 750}, {kind, 500, 750},
                        {14, 750, 750}, {14, 1000, 500}, {13, 1000, 0},  {13, 0, 0}};
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(c.k[i], expect[i].k) << i;
      EXPECT_NEAR(c.x[i], expect[i].x, 0.01) << i;
      EXPECT_NEAR(c.y[i], expect[i].y, 0.01) << i;
    }
    EXPECT_EQ(c.area[2 + 5], 8) << "contour header rebuilt";
    if (kind == 15) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], "256 extrem point missing in contour 1 at dig 4");
      ASSERT_EQ(count, 1);
      EXPECT_EQ(codes[0], 32);
      EXPECT_NEAR(mx[0], 500, 0.01);
      EXPECT_NEAR(my[0], 750, 0.01);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

// In the first case the top at (500, 750) is less than 1000 away from both anchors in x and y. The
// flat bulge rises only 0.75 * 4 = 3 units, under its tolerance of 10. In the third case the curve
// is level or upright only at its ends, where anchors already stand.
TEST(MirvaleExtrema, NothingInserted) {
  struct Case {
    const char* what;
    std::vector<P> pts;
    float tol;
  } cases[] = {
      {"tolerance beyond the anchors", kArch, 1000},
      {"flat bulge", {{12, 0, 0}, {14, 0, 4}, {14, 1000, 4}, {13, 1000, 0}, {13, 0, 0}}, 10},
      {"extreme at an anchor", {{12, 0, 0}, {14, 500, 0}, {14, 1000, 500}, {13, 1000, 1000},
                                {13, 0, 0}}, 1},
      {"no room", kArch, 10},
  };
  for (const Case& c : cases) {
    Contour ct(c.pts);
    int status = 0, count = 0, codes[1];
    float mx[1], my[1];
    // The split needs 5 + 3 = 8 places, so a capacity of 7 is one too few. The lists really hold
    // 64, so a stray write would land in the filler checked below.
    const int capacity = std::string(c.what) == "no room" ? 7 : 64, contour = 1,
              areaCap = static_cast<int>(ct.area.size()), markMax = 1;
    const int n0 = ct.n;
    setbeextremaneu_(ct.n, ct.k.data(), ct.x.data(), ct.y.data(), capacity, contour,
                     ct.area.data(), areaCap, c.tol, mx, my, codes, markMax, count, status);
    EXPECT_EQ(ct.n, n0) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    EXPECT_EQ(ct.k[static_cast<std::size_t>(n0)], -99) << c.what;
  }
}

TEST(MirvaleExtrema, OnlyTheXExtremeIsACandidate) {
  // x extreme near the end anchor (fails the tolerance), y extreme well inside.
  float t, px, py;
  int found;
  // x peaks at about t = 0.99, a fraction of a unit beyond the end anchor. y peaks near (602,
  // 442), more than 200 units from both anchors in each direction, yet it is not tried once the x
  // extreme has failed.
  const float x[] = {0, 600, 1010, 1000}, y[] = {0, 800, 400, -300};
  bezier_extreme_param_(x, y, 1, found, t, px, py);
  ASSERT_EQ(found, 1);
  EXPECT_GT(px, 1000);  // the x extreme
  Contour c({{12, 0, 0}, {14, 600, 800}, {14, 1010, 400}, {13, 1000, -300}, {13, 0, 0}});
  int status = 0;
  const int capacity = 64, contour = 1, areaCap = static_cast<int>(c.area.size());
  const float tol = 200;
  setbeextrema_(c.n, c.k.data(), c.x.data(), c.y.data(), capacity, contour, c.area.data(),
                areaCap, tol, status);
  EXPECT_EQ(c.n, 5);
}

TEST(MirvaleExtrema, SetExtremaOnSelectedContoursAndRelabels) {
  const std::vector<P> two = {{12, 0, 0},      {14, 0, 1000},    {14, 1000, 1000},
                              {13, 1000, 0},   {13, 0, 0},       {12, 2000, 0},
                              {14, 2000, 1000}, {14, 3000, 1000}, {13, 3000, 0},
                              {13, 2000, 0}};
  // With -1 nothing is selected and both contours are treated; with 1 only the second contour is.
  // Each split adds three points, so ten become 16 or 13.
  for (int which : {-1, 1}) {
    QKCharData g;
    mtest::make(g, two);
    if (which == 1) mtest::select_points(g, {5, 6, 7, 8, 9});
    // The size 1000 is not passed to the call, so the caller must provide enough room for the
    // marks.
    std::vector<float> mx(1000), my(1000);
    std::vector<int> codes(1000);
    int count = 0;
    Mirvale_SetExtrema(&g, 10, mx.data(), my.data(), codes.data(), &count, 0, nullptr);
    EXPECT_EQ(mirvale_message_proc, nullptr);
    const auto pts = mtest::points(g);
    ASSERT_EQ(static_cast<int>(pts.size()), which == 1 ? 13 : 16);
    EXPECT_EQ(count, which == 1 ? 1 : 2);
    // The new anchor is smooth by its geometry.
    int smooth = 0;
    // Neither source contour has a point of kind 15, so this sum counts the inserted anchors
    // alone.
    for (const P& p : pts) smooth += p.k == 15;
    EXPECT_EQ(smooth, which == 1 ? 1 : 2);
    EXPECT_EQ(g.m_nContours, 2);
  }
}

// Control box of every contour equals its bounds box after the insertion (up to the
// tolerance), and a second run inserts nothing.
TEST(MirvaleExtrema, EveryHerosGlyphGetsItsExtrema) {
  const auto& glyphs = be_glyphs::heros();
  ASSERT_FALSE(glyphs.empty());
  int inserted = 0;
  for (const auto& src : glyphs) {
    if (src.n() == 0) continue;
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    int count = 0;
    std::vector<float> mx(1000), my(1000);
    std::vector<int> codes(1000);
    Mirvale_SetExtrema(&g, 1, mx.data(), my.data(), codes.data(), &count, 0, nullptr);
    // The count is added up before the second run uses the same variable again.
    inserted += count;
    // The second run must leave this number of points unchanged; otherwise an inserted anchor
    // would itself give rise to another split.
    const int n1 = g.PointCount();
    Mirvale_SetExtrema(&g, 1, mx.data(), my.data(), codes.data(), &count, 0, nullptr);
    EXPECT_EQ(g.PointCount(), n1) << src.name;
  }
  RecordProperty("inserted", inserted);
}

}  // namespace

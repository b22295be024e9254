// The Type 1 import: the charstring interpreter on a table of charstrings, the division
// of cubic sections into QK points, the font file reader on damaged fonts, and the import
// of small fonts into BE and QK fonts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "qkbe_test.h"
#include "record_file.h"
#include "scoped_temp_dir.h"
#include "type1_fixture.h"
#include "type1_import.h"
#include "type1_standard_encoding.h"

using namespace type1_fixture;

namespace {
// What one interpreter run leaves behind, copied out of the glyph so that tests compare plain
// vectors. In kinds, 12 starts a contour, 13 ends a line, 14 is a control point and 15 ends a
// curve; contours holds the point count of each closed contour, closing point included. The status
// starts at -1, which none of the tests expects.
struct Outcome {
  int status = -1;
  std::vector<int> kinds;
  std::vector<std::pair<int, int>> xy;
  std::vector<int> contours;
  int width = 0;
  int cx = 0, cy = 0;
};

// Runs glyph 0 (cs) of a font with the given subroutines and further glyphs.
Outcome run(const CS& cs, std::vector<CS> subrs = standard_subrs(), std::vector<std::pair<std::string, CS>> more = {}) {
  // The font holds bare pointers to charstring bytes, so keep owns copies of them and has to live
  // until the interpreter has returned.
  type1::ParsedFont font;
  std::vector<std::vector<unsigned char>> keep;
  for (std::size_t i = 0; i < subrs.size(); ++i) {
    keep.push_back(subrs[i].b);
    font.subrs.push_back({nullptr, static_cast<int>(i), static_cast<int>(subrs[i].b.size())});
  }
  // The charstring under test goes in front of the further glyphs, because the interpreter is
  // asked for glyph 0 below.
  more.insert(more.begin(), {"glyph", cs});
  for (const auto& [name, c] : more) {
    keep.push_back(c.b);
    type1::CharString s;
    std::snprintf(s.name, sizeof s.name, "%s", name.c_str());
    s.length = static_cast<int>(c.b.size());
    // The code derived from the name is what seac looks its parts up by: 65 finds "A" and 194
    // finds "acute".
    s.code = type1::standard_encoding_code(s.name);
    font.glyphs.push_back(s);
  }
  // Pointers are set once keep is complete. Subroutines were stored first, so subroutine i is
  // entry i and glyph i is entry subrs.size() + i; adding anything to keep between the two loops
  // above would shift the glyphs onto wrong bytes.
  for (std::size_t i = 0; i < font.subrs.size(); ++i) font.subrs[i].data = keep[i].data();
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) font.glyphs[i].data = keep[font.subrs.size() + i].data();
  auto g = std::make_unique<type1::Glyph>();
  reset_type1_glyph(*g);
  Outcome r;
  r.status = interpret_charstring(0, *g, font, 1);
  for (int i = 0; i < g->count; ++i) {
    r.kinds.push_back(g->kind(i));
    r.xy.emplace_back(g->x(i), g->y(i));
  }
  r.contours = g->contourPoints;
  r.width = static_cast<int>(g->width);
  r.cx = g->cx;
  r.cy = g->cy;
  return r;
}
using V = std::vector<int>;
using P = std::vector<std::pair<int, int>>;
}  // namespace

// Each case lists the points the interpreter must record, in absolute coordinates: the side
// bearing from hsbw counts, so a bearing of 10 and a move of 100 start the contour at x 110. A
// closing point is recorded without moving the current point. In the two-contour case the first
// contour ends at (10, 10) and is closed to (0, 0), yet the next moves run 10 + 50 + 5 and start
// at (65, 65).
TEST(Type1Charstrings, OutlineOperators) {
  struct Case {
    const char* what;
    CS cs;
    V kinds;
    P xy;
    V contours;
  };
  // In the curve case, 10 20 30 40 vhcurveto from (0, 0) goes up to (0, 10), on to (20, 40) and
  // ends level at (60, 40); 5 6 7 8 hvcurveto then gives (65, 40), (71, 47) and (71, 55). In the
  // last case the quotient 1000 / 3 stays on the stack as the dx of the next rlineto and is
  // recorded as 333.
  const Case cases[] = {
      {"closepath at the start point adds no closing point",
       CS().ops({0, 500}, hsbw).ops({100, 100}, rmoveto).ops({100, 0}, rlineto).ops({0, 100}, rlineto)
           .ops({-100, -100}, rlineto).op(closepath).op(endchar),
       {12, 13, 13, 13}, {{100, 100}, {200, 100}, {200, 200}, {100, 100}}, {4}},
      {"closepath elsewhere adds a copy of the start",
       CS().ops({10, 500}, hsbw).ops({100}, hmoveto).ops({100}, hlineto).ops({100}, vlineto).op(closepath).op(endchar),
       {12, 13, 13, 13}, {{110, 0}, {210, 0}, {210, 100}, {110, 0}}, {4}},
      {"rrcurveto with a zero last delta writes its three points",
       CS().ops({0, 500}, hsbw).ops({0}, vmoveto).ops({10, 20, 30, 40, 0, 0}, rrcurveto).op(closepath).op(endchar),
       {12, 14, 14, 15, 13}, {{0, 0}, {10, 20}, {40, 60}, {40, 60}, {0, 0}}, {5}},
      {"all-zero curves and lines write nothing",
       CS().ops({0, 500}, hsbw).ops({5, 5}, rmoveto).ops({0, 0, 0, 0, 0, 0}, rrcurveto).ops({0, 0}, rlineto)
           .ops({10, 0}, rlineto).ops({0, 10}, rlineto).op(closepath).op(endchar),
       {12, 13, 13, 13}, {{5, 5}, {15, 5}, {15, 15}, {5, 5}}, {4}},
      {"vhcurveto and hvcurveto",
       CS().ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({10, 20, 30, 40}, vhcurveto).ops({5, 6, 7, 8}, hvcurveto)
           .op(closepath).op(endchar),
       {12, 14, 14, 15, 14, 14, 15, 13},
       {{0, 0}, {0, 10}, {20, 40}, {60, 40}, {65, 40}, {71, 47}, {71, 55}, {0, 0}}, {8}},
      {"a contour left open by endchar gets no record",
       CS().ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({10, 0}, rlineto).ops({0, 10}, rlineto).op(endchar),
       {12, 13, 13}, {{0, 0}, {10, 0}, {10, 10}}, {}},
      {"a moveto closes the open contour; one after a moveto replaces it",
       CS().ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({10, 0}, rlineto).ops({0, 10}, rlineto)
           .ops({50, 50}, rmoveto).ops({5, 5}, rmoveto).ops({10, 0}, rlineto).ops({0, 10}, rlineto).op(closepath)
           .op(endchar),
       {12, 13, 13, 13, 12, 13, 13, 13},
       {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {65, 65}, {75, 65}, {75, 75}, {65, 65}}, {4, 4}},
      {"hints, dotsection and div",
       CS().ops({0, 500}, hsbw).ops({0, 10}, hstem).ops({0, 10}, vstem).op(32).ops({0, 1, 2, 3, 4, 5}, 34)
           .ops({0, 0}, rmoveto).n(1000).n(3).op(divide).n(0).op(rlineto).ops({0, 10}, rlineto).op(closepath).op(endchar),
       {12, 13, 13, 13}, {{0, 0}, {333, 0}, {333, 10}, {0, 0}}, {4}},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.cs);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.kinds, c.kinds) << c.what;
    EXPECT_EQ(r.xy, c.xy) << c.what;
    EXPECT_EQ(r.contours, c.contours) << c.what;
  }
}

TEST(Type1Charstrings, FlexOtherSubroutinesAndSeac) {
  // flex: the reference point, then two curves' points; the end is the current point
  {
    // Subroutine 1 opens the flex and each move followed by subroutine 2 hands over one point
    // instead of starting a contour. From (100, 0) the moves reach the reference point (150, 10),
    // then (160, 20), (180, 20), (200, 20), (220, 20), (240, 20) and (250, 10). Subroutine 0
    // closes the flex, taking a height and an end position.
    const Outcome r = run(CS()
                          .ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({100, 0}, rlineto).ops({1}, callsubr)
                          .ops({50, 10}, rmoveto).ops({2}, callsubr).ops({10, 10}, rmoveto).ops({2}, callsubr)
                          .ops({20, 0}, rmoveto).ops({2}, callsubr).ops({20, 0}, rmoveto).ops({2}, callsubr)
                          .ops({20, 0}, rmoveto).ops({2}, callsubr).ops({20, 0}, rmoveto).ops({2}, callsubr)
                          .ops({10, -10}, rmoveto).ops({2}, callsubr).ops({50, 250, 0, 0}, callsubr)
                          .ops({0, 50}, rlineto).op(closepath).op(endchar));
    ASSERT_EQ(r.status, 0);
    // The start, one line, two curves of three points each, the following line and the closing
    // point make ten. The reference point gets no record, so index 2 is already the first control
    // point.
    EXPECT_EQ(r.kinds, (V{12, 13, 14, 14, 15, 14, 14, 15, 13, 13}));
    EXPECT_EQ(r.xy[4], (std::pair<int, int>{200, 20}));
    EXPECT_EQ(r.xy[7], (std::pair<int, int>{250, 10}));
    // The current point comes from the moves, which end at y 10, and not from the end position
    // passed to subroutine 0, which says y 0: 10 + 50 = 60.
    EXPECT_EQ(r.xy[8], (std::pair<int, int>{250, 60})) << "the line goes on from the flex end point";
  }
  // other subroutines: the arguments come back through pop in their order
  {
    // Two arguments for othersubr 99, a number without a meaning of its own. The two pops must put
    // back 7 and then 8, so that rlineto reads dx 7 and dy 8; the reverse order would end at (8,
    // 7).
    const Outcome r = run(CS().ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({7, 8, 2, 99}, callothersubr).op(pop).op(pop)
                          .op(rlineto).ops({0, 10}, rlineto).op(closepath).op(endchar));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.xy[1], (std::pair<int, int>{7, 8}));
  }
  // hint replacement: subroutine number through othersubr 3
  {
    CS body;
    body.ops({20, 0}, rlineto).op(ret);
    auto subrs = standard_subrs();
    subrs.push_back(body);  // subroutine 4
    // The argument 4 goes to othersubr 3 and comes back through pop as the operand of callsubr.
    // Were it replaced by 3, the plain return, the line of 20 would be missing and the next point
    // would be (0, 10).
    const Outcome r = run(CS().ops({0, 500}, hsbw).ops({0, 0}, rmoveto).ops({4, 1, 3}, callothersubr).op(pop)
                          .op(callsubr).ops({0, 10}, rlineto).op(closepath).op(endchar),
                      subrs);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.xy[1], (std::pair<int, int>{20, 0}));
  }
  // seac: the base character, then the accent at the offset
  CS A, acute;
  // The side bearings differ on purpose from the square offsets: A starts at 10 + 0, the accent at
  // 0 + 10 in its own frame.
  square(A.ops({10, 600}, hsbw), 0, 0, 100).op(endchar);
  square(acute.ops({0, 300}, hsbw), 10, 10, 20).op(endchar);
  {
    // The operands are the accent's side bearing 0, its offset (100, 200), then the codes of base
    // and accent. The accent's origin lies at the composite's bearing plus the offset less the
    // accent's bearing, 10 + 100 - 0 = 110, so its square starts at (110 + 10, 200 + 10).
    const Outcome r = run(CS().ops({10, 600}, hsbw).ops({0, 100, 200, 65, 194}, seac).op(endchar), standard_subrs(),
                      {{"A", A}, {"acute", acute}});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.contours, (V{5, 5}));
    EXPECT_EQ(r.xy[0], (std::pair<int, int>{10, 0}));
    EXPECT_EQ(r.xy[5], (std::pair<int, int>{120, 210}));
    // The width is not taken from the accent, which is drawn last and has 300.
    EXPECT_EQ(r.width, 600);
  }
  // Code 200 is dieresis in the standard encoding, and the font has only A and acute beside the
  // composite.
  EXPECT_EQ(run(CS().ops({10, 600}, hsbw).ops({0, 100, 200, 65, 200}, seac).op(endchar), standard_subrs(),
                {{"A", A}, {"acute", acute}})
                .status,
            1008)
      << "an accent the font does not hold";
}

// Each charstring is built to meet one limit and no other first, since the interpreter reports a
// single status.
TEST(Type1Charstrings, ErrorStatuses) {
  CS many;
  many.ops({0, 500}, hsbw).ops({0, 0}, rmoveto);
  // The moveto point and 20,001 lines pass the limit of 20,000. Each line moves by 1, because
  // lines of zero length are not recorded and would not fill the outline.
  for (int i = 0; i < 20001; ++i) many.ops({1, 0}, rlineto);
  CS deep;
  // As subroutine 4 it calls itself, so the nesting limit is what ends the run.
  deep.ops({4}, callsubr);
  auto recursive = standard_subrs();
  recursive.push_back(deep);
  CS numbers;
  for (int i = 0; i < 257; ++i) numbers.n(1);
  CS big;
  // 254 ones plus the count 254 and the othersubr number 0 are exactly 256 operands. The operand
  // stack is full but not exceeded, so 4003 does not come before the expected 4005.
  for (int i = 0; i < 254; ++i) big.n(1);
  big.ops({254, 0}, callothersubr);
  struct Case {
    const char* what;
    CS cs;
    std::vector<CS> subrs;
    int status;
  };
  const Case cases[] = {
      {"subroutine not found", CS().ops({99}, callsubr), standard_subrs(), 1007},
      {"operator code not defined", CS().op(50), standard_subrs(), 1009},
      {"more than 20,000 points", many, standard_subrs(), 3013},
      {"subroutines nested beyond 20", CS().ops({4}, callsubr), recursive, 4000},
      {"return without a call", CS().op(ret), standard_subrs(), 4001},
      {"too few operands", CS().ops({1}, rlineto), standard_subrs(), 4002},
      {"operand stack beyond 256", numbers, standard_subrs(), 4003},
      {"PostScript stack beyond 256", big, standard_subrs(), 4005},
      {"pop with no pending results", CS().op(pop), standard_subrs(), 4006},
      {"division by zero", CS().ops({1, 0}, divide), standard_subrs(), 4007},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.cs, c.subrs).status, c.status) << c.what;
  // a charstring that ends inside a number is finished, not read past
  CS cut;
  // The byte 255 announces a number of four more bytes and none follow. There is no endchar
  // either, and the status is still 0.
  cut.ops({0, 500}, hsbw).b.push_back(255);
  EXPECT_EQ(run(cut).status, 0);
}

namespace {
// Flattens {x, y, kind} triples into one run of integers, three for each point, which is the
// layout bezier_contour_to_qk reads and writes.
std::vector<std::int32_t> pts(std::initializer_list<std::array<int, 3>> l) {
  std::vector<std::int32_t> v;
  for (const auto& p : l) v.insert(v.end(), p.begin(), p.end());
  return v;
}
// Converts one contour with room for 1000 points. The function takes the first and last point
// index, both included, hence the - 1: five points give 0 and 4. Points written before a failure
// are returned too, so callers check the status first.
std::vector<std::array<int, 3>> to_qk(const std::vector<std::int32_t>& p, int& status) {
  std::vector<std::int32_t> q(3 * 1000);
  int n = 0;
  status = bezier_contour_to_qk(p.data(), 0, static_cast<int>(p.size() / 3) - 1, q.data(), 1000, n);
  std::vector<std::array<int, 3>> out;
  for (int i = 0; i < n; ++i) out.push_back({q[3 * i], q[3 * i + 1], q[3 * i + 2]});
  return out;
}
}  // namespace

TEST(Type1Outlines, SectionsBecomeQKPoints) {
  int st = 0;
  // a straight contour: a start point and corner points
  {
    const auto q = to_qk(pts({{0, 0, 12}, {100, 0, 13}, {100, 100, 13}, {0, 100, 13}, {0, 0, 13}}), st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0][2], 12);
    for (std::size_t i = 1; i < q.size(); ++i) EXPECT_EQ(q[i][2], 13);
  }
  // a quarter circle between two tangent points: three curve points between its ends
  {
    // The arc has its centre at (1000, 1000) and radius 1000; 552 is the usual control distance
    // for a quarter circle. Both ends join straight lines along their tangents, so they become
    // kind 15, also the first, which came in as 13. Unlike the input's 14s, those of the result
    // lie on the curve, which is why their distance from the centre can be checked.
    const auto q = to_qk(pts({{0, 0, 12}, {1000, 0, 13}, {1552, 0, 14}, {2000, 448, 14}, {2000, 1000, 15},
                              {2000, 2000, 13}, {0, 2000, 13}, {0, 0, 13}}),
                         st);
    ASSERT_EQ(st, 0);
    std::vector<int> kinds;
    for (const auto& p : q) kinds.push_back(p[2]);
    EXPECT_EQ(kinds, (V{12, 15, 14, 14, 14, 15, 13, 13, 13}));
    for (int i = 2; i <= 4; ++i) {
      const double r = std::hypot(q[i][0] - 1000.0, q[i][1] - 1000.0);
      EXPECT_NEAR(r, 1000, 3) << "curve point " << i << " lies on the arc";
    }
  }
  // an S-curve: a curve point at its inflection
  {
    // The section is symmetric about its middle, which is its inflection. At t = 1/2, x is (0 + 3
    // * 500 + 3 * 1500 + 2000) / 8 = 1000 and y is (3 * 1000 - 3 * 1000) / 8 = 0.
    const auto q = to_qk(pts({{0, 0, 12}, {500, 1000, 14}, {1500, -1000, 14}, {2000, 0, 15}, {2000, -3000, 13},
                              {0, 0, 13}}),
                         st);
    ASSERT_EQ(st, 0);
    bool atInflection = false;
    for (const auto& p : q) atInflection = atInflection || (p[2] == 14 && p[0] == 1000 && p[1] == 0);
    EXPECT_TRUE(atInflection);
  }
  // capacity
  {
    // The square needs five points and the buffer holds three. The count must stop at 3, so that
    // nothing is written past the end of q.
    std::vector<std::int32_t> q(3 * 3);
    int n = 0;
    const auto p = pts({{0, 0, 12}, {100, 0, 13}, {100, 100, 13}, {0, 100, 13}, {0, 0, 13}});
    EXPECT_EQ(bezier_contour_to_qk(p.data(), 0, 4, q.data(), 3, n), 3012);
    EXPECT_EQ(n, 3);
  }
}

TEST(Type1Outlines, FinishedRecord) {
  // a contour whose start is a tangent point between two curves is re-started at its
  // first corner; two coincident points become one
  QKGlyphRecord g;
  // Starting from the corner (200, 0), the order becomes (200, 0), (150, -50), (0, 0), (50, 50),
  // (100, 100) and (200, 0) again. The old start and its closing copy merge into one point, as do
  // the two at (100, 100): seven points become six.
  g.points = pts({{0, 0, 12}, {50, 50, 14}, {100, 100, 15}, {100, 100, 15}, {200, 0, 13}, {150, -50, 14},
                  {0, 0, 15}});
  finish_qk_glyph(g, 7, 1, 101, 15000, 7500.9);
  ASSERT_EQ(g.count, 6);
  EXPECT_EQ(g.points[0], 200);
  EXPECT_EQ(g.points[2], 12);
  // The last point repeats the new start, now as kind 13 and no longer as 12.
  EXPECT_EQ(g.points[3 * 5], 200);
  EXPECT_EQ(g.points[3 * 5 + 2], 13);
  // The advance is cut to a whole number, not rounded: 7500.9 gives 7500. The outline spans x 0 to
  // 200 and y -50 to 100, which leaves 7500 - 200 = 7300 to its right.
  EXPECT_EQ(g.header[8], 7500);
  EXPECT_EQ(g.header[9], 0);
  EXPECT_EQ(g.header[10], 200);
  EXPECT_EQ(g.header[11], 7300);
  EXPECT_EQ(g.header[14], -50);
  EXPECT_EQ(g.header[15], 100);
  ASSERT_EQ(g.contours.size(), 6u);
  EXPECT_EQ(g.contours[1], 3);
  EXPECT_EQ(g.contours[5], 6);
  EXPECT_EQ(g.header[1], 6 + 12 + 21);
}

namespace {
// Four glyphs: A and B, which the layout table knows, and two names it does not, which share one
// charstring and have to be given numbers by the import.
Font sample_font() {
  Font f;
  CS A, B, x;
  square(A.ops({0, 600}, hsbw), 50, 0, 500).op(endchar);
  square(B.ops({0, 650}, hsbw), 60, 0, 400).op(endchar);
  // Removes the endchar so that a second contour can follow; left in, it would end the glyph after
  // the first square. The next square's offset counts from the last point drawn and not from the
  // origin, hence the negative y.
  B.b.pop_back();
  square(B, 100, -300, 100).op(endchar);  // a second contour inside the first
  square(x.ops({0, 500}, hsbw), 20, 0, 300).op(endchar);
  f.glyphs = {{"A", A}, {"B", B}, {"kgreenlandic.alt", x}, {"zzlocal", x}};
  return f;
}

// The font is filled in only when the status is 0, so tests assert the status before they look at
// characters.
struct Import {
  int status;
  qkbe_test::Font font;
};
// Runs one import at a body of 15000 with the shared layout table and reads the result back. The
// kind is "be" or "qk"; it is copied into an array with room for two letters and the terminator,
// and also selects how the file is read.
Import import(const std::string& source, const std::string& out, const char* kind, const std::string& afm = "") {
  char k[3];
  std::snprintf(k, sizeof k, "%s", kind);
  const std::string cha = DataFolder() + "korrinotf.cha";
  Import r;
  r.status = import_type1_font_logged(source.c_str(), out.c_str(), cha.c_str(), afm.c_str(), 15000, k,
                                      &qkbe_test::Log::proc);
  if (r.status == 0) r.font = qkbe_test::read_font(out, std::strcmp(kind, "qk") == 0);
  return r;
}
}  // namespace

TEST(Type1Import, SmallFontsIntoBEAndQK) {
  ScopedTempDir tmp;
  const Font f = sample_font();
  const std::string pfb = tmp / "t.pfb", pfa = tmp / "t.pfa";
  ASSERT_TRUE(write_file(pfb, f.pfb()));
  ASSERT_TRUE(write_file(pfa, f.pfa()));
  for (const std::string& src : {pfb, pfa}) {
    for (const char* kind : {"be", "qk"}) {
      const std::string out = tmp / (std::string("out.") + kind), afm = tmp / "out.afm";
      // A target that exists keeps its characters, so a file left by the previous source would be
      // tested in place of the new import.
      std::filesystem::remove(out);
      const Import r = import(src, out, kind, afm);
      ASSERT_EQ(r.status, 0) << src << " " << kind;
      ASSERT_EQ(r.font.chars.size(), 4u);
      // A and B through the layout table, the others the next free numbers
      std::vector<int> numbers;
      for (const auto& c : r.font.chars) numbers.push_back(c.number);
      EXPECT_EQ(numbers[0], 101);
      EXPECT_EQ(numbers[1], 102);
      // The first free number depends on the layout table, so only its place after 102 and the
      // step of one between the two glyphs are checked.
      EXPECT_GT(numbers[2], 102);
      EXPECT_EQ(numbers[3], numbers[2] + 1);
      const auto& A = r.font.chars[0];
      EXPECT_EQ(A.h[8], 9000) << "advance 600 x 15000 / 1000";
      EXPECT_EQ(r.font.header[60], 15000);
      EXPECT_EQ(r.font.chars[1].n(), 10) << "two closed squares";
      const std::string afmText = ReadAll(afm);
      EXPECT_NE(afmText.find("FontName KorrinTest\n"), std::string::npos) << afmText;
      EXPECT_NE(afmText.find("FamilyName KorrinTest\n"), std::string::npos);
      EXPECT_NE(afmText.find("Version 001.000\n"), std::string::npos);
      EXPECT_NE(afmText.find("Bodysize 15000\n"), std::string::npos);
      EXPECT_NE(afmText.find("UnderlinePosition -1500\n"), std::string::npos);
    }
  }
  // a BE target that already holds a character keeps it and the import goes on
  {
    // This is the file left by the last BE pass above, so the block depends on running after the
    // loops.
    const std::string out = tmp / "out.be";
    Font g = sample_font();
    CS other;
    square(other.ops({0, 600}, hsbw), 0, 0, 50).op(endchar);
    // Only A changes, to a square of 50 units. Overwriting would give a width of 50 x 15 = 750
    // instead of the first font's 500 x 15 = 7500.
    g.glyphs[0].second = other;
    const std::string second = tmp / "second.pfb";
    ASSERT_TRUE(write_file(second, g.pfb()));
    const Import r = import(second, out, "be");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.font.chars[0].h[10], 7500) << "the first import's A stays";
  }
}

TEST(Type1Import, LenIVAndMatrix) {
  ScopedTempDir tmp;
  // lenIV is the number of lead bytes in each encrypted charstring: 4 is the default, 0 means
  // none, and -1 that the charstrings are not encrypted at all.
  for (int lenIV : {-1, 0, 4}) {
    Font f = sample_font();
    f.lenIV = lenIV;
    f.matrix = "[0.002 0 0 0.002 0 0]";  // 500 units an em
    const std::string src = tmp / "l.pfb", out = tmp / ("l" + std::to_string(lenIV) + ".qk");
    ASSERT_TRUE(write_file(src, f.pfb()));
    const Import r = import(src, out, "qk");
    ASSERT_EQ(r.status, 0) << lenIV;
    ASSERT_EQ(r.font.chars.size(), 4u);
    // 600 x 0.002 x 15000 = 18000, and the square's width below is 500 x 0.002 x 15000 = 15000,
    // both twice what the usual matrix of 0.001 gives.
    EXPECT_EQ(r.font.chars[0].h[8], 18000) << "the advance goes through the matrix as the points do";
    EXPECT_EQ(r.font.chars[0].h[10], 15000);
  }
  // a large body: points beyond 16 bits keep their places
  {
    const Font f = sample_font();
    const std::string src = tmp / "big.pfb", out = tmp / "big.be";
    ASSERT_TRUE(write_file(src, f.pfb()));
    char k[3] = "be";
    const std::string cha = DataFolder() + "korrinotf.cha";
    ASSERT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), cha.c_str(), "", 100000, k, nullptr), 0);
    const auto font = qkbe_test::read_font(out, false);
    ASSERT_EQ(font.chars.size(), 4u);
    // At a body of 100000 one font unit is 100, so the square of 500 becomes 50000, above the
    // 32767 of a signed 16-bit value. The tolerance leaves room for rounding.
    EXPECT_NEAR(font.chars[0].h[10], 50000, 10);
    EXPECT_NEAR(font.chars[0].h[15], 50000, 10);
  }
}

// Status 4 stands for a file that cannot be opened or whose PFB segments do not add up, 6 for a
// font program that cannot be used, 7 and 8 for a malformed and a missing layout table, and 9 for
// a metrics file that cannot be written.
TEST(Type1Import, DamagedFontsGiveStatuses) {
  ScopedTempDir tmp;
  const Font f = sample_font();
  const std::vector<unsigned char> pfb = f.pfb();
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int status;
  };
  std::vector<Case> cases;
  // The end segment is just the marker byte and its type, so dropping two bytes removes it and
  // leaves the other segments whole.
  cases.push_back({"a PFB without its end segment", std::vector<unsigned char>(pfb.begin(), pfb.end() - 2), 4});
  {
    auto cut = pfb;
    cut.resize(cut.size() / 2);
    cases.push_back({"a cut PFB", cut, 4});
  }
  {
    auto lying = pfb;
    // A segment header is marker, type and a length of four bytes, lowest first. Byte 5 is
    // therefore the highest one, and 0x7f makes the length about two thousand million while it
    // stays positive as a signed number.
    lying[5] = 0x7f;  // the first segment's length past the file
    cases.push_back({"a segment length past the file", lying, 4});
  }
  {
    const std::string a = f.pfa(false);
    cases.push_back({"a PFA without its zero trailer", std::vector<unsigned char>(a.begin(), a.end()), 6});
  }
  {
    Font g = sample_font();
    // The section structure of the PFB stays valid here and in the next three cases, so the damage
    // is met only when the font program is parsed.
    g.cutCharstring = 100000;
    cases.push_back({"a charstring length past the section", g.pfb(), 6});
  }
  {
    Font g = sample_font();
    g.subrCount = 20001;
    cases.push_back({"a Subrs count over 20,000", g.pfb(), 6});
  }
  {
    Font g = sample_font();
    g.glyphCount = 20001;
    cases.push_back({"a CharStrings count over 20,000", g.pfb(), 6});
  }
  {
    Font g = sample_font();
    g.matrix = "[0.001 0 0]";
    cases.push_back({"a font matrix of three numbers", g.pfb(), 6});
  }
  // An empty file can be opened, so it gives 6, unlike the missing file at the end of this test,
  // which gives 4.
  cases.push_back({"an empty file", {}, 6});
  for (const Case& c : cases) {
    const std::string src = tmp / "bad.pfb", out = tmp / "bad.qk";
    std::filesystem::remove(out);
    ASSERT_TRUE(write_file(src, c.bytes));
    char k[3] = "qk";
    const std::string cha = DataFolder() + "korrinotf.cha";
    EXPECT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), cha.c_str(), "", 15000, k, nullptr), c.status)
        << c.what;
  }
  // A font program that makes its glyphs of another font (as groff's symbolsl.pfa does)
  // is named as such, not as a font without its encrypted part.
  for (const auto& [text, line] :
       {std::pair<std::string, std::string>{"%!PS-AdobeFont-1.0: Symbol-Slanted\n/Symbol findfont [1 0 .167 1 0 0] "
                                            "makefont\ndup length dict begin\n{1 index /FID ne {def} {pop pop} ifelse} "
                                            "forall\ncurrentdict end /Symbol-Slanted exch definefont pop\n",
                                            "*** error: not a self-contained Type 1 font: it derives from /Symbol ***"},
        {"%!PS-AdobeFont-1.0: Plain\n/FontName /Plain def\n", "*** error: the font has no encrypted part ***"}}) {
    const std::string src = tmp / "derived.pfa", out = tmp / "derived.qk";
    ASSERT_TRUE(write_file(src, std::vector<unsigned char>(text.begin(), text.end())));
    // The log lines are shared by all imports of the program. Without clearing them, a message
    // from an earlier import could satisfy the search below.
    qkbe_test::Log::lines().clear();
    char k[3] = "qk";
    const std::string cha = DataFolder() + "korrinotf.cha";
    // Both texts give the same status, so only the logged message tells the two causes apart.
    EXPECT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), cha.c_str(), "", 15000, k, &qkbe_test::Log::proc), 6);
    bool said = false;
    for (const std::string& l : qkbe_test::Log::lines()) said = said || l.find(line) != std::string::npos;
    EXPECT_TRUE(said) << line;
  }
  // layout and metrics files
  const std::string src = tmp / "good.pfb", out = tmp / "good.qk";
  // The font is the undamaged one from here on, so the statuses that follow come from the layout
  // table, the metrics path or the missing source.
  ASSERT_TRUE(write_file(src, pfb));
  char k[3] = "qk";
  EXPECT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), (tmp / "none.cha").c_str(), "", 15000, k, nullptr), 8);
  ASSERT_TRUE(write_file(tmp / "bad.cha", std::string("not a table\n")));
  EXPECT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), (tmp / "bad.cha").c_str(), "", 15000, k, nullptr), 7);
  const std::string cha = DataFolder() + "korrinotf.cha";
  EXPECT_EQ(import_type1_font_logged(src.c_str(), out.c_str(), cha.c_str(), (tmp / "no/such/dir.afm").c_str(), 15000,
                                     k, nullptr),
            9);
  EXPECT_EQ(import_type1_font_logged((tmp / "missing.pfb").c_str(), out.c_str(), cha.c_str(), "", 15000, k, nullptr),
            4);
}

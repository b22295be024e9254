// The stem and serif width check: its lines on small glyphs, the duplicate, direction and
// tolerance rules, the serif lines, the driver's limit, and the recognition's own steps
// (edge transfer and marks, grid fitting, spacing, result gathering, serif extraction).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stem_check.h"
#include "stem_fixtures.h"
#include "stem_recognition.h"

namespace {

std::vector<std::string>* g_lines = nullptr;
int collect(int level, const char* text) {
  EXPECT_EQ(level, 0);
  if (g_lines) g_lines->push_back(text);
  return 0;
}

// A QK glyph of corner polygons in font units.
struct Glyph {
  std::vector<std::int16_t> kinds;
  std::vector<float> x, y;
  void add(const std::vector<std::pair<float, float>>& corners) {
    for (std::size_t i = 0; i <= corners.size(); ++i) {
      const auto& p = corners[i % corners.size()];
      kinds.push_back(i == 0 ? 12 : 13);
      x.push_back(p.first);
      y.push_back(p.second);
    }
  }
};

struct CheckRun {
  float body = 15000;
  int stem = -1;
  float width = 0;
  int serif_width = -1, serif_length = -1;
  float set_serif_width = 0, set_serif_length = 0;
};

std::vector<std::string> check(const Glyph& g, const CheckRun& r, StemMessageProc cb = &collect) {
  std::vector<std::string> lines;
  g_lines = &lines;
  const float zones[4] = {0, 2000, 1500, -500};
  const std::int16_t area[2] = {0, 2};
  check_stem_widths_(0, static_cast<int>(g.kinds.size()), g.kinds.data(), g.x.data(), g.y.data(), 4, area, r.body,
                     zones, 4, r.stem, r.width, r.serif_width, r.set_serif_width, r.serif_length, r.set_serif_length,
                     cb);
  g_lines = nullptr;
  return lines;
}

// A bar 300 wide and 2000 high at x 1000, in an em of 15000 (the check gives the place of
// its left edge, though the recognition takes the right one first).
Glyph bar(float scale = 1) {
  Glyph g;
  g.add({{1000 * scale, 0}, {1000 * scale, 2000 * scale}, {1300 * scale, 2000 * scale}, {1300 * scale, 0}});
  return g;
}

TEST(StemCheck, BarByDirection) {
  CheckRun r;
  r.stem = 1;
  EXPECT_EQ(check(bar(), r), (std::vector<std::string>{"vertical stem of width = 300.00 at x = 1000.00"}));
  r.stem = 0;
  for (const std::string& l : check(bar(), r)) EXPECT_EQ(l.rfind("horizontal stem of width = ", 0), 0u) << l;
  r.stem = -1;
  EXPECT_TRUE(check(bar(), r).empty());
}

// Work units are font units times 15000 / body; a body of 0 leaves them as they are.
TEST(StemCheck, BodySizes) {
  CheckRun r;
  r.stem = 1;
  const std::vector<std::string> want{"vertical stem of width = 300.00 at x = 1000.00"};
  r.body = 0;
  EXPECT_EQ(check(bar(), r), want);
  r.body = 1000;
  EXPECT_EQ(check(bar(1.0f / 15), r), (std::vector<std::string>{"vertical stem of width = 20.00 at x = 66.67"}));
}

TEST(StemCheck, MatchWithinFiveThousandths) {
  struct Case {
    float set;
    const char* line;
  };
  const Case cases[] = {
      {300.004f, "matching vertical stem at x = 1000.00"},
      {299.996f, "matching vertical stem at x = 1000.00"},
      {300.006f, "vertical stem of width = 300.00 at x = 1000.00"},
      {0.0f, "vertical stem of width = 300.00 at x = 1000.00"},
  };
  for (const Case& c : cases) {
    CheckRun r;
    r.stem = 1;
    r.width = c.set;
    EXPECT_EQ(check(bar(), r), std::vector<std::string>{c.line}) << c.set;
  }
}

TEST(StemCheck, NoPointsNullCallbackAndUnconvertible) {
  CheckRun r;
  r.stem = 1;
  EXPECT_TRUE(check(Glyph{}, r).empty());
  check(bar(), r, nullptr);  // runs, reports nothing
  // A BE glyph whose header buffer is too short to hold its contour area is refused
  // with one line.
  std::vector<std::string> lines;
  g_lines = &lines;
  const Glyph g = bar();
  const std::int16_t area[2] = {0, 8};
  const float zones[4] = {0, 0, 0, 0};
  check_stem_widths_(1, static_cast<int>(g.kinds.size()), g.kinds.data(), g.x.data(), g.y.data(), 4, area, 15000,
                     zones, 4, 1, 0, -1, 0, -1, 0, &collect);
  g_lines = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{"stems not checked: the outline could not be converted to QK points"}));
}

// A character beyond the check's limits gets one line saying so, and no stem lines.
TEST(StemCheck, LimitsOfContoursAndStems) {
  Glyph squares;  // 1001 contours
  for (int k = 0; k < 1001; ++k) {
    const float x = 400.0f * (k % 40), y = 400.0f * (k / 40);
    squares.add({{x, y}, {x, y + 200}, {x + 200, y + 200}, {x + 200, y}});
  }
  CheckRun r;
  r.stem = 1;
  EXPECT_EQ(check(squares, r), (std::vector<std::string>{"stems not checked: more than 1000 contours"}));
  // Four combs of 120 teeth standing on a spine (a vertical stem a tooth) and four lying
  // (a horizontal stem a tooth): no list beyond its limit, more than 800 stems in all.
  Glyph combs;
  for (int c = 0; c < 8; ++c) {
    std::vector<std::pair<float, float>> p;
    const float y = 5000.0f * (c % 4);
    p.push_back({0, y});
    for (int k = 0; k < 120; ++k) {
      const float x = 600.0f * k;
      p.push_back({x, y + 2000});
      p.push_back({x + 300, y + 2000});
      p.push_back({x + 300, y + 400});
      p.push_back({x + 600, y + 400});
    }
    p.back().second = y;  // the last tooth's foot closes the spine
    if (c >= 4)
      for (auto& q : p) q = {-10000.0f - q.second, q.first};  // lying, left of the others
    combs.add(p);
  }
  EXPECT_EQ(check(combs, r), (std::vector<std::string>{"stems not checked: more than 800 stems"}));
}

TEST(StemCheck, NewStems) {
  const std::vector<ReportedStem> list{{1, 10, 5}, {2, 10, 5}, {1, 10, 6}, {1, 11, 5}, {2, 10, 6}};
  const int want[] = {1, 0, 1, 1, 0};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(is_new_stem_(list, n), want[n]) << n;
}

TEST(StemCheck, SerifLines) {
  const float zones[4] = {0, 700, 450, -200};
  struct Case {
    RecognizedSerif serif;
    int flag;
    float width, length;
    const char* line;
  };
  const Case cases[] = {
      {{30, 0, 40, 12.5f}, 1, 12.5f, 0, "matching serif at baseline, x = 30.00"},
      {{30, 0, 40, 12.5f}, 1, 12.504f, 0, "matching serif at baseline, x = 30.00"},
      {{30, 0, 40, 12.5f}, 1, 12.506f, 0, "serif of width = 12.50 at baseline, x = 30.00"},
      {{30, 0, 40, 12.5f}, 3, 12.5f, 41, "serif of width = 12.50 and length = 40.00 at baseline, x = 30.00"},
      {{30, 0, 40, 12.5f}, 3, 12.5f, 40.003f, "matching serif at baseline, x = 30.00"},
      {{30, 700, 40, 12.5f}, 2, 0, 40, "matching serif at cap height, x = 30.00"},
      {{30, 450, 40, 12.5f}, 2, 0, 4, "serif of length = 40.00 at x-height, x = 30.00"},
      {{30, -200, 40, 12.5f}, 1, 0, 0, "serif of width = 12.50 at descender, x = 30.00"},
      {{30, 333, 40, 12.5f}, 1, 0, 0, "serif of width = 12.50 at y = 333.00, x = 30.00"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    g_lines = &lines;
    report_stem_serifs({c.serif}, 1.0f, zones, 4, c.flag, c.width, c.length, &collect);
    g_lines = nullptr;
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
  // Work units are scaled back: a serif 15 times as large at s = 15.
  std::vector<std::string> lines;
  g_lines = &lines;
  report_stem_serifs({{450, 0, 600, 187.5f}}, 15.0f, zones, 4, 3, 12.5f, 40, &collect);
  g_lines = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{"matching serif at baseline, x = 30.00"}));
}

// Serif switches off: no serif line even where serifs are.
TEST(StemCheck, SerifsOffGiveNoSerifLines) {
  Glyph g;  // a slab with a foot serif on the baseline
  g.add({{0, 0}, {0, 300}, {400, 300}, {400, 2000}, {700, 2000}, {700, 300}, {1100, 300}, {1100, 0}});
  CheckRun r;
  for (const std::string& l : check(g, r)) EXPECT_EQ(l.find("serif"), std::string::npos) << l;
}

TEST(StemCheck, ListLimit) {
  StemResult r;
  struct Case {
    int slot, count;
    bool over;
  };
  for (const Case c : {Case{0, 500, false}, Case{0, 501, true}, Case{15, 501, true}, Case{7, 499, false}}) {
    r.list_counts.fill(0);
    r.list_counts[static_cast<std::size_t>(c.slot)] = c.count;
    EXPECT_EQ(stem_lists_overflow(r, 500), c.over) << c.slot << " " << c.count;
  }
}

// Segment lists for the recognition's steps.
Segment seg(double coord, int from, int to, std::int32_t info = 0) {
  Segment s;
  s.coord = s.rounded = coord;
  s.from = from;
  s.to = to;
  s.info = info;
  return s;
}
SegmentList list_of(std::vector<Segment> v) {
  SegmentList l;
  l.records = std::move(v);
  l.count = l.capacity = static_cast<int>(l.records.size());
  return l;
}
void partner(Segment& s, std::vector<int> to) {
  s.relation_inds = to;
  s.relation_count = s.relation_capacity = static_cast<std::int16_t>(to.size());
}

// An outline of n points on a line, for the steps that read point coordinates.
StemFixture points(int n) {
  StemFixture f;
  std::vector<std::pair<double, double>> c;
  for (int i = 0; i < n - 1; ++i) c.push_back({10.0 * i, 100.0 + i});
  f.load({polygon(c)}, {0});
  return f;
}

TEST(StemRecognitionSteps, CopyStemEdges) {
  StemFixture f = points(12);
  ASSERT_EQ(f.status, 0);
  // A horizontal edge with three partners, one with 0x1000 (not copied) and one dropped.
  SegmentList h = list_of({seg(100, 0, 1), seg(200, 2, 3), seg(220, 4, 5), seg(240, 6, 7),
                           seg(300, 8, 9, stemseg::kRelated), seg(400, 10, 10, stemseg::kDone)});
  partner(h[0], {1, 2, 3});
  // A vertical edge with 0x1000 and partners: copied once, as its own partner.
  SegmentList v = list_of({seg(50, 2, 5, stemseg::kRelated)});
  partner(v[0], {0});
  ASSERT_EQ(copy_stem_edges(f.outline, f.edges, h, v), 0);
  ASSERT_EQ(f.edges.horizontal_count, 6);  // 3 of edge 0, then edges 1, 2, 3 alone
  const auto& H = f.edges.horizontal;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(H.ints[0][k], 0);
    EXPECT_EQ(H.ints[2][k], 2 + 2 * k);
    EXPECT_EQ(H.doubles[1][k], f.outline.y[0]);
    EXPECT_EQ(H.doubles[3][k], f.outline.y[0]);  // both ends at the first point's y
    EXPECT_EQ(H.doubles[5][k], f.outline.y[2 + 2 * k]);
  }
  ASSERT_EQ(f.edges.vertical_count, 1);
  EXPECT_EQ(f.edges.vertical.ints[2][0], 2);
  EXPECT_EQ(f.edges.vertical.doubles[2][0], f.outline.x[2]);  // vertical: x of the first point
  EXPECT_EQ(f.edges.vertical.doubles[3][0], f.outline.y[5]);
  // The parts grow beyond the point count instead of writing past it.
  for (int k = 0; k < 5; ++k) ASSERT_EQ(copy_stem_edges(f.outline, f.edges, h, v), 0);
  EXPECT_EQ(f.edges.horizontal_count, 36);
}

TEST(StemRecognitionSteps, MarkStemEdgePoints) {
  struct Case {
    double e, r, threshold;
    int axis;
    int marked, partner;  // the point marked 0x10000 and its partner
  };
  const Case cases[] = {
      {500, 500, 400, 0, 3, 1},  // equal positions at or above the threshold: the related entry
      {100, 200, 400, 0, 3, 1},  // both below: the upper one
      {300, 200, 150, 1, 3, 1},  // related lower, at or above: the related entry
      {300, 200, 250, 1, 1, 3},  // related lower, below the threshold: the upper one
      {300, 500, 250, 1, 1, 3},  // edge lower, at or above: the edge
  };
  for (const Case& c : cases) {
    StemFixture f = points(6);
    SegmentList l = list_of({seg(c.e, 1, 2, stemseg::kRelated)});
    l[0].curve_partner = 0;
    SegmentList r = list_of({seg(c.r, 3, 4)});
    mark_stem_edge_points(f.outline.info, f.outline.link, l, r, c.threshold, c.axis);
    const std::uint32_t edge = c.axis == 0 ? stembit::kHorizontalStemEdge : stembit::kVerticalStemEdge;
    EXPECT_TRUE(f.flag(1) & edge);
    EXPECT_TRUE(f.flag(3) & edge);
    EXPECT_TRUE(f.flag(c.marked) & stembit::kTakenWithPartner) << c.e << " " << c.r;
    EXPECT_FALSE(f.flag(c.partner) & stembit::kTakenWithPartner);
    EXPECT_EQ(f.outline.link[c.marked], c.partner);
  }
}

TEST(StemRecognitionSteps, GridFitting) {
  struct Case {
    double k, j;  // positions (and fitted positions) of the anchor k and the hanging j
    double unit;
    double fitted_k, fitted_j;
  };
  const Case cases[] = {
      {100.4, 180.0, 1.0, 100, 180},   // n = round(79.6) = 80
      {100.0, 99.5, 1.0, 100, 99},     // -0.5 units: -1
      {100.0, 100.5, 1.0, 100, 101},   // 0.5 units: 1
      {100.0, 130.0, 20.0, 100, 140},  // a unit other than 1: n from the positions, round(1.5) = 2
  };
  for (const Case& c : cases) {
    StemFixture f = points(6);
    SegmentList l = list_of({seg(c.k, 0, 1, stemseg::kPlaced), seg(c.j, 2, 3, stemseg::kPlaced)});
    partner(l[1], {0});
    ASSERT_EQ(fit_stem_edges_to_grid(0, -1, f.outline, l, c.unit, 0, 0), 0);
    EXPECT_EQ(l[0].rounded, c.fitted_k) << c.k << " " << c.j;
    EXPECT_EQ(l[1].rounded, c.fitted_j) << c.k << " " << c.j;
    EXPECT_TRUE(l[1].info & stemseg::kDone);
    EXPECT_FALSE(l[1].info & stemseg::kPlaced);
    ASSERT_EQ(l[0].relation_count, 1);
    EXPECT_EQ(l[0].relation_inds[0], 1);
  }
  // Entries marked 0x800 or 0x1000 are never anchors nor hanging entries.
  for (const std::int32_t alone : {stemseg::kLeftAlone, stemseg::kRelated}) {
    StemFixture f = points(6);
    SegmentList l = list_of({seg(100.4, 0, 1, stemseg::kPlaced), seg(180.2, 2, 3, stemseg::kPlaced | alone)});
    partner(l[1], {0});
    ASSERT_EQ(fit_stem_edges_to_grid(0, -1, f.outline, l, 1.0, 0, 0), 0);
    EXPECT_EQ(l[1].rounded, 180.2);
    EXPECT_EQ(l[0].relation_count, 0);
  }
  // An empty list and another mode do nothing.
  StemFixture f = points(6);
  SegmentList empty;
  EXPECT_EQ(fit_stem_edges_to_grid(0, -1, f.outline, empty, 1.0, 0, 0), 0);
}

TEST(StemRecognitionSteps, SpacingOfOverlappingEdges) {
  // Entry 1 overlaps entry 0 and came out 1 unit below it: it and every later entry move
  // by round(1 + 2) = 3.
  SegmentList l = list_of({seg(100, 0, 1), seg(101, 2, 3), seg(300, 4, 5)});
  l[0].rounded = 101;
  l[1].rounded = 100;
  l[0].from_along = 0, l[0].to_along = 50;
  l[1].from_along = 40, l[1].to_along = 80;
  l[2].from_along = 500, l[2].to_along = 600;
  space_overlapping_edges(l);
  EXPECT_EQ(l[0].rounded, 101);
  EXPECT_EQ(l[1].rounded, 103);
  EXPECT_EQ(l[2].rounded, 303);
  // Without overlap nothing moves.
  SegmentList m = list_of({seg(100, 0, 1), seg(101, 2, 3)});
  m[0].rounded = 101, m[1].rounded = 100;
  m[0].from_along = 0, m[0].to_along = 50;
  m[1].from_along = 60, m[1].to_along = 80;
  space_overlapping_edges(m);
  EXPECT_EQ(m[1].rounded, 100);
}

TEST(StemRecognitionSteps, GatherResults) {
  StemFixture f = points(12);
  // One horizontal edge with three partners of lengths 10, 30, 20: the first stem of the
  // run carries the longest (30).
  SegmentList h = list_of({seg(100, 0, 1), seg(200, 2, 5), seg(220, 4, 9), seg(240, 6, 8)});
  partner(h[0], {1, 2, 3});
  f.outline.x[2] = 0, f.outline.x[5] = 10;
  f.outline.x[4] = 0, f.outline.x[9] = 30;
  f.outline.x[6] = 0, f.outline.x[8] = 20;
  ASSERT_EQ(copy_stem_edges(f.outline, f.edges, h, list_of({})), 0);
  // The points: 3 an x extremum on a vertical stem edge with a partner (count 11 only),
  // 7 a y extremum with a partner.
  f.flag(3) |= pointbit::kLeftExtremum | stembit::kVerticalStemEdge | stembit::kTakenWithPartner;
  f.flag(7) |= pointbit::kTopExtremum | stembit::kTakenWithPartner;
  ASSERT_EQ(gather_stem_results(f.outline, f.sections, f.pairs, f.edges, f.result), 0);
  const StemResult& r = f.result;
  ASSERT_EQ(r.stem_count, 6);  // the three of edge 0, then 1, 2, 3 alone
  EXPECT_EQ(r.list_counts[0], 6);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.kind[k], 1);
    EXPECT_EQ(r.points[4 * k], 0);
  }
  EXPECT_EQ(r.points[2], 4);  // the longest partner moved first
  EXPECT_EQ(r.width[0], f.outline.y[4] - f.outline.y[0]);
  EXPECT_EQ(r.point_kinds[0], 12);  // the start point
  EXPECT_EQ(r.point_kinds[1], 13);
  EXPECT_EQ(r.list_counts[10], 1);
  EXPECT_EQ(r.list_counts[4], 0);
  EXPECT_EQ(r.list_counts[15], 1);
  EXPECT_EQ(r.list_counts[14], 1);
  EXPECT_EQ(r.list_counts[3], 1);
  ASSERT_EQ(r.x_extrema.size(), 1u);
  EXPECT_EQ(r.x_extrema[0].index, 3);
  // No stems: a total of 0, the extremum points still listed.
  StemFixture g = points(6);
  g.flag(2) |= pointbit::kRightExtremum;
  ASSERT_EQ(gather_stem_results(g.outline, g.sections, g.pairs, g.edges, g.result), 0);
  EXPECT_EQ(g.result.stem_count, 0);
  EXPECT_EQ(g.result.x_extrema.size(), 1u);
}

TEST(StemRecognitionSteps, ExtractSerifs) {
  // One contour of 10 points; serif ends (0x800) and feet (0x1000) placed by the cases.
  struct Case {
    std::vector<std::pair<int, std::uint32_t>> marks;
    int count;
    float width;  // of the first serif
  };
  const Case cases[] = {
      // End 2, foot 5, corner 3 between them: width from point 3.
      {{{2, pointbit::kSerifFoot}, {5, pointbit::kSerifTip}, {3, pointbit::kCorner}}, 1, 0},
      // Two ends in a row end the extraction: the first serif stays.
      {{{1, pointbit::kSerifFoot}, {2, pointbit::kSerifTip}, {4, pointbit::kSerifFoot}, {6, pointbit::kSerifFoot},
        {7, pointbit::kSerifTip}},
       1, 0},
  };
  for (const Case& c : cases) {
    StemFixture f;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 9; ++i) pts.push_back({10.0 * i, 5.0 * i});
    f.load({polygon(pts)}, {0});
    for (int i = 0; i < 10; ++i) f.flag(i) &= ~pointbit::kCorner;
    for (auto [p, bit] : c.marks) f.flag(p) |= bit;
    std::vector<RecognizedSerif> s;
    extract_serifs_(f.outline, 10, s);
    EXPECT_EQ(static_cast<int>(s.size()), c.count);
  }
  // No corner between foot and end: the width comes from the first point flagged 0x20
  // (foot not below the end) or 0x40 (foot below it).
  for (const bool below : {false, true}) {
    StemFixture f;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 9; ++i) pts.push_back({10.0 * i, below ? 100.0 - 5 * i : 5.0 * i});
    f.load({polygon(pts)}, {0});
    for (int i = 0; i < 10; ++i) f.flag(i) &= ~pointbit::kCorner;
    f.flag(2) |= pointbit::kSerifFoot;  // end A
    f.flag(6) |= pointbit::kSerifTip;   // foot B
    f.flag(4) |= below ? pointbit::kTopExtremum : pointbit::kBottomExtremum;
    std::vector<RecognizedSerif> s;
    extract_serifs_(f.outline, 10, s);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].x, f.outline.x[2]);
    EXPECT_EQ(s[0].y, f.outline.y[6]);
    EXPECT_EQ(s[0].length, 40);
    EXPECT_EQ(s[0].width, 10);
  }
  // Beyond the capacity further serifs are skipped.
  StemFixture f;
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 9; ++i) pts.push_back({10.0 * i, 5.0 * i});
  f.load({polygon(pts)}, {0});
  for (int p : {1, 4}) f.flag(p) |= pointbit::kSerifFoot;
  for (int p : {2, 5}) f.flag(p) |= pointbit::kSerifTip;
  std::vector<RecognizedSerif> s;
  extract_serifs_(f.outline, 1, s);
  EXPECT_EQ(s.size(), 1u);
}

TEST(StemRecognitionSteps, DriverStatusReachesTheCallback) {
  // Points that do not begin with a start point fail the recognition: status 5, its text
  // through the callback, no stems.
  const std::int16_t kinds[3] = {13, 13, 13};
  const float x[3] = {0, 10, 0}, y[3] = {0, 0, 10}, zones[4] = {0, 0, 0, 0};
  const std::int16_t levels[1] = {0}, zeros[1] = {0};
  std::vector<RecognizedStem> stems;
  std::vector<RecognizedSerif> serifs;
  std::vector<std::string> lines;
  g_lines = &lines;
  int status = 0;
  run_stem_recognition_(3, levels, zeros, kinds, x, y, zones, 4, 0, stems, 500, 1000, serifs, status, &collect);
  g_lines = nullptr;
  EXPECT_EQ(status, kStemRecognition);
  EXPECT_TRUE(stems.empty());
  EXPECT_EQ(lines, (std::vector<std::string>{"error during stem rcognition !"}));
}

}  // namespace

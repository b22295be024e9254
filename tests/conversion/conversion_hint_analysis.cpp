// The hint analysis on small shapes: segment lists and their operations, point
// classification, line stems and the geometric tests, serifs, merging of collinear
// lines, guide line segments and zone marks, detached marks and stem words, metrics and
// the hint collection.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "analysis_steps.h"
#include "engine_fixture.h"

namespace {

using Pt = std::tuple<short, double, double>;  // kind, x, y

struct ContourSpec {
  std::vector<Pt> ring;  // the contour's places, without the closing point
  int nesting = 0;
  int sense = -1;        // sense word: -1 negative, 1 positive, 0 none
};

// An analysis outline: each contour starts with a start point on its first place and
// ends with a closing point on it that carries the place's kind.
AnalysisOutline outline(const std::vector<ContourSpec>& contours, std::uint32_t number = 65) {
  AnalysisOutline o;
  o.number = number;
  for (const ContourSpec& c : contours) {
    std::vector<Pt> pts = c.ring;
    pts[0] = Pt{12, std::get<1>(c.ring[0]), std::get<2>(c.ring[0])};
    pts.push_back(c.ring[0]);
    for (const Pt& p : pts) {
      const short k = std::get<0>(p);
      o.info.push_back(k == 12 ? 0x80 : k == 13 ? 0x100 : k == 14 ? 0x200 : 0x400);
      o.link.push_back(0);
      o.counter_partner.push_back(0);
      o.x.push_back(std::get<1>(p));
      o.y.push_back(std::get<2>(p));
    }
    o.last_point.push_back(static_cast<std::int32_t>(o.x.size()) - 1);
    o.nesting.push_back(static_cast<std::int16_t>(c.nesting));
    o.colour.push_back(0);
    const bool hole = c.nesting >= 0 && c.nesting % 2 == 1;
    o.contour_flags.push_back(static_cast<std::int16_t>((hole ? 1 : 2) | (c.sense < 0 ? 4 : c.sense > 0 ? 8 : 16)));
  }
  o.point_count = o.point_capacity = static_cast<int>(o.x.size());
  o.header_points = o.point_count;
  o.contour_count = static_cast<int>(contours.size());
  o.group_last.assign(contours.size(), 0);
  double lo = 1e9, hi = -1e9;
  for (double v : o.x) lo = std::min(lo, v), hi = std::max(hi, v);
  o.metrics[4] = lo, o.metrics[5] = hi;
  return o;
}

std::vector<Pt> corners(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<Pt> out;
  for (auto [x, y] : xy) out.emplace_back(13, x, y);
  return out;
}

// Parameters of a run at pixel size 15 with guide lines baseline 0, cap height 700,
// x-height 500 and descender -200.
AnalysisParameters parameters(std::uint16_t pf = 0x8000, double pixel = 15) {
  AnalysisParameters a;
  a.ProgramFunct = pf;
  a.AxeParLineTol = 10;
  a.MinStraightLineL = 100;
  a.PixelSizeX = a.PixelSizeY = pixel;
  a.CosPeakAngle1 = std::cos(3.14159265358979323846 / 180.0);
  a.CosPeakAngle2 = std::cos(89.0 * 3.14159265358979323846 / 180.0);
  a.Serifheight = 1700;
  a.MaxDistToGuideli = 340;
  a.XBorder = 10000;
  a.YBorder = 3300;
  const double values[4] = {0, 700, 500, -200};
  const std::int16_t flags[4] = {2, 1, 1, 2};
  for (int g = 0; g < 4; ++g) {
    a.guides.emplace_back(values[g], pixel * round_half_away(values[g] / pixel));
    a.guide_flags.push_back(flags[g]);
  }
  a.guide_count = a.guide_capacity = 4;
  for (auto& s : a.stem_averages) s = {1560, 1440};
  return a;
}

SegmentList segments(std::initializer_list<std::tuple<double, double, double, int>> spec) {
  SegmentList l;
  new_segment_list(l, 0);
  for (auto [coord, from_along, to_along, info] : spec) {
    int i = 0;
    append_segment(l, i);
    l[i].coord = coord;
    l[i].from_along = from_along;
    l[i].to_along = to_along;
    l[i].info = info;
    l[i].from = l[i].to = i;
  }
  return l;
}

// ---- Segment lists ----

TEST(SegmentLists, SortKeepsTheOrderOfEqualKeysReversed) {
  struct Case {
    std::vector<double> coords;
    std::vector<int> order;  // the records' first points after the sort
  };
  const Case cases[] = {
      {{5, 5, 5}, {2, 1, 0}},  // three equal keys A, B, C give C, B, A
      {{7}, {0}},
      {{9, 3}, {1, 0}},
      {{4, 4}, {1, 0}},
      {{3, 1, 2, 1}, {3, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SegmentList l;
    for (double v : c.coords) {
      int i = 0;
      ASSERT_EQ(append_segment(l, i), 0);
      l[i].coord = v;
      l[i].from = i;
    }
    ASSERT_EQ(sort_segment_list(l), 0);
    std::vector<int> got;
    for (int i = 0; i < l.count; ++i) got.push_back(l[i].from);
    EXPECT_EQ(got, c.order) << c.coords.size();
  }
}

TEST(SegmentLists, ListsAndRelationsGrowInTheirSteps) {
  SegmentList l;
  ASSERT_EQ(new_segment_list(l, 1), 0);
  for (int k = 0; k < 3; ++k) {
    int i = 0;
    ASSERT_EQ(append_segment(l, i), 0);
    EXPECT_EQ(i, k);
  }
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.capacity, 31);  // a fuller list grows instead of being written past its end
  for (int r = 1; r <= 6; ++r) ASSERT_EQ(add_relation(r, 0, l), 0);
  EXPECT_EQ(l[0].relation_capacity, 10);
  EXPECT_EQ(l[0].relation_count, 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(l[0].relation_inds[static_cast<std::size_t>(r)], r + 1);
  Segment copy;
  ASSERT_EQ(copy_segment(copy, l[0]), 0);
  EXPECT_EQ(copy.relation_count, 6);
  EXPECT_EQ(copy.relation_inds[5], 6);
}

TEST(SegmentLists, IntervalsRoundingAndPacking) {
  struct Overlap {
    double a1, a2, b1, b2;
    int status;
    double lo, hi;
  };
  const Overlap overlaps[] = {
      {0, 10, 10, 20, 1007, 0, 0}, {0, 10, 5, 20, 0, 5, 10}, {20, 5, 0, 10, 0, 5, 10}, {0, 10, 30, 20, 1007, 0, 0}};
  for (const Overlap& c : overlaps) {
    double lo = -1, hi = -1;
    EXPECT_EQ(interval_overlap(c.a1, c.a2, c.b1, c.b2, lo, hi), c.status) << c.a1 << " " << c.b1;
    if (c.status == 0) { EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(c.lo, c.hi)); }
  }
  const AnalysisParameters a = parameters();
  EXPECT_EQ(overlap_class(0, 100, 0, 100, a), 0);
  EXPECT_EQ(overlap_class(0, 100, 95, 200, a), 1);  // a small overlap against the whole extent
  EXPECT_EQ(overlap_class(0, 100, 100, 200, a), 2);
  EXPECT_EQ(round_half_away_int(2.5), 3);
  EXPECT_EQ(round_half_away_int(-2.5), -3);
  EXPECT_EQ(round_half_away_int(2.4), 2);
  unsigned char bytes[4];
  unsigned char* end = put_int16(-2, put_int16(0x1234, bytes));
  EXPECT_EQ(end, bytes + 4);
  EXPECT_EQ(bytes[0], 0x34);
  std::int16_t v1 = 0, v2 = 0;
  get_int16(get_int16(bytes, v1), v2);
  EXPECT_EQ(v1, 0x1234);
  EXPECT_EQ(v2, -2);
  const std::int32_t last[3] = {4, 9, 15};
  EXPECT_EQ(contour_point_range(last, 1), std::make_pair(5, 9));
  EXPECT_EQ(contour_of_point(last, 3, 10), 2);
  EXPECT_EQ(contour_of_point(last, 3, 16), -1);
}

// ---- Point classification ----

TEST(Classification, SquareHasTwoVerticalAndTwoHorizontalEdgesAndNoPeak) {
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}, {300, 300}, {300, 0}})}});
  const AnalysisParameters a = parameters();
  OutlineCounts c;
  prepare_contours(a.ProgramFunct, o);
  mark_curve_extrema(o, a, c);
  mark_edge_directions(o, c, a);
  mark_corner_peaks(o, a, c);
  EXPECT_EQ(c.counts[kCountVerticalEdges], 2);
  EXPECT_EQ(c.counts[kCountHorizontalEdges], 2);
  EXPECT_EQ(c.counts[kCountDiagonalEdges], 0);
  EXPECT_EQ(c.counts[kCountTopBottomPeaks] + c.counts[kCountSidePeaks], 0);
  for (int p = 1; p < o.point_count; ++p) EXPECT_EQ(point_info(o, p) & 3u, 3u) << p;
  EXPECT_EQ(point_info(o, 0) & pointbit::kKinds, pointbit::kStart);
}

TEST(Classification, CircleMarksItsFourExtrema) {
  std::vector<Pt> ring;
  for (auto [x, y] : std::vector<std::pair<double, double>>{
           {100, 0}, {71, 71}, {0, 100}, {-71, 71}, {-100, 0}, {-71, -71}, {0, -100}, {71, -71}})
    ring.emplace_back(14, x, y);
  AnalysisOutline o = outline({{ring}});
  const AnalysisParameters a = parameters();
  OutlineCounts c;
  mark_curve_extrema(o, a, c);
  EXPECT_EQ(c.counts[kCountXExtrema], 2);
  EXPECT_EQ(c.counts[kCountYExtrema], 2);
  EXPECT_EQ(c.counts[kCountCurveRuns], 1);
  const std::pair<int, std::uint32_t> marks[] = {{8, pointbit::kRightExtremum}, {2, pointbit::kTopExtremum},
                                                 {4, pointbit::kLeftExtremum}, {6, pointbit::kBottomExtremum}};
  for (auto [p, bit] : marks) EXPECT_EQ(point_info(o, p) & pointbit::kExtrema, bit) << p;
  EXPECT_EQ(point_info(o, 1) & pointbit::kExtrema, 0u);
  EXPECT_EQ(point_info(o, 0) & pointbit::kExtrema, pointbit::kRightExtremum);  // from the closing point
}

TEST(Classification, TopPeakBindsToAGuideLineWithin300Units) {
  for (auto [guide, bound] : {std::pair<double, bool>{1250, true}, {1350, false}}) {
    AnalysisOutline o = outline({{corners({{0, 900}, {100, 1000}, {200, 900}})}});
    AnalysisParameters a = parameters();
    a.guides[1] = {guide, guide};
    OutlineCounts c;
    mark_edge_directions(o, c, a);
    mark_corner_peaks(o, a, c);
    EXPECT_EQ(c.counts[kCountTopBottomPeaks], 1) << guide;
    EXPECT_TRUE(point_info(o, 1) & pointbit::kTopBottomPeak);
    EXPECT_EQ((point_info(o, 1) & pointbit::kOnGuideLine) != 0, bound) << guide;
    if (bound) { EXPECT_EQ(o.link[1], 0xFFFF - 1); }
  }
}

TEST(Classification, SensesGroupsAndStartPoints) {
  // A filled contour of positive sense is turned; a hole of positive sense stays.
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}, {300, 300}, {300, 0}}), 0, 1},
                               {corners({{100, 100}, {200, 100}, {200, 200}, {100, 200}}), 1, 1}});
  prepare_contours(0x8000, o);
  EXPECT_EQ(o.contour_flags[0] & 12, 4);
  EXPECT_EQ(o.contour_flags[1] & 12, 8);
  EXPECT_EQ(o.y[1], 0);  // the interior points run the other way, first and last stay
  EXPECT_EQ(o.x[1], 300);
  EXPECT_EQ(o.x[0], 0);
  EXPECT_EQ(o.group_count, 1);  // an o: one filled contour and its hole
  // An i: two filled contours of level 0 are two groups, one under 0x400.
  for (auto [pf, groups] : {std::pair<std::uint16_t, int>{0x8000, 2}, {0x8400, 1}}) {
    AnalysisOutline i = outline({{corners({{0, 0}, {0, 500}, {100, 500}, {100, 0}})},
                                 {corners({{0, 600}, {0, 700}, {100, 700}, {100, 600}})}});
    prepare_contours(pf, i);
    EXPECT_EQ(i.group_count, groups) << pf;
  }
  // An edge whose |dx| equals the tolerance is vertical.
  AnalysisOutline e = outline({{corners({{0, 0}, {10, 300}, {300, 300}, {300, 0}})}});
  OutlineCounts c;
  mark_edge_directions(e, c, parameters());
  EXPECT_EQ(c.counts[kCountVerticalEdges], 2);
  // Moving the start of the second contour keeps a link on the same physical point.
  AnalysisOutline m = outline({{corners({{0, 0}, {0, 300}, {300, 300}, {300, 0}})},
                               {corners({{500, 0}, {500, 300}, {800, 300}, {800, 0}})}});
  m.link[2] = 7;  // point 7 is (800, 300)
  move_contour_start(m, 5, 9, 7);
  EXPECT_EQ(m.x[static_cast<std::size_t>(m.link[2])], 800);
  EXPECT_EQ(m.y[static_cast<std::size_t>(m.link[2])], 300);
  EXPECT_EQ(m.x[5], 800);
  EXPECT_EQ(m.x[9], 800);
  EXPECT_EQ(m.y[6], 0);
  EXPECT_EQ(point_info(m, 5) & pointbit::kKinds, pointbit::kStart);
}

// ---- Line stems ----

TEST(LineStems, TwoVerticalLinesPairWithinTheirTolerance) {
  const AnalysisParameters a = parameters();
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}})}});
  SegmentList l = segments({{100, 0, 300, segbit::kVerticalNegative}, {180, 300, 0, segbit::kVerticalPositive}});
  for (auto [tol, status] : {std::pair<double, int>{10, 0}, {1, 1007}}) {
    double w = 0;
    EXPECT_EQ(test_stem_pair(l, 0, 1, {82, tol}, a, w, o, 1, 0, 1), status) << tol;
    if (status == 0) { EXPECT_EQ(w, 80); }
  }
  // A vertical line shorter than the minimum never takes part in a vertical stem.
  SegmentList s = segments({{100, 0, 90, 0}, {180, 90, 0, 0}});
  double w = 0;
  EXPECT_EQ(test_stem_pair(s, 0, 1, {82, 10}, a, w, o, 1, 0, 1), 1007);
  SegmentList h = segments({{100, 0, 90, 0}, {180, 90, 0, 0}});
  EXPECT_EQ(test_stem_pair(h, 0, 1, {82, 10}, a, w, o, 1, 0, 0), 0);
}

TEST(LineStems, OnlyAnOutlineInsideTheStemBlocksIt) {
  struct Case {
    std::vector<std::pair<double, double>> path;
    int status;
  };
  const Case cases[] = {
      {{{100, 100}, {100, 200}}, 0},    // along a stem line
      {{{40, 150}, {100, 150}}, 0},     // touching the stem line from outside
      {{{140, -10}, {140, 310}}, 1007}, // through the inside
  };
  for (const Case& c : cases) {
    AnalysisOutline o = outline({{corners({{c.path[0].first, c.path[0].second}, {c.path[1].first, c.path[1].second}})}});
    EXPECT_EQ(intersect_polylines(100, 0, 180, 300, 0, o.point_count - 1, o, 1), c.status) << c.path[0].first;
  }
  double xi = 0, yi = 0;
  EXPECT_EQ(intersect_lines(0, 0, 1, 0, 0, 1, 1, 1, xi, yi), 1007);
  EXPECT_EQ(intersect_lines(0, 0, 2, 2, 0, 2, 2, 0, xi, yi), 0);
  EXPECT_EQ(std::make_pair(xi, yi), std::make_pair(1.0, 1.0));
}

TEST(LineStems, PixelsPositionsAndMapping) {
  StemTable t;
  t.count = 1;
  t.capacity = 1;
  t.value = {100, 0};
  t.tolerance = {5};
  t.rounded = {6};
  int n = 0;
  EXPECT_EQ(stem_pixels(t, 102, 15, n, 0, 1), 0);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(stem_pixels(t, 130, 15, n, 0, 1), 1007);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(stem_pixels(t, 102, 15, n, 0xC000, 1), 1007);  // standard stems in a QI run: not consulted
  EXPECT_EQ(n, 7);
  // Lines at 100 -> 96 and 200 -> 210.
  SegmentList l = segments({{100, 0, 0, 0}, {200, 0, 0, 0}});
  l[0].rounded = 96, l[1].rounded = 210;
  std::vector<double> v = {150, 50, 250}, f(3);
  map_points_through_lines(v, l, f, 0, 2);
  EXPECT_EQ(f, (std::vector<double>{153, 46, 260}));
  // Two vertical lines one pixel apart give no single vertical stem.
  AnalysisParameters a = parameters(0x8000);
  a.stem_averages[kSlotXsm] = {15, 100};
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}})}});
  SegmentList two = segments({{100, 0, 300, 0}, {115, 0, 300, 0}});
  StemList stems;
  EXPECT_EQ(fit_single_vertical_stem(two, o, stems, t, a, 1, false), 0);
  EXPECT_EQ(two[0].info & segbit::kInStem, 0);
  // A horizontal stem whose lower line lies within a pixel of the baseline.
  SegmentList h = segments({{5, 0, 300, 0}, {105, 300, 0, 0}});
  ASSERT_EQ(fit_line_stem(t, h, stems, a, o, 15, 100, a.YBorder, 0, 1, false, 0), 0);
  EXPECT_EQ(h[0].rounded, 0);
  EXPECT_EQ(h[1].rounded, 105);
  EXPECT_EQ(h[1].partner, 0);
  EXPECT_TRUE(h[0].info & segbit::kReference);
}

// ---- Serifs ----

TEST(Serifs, ASerifIsFittedToWholePixels) {
  // Tip (20, 0), bracket, foot (100, 100): an 80-unit serif at pixel size 30 becomes 90.
  std::vector<Pt> ring = {{13, 200, 0}, {13, 20, 0}, {13, 20, 40}, {14, 90, 50}, {13, 100, 100},
                          {13, 100, 300}, {13, 200, 300}};
  AnalysisOutline o = outline({{ring}});
  const AnalysisParameters a = parameters(0x8000, 30);
  StemTable empty;
  StemList list;
  ASSERT_EQ(fit_serif_length(o, 0, 7, a, -1, empty, 1, 4, 80, list), 0);
  EXPECT_EQ(o.x[1], 10);
  EXPECT_EQ(o.x[4], 100);
}

// Liberation Serif's I (its serifs are slabs without a bracket), x 7.
std::vector<Pt> slab_i() {
  std::vector<Pt> ring;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{610, 53}, {610, 0}, {74, 0}, {74, 53}, {246, 80},
                                                             {246, 1262}, {74, 1288}, {74, 1341}, {610, 1341},
                                                             {610, 1288}, {438, 1262}, {438, 80}})
    ring.emplace_back(13, x * 7, y * 7);
  return ring;
}

TEST(Serifs, ASlabSerifCountsOnlyWithTheSlabSwitch) {
  for (auto [pf, serifs] : {std::pair<std::uint16_t, int>{0x8000, 0}, {0x8100, 4}}) {
    AnalysisOutline o = outline({{slab_i(), 0, -1}});
    AnalysisParameters a = parameters(pf);
    a.guides[1] = {1341 * 7, 1341 * 7};
    OutlineCounts c;
    StemList list;
    prepare_contours(pf, o);
    mark_curve_extrema(o, a, c);
    mark_edge_directions(o, c, a);
    ASSERT_EQ(find_serifs(o, a, list, c), 0);
    EXPECT_EQ(c.counts[kCountSerifs], serifs) << pf;
    if (serifs == 0) continue;
    int tips = 0, bound = 0;
    for (int p = 1; p < o.point_count; ++p) {
      if (!(point_info(o, p) & pointbit::kSerifTip)) continue;
      ++tips;
      bound += (point_info(o, p) & pointbit::kOnGuideLine) != 0;
    }
    EXPECT_EQ(tips, 4);
    EXPECT_EQ(bound, 4);
  }
}

// ---- Merging and guide line segments ----

TEST(Merging, CollinearLinesLeaveOneEntryAPlace) {
  const AnalysisParameters a = parameters();
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}, {300, 300}, {300, 0}})}});
  // A reference at 0 with a positioned line at 100 and a free piece of it.
  SegmentList l = segments({{0, 0, 300, 0}, {100, 0, 200, 0}, {100, 200, 300, 0}});
  l[0].rounded = 0;
  ASSERT_EQ(link_stem_segment(o, l, 0, 1, 7, 15, false), 0);
  ASSERT_EQ(merge_segment_runs(o, l, a, 15, 1), 0);
  ASSERT_EQ(l.count, 2);
  EXPECT_EQ(l[1].partner, 0);
  EXPECT_EQ(l[0].relation_count, 1);
  EXPECT_EQ(l[0].relation_inds[0], 1);
  // Three free lines at one place: the first stays, a reference in a stem at whole pixels.
  SegmentList f = segments({{101, 0, 100, 0}, {101, 200, 300, 0}, {101, 400, 500, 0}});
  ASSERT_EQ(merge_segment_runs(o, f, a, 15, 1), 0);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(f[0].rounded, 105);
  EXPECT_EQ(f[0].info & (segbit::kReference | segbit::kInStem), segbit::kReference | segbit::kInStem);
  // Two references with relations at one place become one holding both relations.
  SegmentList r = segments({{0, 0, 300, 0}, {0, 400, 700, 0}, {100, 0, 300, 0}, {200, 400, 700, 0}});
  ASSERT_EQ(link_stem_segment(o, r, 0, 2, 7, 15, false), 0);
  ASSERT_EQ(link_stem_segment(o, r, 1, 3, 13, 15, false), 0);
  ASSERT_EQ(merge_segment_runs(o, r, a, 15, 1), 0);
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r[0].relation_count, 2);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(r[r[0].relation_inds[static_cast<std::size_t>(k)]].partner, 0);
  EXPECT_EQ(r[1].coord, 100);
  EXPECT_EQ(r[2].coord, 200);
}

TEST(Merging, GuideSegmentsAndZoneMarksKeepEveryRelation) {
  AnalysisParameters a = parameters();
  a.guides[3] = {-500, -495};
  AnalysisOutline o = outline({{corners({{0, 100}, {0, 400}, {10, 100}})}});
  SegmentList h = segments({{100, 0, 300, 0}, {200, 0, 300, 0}});
  h[0].rounded = 105;
  ASSERT_EQ(link_stem_segment(o, h, 0, 1, 7, 15, false), 0);
  // A bottom extremum 8 units below the baseline brings the baseline in front of the stem.
  o.info[1] |= pointbit::kBottomExtremum;
  o.y[1] = -8;
  ASSERT_EQ(add_guide_line_segments(h, a, o, 0, o.point_count - 1, -8, 100), 0);
  ASSERT_EQ(h.count, 3);
  EXPECT_EQ(h[0].info, segbit::kGuideLine);
  EXPECT_EQ(h[0].coord, 0);
  EXPECT_EQ(h[2].partner, 1);
  EXPECT_EQ(h[1].relation_inds[0], 2);
  // A reference on the x-height is marked with its zone; one on the baseline is not.
  SegmentList z = segments({{500, 0, 300, segbit::kReference}, {0, 0, 300, segbit::kReference}});
  z[0].rounded = 495;  // the fitted x-height
  z[1].rounded = 0;
  mark_zone_segments(z, a);
  EXPECT_TRUE(z[0].info & segbit::kOnGuideLine);
  EXPECT_EQ(z[0].zone_mark, 0xFFFF - 2);
  EXPECT_FALSE(z[1].info & segbit::kOnGuideLine);
}

// ---- Detached marks and stem words ----

TEST(StemWords, DetachedMarksTakeTheirZones) {
  struct Case {
    double bottom, top;
    int zone_mark;  // 0: no mark
    bool reference_is_bottom;
  };
  const Case cases[] = {{750, 900, 0xFFFE, true},   // an acute accent over a capital
                        {-150, -20, 0xFFFF, false},  // a cedilla below the baseline
                        {400, 800, 0, true}};         // crossing the cap height: no mark
  for (const Case& c : cases) {
    AnalysisOutline o = outline({{corners({{0, 0}, {0, 700}, {300, 700}, {300, 0}})},
                                 {corners({{100, c.bottom}, {150, c.top}, {200, c.bottom}})}});
    std::vector<double> fx = o.x, fy = o.y;
    SegmentList h, hc;
    const AnalysisParameters a = parameters();
    ASSERT_EQ(hint_detached_marks(o, fx, fy, h, hc, a, 0, 1, 1), 0);
    if (c.zone_mark == 0) {
      EXPECT_EQ(h.count, 0);
      continue;
    }
    ASSERT_EQ(h.count, 2) << c.bottom;
    EXPECT_EQ(h[0].zone_mark, c.zone_mark);
    EXPECT_TRUE(h[0].info & segbit::kOnGuideLine);
    EXPECT_EQ(h[0].coord, c.reference_is_bottom ? c.bottom : c.top);
    EXPECT_EQ(h[1].partner, 0);
    EXPECT_TRUE(h[1].info & segbit::kPositioned);
  }
}

TEST(StemWords, AReferenceWithTwoRelationsWritesFiveWords) {
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 300}})}});
  AnalysisParameters a = parameters();
  SegmentList h = segments({{0, 0, 0, segbit::kReference | segbit::kRelations | segbit::kHorizontalPositive},
                            {100, 0, 0, segbit::kPositioned | segbit::kHorizontalNegative},
                            {500, 0, 0, segbit::kPositioned}});
  h[0].from = 3, h[1].from = 5, h[2].from = 7;
  h[1].partner = 0;
  h[2].partner = 0xFFFF - 2;
  add_relation(1, 0, h);
  add_relation(2, 0, h);
  SegmentList v;
  int hc = 0, vc = 0;
  ASSERT_EQ(build_stem_words(o, a, v, h, hc, vc), 0);
  EXPECT_EQ(o.stem_words_y, (std::vector<std::int32_t>{3 | 0x2000, 5 | 0x8000 | 0x4000, 3, 7 | 0x8000, 0xFFFD}));
  EXPECT_EQ(hc, 3);
  EXPECT_EQ(vc, 0);
  // Point indices of 8192 and up do not fit a stem word.
  for (auto [from, status] : {std::pair<int, int>{8191, 0}, {8192, 2012}, {9000, 2012}}) {
    SegmentList r = segments({{0, 0, 0, segbit::kReference}});
    r[0].from = from;
    std::vector<std::int32_t> words;
    int count = 0;
    EXPECT_EQ(append_stem_words(words, r, 65532, count), status) << from;
  }
}

class CharacterLists : public EngineTest {};

TEST_F(CharacterLists, BothListsGiveClassThree) {
  state->selection.target = {65, 66, 0};
  state->selection.reference = {66, -1};
  state->params.uac = 1;
  int cls = -1, accent = -1;
  const std::pair<int, int> cases[] = {{65, 1}, {66, 3}, {67, 0}};
  for (auto [ch, want] : cases) {
    EXPECT_EQ(classify_character_lists(static_cast<std::uint32_t>(ch), cls, accent), 0);
    EXPECT_EQ(cls, want) << ch;
    EXPECT_EQ(accent, 1);
  }
}

// ---- Metrics ----

TEST(Metrics, SideBearingsSnapAndAKeptAdvanceAbsorbsMoves) {
  AnalysisOutline o = outline({{corners({{47, 0}, {47, 300}, {347, 300}, {347, 0}})}});
  o.metrics[1] = 47, o.metrics[3] = 53;
  update_character_metrics(o, parameters(0x8000, 10));
  EXPECT_EQ(o.metrics[1], 50);
  EXPECT_EQ(o.metrics[3], 50);
  EXPECT_EQ(o.metrics[2], o.metrics[5] - o.metrics[4]);
  EXPECT_EQ(o.metrics[0], 100 + o.metrics[2]);
  // With the advance kept, a right edge 3 units further out takes 3 units of the right
  // side bearing; a shift of the whole outline changes nothing.
  AnalysisOutline k = outline({{corners({{0, 0}, {0, 300}, {303, 300}, {303, 0}})}});
  k.metrics[0] = 400, k.metrics[1] = 50, k.metrics[2] = 300, k.metrics[3] = 50, k.metrics[4] = 0, k.metrics[5] = 300;
  keep_advance(k, 0, 300);
  EXPECT_EQ(k.metrics[0], 400);
  k.metrics[5] = 303;
  keep_advance(k, 0, 300);
  EXPECT_EQ(k.metrics[3], 47);
  EXPECT_EQ(k.metrics[2], 303);
  EXPECT_EQ(k.metrics[0], 400);
}

// ---- Hint collection ----

TEST(HintCollection, StemsShareTheirPairsAndGuideLinesGiveZones) {
  const AnalysisParameters a = parameters(0x8000);
  std::unique_ptr<HintTable> hints(new_hint_table());
  PairList stems, zones;
  StemTable t;
  t.count = 1;
  t.value = {100, 0};
  t.tolerance = {10};
  t.rounded = {7};
  for (double d : {103.0, 98.0, 300.0}) {
    std::int16_t e[3] = {1, 2, 0};
    ASSERT_EQ(add_stem_hint(e, d, stems, t, 4, a, *hints), 0);
  }
  const HintList& l = hints->Kind(4);
  ASSERT_EQ(l.count, 3);
  EXPECT_EQ(l.Entry(0)[2], 0);
  EXPECT_EQ(l.Entry(1)[2], 0);   // the same class shares its pair
  EXPECT_EQ(l.Entry(2)[2], -1);  // no class: no stem reference
  EXPECT_EQ(stems.count, 1);
  const std::pair<int, int> codes[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {5, 5}};
  for (auto [g, z] : codes) EXPECT_EQ(guide_zone_code(g), z);
  // A y-chain partner 0xFFFF (the baseline) gives zone 2, 0xFFFE (cap height) zone 0.
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 700}, {300, 700}, {300, 0}})}});
  for (auto [partner, zone] : {std::pair<int, int>{0xFFFF, 2}, {0xFFFE, 0}}) {
    std::unique_ptr<HintTable> h(new_hint_table());
    ASSERT_EQ(add_chain_pair_hint(t, t, a, o, *h, 0x8000 | 2, stems, partner, 2, false), 0);
    ASSERT_EQ(h->Kind(3).count, 1);
    EXPECT_EQ(h->Kind(3).Entry(0)[1], zone);
  }
}

TEST(HintCollection, TheClosingPointYieldsNoExtremumOrPeak) {
  AnalysisOutline o = outline({{corners({{0, 900}, {100, 1000}, {200, 900}})}});
  point_info(o, 3) |= pointbit::kTopBottomPeak | pointbit::kTopExtremum;
  point_info(o, 0) |= pointbit::kTopBottomPeak;
  std::unique_ptr<HintTable> h(new_hint_table());
  PairList stems, zones;
  StemTable t;
  ASSERT_EQ(collect_outline_hints(o, *h, stems, zones, parameters(), t, t, t), 0);
  ASSERT_EQ(h->Kind(14).count, 1);
  EXPECT_EQ(h->Kind(14).Entry(0)[0], 0);
  EXPECT_EQ(h->Kind(6).count, 0);
}

}  // namespace

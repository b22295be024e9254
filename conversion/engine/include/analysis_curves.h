// The curve analysis of a character: the tangents of every curve run, the biarcs of its
// chords and the points that hold its extrema; the curve extremum lists with the curved
// stems, the stems between straight lines and curve extrema, the rounding of curved stems
// with the curve points that follow them; counters between straight stems, stem chains and
// component chains; and the width classes of the regularising pass.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis_segments.h"
#include "engine_analysis.h"
#include "engine_stems.h"

struct GroupLists;

// The tangent table of a run lives in the outline work arrays: unit tangents, the work
// array, and per chord (point k to k+1) its unit direction and length.
enum TangentArray : int { kTangentX, kTangentY, kTangentWork, kChordX, kChordY, kChordLength };

// Curve run tangents.
void chord_directions(const AnalysisOutline& o, int a, int b, int first, int last, std::vector<double>& cx,
                      std::vector<double>& cy, std::vector<double>& length);
void closed_spline_tangents(int first, int last, const std::vector<double>& x, const std::vector<double>& y,
                            std::vector<double>& tx, std::vector<double>& ty, std::vector<double>& c,
                            std::vector<double>& e);
void balance_curve_tangents(const AnalysisOutline& o, int a, int b, std::vector<double>& tx,
                            std::vector<double>& ty, std::vector<double>& work, std::vector<double>& sx,
                            std::vector<double>& sy);

// Biarcs and curve extremum points.
int fit_segment_biarc(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, int j, double& jx, double& jy,
                      double& r1, double& c1x, double& c1y, double& c2x, double& c2y, double& r2);
int curve_extremum_between(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, double& ex, double& ey);
int place_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int& a, int& b, int& first, int& last,
                         double& percentage);
int snap_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int& a, int& b, int& first, int& last,
                        double& percentage);
int insert_contour_points(int n, int after, const double* xs, const double* ys, const std::int32_t* infos,
                          AnalysisOutline& o);

// Curve runs.
void fit_curve_segment(const AnalysisOutline& o, int a, int b, int first, int last, OutlineWorkArrays& w);
int snap_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                       double percentage);
int place_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                        double percentage);
int split_turning_chords(AnalysisOutline& o, OutlineWorkArrays& w, int a, int& b, int first, int& last);
void mark_flat_extrema(AnalysisOutline& o, const OutlineWorkArrays& w, int a, int b);
// The curve runs of contour c in order: calls f(a, b) for each, where f may move b (and the
// contour's end) by inserting points.
template <class F>
void for_each_curve_run(AnalysisOutline& o, int c, F&& f) {
  const int first = c == 0 ? 0 : o.last_point[static_cast<std::size_t>(c - 1)] + 1;
  int s = first;
  for (int j = first + 1; j <= o.last_point[static_cast<std::size_t>(c)]; ++j) {
    const int last = o.last_point[static_cast<std::size_t>(c)];
    if ((o.info[static_cast<std::size_t>(j)] & kInfoCurve) && j != last) continue;
    if (o.info[static_cast<std::size_t>(j - 1)] & kInfoCurve) {
      int b = j;
      if (!f(s, b)) return;
      j = b;
    }
    s = j;
  }
}

// Curve extremum lists and curved stems.
int build_curve_extremum_lists(AnalysisOutline& o, SegmentList& vertical_curves, SegmentList& horizontal_curves,
                               int first_contour, int last_contour);
int sort_and_pair_segments(AnalysisOutline& o, SegmentList& vertical_curves, SegmentList& horizontal_curves,
                           const AnalysisParameters& a, int first_contour, int last_contour, int first_point,
                           int last_point);
int pair_curve_extrema(AnalysisOutline& o, SegmentList& list, const AnalysisParameters& a, int direction,
                       int first_point, int last_point);
int test_curve_stem(const SegmentList& list, int i, int j, std::pair<double, double> average,
                    const AnalysisOutline& o, double& width, int direction, int first_point, int last_point);
int link_curve_stem(AnalysisOutline& o, SegmentList& list, int i, int j);
void snap_curve_stem_to_guide(AnalysisOutline& o, const SegmentList& list, const AnalysisParameters& a, int entry,
                              double tolerance);

// Stems between straight lines and curve extrema.
int match_line_curve_stems(SegmentList& lines, SegmentList& curves, AnalysisOutline& o, const AnalysisParameters& a,
                           int direction, int first_point, int last_point, bool positioning, const StemTable& table,
                           StemList& stems);
int test_line_curve_stem(const Segment& curve, const Segment& line, const AnalysisParameters& a, int direction,
                         double& width, const AnalysisOutline& o, int first_point, int last_point);
int link_line_curve_stem(AnalysisOutline& o, SegmentList& curves, int curve, SegmentList& lines, int& line,
                         double border, double pixel, int pixels, const AnalysisParameters& a, int direction);
int insert_curve_copy(SegmentList& lines, const Segment& curve, int& line, int& index);

// Curve points between anchors.
void interpolate_curve_runs(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, int axis,
                            int first_contour, int last_contour);
int check_curve_contour(const AnalysisOutline& o, int first, int last);
int next_anchor(int direction, const AnalysisOutline& o, int current, int first, int last, int axis);
void interpolate_between(const AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, int first,
                         int last, int s, int e, int axis);
bool is_axis_extremum(std::uint32_t info, int axis);

// Rounding curved stems and re-checking extrema.
int match_curve_stems(SegmentList& horizontal_curves, SegmentList& vertical_curves, StemList& horizontal_stems,
                      StemList& vertical_stems, const StemTable& horizontal_table, const StemTable& vertical_table,
                      const AnalysisParameters& a, AnalysisOutline& o, int first_contour, int last_contour,
                      int first_point, int last_point, std::vector<double>& fx, std::vector<double>& fy);
void refresh_extremum_coords(const AnalysisOutline& o, SegmentList& horizontal_curves, SegmentList& vertical_curves);
int round_curve_stems(SegmentList& list, StemList& stems, const StemTable& table, const AnalysisParameters& a,
                      AnalysisOutline& o, int direction);

// Counters, stem chains and component chains.
void mark_stem_counters(SegmentList& lines, const AnalysisParameters& a, AnalysisOutline& o, int first_point,
                        int last_point, int direction);
void chain_regular_stems(SegmentList& lines, const AnalysisParameters& a, AnalysisOutline& o, int mode);
void tie_chain_to_guide_lines(SegmentList& horizontal, const AnalysisParameters& a, AnalysisOutline& o);
int chain_components(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, SegmentList& vertical,
                     SegmentList& horizontal, SegmentList& vertical_curves, SegmentList& horizontal_curves,
                     int first_contour, int last_contour, int current_contour, const AnalysisParameters& a);

// Stem width classes and the regularising pass.
int regularise_stem_widths(OutlineCounts& counts, std::array<StemList, 7>& lists, AnalysisOutline& o,
                           AnalysisParameters& a, const std::array<int, 7>& counts_before);
int build_stem_table(const StemList& list, StemTable& table, const AnalysisParameters& a, int first, int axis);
int add_stem_class(int type, int a, StemTable& table, const double* widths, int b, int c);
int count_equal_run(int& run, int& position, const std::vector<std::int32_t>& buckets, int n, int& gap);

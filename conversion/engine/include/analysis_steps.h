// The steps of the character analysis: contour preparation and point classification,
// serifs at guide lines, straight line stems with the geometric tests they share, the
// contour group pipeline, merging of collinear lines, guide line segments and zone
// marks, detached marks and stem words, the metrics after the analysis and the hint
// collection. Tolvane's and Ostrel's own builds of the analysis call the same steps.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "analysis_bits.h"
#include "analysis_curves.h"
#include "analysis_segments.h"
#include "engine_analysis.h"
#include "engine_records.h"
#include "engine_stems.h"

// Positions of the counters of OutlineCounts.
enum OutlineCount : int {
  kCountVerticalEdges,
  kCountHorizontalEdges,
  kCountDiagonalEdges,
  kCountXExtrema,
  kCountYExtrema,
  kCountCurveRuns,
  kCountTopBottomPeaks,
  kCountSidePeaks,
  kCountSerifs,
  kCountSerifs2,
};

// Access to the unsigned info word of a point.
inline std::uint32_t& point_info(AnalysisOutline& o, int i) {
  return reinterpret_cast<std::uint32_t&>(o.info[static_cast<std::size_t>(i)]);
}
inline std::uint32_t point_info(const AnalysisOutline& o, int i) {
  return static_cast<std::uint32_t>(o.info[static_cast<std::size_t>(i)]);
}
// The first and last point of contour c.
inline int contour_first(const AnalysisOutline& o, int c) { return c == 0 ? 0 : o.last_point[static_cast<std::size_t>(c - 1)] + 1; }
inline int contour_last(const AnalysisOutline& o, int c) { return o.last_point[static_cast<std::size_t>(c)]; }
// The sense factor of a contour: +1 for (4 and 1) or (8 and 2), else -1.
int contour_sense_factor(std::int16_t flags);

// Contour preparation and point classification.
void prepare_contours(std::uint16_t program_funct, AnalysisOutline& o);
void mark_curve_extrema(AnalysisOutline& o, const AnalysisParameters& a, OutlineCounts& counts);
void mark_edge_directions(AnalysisOutline& o, OutlineCounts& counts, const AnalysisParameters& a);
void mark_corner_peaks(AnalysisOutline& o, const AnalysisParameters& a, OutlineCounts& counts);
void choose_start_points(AnalysisOutline& o);
// Turns every contour that does not close on a corner point outside a serif to start at its
// first such corner.
void start_contours_at_corners(AnalysisOutline& o);
// Clears the counts of the point classification.
void clear_stem_result(OutlineCounts& counts);
// The middle and half range of a width list into the slot of the parameter record.
void set_range_summary(std::pair<double, double>& slot, const StemTable& table, std::uint16_t program_funct);
void reverse_contour_points(int first, int last, AnalysisOutline& o);
void move_contour_start(AnalysisOutline& o, int first, int last, int start);
void refresh_start_point(int first, int last, AnalysisOutline& o);

// Serifs at guide lines.
int find_serifs(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, OutlineCounts& counts);
int test_serif_pair(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, OutlineCounts& counts,
                    int s, int guide, int first, int last, int D, int contour);
int recognise_serif(AnalysisOutline& o, int first, int last, int P0, int guide, const AnalysisParameters& a,
                    int w, std::int16_t flags, int D, double& length, double& thickness, int& foot, int& tip,
                    OutlineCounts& counts);
void mark_serif(int tip, int foot, AnalysisOutline& o, int first, int last, OutlineCounts& counts, int w);
int find_nearest_guide_line(double y, const AnalysisParameters& a, double tolerance, int kind_mask);
int fit_serif_lengths(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, const StemTable& table);
int fit_serif_length(AnalysisOutline& o, int first, int last, const AnalysisParameters& a, int s,
                     const StemTable& table, int tip, int foot, double length, StemList& serifs);
void shift_serif_tip(AnalysisOutline& o, int first, int last, int tip, int start, int s, double shift, int foot);
int move_serifs_with_stems(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy,
                           int first_contour, int last_contour, const AnalysisParameters& a);

// Straight line stems and the geometric tests.
int collect_line_segments(AnalysisOutline& o, SegmentList& vertical, SegmentList& horizontal,
                          const AnalysisParameters& a, int first_contour, int last_contour);
void align_line_segments(const AnalysisParameters& a, AnalysisOutline& o, SegmentList& list, int direction);
int pair_line_stems(AnalysisOutline& o, SegmentList& list, StemList& stems, const StemTable& table,
                    const AnalysisParameters& a, int first_point, int last_point, int direction);
int test_stem_pair(const SegmentList& list, int a_index, int b_index, std::pair<double, double> average,
                   const AnalysisParameters& a, double& width, const AnalysisOutline& o, int first_point,
                   int last_point, int direction);
int pair_reference_segments(AnalysisOutline& o, SegmentList& list, StemList& stems, const StemTable& table,
                            const AnalysisParameters& a, int first_point, int last_point, int direction,
                            double pixel, std::pair<double, double> average, bool use_table);
int stem_pixels(const StemTable& table, double width, double pixel, int& pixels, std::uint16_t program_funct,
                int direction);
void snap_segment_position(Segment& s, double pixel, int guide_flag, const AnalysisParameters& a);
void copy_fitted_position(double& destination, double source);
int link_segment_pair(SegmentList& list, AnalysisOutline& o, int a_index, int b_index, double split,
                      double pixel, int pixels);
int intersect_polylines(double x1, double y1, double x2, double y2, int first_point, int last_point,
                        const AnalysisOutline& o, int mode);
int intersect_lines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double& xi, double& yi);
int chord_frame_test(double ux, double uy, double t1x, double t1y, double t2x, double t2y, double& s1,
                     double& s2, double& c1, double& c2);
int rotate_tangent(int sign, double s1p, double s2p, double s1c, double s2c, double& tx, double& ty);
void segment_direction_d(double x1, double y1, double x2, double y2, double& length, double& ux, double& uy);
int round_dot_test(const AnalysisOutline& o, int first_point, int last_point, int& top, int& bottom, int& left,
                   int& right);
int fit_round_dot(SegmentList& vertical, SegmentList& horizontal, AnalysisOutline& o, const AnalysisParameters& a,
                  int top, int bottom, int left, int right);
void shift_contour_ends(int n, int a, std::vector<std::int32_t>& last_point, int contours);

// The contour group pipeline and its straight-stem steps.
struct GroupLists {
  SegmentList vertical, horizontal, vertical_curves, horizontal_curves;
};
int new_analysis_segment_lists(const OutlineCounts& counts, GroupLists& g, const AnalysisParameters& a);
// What another user of the group pipeline (the stem and serif check) does in place of the
// engine's own fitting steps: with hooks the pipeline fits and moves the points of every
// glyph part, runs no single-stem, counter, guide-line, chain or stem-word step, and calls
// the hooks at their places. A glyph part ends before every contour of even nesting level.
struct GroupHooks {
  virtual ~GroupHooks() = default;
  // Before the lines are merged: the edges put on the grid.
  virtual int fit(GroupLists& g) = 0;
  // After the merge, before the points are mapped through the lines.
  virtual int space(GroupLists& g) = 0;
  // Whether the serifs move with the fitted points.
  virtual bool serifs() const = 0;
  // At the end of a part, once its fitted points are back in the outline.
  virtual int part_end(GroupLists& g) = 0;
};
int analyse_contour_group(AnalysisOutline& o, AnalysisParameters& a, std::vector<double>& fx,
                          std::vector<double>& fy, std::array<StemList, 7>& lists,
                          std::array<StemTable, 7>& tables, GroupLists& g, int first_contour,
                          int last_contour, GroupHooks* hooks = nullptr);
int build_stem_candidates(AnalysisOutline& o, const AnalysisParameters& a, std::array<StemList, 7>& lists,
                          std::array<StemTable, 7>& tables, SegmentList& vertical, SegmentList& horizontal,
                          int first_contour, int last_contour, int first_point, int last_point, double ylow,
                          double yhigh);
int fit_line_stem(const StemTable& table, SegmentList& list, StemList& stems, const AnalysisParameters& a,
                  AnalysisOutline& o, double pixel, double width, double border, int reference, int member,
                  bool use_table, int axis);
int link_stem_segment(AnalysisOutline& o, SegmentList& list, int reference, int member, int pixels,
                      double pixel, bool mark_points);
int find_guide_line_at(const Segment& s, const AnalysisParameters& a);
int fit_single_vertical_stem(SegmentList& vertical, AnalysisOutline& o, StemList& stems, const StemTable& table,
                             const AnalysisParameters& a, int axis, bool use_table);
void map_points_through_lines(const std::vector<double>& v, const SegmentList& lines, std::vector<double>& fitted,
                              int first_point, int last_point);

// Merging collinear lines.
int merge_segment_runs(AnalysisOutline& o, SegmentList& list, const AnalysisParameters& a, double pixel,
                       int direction);
void remove_segment_entry(int entry, SegmentList& list);
void move_line_points(AnalysisOutline& o, const Segment& s, double value, int direction);
int merge_segment_relations(int first, int second, SegmentList& list);

// Guide line segments and zone marks.
int add_guide_line_segments(SegmentList& horizontal, const AnalysisParameters& a, const AnalysisOutline& o,
                            int first_point, int last_point, double ylow, double yhigh);
int insert_guide_segment(SegmentList& list, int j, int guide, const AnalysisParameters& a);
void mark_zone_segments(SegmentList& horizontal, const AnalysisParameters& a);

// Character classes, detached marks and stem words.
int classify_character_lists(std::uint32_t character, int& character_class, int& accent_flag);
int hint_detached_marks(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy,
                        SegmentList& horizontal, SegmentList& horizontal_curves, const AnalysisParameters& a,
                        int first_contour, int last_contour, int current_contour);
int flatten_stem_relations(SegmentList& horizontal, SegmentList& vertical, SegmentList& horizontal_curves,
                           SegmentList& vertical_curves);
int build_stem_words(AnalysisOutline& o, const AnalysisParameters& a, const SegmentList& vertical,
                     const SegmentList& horizontal, int& horizontal_count, int& vertical_count);
int append_stem_words(std::vector<std::int32_t>& words, const SegmentList& list, int L, int& count);
int append_segment_words(std::vector<std::int32_t>& words, const SegmentList& list, int index, int L, int& count);

// Metrics after the analysis.
void round_contour_starts(AnalysisOutline& o, const AnalysisParameters& a);
void update_character_metrics(AnalysisOutline& o, const AnalysisParameters& a);
void rebuild_advance(AnalysisOutline& o, const AnalysisParameters& a);
void keep_advance(AnalysisOutline& o, double old_xmin, double old_xmax);

// Hint collection.
int match_stem_width(const StemTable& table, double& width, double& tolerance);
int guide_zone_code(int guide);
int add_stem_hint(std::int16_t* entry, double distance, PairList& stems, const StemTable& table, int kind,
                  const AnalysisParameters& a, HintTable& hints);
int add_point_mark_hint(std::uint32_t info, int point, HintTable& hints);
int add_chain_pair_hint(const StemTable& straight, const StemTable& hairline, const AnalysisParameters& a,
                        const AnalysisOutline& o, HintTable& hints, int word, PairList& stems, int partner,
                        int point, bool x_chain);
int collect_extra_hints(const AnalysisOutline& o, PairList& stems, PairList& zones, HintTable& hints,
                        const AnalysisParameters& a, const StemTable& horizontal_straight,
                        const StemTable& vertical_straight, const StemTable& horizontal_hairline,
                        const StemTable& vertical_hairline);
int collect_outline_hints(AnalysisOutline& o, HintTable& hints, PairList& stems, PairList& zones,
                          const AnalysisParameters& a, const StemTable& horizontal_curve,
                          const StemTable& vertical_curve, const StemTable& serif);
int add_serif_hint(PairList& stems, const StemTable& serif, const AnalysisParameters& a, HintTable& hints,
                   const AnalysisOutline& o, int foot, int tip);

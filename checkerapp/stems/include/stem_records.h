// The work records of the stem and serif module: one character at a time, one entry a
// point in every array. The outline, the parameters and the tangent work arrays are the
// QI engine's own records; the section record, the diagonal pair work, the edge work and
// the result are the module's.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "analysis_bits.h"
#include "engine_analysis.h"

using StemOutline = AnalysisOutline;
using StemParameters = AnalysisParameters;
using TangentWork = OutlineWorkArrays;

// Statuses of the module.
constexpr int kStemOutOfMemory = 1004;
constexpr int kStemNoResult = 1007;
// Two serif ends or two serif feet follow each other on a contour.
constexpr int kStemSerifsUnpaired = 2011;
constexpr int kStemTurnPositive = 2021;
constexpr int kStemTurnNegative = 2022;

// Point flags the module adds to the engine's (analysis_bits.h).
namespace stembit {
constexpr std::uint32_t kSlanted = pointbit::kDiagonalEdge;       // point of a slanted straight piece
constexpr std::uint32_t kTakenWithPartner = 0x00010000;          // stem edge point with a partner
constexpr std::uint32_t kVerticalStemEdge = 0x00040000;
constexpr std::uint32_t kHorizontalStemEdge = 0x00080000;
constexpr std::uint32_t kStemEdges = kTakenWithPartner | kVerticalStemEdge | kHorizontalStemEdge;
constexpr std::uint32_t kInflection = 0x04000000;                 // turning changes inside a run
constexpr std::uint32_t kSplit = 0x08000000;                      // further section split mark
constexpr std::uint32_t kSectionCuts = pointbit::kExtrema | kInflection | kSplit;
}  // namespace stembit

// Contour flags of the module's outline.
namespace stemcontour {
constexpr std::int16_t kOddLevel = 1;
constexpr std::int16_t kEvenLevel = 2;  // the contour sign is +1
constexpr std::int16_t kAlways = 4;
constexpr std::int16_t kReversed = 8;   // renumbered in reverse by the recognition
}  // namespace stemcontour

// The thresholds of one user of the module.
struct StemThresholds {
  double min_section_length = 250.0;
  double max_length_ratio = 4.0;
  double third = 1.666;
  double fourth = 0.6;
  double max_pair_angle = 0.6;
  double min_segment_length = 250.0;  // diagonal segments
  double max_segment_angle = 0.6;
};
// The batch checking program's thresholds and the scan-tracing program's.
StemThresholds tolvane_stem_thresholds();
StemThresholds ostrel_stem_thresholds();

// A list of stem pairs: four point indexes, eight coordinates (x and y of A start, its
// partner, A end, its partner) and a width a pair. Appending grows it.
struct StemPairList {
  int count = 0;
  std::vector<std::int32_t> a_start, a_end, b_of_start, b_of_end;
  std::vector<double> coords;  // 8 a pair
  std::vector<double> width;
  // Room for n pairs (the lists start sized by the point count).
  int reserve(int n);
  // Appends a pair; 1004 when memory runs out (the list is left as it was).
  int append(int a0, int a1, int b0, int b1, const double (&xy)[8], double w);
  void clear() { count = 0; }
};

struct StemSectionRecord {
  // Curve sections.
  int curve_count = 0;
  std::vector<std::int32_t> curve_start, curve_end, curve_per_contour, curve_per_group;
  std::vector<std::int32_t> curve_contour, curve_unusable, curve_used;
  std::vector<double> curve_dx, curve_dy, curve_slope, curve_t0x, curve_t0y, curve_t1x, curve_t1y;
  std::vector<double> curve_arc, curve_turn, curve_curvature;
  // Straight sections.
  int straight_count = 0;
  std::vector<std::int32_t> straight_start, straight_end, straight_per_contour, straight_per_group;
  std::vector<std::int32_t> straight_contour, straight_unusable, straight_used;
  std::vector<double> straight_dx, straight_dy, straight_slope, straight_length;
  // Points whose partners stem edges have taken.
  int excluded_count = 0;
  std::vector<std::int32_t> excluded;
  // Pairs: curve with curve, and curve with straight by the straight side's direction.
  StemPairList curve_pairs, horizontal_pairs, vertical_pairs, slanted_pairs;
  // Thresholds and working values.
  double min_section_length = 250.0, max_length_ratio = 4.0, third = 1.666, fourth = 0.6;
  double max_pair_angle = 0.6;
  double straight_tolerance = 0.0;
  double near_limit = 0.0, overlap_limit = 0.0;
  int capacity = 0;
};

// The diagonal stem record.
struct StemPairWork {
  int segment_count = 0;
  std::vector<std::int32_t> segment_start, segment_end, segment_contour, segment_role;
  std::vector<std::int32_t> group_segments;
  StemPairList pairs;  // widths unused
  double near_limit = 0.0, min_segment_length = 250.0, overlap_limit = 0.0, max_pair_angle = 0.6;
  int capacity = 0;
};

// The stem edges of one axis.
struct StemEdgeAxis {
  std::array<std::vector<std::int32_t>, 4> ints;
  std::array<std::vector<double>, 8> doubles;
};
struct StemEdgeWork {
  int horizontal_count = 0, vertical_count = 0;  // entries of each part
  StemEdgeAxis horizontal, vertical;
  int capacity = 0;
};

// A listed point of the result: its coordinates and index.
struct StemPointEntry {
  double x = 0, y = 0;
  std::int32_t index = 0;
};
// A slanted straight piece: both points.
struct StemPieceEntry {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int32_t first = 0, second = 0;
};

struct StemResult {
  std::array<std::int32_t, 16> list_counts{};
  // The marked points of the character, in point order.
  std::vector<StemPointEntry> x_extrema, y_extrema, top_bottom_peaks, side_peaks;
  std::vector<StemPieceEntry> slanted_pieces;
  int stem_count = 0;
  std::vector<std::int32_t> points;  // 4 a stem, counted from 0
  std::vector<double> coords;        // 8 a stem
  std::vector<double> width;
  std::vector<std::int32_t> kind;
  std::vector<std::int16_t> point_kinds;  // 4 a stem
  int capacity = 0;
};

// Allocation (0, or 1 when memory runs out) and release.
int alloc_stem_outline_(StemOutline& o, int capacity);
void free_stem_outline_(StemOutline& o);
int alloc_stem_section_record_(StemSectionRecord& s, int capacity);
void free_stem_section_record_(StemSectionRecord& s);
int alloc_stem_pair_work_(StemPairWork& p, int capacity);
void free_stem_pair_work_(StemPairWork& p);
int alloc_stem_result_(StemResult& r, int capacity);
void free_stem_result_(StemResult& r);
int alloc_stem_edge_work_(StemEdgeWork& e, int capacity);
void free_stem_edge_work_(StemEdgeWork& e);
// The tangent work arrays (six double arrays of the capacity); 1004 when memory runs out.
int alloc_stem_arrays_(TangentWork& w, int capacity);

// Fills the records from the character's QK points (kinds 12 to 15, in the 15000-unit em):
// the outline with its bounds, contours and point flags, and the start values of the other
// records. Returns 0, or 1 when the points do not start with a start point (or n < 0).
int init_stem_work_records_(StemOutline& o, StemSectionRecord& s, StemPairWork& p, StemEdgeWork& e,
                            StemResult& r, StemParameters& a, int n, const std::int16_t* kinds,
                            const float* x, const float* y, const std::int16_t* levels,
                            const std::int16_t* zero_column,
                            const StemThresholds& t = tolvane_stem_thresholds());

// Contour sign: +1 when the contour's level is even, else -1.
int stem_contour_sign(const StemOutline& o, int contour);

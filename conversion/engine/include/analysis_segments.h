// The containers of the character analysis: segment lists (straight lines and curve
// extrema of a character with their fitted positions and relations), and the small
// operations that every analysis step shares: contour ranges, interval overlap, rounding
// and the 16-bit packing of the hint encoder.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct AnalysisParameters;

// Analysis statuses.
constexpr int kNoResult = 1007;      // a normal outcome: nothing found
constexpr int kNoMemory = 1004;

struct Segment {
  double coord = 0;    // position on its own axis (x of a vertical line, y of a horizontal one)
  double rounded = 0;  // the fitted position
  std::int16_t relation_count = 0;
  std::int16_t relation_capacity = 0;
  std::vector<std::int32_t> relation_inds;  // segments positioned from this one
  std::int32_t partner = 0;   // the segment this one is positioned from; 0xFFFF - k: guide line k
  std::int32_t zone_mark = 0;
  std::int32_t curve_partner = 0;
  std::int32_t from = 0, to = 0;  // point indices
  double from_along = 0, to_along = 0;
  std::int32_t info = 0;
};

struct SegmentList {
  int capacity = 0;
  int count = 0;
  std::vector<Segment> records;
  Segment& operator[](int i) { return records[static_cast<std::size_t>(i)]; }
  const Segment& operator[](int i) const { return records[static_cast<std::size_t>(i)]; }
};

// The colour of a segment: +1, -1 or 0.
int segment_colour(const Segment& s);

int new_segment_list(SegmentList& list, int n);
void free_segment_list(SegmentList& list);
void clear_segment_relations(SegmentList& list);
// Grows the list by 30 records when count > capacity (one step a call).
int grow_segment_list(SegmentList& list);
// Appends a record (count + 1, the list growing when needed); its index in out.
int append_segment(SegmentList& list, int& index);
int add_relation(int segment, int owner, SegmentList& list);
int copy_segment(Segment& destination, const Segment& source);
int swap_segments(Segment& a, Segment& b);
int sort_segment_list(SegmentList& list);

// Contour ranges (cumulative last-point indices).
std::pair<int, int> contour_point_range(const std::int32_t* last, int contour);
int contour_of_point(const std::int32_t* last, int contours, int point);
std::pair<double, double> extent_union(double a1, double a2, double b1, double b2);
int interval_overlap(double a1, double a2, double b1, double b2, double& low, double& high);
int overlap_class(double a1, double a2, double b1, double b2, const AnalysisParameters& a);
void segment_unit_vector(double x1, double y1, double x2, double y2, double& length, double& ux,
                         double& uy);
double point_line_distance(double px, double py, double x1, double y1, double x2, double y2,
                           double& ux, double& uy);
void segment_bounds(const double* values, int n, double& smallest, double& largest);
std::int32_t round_half_away_int(double v);
unsigned char* put_int16(int value, unsigned char* position);
const unsigned char* get_int16(const unsigned char* position, std::int16_t& value);

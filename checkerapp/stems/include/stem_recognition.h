// The stem recognition of one character: the engine's contour group pipeline run over the
// glyph parts with the module's grid fitting, spacing and stem edge transfer, then the
// diagonal stems, the section pass and the gathering of every stem into the result; and
// its driver, which owns the work records of one call and hands out stems and serifs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis_segments.h"
#include "engine_stems.h"
#include "stem_records.h"

// Statuses of the driver.
constexpr int kStemRecordMemory = 1;   // a work record could not be allocated
constexpr int kStemArrayMemory = 2;    // the tangent arrays could not be allocated
constexpr int kStemRecognition = 5;    // the recognition failed
constexpr int kStemOverflow = 6;       // a result list is longer than the limit

// Flags of the engine's segment entries as the module names them.
namespace stemseg {
constexpr std::int32_t kDone = 0x10;
constexpr std::int32_t kPlaced = 0x20;
constexpr std::int32_t kPartnerPlaced = 0x40;
constexpr std::int32_t kVisited = 0x80;
constexpr std::int32_t kLeftAlone = 0x800;
constexpr std::int32_t kRelated = 0x1000;  // curve_partner names the related entry
}  // namespace stemseg

// Appends the edges of the horizontal and the vertical straight edge lists with their
// partner edges to the edge work record (it grows as needed); 0 or 1004.
int copy_stem_edges(const StemOutline& o, StemEdgeWork& e, const SegmentList& horizontal,
                    const SegmentList& vertical);
// Marks the first points of every edge with a related entry (0x80000 for axis 0, else
// 0x40000) and gives one of the two 0x10000 with the other's first point as partner.
void mark_stem_edge_points(std::vector<std::int32_t>& info, std::vector<std::int32_t>& partner,
                           const SegmentList& list, const SegmentList& related, double threshold, int axis);

// Rounds the fitted positions of the edges to the grid and puts every edge that hangs on
// exactly one partner a whole number of units from it (mode -1; flag and bounds unused
// in that mode). 0, or the status of the link.
int fit_stem_edges_to_grid(int flag, int mode, StemOutline& o, SegmentList& list, double unit, double lower,
                           double upper);
// A range list with two values; 0 or 1004.
int init_two_point_list(StemTable& list, double first, double second);
// Moves overlapping edges that the rounding put out of order at least 2 units apart.
void space_overlapping_edges(SegmentList& list);

// Fills the result record: the marked points, the ordered stem edges, the diagonal, curve
// and curve-to-straight stems. 0, or 1004 when memory runs out.
int gather_stem_results(const StemOutline& o, const StemSectionRecord& s, const StemPairWork& p,
                        StemEdgeWork& e, StemResult& r);

// Recognises the stems (and, with a negative point count in the outline, the serifs) of the
// character in the records. zones: baseline, cap height, x-height, descender.
int recognize_stems_(StemOutline& o, StemPairWork& p, StemSectionRecord& s, StemEdgeWork& e, StemResult& r,
                     StemParameters& a, TangentWork& w, const float (&zones)[4]);

// A stem handed out by the driver: x1, x2, y1, y2, x3, x4, y3, y4, the signed width, the
// kind and the four point indexes (from 0).
struct RecognizedStem {
  float coords[8] = {};
  float width = 0;
  int kind = 0;
  int points[4] = {};
};
struct RecognizedSerif {
  float x = 0, y = 0, length = 0, width = 0;
};

// Whether a list of the result holds more entries than the limit.
bool stem_lists_overflow(const StemResult& r, int limit);

// Collects the serifs marked in the outline, at most capacity of them.
void extract_serifs_(const StemOutline& o, int capacity, std::vector<RecognizedSerif>& serifs);

// The message callback of the checks.
using StemMessageProc = int (*)(int level, const char* text);

// Runs the module over one character's QK points (work units): stems and, when the serif
// switch is not 0, serifs. status: 0, 1, 2, 5 or 6; its text goes to the standard output
// and to the callback (when there is one). With status 5, cause (when given) receives the
// recognition's own status (kStemOutOfMemory, kStemSerifsUnpaired or another step's).
void run_stem_recognition_(int n, const std::int16_t* levels, const std::int16_t* zero_column,
                           const std::int16_t* kinds, const float* x, const float* y, const float* zones,
                           int zone_count, int serif_switch, std::vector<RecognizedStem>& stems,
                           int list_limit, int serif_capacity, std::vector<RecognizedSerif>& serifs,
                           int& status, StemMessageProc callback = nullptr, int* cause = nullptr);

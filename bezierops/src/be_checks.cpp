// The BE check engines: the services of one run and the two dispatchers.
#include "be_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "be_checks_run.h"
#include "be_sections.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "qk_checks.h"

// Appends one finding to three parallel arrays that share count. A negative count is taken as
// zero. A finding that does not fit, or for which an array is null, is dropped silently, so a full
// list keeps its earliest entries.
void add_problem_point_(float* problemX, float* problemY, int* problemCode,
                        const int& capacity, int& count, const float& x, const float& y,
                        const int& code) {
  if (count < 0) count = 0;
  if (count >= capacity || !problemX || !problemY || !problemCode) return;
  problemX[count] = x;
  problemY[count] = y;
  problemCode[count] = code;
  ++count;
}

namespace mirvale::checks {

namespace {
// Kept per thread, so a guard held on one thread does not silence the searches of another.
thread_local bool g_findings_unused = false;
}  // namespace

// The guard saves the value it found and puts it back, so guards nest: an inner one restores true
// and only the outermost restores false.
FindingsUnused::FindingsUnused() : m_before(g_findings_unused) { g_findings_unused = true; }
FindingsUnused::~FindingsUnused() { g_findings_unused = m_before; }
bool FindingsUnused::active() { return g_findings_unused; }

void message(const char* format, ...) {
  // The callback is read once, so the pointer tested is the pointer called. Without one nothing is
  // formatted; text beyond 511 characters is cut.
  const MirvaleMessageProc proc = mirvale_message_proc;
  if (!proc) return;
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  proc(256, buffer);
}

int Run::contours() const {
  // The area length counts shorts: 2 ahead of the entries, then 6 for each contour. A length of 14
  // gives (14 - 2) / 6 = 2 contours.
  const int length = char_geometry::get_pair(area);
  return length > 2 ? (length - 2) / 6 : 0;
}

bool Run::contour(int j, int& f, int& l) const {
  int sense, level;
  return contour(j, f, l, sense, level);
}

// f and l are the first and last point, both 1-based and inclusive. They may be used only when the
// result is true, since the range test against n comes after they are filled.
bool Run::contour(int j, int& f, int& l, int& sense, int& level) const {
  int status = 0;
  qk4poi_(area, j, sense, level, f, l, status);
  return status == 0 && f >= 1 && l >= f && l <= n;
}

void Run::problem(float px_, float py_, int code) {
  add_problem_point_(px, py, pc, pcap, pcount, px_, py_, code);
}

// broken is set here and not cleared, and dispatch tests it before each check, so no later check
// works on an area that failed to build. Ranges read before a rebuild must be read again.
void Run::rebuild() {
  int status = 0;
  fkhqk_exact_(kinds, xs, ys, n, area, area_capacity, status);
  if (status != 0) broken = true;
}

// Meant to be called once after a check has marked its points kRemoved, not inside its contour
// loop, because the loop still relies on the old ranges.
void Run::compact() {
  compact_points_with_labels_(n, kinds, xs, ys, labels);
  rebuild();
}

// after counts the points that stay in front: 0 inserts at the head, n appends. With n = 5, after
// = 3 and m = 1 the last two points move up one place and index 3 takes the new one. On false
// nothing has changed. The contour area is not updated, so the caller must call rebuild.
bool Run::insert(int after, int m, const short* kinds_in, const float* x_in,
                 const float* y_in) {
  if (m <= 0 || after < 0 || after > n || n + m > room) return false;
  const int tail = n - after;  // points after + 1 .. n
  if (tail > 0) {
    std::memmove(kinds + after + m, kinds + after, sizeof(short) * tail);
    std::memmove(xs + after + m, xs + after, sizeof(float) * tail);
    std::memmove(ys + after + m, ys + after, sizeof(float) * tail);
    std::memmove(labels + after + m, labels + after, sizeof(short) * tail);
  }
  // New points inherit the label of the point before them, or 1 at the head, so messages about
  // them still name a nearby dig.
  const short label_before = after >= 1 ? labels[after - 1] : 1;
  for (int i = 0; i < m; ++i) {
    kinds[after + i] = kinds_in[i];
    xs[after + i] = x_in[i];
    ys[after + i] = y_in[i];
    labels[after + i] = label_before;
  }
  n += m;
  return true;
}

void segment_distance(float px_, float py_, float ax, float ay, float bx, float by,
                      float& line_distance, float& segment_dist) {
  float ux = 0, uy = 0;
  int outside = 0;
  segment_offset_(&px_, &py_, &ax, &ay, &bx, &by, &line_distance, &ux, &uy, &outside);
  // For the segment (0,0) to (10,0) and the point (13,4) the foot lies outside, so the result is
  // hypot(3,4) = 5 although the line itself is only 4 away.
  if (!outside) {
    segment_dist = std::fabs(line_distance);
    return;
  }
  // the foot lies beyond an end: the nearer end stands for the segment
  segment_dist = std::min(std::hypot(px_ - ax, py_ - ay), std::hypot(px_ - bx, py_ - by));
}

namespace {

struct Check {
  int group, code;
  void (*run)(Run&);
};

// Table order is run order. With code 0 every check of the group runs in this sequence, each on
// the points the previous one left, so moving a row can change results.
const Check kFirst[] = {
    {1, 12, inflection_points},   {1, 13, straight_sections},
    {1, 14, extreme_points},      {1, 8, aligned_lines},
    {1, 15, short_sections},      {1, 6, double_points},
    {1, 2, single_start_points},  {1, 5, open_contours},
    {1, 4, identical_contours},   {3, 1, sequence_of_contours},
    {3, 2, sense_of_rotation},    {2, 2, intersecting_contours},
    {2, 3, self_overlapping_contours},
};
const Check kSecond[] = {
    {2, 8, narrow_control_points}, {2, 9, sequence_of_points}, {1, 20, tangent_continuity},
    {2, 7, peaks},                 {2, 10, empty_contours},    {1, 7, zigzags},
    {1, 3, unclosed_contours},
};

// Points the contour area describes.
long long area_points(const std::int16_t* area) {
  const int length = char_geometry::get_pair(area);
  // -1 marks an unreadable area and makes dispatch refuse; a length of exactly 2 is a valid area
  // with no contours and sums to 0.
  if (length < 2) return -1;
  long long sum = 0;
  // The sixth short of an entry is its point count. It is read as unsigned, so a stored -25536
  // counts as 40000 points.
  for (int c = 0; c < (length - 2) / 6; ++c) sum += static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
  return sum;
}

template <std::size_t N>
void dispatch(const Check (&table)[N], Run& r, int group, int code) {
  if (!r.kinds || !r.xs || !r.ys || !r.area || !r.labels) return;
  if (r.n < 0 || r.n > r.room || r.area_capacity < 2) return;
  // The arrays must hold every point the contour area names.
  const long long described = area_points(r.area);
  // The area may describe fewer points than n but not more. The headers must fit as well: 3
  // contours need 2 + 18 = 20 shorts.
  if (described < 0 || described > r.n || 2 + 6LL * r.contours() > r.area_capacity) return;
  for (const Check& c : table) {
    // Tested on every round, because the check that just ran may have failed to rebuild the area.
    if (r.broken) return;
    if (c.group != group || (code != 0 && c.code != code)) continue;
    c.run(r);
  }
}

}  // namespace
}  // namespace mirvale::checks

using mirvale::checks::Run;

int imbe1xx_(const int& spare, int& n, short* kinds, float* x, float* y,
             std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
             const float& extremTol, const float& curveTol, const float& doubleTol,
             const float& inflectTol, float* problemX, float* problemY, int* problemCode,
             const int& problemCapacity, int& problemCount, const int& group, const int& code,
             const int& reportOnly) {
  // A copy, because n changes as points are inserted or deleted while the limit must stay at the
  // count on entry. Under this limit an insertion fits only after a deletion has made room.
  const int room = n;
  return imbe1xx_(spare, n, kinds, x, y, contourHeaders, areaCapacity, digLabels, extremTol,
                  curveTol, doubleTol, inflectTol, problemX, problemY, problemCode,
                  problemCapacity, problemCount, group, code, reportOnly, room);
}

int imbe1xx_(const int& /*spare*/, int& n, short* kinds, float* x, float* y,
             std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
             const float& extremTol, const float& curveTol, const float& doubleTol,
             const float& inflectTol, float* problemX, float* problemY, int* problemCode,
             const int& problemCapacity, int& problemCount, const int& group, const int& code,
             const int& reportOnly, const int& pointCapacity) {
  // The 0.0f fills the place where imbe2xx_ passes peakTol. Only reportOnly == 1 gives a report
  // run; any other value lets the checks change the points.
  Run r{n,         kinds,    x,          y,           pointCapacity, contourHeaders,
        areaCapacity, digLabels, extremTol, curveTol,   doubleTol,     inflectTol,
        0.0f,      problemX, problemY,   problemCode, problemCapacity, problemCount,
        reportOnly != 1};
  mirvale::checks::dispatch(mirvale::checks::kFirst, r, group, code);
  // The result is 0 even when dispatch refused its input and ran nothing.
  return 0;
}

void imbe2xx_(const int& spare, int& n, short* kinds, float* x, float* y,
              std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
              const float& extremTol, const float& curveTol, const float& doubleTol,
              const float& inflectTol, const float& peakTol, const float& loopTol,
              float* problemX, float* problemY, int* problemCode, const int& problemCapacity,
              int& problemCount, const int& group, const int& code, const int& reportOnly) {
  const int room = n;
  imbe2xx_(spare, n, kinds, x, y, contourHeaders, areaCapacity, digLabels, extremTol, curveTol,
           doubleTol, inflectTol, peakTol, loopTol, problemX, problemY, problemCode,
           problemCapacity, problemCount, group, code, reportOnly, room);
}

void imbe2xx_(const int& /*spare*/, int& n, short* kinds, float* x, float* y,
              std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
              const float& extremTol, const float& curveTol, const float& doubleTol,
              const float& inflectTol, const float& peakTol, const float& /*loopTol*/,
              float* problemX, float* problemY, int* problemCode, const int& problemCapacity,
              int& problemCount, const int& group, const int& code, const int& reportOnly,
              const int& pointCapacity) {
  // Same layout as in imbe1xx_, with the real peak tolerance. The initializers are positional, so
  // both lists must follow the field order of Run.
  Run r{n,         kinds,    x,          y,           pointCapacity, contourHeaders,
        areaCapacity, digLabels, extremTol, curveTol,   doubleTol,     inflectTol,
        peakTol,   problemX, problemY,   problemCode, problemCapacity, problemCount,
        reportOnly != 1};
  mirvale::checks::dispatch(mirvale::checks::kSecond, r, group, code);
}

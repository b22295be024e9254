// The stem and serif width check of one character.
#include "stem_check.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "be_contouring.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "outline_toolbox.h"

namespace {

// Checks the stems and serifs of one character against set sizes and reports the findings as lines
// of text. The points are scaled to a 15000-unit em, the contours are put in nesting order and
// reversed where their sense is not -1, and then the recognition runs. Its results are divided by
// the same scale before they are compared and printed. Stem point indexes refer to the working
// arrays, which this path changes in place, not to the caller's points. Failures are told through
// the callback as well, and the return value is 0 either way.
std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Values within this distance of the set value match it.
constexpr float kMatchTolerance = 0.005f;

// Without a callback the text is dropped, so callers need no test of their own.
void say(StemMessageProc callback, const char* text) {
  if (callback) callback(0, text);
}

std::string format(const char* f, double a) {
  char b[256];
  std::snprintf(b, sizeof b, f, a);
  return b;
}

}  // namespace

// Compares entry n with the entries before it, by exact float equality; the caller appends an
// entry first and removes it again on 0. The kind is not compared, which is enough because the
// direction filter lets only one kind into a list.
int is_new_stem_(const std::vector<ReportedStem>& list, int n) {
  for (int k = 0; k < n; ++k)
    if (list[sz(k)].position == list[sz(n)].position && list[sz(k)].width == list[sz(n)].width) return 0;
  return 1;
}

// Needs at least one point, with a contour starting at point 1. Points and senses are changed in
// place and stay changed when the recognition fails; stems is then empty, because it is cleared
// here and filled only after status 0.
void collect_stems_(int n, std::int16_t* kinds, float* x, float* y, std::vector<int>& senses,
                    const std::vector<std::int16_t>& levels, const float* zones, int zone_count, int serif_flag,
                    std::vector<CheckedStem>& stems, std::vector<RecognizedSerif>& serifs, int& status,
                    StemMessageProc callback) {
  stems.clear();
  serifs.clear();
  // Start points are counted from 1, and point 1 is entered without looking at its kind.
  std::vector<int> first{1};
  for (int i = 2; i <= n; ++i)
    if (kinds[i - 1] == 12) first.push_back(i);
  const int contours = static_cast<int>(first.size());
  if (contours > kStemCheckContours || contours > static_cast<int>(senses.size()) ||
      contours > static_cast<int>(levels.size())) {
    status = kStemTooManyContours;
    return;
  }
  for (int c = 0; c < contours; ++c) {
    if (senses[sz(c)] == -1) continue;
    // A contour ends just before the next start: starts 1 and 9 with n = 14 give the ranges 1 to 8
    // and 9 to 14.
    const int last = c + 1 < contours ? first[sz(c + 1)] - 1 : n;
    reverse_point_range_(first[sz(c)], last, kinds, x, y);
    // Keeps the recorded sense in step with the reversed points, so a second call would not turn
    // them back.
    senses[sz(c)] = -1;
  }
  const std::vector<std::int16_t> zeros(sz(contours), 0);
  std::vector<RecognizedStem> found;
  int cause = 0;
  // No callback is passed on, because the failure line is composed below from status and cause.
  // The serif capacity is one above the limit, so that the caller can tell too many serifs from a
  // list that is just full.
  run_stem_recognition_(n, levels.data(), zeros.data(), kinds, x, y, zones, zone_count, serif_flag, found,
                        kStemListLimit, kStemCheckSerifs + 1, serifs, status, nullptr, &cause);
  if (status == kStemRecognition && cause == kStemSerifsUnpaired && serif_flag != 0) {
    // Serifs that do not pair up do not cost the character its stems: they are measured
    // without the serifs, and one line says why the serifs are not.
    run_stem_recognition_(n, levels.data(), zeros.data(), kinds, x, y, zones, zone_count, 0, found, kStemListLimit,
                          kStemCheckSerifs + 1, serifs, status, nullptr, &cause);
    // Said only when the second run succeeds; otherwise the failure line below is the one message.
    if (status == 0)
      say(callback, "serifs not checked: two serif ends or two serif feet follow each other on a contour");
  }
  if (status != 0) {
    // The driver's text, and what the recognition ran into.
    std::string line = status == kStemRecognition ? "error during stem rcognition !"
                       : status == kStemOverflow  ? "stem rcognition overflow !"
                                                  : "error allocating memory !";
    if (status == kStemOverflow) line += " (a list of the recognition holds more than 500 entries)";
    else if (cause == kStemOutOfMemory) line += " (out of memory)";
    else if (cause == kStemSerifsUnpaired) line += " (two serif ends or two serif feet follow each other on a contour)";
    else if (cause != 0) line += " (recognition status " + std::to_string(cause) + ")";
    say(callback, line.c_str());
    return;
  }
  for (const RecognizedStem& s : found) {
    // Widths are signed, so negative ones stay and only an exact 0 is dropped.
    if (s.width == 0.0f) continue;
    // The recognition counts points from 0, these records from 1; check() takes the 1 off again.
    stems.push_back({s.kind, {s.points[0] + 1, s.points[1] + 1, s.points[2] + 1, s.points[3] + 1}});
  }
}

namespace {

// The character's points in the working form; false (with the reason given) when it
// cannot be checked.
struct WorkPoints {
  // The arrays are allocated longer than the outline; only the first n entries are points.
  std::vector<std::int16_t> kinds;
  std::vector<float> x, y;
  int n = 0;
};

bool build_work_points(int model, int n, const std::int16_t* kinds, const float* x, const float* y, int header_bytes,
                       const std::int16_t* headers, float s, WorkPoints& w, StemMessageProc callback) {
  // A conversion may produce more points than it is given, hence the room beyond n; a count above
  // it is refused below.
  const std::size_t room = sz(10 * n + 16);
  w.kinds.assign(room, 0);
  w.x.assign(room, 0.0f);
  w.y.assign(room, 0.0f);
  if (model != 0) {
    const int words = header_bytes / 2;
    // The length is held in two words to base 2048: 1 and 52 give 2100. A header that is absent or
    // shorter than two words gives -1, which fails the range test.
    const int length = words >= 2 && headers ? headers[0] * 2048 + headers[1] : -1;
    // Status starts as a failure, so a header that is not converted ends in the same message as a
    // failed conversion.
    int status = 1, count = 0;
    if (length >= 2 && length <= words)
      betoqk_(headers, s, kinds, x, y, w.kinds.data(), w.x.data(), w.y.data(), static_cast<int>(room), count,
              status);
    if (status != 0 || count < 0 || count > static_cast<int>(room)) {
      say(callback, "stems not checked: the outline could not be converted to QK points");
      return false;
    }
    w.n = count;
  } else {
    for (int i = 0; i < n; ++i) {
      w.kinds[sz(i)] = kinds[i];
      w.x[sz(i)] = x[i] * s;
      w.y[sz(i)] = y[i] * s;
    }
    w.n = n;
  }
  return true;
}

// Orders the contours by nesting and reads back every contour's sense and level; false
// (with the reason given) when that fails.
bool order_work_points(WorkPoints& w, std::vector<int>& senses, std::vector<std::int16_t>& levels, int& points,
                       StemMessageProc callback) {
  // A true result with points still 0 means there is nothing to check, and check() then skips the
  // recognition.
  points = 0;
  if (w.n < 1) return true;
  std::vector<int> starts(sz(w.n));
  int count = 0, st = 0;
  list_start_points_(w.kinds.data(), w.n, w.n, count, starts.data(), st);
  if (st == 2 || count < 1) return true;  // no contour: nothing to check
  // Tested before the matrix is allocated, since that grows with the square of the count: 1000
  // contours take 1,000,000 entries.
  if (count > kStemCheckContours) {
    say(callback, "stems not checked: more than 1000 contours");
    return false;
  }
  std::vector<std::int16_t> matrix(sz(count) * sz(count));
  std::vector<int> depth(sz(count)), order(sz(count));
  contour_nesting_order_(w.x.data(), w.y.data(), starts.data(), count, w.n, count * count, matrix.data(),
                         depth.data(), order.data(), st);
  if (st != 0 && st != 4) {
    say(callback, "stems not checked: the contours could not be ordered by nesting");
    return false;
  }
  std::vector<float> sx(sz(w.n)), sy(sz(w.n));
  std::vector<short> sk(sz(w.n));
  // Must come before the contour table is built, because senses, levels and point ranges are read
  // back from that table by contour number.
  reorder_contour_points_(w.kinds.data(), w.x.data(), w.y.data(), starts.data(), count, w.n, order.data(), sx.data(),
                          sy.data(), sk.data());
  std::vector<std::int16_t> area(sz(6 * count + 8));
  fkhqk_exact_(w.kinds.data(), w.x.data(), w.y.data(), w.n, area.data(), static_cast<int>(area.size()), st);
  // The table length counts two leading words and six a contour: words 0 and 14 give (14 - 2) / 6
  // = 2 contours.
  const int contours = (area[0] * 2048 + area[1] - 2) / 6;
  if (st != 0 || contours < 0 || contours > count) {
    say(callback, "stems not checked: the contours could not be ordered by nesting");
    return false;
  }
  senses.assign(sz(contours), 0);
  levels.assign(sz(contours), 0);
  for (int c = 1; c <= contours; ++c) {
    int sense = 0, level = 0, first = 0, last = 0;
    qk4poi_(area.data(), c, sense, level, first, last, st);
    if (st != 0) break;
    senses[sz(c - 1)] = sense;
    levels[sz(c - 1)] = static_cast<std::int16_t>(level);
    // Ends as the last point of the last contour read, and serves as the point count of the
    // recognition.
    points = last;
  }
  return true;
}

// In the order of the zones array; the index of a zone picks its text.
const char* const kZoneTexts[4] = {"at baseline", "at cap height", "at x-height", "at descender"};

}  // namespace

// Serifs come in work units and are divided by s here, while zones and set values are already in
// the caller's units. The flag is 1 for width, 2 for length and 3 for both, and a serif that does
// not match is reported with just the measures asked for.
void report_stem_serifs(const std::vector<RecognizedSerif>& serifs, float s, const float* zones, int zone_count,
                        int flag, float set_width, float set_length, StemMessageProc callback) {
  for (const RecognizedSerif& r : serifs) {
    const float x = r.x / s, y = r.y / s, length = r.length / s, width = r.width / s;
    std::string zone;
    for (int k = 0; k < 4 && k < zone_count && zone.empty(); ++k)
      if (zones[k] == y) zone = kZoneTexts[k];
    if (zone.empty()) zone = format("at y = %.2f", y);
    const bool width_ok = std::fabs(width - set_width) < kMatchTolerance;
    const bool length_ok = std::fabs(length - set_length) < kMatchTolerance;
    // With flag 1 and a set width of 30, a width of 30.004 matches and 30.006 does not, whatever
    // the length.
    const bool match = flag == 1 ? width_ok : flag == 2 ? length_ok : width_ok && length_ok;
    char b[512];
    if (match)
      std::snprintf(b, sizeof b, "matching serif %s, x = %.2f", zone.c_str(), x);
    else if (flag == 1)
      std::snprintf(b, sizeof b, "serif of width = %.2f %s, x = %.2f", width, zone.c_str(), x);
    else if (flag == 2)
      std::snprintf(b, sizeof b, "serif of length = %.2f %s, x = %.2f", length, zone.c_str(), x);
    else
      std::snprintf(b, sizeof b, "serif of width = %.2f and length = %.2f %s, x = %.2f", width, length, zone.c_str(),
                    x);
    say(callback, b);
  }
}

namespace {

int check(int model, int n, const std::int16_t* kinds, const float* x, const float* y, int header_bytes,
          const std::int16_t* headers, float body, const float* zones, int zone_count, int stem_direction,
          float stem_width, int serif_width_switch, float serif_width, int serif_length_switch, float serif_length,
          StemMessageProc callback) {
  // A body size of 1000 gives a scale of 15; a size of 0 or below leaves the coordinates unscaled.
  const float s = body > 0 ? 15000.0f / body : 1.0f;
  // A negative switch turns its measure off: width switch 0 with length switch -1 gives flag 1,
  // and two negative switches leave serifs out.
  const int serif_flag = (serif_width_switch >= 0 ? 1 : 0) | (serif_length_switch >= 0 ? 2 : 0);
  WorkPoints w;
  if (n < 0 || !build_work_points(model, n, kinds, x, y, header_bytes, headers, s, w, callback)) return 0;
  // Zones the caller does not give stay 0, as four are passed on regardless.
  float scaled[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4 && k < zone_count; ++k) scaled[k] = zones[k] * s;
  std::vector<int> senses;
  std::vector<std::int16_t> levels;
  int points = 0;
  if (!order_work_points(w, senses, levels, points, callback)) return 0;
  std::vector<CheckedStem> stems;
  std::vector<RecognizedSerif> serifs;
  if (points >= 1) {
    int status = 0;
    collect_stems_(points, w.kinds.data(), w.x.data(), w.y.data(), senses, levels, scaled, 4, serif_flag, stems,
                   serifs, status, callback);
    if (status == kStemTooManyContours) say(callback, "stems not checked: more than 1000 contours");
    if (status != 0) return 0;
  }
  // Counts the stems of both directions, before the filter and the removal of duplicates; above
  // the limit the serifs go unreported too.
  if (static_cast<int>(stems.size()) > kStemCheckStems) {
    say(callback, "stems not checked: more than 800 stems");
    return 0;
  }
  std::vector<ReportedStem> reported;
  for (const CheckedStem& t : stems) {
    if (!((t.kind == 1 && stem_direction == 0) || (t.kind == 2 && stem_direction == 1))) continue;
    // Horizontal stems (kind 1) are measured along y, vertical ones (kind 2) along x.
    const std::vector<float>& v = t.kind == 1 ? w.y : w.x;
    // The width is taken anew from the first and third points, not from the recognition's rounded
    // value: y values 1500 and 1050 at scale 15 give position 70 and width 30.
    const float a = v[sz(t.points[0] - 1)], b = v[sz(t.points[2] - 1)];
    // Edges that (all but) coincide make no stem: a width of 0 matches nothing.
    if (std::fabs(b - a) / s < kMatchTolerance) continue;
    // A stem lies at its left (or lower) edge, whichever of its edges the recognition
    // names first.
    reported.push_back({t.kind, std::min(a, b) / s, std::fabs(b - a) / s});
    if (!is_new_stem_(reported, static_cast<int>(reported.size()) - 1)) reported.pop_back();
  }
  for (const ReportedStem& r : reported) {
    char b[256];
    const bool h = r.kind == 1;
    if (std::fabs(r.width - stem_width) < kMatchTolerance)
      std::snprintf(b, sizeof b, h ? "matching horizontal stem at y = %.2f" : "matching vertical stem at x = %.2f",
                    r.position);
    else
      std::snprintf(b, sizeof b,
                    h ? "horizontal stem of width = %.2f at y = %.2f" : "vertical stem of width = %.2f at x = %.2f",
                    r.width, r.position);
    say(callback, b);
  }
  if (serif_flag != 0) {
    // The list can reach this size only through the one spare entry asked for in collect_stems_.
    if (static_cast<int>(serifs.size()) > kStemCheckSerifs) {
      say(callback, "serifs not checked: more than 1000 serifs");
      return 0;
    }
    report_stem_serifs(serifs, s, zones, zone_count, serif_flag, serif_width, serif_length, callback);
  }
  return 0;
}

}  // namespace

int check_stem_widths_(int outline_model, int n, const std::int16_t* kinds, const float* x, const float* y,
                       int header_bytes, const std::int16_t* headers, float body_size, const float* zones,
                       int zone_count, int stem_direction, float stem_width, int serif_width_switch,
                       float serif_width, int serif_length_switch, float serif_length, StemMessageProc callback) {
  // Turns a failed allocation anywhere in the check into a message; lines reported before it have
  // already reached the callback.
  try {
    return check(outline_model, n, kinds, x, y, header_bytes, headers, body_size, zones, zone_count, stem_direction,
                 stem_width, serif_width_switch, serif_width, serif_length_switch, serif_length, callback);
  } catch (const std::bad_alloc&) {
    say(callback, "not enough memory to check stem width");
    return 0;
  }
}

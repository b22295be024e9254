// One call of the BE check engines: the arrays (counted from 1), tolerances, labels and
// the problem list, with the small services every check uses.
#pragma once
#include <cstdint>

namespace mirvale::checks {

constexpr short kRemoved = 0, kStart = 12, kCorner = 13, kControl = 14, kSmooth = 15;

// Sends one message (formatted into 512 characters) to the library-wide callback.
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives on a thread, the checks that only report (intersecting and
// self-overlapping contours) look for nothing: the BE point improver holds one over its
// silent runs, which keep no problem entry and send no message, and only look for what a
// correction left to correct. The shared settings such a check sets it still sets.
class FindingsUnused {
 public:
  FindingsUnused();
  ~FindingsUnused();
  FindingsUnused(const FindingsUnused&) = delete;
  FindingsUnused& operator=(const FindingsUnused&) = delete;
  static bool active();

 private:
  bool m_before;
};

struct Run {
  int& n;
  short* kinds;
  float* xs;
  float* ys;
  int room;  // points the kinds, x, y and label arrays hold
  std::int16_t* area;
  int area_capacity;
  short* labels;
  float extrem_tol, curve_tol, double_tol, inflect_tol, peak_tol;
  float* px;
  float* py;
  int* pc;
  int pcap;
  int& pcount;
  bool correct;
  bool broken = false;  // the contour area could not be rebuilt: no further check runs

  short& k(int i) const { return kinds[i - 1]; }
  float& x(int i) const { return xs[i - 1]; }
  float& y(int i) const { return ys[i - 1]; }
  int label(int i) const { return labels[i - 1]; }
  bool control(int i) const { return k(i) == kControl; }
  bool anchor(int i) const { return k(i) == kStart || k(i) == kCorner || k(i) == kSmooth; }
  // A Bezier section at i: i + 1 and i + 2 control points, anchors i and i + 3.
  bool section(int i) const {
    return i >= 1 && i + 3 <= n && !control(i) && control(i + 1) && control(i + 2) &&
           !control(i + 3);
  }
  int contours() const;
  // Contour j (from 1): first and last point; false when the area does not hold it.
  bool contour(int j, int& f, int& l) const;
  bool contour(int j, int& f, int& l, int& sense, int& level) const;
  void problem(float x, float y, int code);
  void problem_at(int i, int code) { problem(x(i), y(i), code); }
  // Contour headers from the kinds.
  void rebuild();
  // Removes every point of kind 0 with its label, then rebuilds.
  void compact();
  // Inserts m points after position `after` (0: at the front); later points and their
  // labels move up, each new point gets the label of the point before it. False (nothing
  // changed) when n + m would exceed the room.
  bool insert(int after, int m, const short* kinds_in, const float* x_in, const float* y_in);
};

// Signed distance of P from the line A -> B and its distance from the segment A .. B.
void segment_distance(float px, float py, float ax, float ay, float bx, float by,
                      float& line_distance, float& segment_distance);
// Degrees as the checks print them.
inline float degrees(float radians) { return radians * 180.0f / 3.14f; }

// The engines' checks.
void inflection_points(Run& r);
void straight_sections(Run& r);
void extreme_points(Run& r);
void aligned_lines(Run& r);
void short_sections(Run& r);
void double_points(Run& r);
void single_start_points(Run& r);
void open_contours(Run& r);
void identical_contours(Run& r);
void sequence_of_contours(Run& r);
void sense_of_rotation(Run& r);
void intersecting_contours(Run& r);
void self_overlapping_contours(Run& r);

void narrow_control_points(Run& r);
void sequence_of_points(Run& r);
void tangent_continuity(Run& r);
void peaks(Run& r);
void empty_contours(Run& r);
void zigzags(Run& r);
void unclosed_contours(Run& r);

}  // namespace mirvale::checks

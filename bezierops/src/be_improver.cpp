// The BE point improver: the selected checks of both engines over one glyph, then the
// smooth anchors found anew.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "be_checks.h"
#include "be_checks_run.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "heptal.h"

void demote_smooth_anchors_(short* kinds, float* /*x*/, float* /*y*/,
                            std::int16_t* contourHeaders) {
  const int length = char_geometry::get_pair(contourHeaders);
  const int contours = length > 2 ? (length - 2) / 6 : 0;
  for (int j = 1; j <= contours; ++j) {
    int sense, level, f, l, status;
    qk4poi_(contourHeaders, j, sense, level, f, l, status);
    if (status != 0 || f < 1) return;
    for (int p = f + 1; p <= l; ++p)
      if (kinds[p - 1] == 15) kinds[p - 1] = 13;
  }
}

namespace {

constexpr int kFlagGroup[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 2, 2, 2, 1, 2, 2, 1, 2, 0};
constexpr int kFlagCode[20] = {12, 13, 14, 8, 15, 6, 2, 5, 4, 1, 2, 2, 3, 8, 20, 7, 10, 7, 9, 0};
constexpr int kProblemCapacity = 1000;
constexpr int kLabelCount = 32000;

// The library-wide callback for the length of one call; the value before it comes back
// at the end, so that no pointer to a caller's log stays behind.
class CallbackScope {
 public:
  explicit CallbackScope(MirvaleMessageProc proc) : m_saved(mirvale_message_proc) {
    mirvale_message_proc = proc;
  }
  ~CallbackScope() { mirvale_message_proc = m_saved; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  MirvaleMessageProc m_saved;
};

long long described_points(const std::int16_t* area) {
  const int length = char_geometry::get_pair(area);
  long long sum = 0;
  for (int c = 0; length > 2 && c < (length - 2) / 6; ++c)
    sum += static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
  return sum;
}

}  // namespace

void Mirvale_ImproveBEPoints1(QKCharData* glyph, float* tolerances, int* flags,
                              float* problemX, float* problemY, int* problemCode,
                              int* problemCount, int correct, MirvaleMessageProc msg) {
  CallbackScope scope(msg);
  if (!glyph || !tolerances || !flags) return;
  int spare_count = 0;
  int& count = problemCount ? *problemCount : spare_count;
  const int n0 = glyph->PointCount();
  if (n0 > kBECheckPointLimit) {
    mirvale::checks::message("too many points for the checks: %d (at most %d), character not checked",
                             n0, kBECheckPointLimit);
    return;
  }
  if (n0 <= 0) return;

  QKExpandUpdate guard(glyph);
  guard.ExpandSize(n0 + 64);  // twice the points and a little: room for the insertions
  if (correct == 0) guard.m_round = 0;  // report only: the glyph stays as it was
  GetTempForQK temp(glyph);
  temp.ExpandTemp();
  const int contours = std::max(glyph->m_nContours, 0);
  const int words = std::max(glyph->AreaLength(), 2 + 6 * contours) + 12;
  std::vector<std::int16_t> area(static_cast<std::size_t>(words), 0);
  Jorrel_CopyContourHeader(glyph, area.data());
  LockedArray<short> k(glyph->m_hKinds);
  LockedArray<float> x(glyph->m_hX), y(glyph->m_hY);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  const int room = std::min({guard.Room(), k.room(), x.room(), y.room()});
  int n = std::min(n0, room);
  if (n <= 0 || described_points(area.data()) > n) return;

  // A report run works on a copy: nothing of the glyph changes.
  std::vector<short> copy_k;
  std::vector<float> copy_x, copy_y;
  short* kinds = pk;
  float* xs = pfx;
  float* ys = pfy;
  if (correct == 0) {
    copy_k.assign(pk, pk + room);
    copy_x.assign(pfx, pfx + room);
    copy_y.assign(pfy, pfy + room);
    kinds = copy_k.data();
    xs = copy_x.data();
    ys = copy_y.data();
  }
  std::vector<short> labels(static_cast<std::size_t>(std::max(kLabelCount, room)));
  for (std::size_t i = 0; i < labels.size(); ++i)
    labels[i] = static_cast<short>(std::min<std::size_t>(i + 1, 32767));

  const int spare = 101, report_only = correct == 0 ? 1 : 0, capacity = kProblemCapacity;
  auto run_checks = [&](float* px, float* py, int* pc, int& found) {
    for (int f = 0; f < 20; ++f) {
      if (!flags[f] || kFlagGroup[f] == 0) continue;
      const int group = kFlagGroup[f], code = kFlagCode[f];
      imbe1xx_(spare, n, kinds, xs, ys, area.data(), words, labels.data(), tolerances[1],
               tolerances[0], tolerances[2], tolerances[3], px, py, pc, capacity, found,
               group, code, report_only, room);
      imbe2xx_(spare, n, kinds, xs, ys, area.data(), words, labels.data(), tolerances[1],
               tolerances[0], tolerances[2], tolerances[3], tolerances[4], tolerances[5],
               px, py, pc, capacity, found, group, code, report_only, room);
    }
  };
  // The smooth anchors found anew; false when the contour headers cannot be rebuilt.
  auto find_smooth_anchors = [&] {
    demote_smooth_anchors_(kinds, xs, ys, area.data());
    // A rebuild that failed on the way leaves the area behind the points: build it anew.
    if (described_points(area.data()) != n) {
      int status = 0;
      fkhqk_exact_(kinds, xs, ys, n, area.data(), words, status);
      if (status != 0) return false;
    }
    autofindsa_(kinds, xs, ys, area.data());
    return char_geometry::get_pair(area.data()) >= 2;
  };
  std::vector<float> problem_x(kProblemCapacity), problem_y(kProblemCapacity);
  std::vector<int> problem_code(kProblemCapacity);
  run_checks(problemX ? problemX : problem_x.data(), problemY ? problemY : problem_y.data(),
             problemCode ? problemCode : problem_code.data(), count);
  if (correct == 0) return;
  if (!find_smooth_anchors()) return;

  // What one check corrects can give another new work (a merge makes a straight section,
  // a deleted point a double point), and the guard's rounding can too: the checks run
  // again on the rounded points, silently and without problem entries, until a run
  // changes nothing (at most 8 times), so that a second call corrects nothing. The checks
  // that only report have nothing to do in these runs.
  std::vector<short> k0;
  std::vector<float> x0, y0;
  {
    CallbackScope silent(nullptr);
    mirvale::checks::FindingsUnused unused;
    for (int again = 0; again < 8; ++again) {
      for (int i = 0; i < n; ++i) {
        xs[i] = round_half_away(xs[i]);
        ys[i] = round_half_away(ys[i]);
      }
      k0.assign(kinds, kinds + n);
      x0.assign(xs, xs + n);
      y0.assign(ys, ys + n);
      int found = 0;
      run_checks(problem_x.data(), problem_y.data(), problem_code.data(), found);
      if (!find_smooth_anchors()) return;
      if (static_cast<int>(k0.size()) == n && std::equal(k0.begin(), k0.end(), kinds) &&
          std::equal(x0.begin(), x0.end(), xs) && std::equal(y0.begin(), y0.end(), ys))
        break;
    }
  }
  Jorrel_UpdateContourHeader(glyph, area.data());
  glyph->m_header[7] = static_cast<std::int16_t>(n);
}

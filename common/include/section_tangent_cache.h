// Tangents of one curve run, recomputed after an edit only as far as the edit reaches.
//
// A check that moves or inserts points in a long curve run and asks for the run's tangents
// after every edit would pay the whole run each time: the spline system and the smoothing
// passes span the run. The cache keeps every stage of the last computation (chords,
// elimination, back substitution, both smoothing passes); after an edit it recomputes the
// stages from the first changed point on and stops each stage where its state meets the kept
// one again (to the bit), so that the result is exactly that of curve_section_tangents_.
//
//   SectionTangentCache cache;
//   cache.compute(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);  // as the routine
//
// Short runs and runs whose ends take tangents from outside go to the routine; what it
// wrote for a run is kept by everything the routine read (the run's points and kinds, the
// neighbours and tangents its ends look at), so that a run whose inputs come back to the
// bit takes the kept values over instead of being solved again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "char_geometry.h"

class SectionTangentCache {
 public:
  // Runs shorter than this many points go straight to curve_section_tangents_.
  static constexpr int kMinPoints = 32;

  // Same arguments, same written values as curve_section_tangents_.
  void compute(int a, int b, int first, int last, const short* kinds, const float* x,
               const float* y, float* tx, float* ty, float* g, float* cx, float* cy, float* cl,
               float min_cosine = kSideTestCosine);

  // The routine's values for run a .. b, taken over where its inputs were met before
  // (without the kept stages of a long run: for walks over many different runs).
  void solve(int a, int b, int first, int last, const short* kinds, const float* x,
             const float* y, float* tx, float* ty, float* g, float* cx, float* cy, float* cl,
             float min_cosine = kSideTestCosine) {
    direct(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
  }

  // Forgets the kept run (the next call computes it whole).
  void clear() { valid_ = false; }

  // Forgets everything, the results kept by their inputs too (the storage stays).
  void forget() {
    valid_ = false;
    used_ = 0;
    solved_.clear();
    table_.clear();
    recalled_ = 0;
    reused_ = 0;
  }

  // How many calls took the kept stages over (for tests).
  long reused() const { return reused_; }
  // How many calls that go to the routine took a kept result over (for tests).
  long recalled() const { return recalled_; }

  // A smoothing pass's state after one step: the bend and sines, the next tangent as the
  // step left it, and the step's own tangent.
  struct Pass {
    int bend = 0;
    float s0 = 0, s1 = 0, px = 0, py = 0, ox = 0, oy = 0;
  };

 private:
  // Everything the stages keep for point i of the run (index from 0, point a + i).
  struct Slot {
    float x = 0, y = 0;                   // the point
    float ux = 0, uy = 0, len = 0;        // chord to the next point
    float vux = 0, vuy = 0, vlen = 0;     // the same chord as the closed system weighs it
    double cp = 0, dx = 0, dy = 0, du = 0;  // forward elimination of row i
    double sx = 0, sy = 0, su = 0;        // back substitution of row i
    float tx = 0, ty = 0;                 // tangent from the system
    // forward smoothing: the state after step i, the pending tangent i + 1, tangent i;
    // backward smoothing (indexed by point): state after step i, pending i - 1, tangent i
    Pass fw, bw;
    float rx = 0, ry = 0;                 // the smoothed tangent
  };
  // What the run's ends depend on besides its own points (the contour's first and last
  // point only through these).
  struct Key {
    int a = 0;
    float min_cosine = 0;
    bool closed = false;
    short ka = 0, kb = 0, kb_next = 0;
    bool tangent_start = false, tangent_end = false, b_at_last = false;
    std::uint32_t start_x = 0, start_y = 0, next_x = 0, next_y = 0;
    bool operator==(const Key& o) const = default;
  };
  struct Row {
    double sub, diag, sup, rx, ry, u;
  };

  bool cacheable(int a, int b, int first, int last, const short* kinds, const float* x,
                 const float* y, float min_cosine, Key& key) const;
  Row row(int k) const;
  void chords(int from, int to);
  void full();
  void update(int lo, int hi);
  int eliminate(int from, int clean_after);
  int substitute(int from, int clean_before);
  void system_tangents(int from, int to);
  void smooth(int lo, int hi, int& out_lo, int& out_hi);
  void write(int a, int b, int first, int last, const short* kinds, const float* x,
             const float* y, float* tx, float* ty, float* g, float* cx, float* cy,
             float* cl) const;

  // Results of the routine, by everything it read. `words_` holds each result's key (what
  // the routine read) and then the values it wrote: the tangents, the auxiliary values, the
  // chords from `chord_from` (0-based) on. `table_` finds results by the key's hash.
  struct Solved {
    std::uint64_t hash = 0;
    std::uint32_t key_at = 0, key_words = 0;
    int chord_from = 0, chord_count = 0, g_count = 0;  // chord_from: of the run it was made for
  };
  static constexpr std::size_t kMemoWords = 1u << 18;  // kept words before the memo starts anew
  static constexpr int kMemoPoints = 64;  // longer runs are solved each time (seldom met again)
  void direct(int a, int b, int first, int last, const short* kinds, const float* x,
              const float* y, float* tx, float* ty, float* g, float* cx, float* cy, float* cl,
              float min_cosine);
  bool direct_key(int a, int b, int first, int last, const short* kinds, const float* x,
                  const float* y, const float* tx, const float* ty, float min_cosine,
                  Solved& e);
  // (the first used_ words of words_; the storage past them is kept for the next results,
  // every word written before it is read)
  std::vector<std::uint32_t> words_;
  std::size_t used_ = 0;
  // The kept words grown by count; the first new one.
  std::uint32_t* more_words(std::size_t count) {
    const std::size_t at = used_;
    used_ += count;
    if (used_ > words_.size()) words_.resize(std::max(used_, 2 * words_.size()));
    return words_.data() + at;
  }
  std::vector<Solved> solved_;
  std::vector<std::uint32_t> table_;  // index + 1 into solved_, 0 empty
  long recalled_ = 0;

  std::vector<Slot> s_;
  Key key_;
  int n_ = 0;  // points a .. b
  // tangent-end and tangent-start chords of an open run
  float start_ux_ = 0, start_uy_ = 0, start_len_ = 0, end_ux_ = 0, end_uy_ = 0, end_len_ = 0;
  // the closed system's corner terms and correction
  double alpha_ = 0, beta_ = 0, gamma_ = 0, fx_ = 0, fy_ = 0;
  bool valid_ = false;
  long reused_ = 0;
};

// Scan-line tracing: the outline of every black region of the character is followed on
// its run-length scan lines (8-connected, black on the right of the walk) and stored as a
// closed chain of vectors on the quarter-pixel grid. Regions of at most the dust limit
// are dropped.
//
// A scan line is one pixel column; x runs across the lines, y along them. A pair (a, b)
// of a line's words is a run of black pixels a + 1 .. b. Passed transitions are marked by
// negating them.
#include <cstdio>
#include <cstdlib>

#include "tracer_state.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
#include "feinp3_table.inc"

// Steps of the eight directions: line step and pixel step.
constexpr int kLineStep[9] = {0, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kPixelStep[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};

// Fallback offsets by turn row r and incoming-direction column s.
constexpr int kFallback[7][8][2] = {
    {{-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}},
    {{2, 2}, {-2, 2}, {2, -2}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}, {-2, -2}},
    {{0, 2}, {1, 1}, {2, 0}, {1, -1}, {0, -2}, {-1, -1}, {-2, 0}, {-1, 1}},
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}},
    {{2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}, {-2, 2}, {0, 2}},
    {{2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}},
    {{2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}, {-2, 2}, {0, 2}, {2, 2}},
};

int wrap(int d) { return ((d - 1 + 800) & 7) + 1; }

short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}

// Whether the pixels c - 1, c and c + 1 of line l (counted from 0 over the prepared
// lines) are black. The transitions rise along the line (passed ones negated): the first
// one at or past c - 1 is found by halving, and a pixel is black when the first
// transition at or past it ends a run.
void three_pixels(int l, int c, bool out[3]) {
  const SCScanBlock& sc = ts::sc;
  out[0] = out[1] = out[2] = false;
  if (l < 0 || l >= sc.lines) return;
  const std::int16_t* w = sc.runs + sc.line_starts[l];
  const int words = sc.line_counts[l] & ~1;
  int lo = 0, hi = words;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (c - 1 <= std::abs(w[mid])) hi = mid;
    else lo = mid + 1;
  }
  for (int k = 0; k < 3; ++k) {
    const int q = c - 1 + k;
    while (lo < words && std::abs(w[lo]) < q) ++lo;
    out[k] = q > 0 && lo < words && (lo & 1) != 0;
  }
}

void umgeb(int l, int c, int flags[8]) {
  bool before[3], here[3], after[3];
  three_pixels(l - 1, c, before);
  three_pixels(l, c, here);
  three_pixels(l + 1, c, after);
  // Directions 1 .. 8 step to (l - 1, c + 1), (l, c + 1), (l + 1, c + 1), (l + 1, c),
  // (l + 1, c - 1), (l, c - 1), (l - 1, c - 1), (l - 1, c).
  const bool b[8] = {before[2], here[2], after[2], after[1], after[0], here[0], before[0], before[1]};
  for (int d = 0; d < 8; ++d) flags[d] = b[d] ? 0 : 1;
}

// New direction from the previous one p; state 3 for a pixel without black neighbour at
// the first step.
int next_direction(const int flags[8], int p, int& state) {
  state = 0;
  if (p != 0) {
    for (int i = 0; i < 8; ++i) {
      const int d = wrap(p + 6 + i);
      if (flags[d - 1] == 0) return d;
    }
    state = 3;
    return 0;
  }
  for (int k = 1; k <= 8; ++k)
    if (flags[k - 1] == 1 && flags[wrap(k + 1) - 1] == 0) return wrap(k + 1);
  state = 3;
  return 0;
}

// Marks the transitions passed at pixel (l, c): S first word, E last word, B both,
// N nothing, X failure.
constexpr char kVisit[8][9] = {"SSBBBXSS", "NNEEEEXN", "NNEEEEBX", "XNEEEEBB",
                               "BXEEEEBB", "SSXNNNSS", "SSBXNNSS", "SSBBXNSS"};

bool run_visit(int l, int c, int p, int n) {
  const SCScanBlock& sc = ts::sc;
  if (l < 0 || l >= sc.lines || p < 1 || p > 8 || n < 1 || n > 8) return false;
  std::int16_t* w = sc.runs + sc.line_starts[l];
  // The first run whose end is at or past c, by halving over the runs.
  int lo = 0, hi = sc.line_counts[l] / 2;
  const int pairs = hi;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (std::abs(w[2 * mid + 1]) < c) lo = mid + 1;
    else hi = mid;
  }
  if (lo < pairs) {
    const int i = 2 * lo;
    switch (kVisit[p - 1][n - 1]) {
      case 'S': w[i] = static_cast<std::int16_t>(-w[i]); return true;
      case 'E': w[i + 1] = static_cast<std::int16_t>(-w[i + 1]); return true;
      case 'B':
        w[i] = static_cast<std::int16_t>(-w[i]);
        w[i + 1] = static_cast<std::int16_t>(-w[i + 1]);
        return true;
      case 'N': return true;
      default: return false;
    }
  }
  return false;
}

// The next contour start: line and pixel, sense; false when there is none.
bool anfang(int& l, int& c, int& sense) {
  SCScanBlock& sc = ts::sc;
  auto& run = ts::scan;
  for (int line = run.search_line; line < sc.lines - 1; ++line) {
    const std::int16_t* w = sc.runs + sc.line_starts[line];
    const int n = sc.line_counts[line];
    for (int i = line == run.search_line ? run.search_word : 0; i < n; ++i) {
      if (w[i] <= 0) continue;
      run.search_line = line;
      run.search_word = i + 1;
      l = line;
      if (i % 2 == 0) {
        c = w[i] + 1;
        sense = -1;
      } else {
        c = w[i];
        sense = 1;
      }
      return true;
    }
  }
  run.search_line = sc.lines;
  run.search_word = 0;
  return false;
}

// The isolated pixel (l, c): its run's transitions are marked.
void single_pixel(int l, int c) {
  SCScanBlock& sc = ts::sc;
  std::int16_t* w = sc.runs + sc.line_starts[l];
  const int n = sc.line_counts[l];
  for (int i = 0; i + 1 < n; i += 2) {
    if (std::abs(w[i]) == c - 1) {
      w[i] = static_cast<std::int16_t>(-w[i]);
      w[i + 1] = static_cast<std::int16_t>(-w[i + 1]);
      break;
    }
  }
}

short grow_vectors(int needed) {
  auto& run = ts::scan;
  while (needed >= run.vector_capacity) {
    const int fresh = run.vector_capacity + run.increment;
    if (const short e = updVfMem(run.vector_capacity, fresh, 0, 0)) return e;
    run.vector_capacity = fresh;
  }
  return 0;
}

// Stores one vector of the contour whose first vector is at first (both from 1).
void setvek(int dx, int dy, int first, int& count) {
  VfMem* vf = ts::vf;
  auto& run = ts::scan;
  if (count == 0) {
    vf->dx[run.next_index - 1] = static_cast<std::int16_t>(dx);
    vf->dy[run.next_index - 1] = static_cast<std::int16_t>(dy);
    ++run.next_index;
    ++count;
    return;
  }
  if (dx == 0 && dy == 0) return;
  const int last = run.next_index - 2;
  const int px = vf->dx[last], py = vf->dy[last];
  if (px * dy == dx * py) {
    vf->dx[last] = static_cast<std::int16_t>(px + dx);
    vf->dy[last] = static_cast<std::int16_t>(py + dy);
    // Two opposite vectors may cancel: the zero vector is taken back (the first one stays).
    if (vf->dx[last] == 0 && vf->dy[last] == 0 && last + 1 > first) {
      --run.next_index;
      --count;
    }
    return;
  }
  vf->dx[run.next_index - 1] = static_cast<std::int16_t>(dx);
  vf->dy[run.next_index - 1] = static_cast<std::int16_t>(dy);
  ++run.next_index;
  ++count;
}

short konend(int first, int count, int start_x, int start_y, int dust_limit) {
  VfMem* vf = ts::vf;
  auto& run = ts::scan;
  long a = 0;
  int x = start_x, y = start_y;
  int min_x = start_x, min_y = start_y, max_x = 0, max_y = 0;
  if (start_x > max_x) max_x = start_x;
  if (start_y > max_y) max_y = start_y;
  int ry = 0;
  for (int i = 0; i < count; ++i) {
    const int dx = vf->dx[first - 1 + i], dy = vf->dy[first - 1 + i];
    a += static_cast<long>(ry + dy / 2) * dx;
    ry += dy;
    x += dx;
    y += dy;
    if (x < min_x) min_x = x;
    if (x > max_x) max_x = x;
    if (y < min_y) min_y = y;
    if (y > max_y) max_y = y;
  }
  if (count <= 2) a = 0;
  const long pixels = std::labs(a) / 16;
  if (pixels > dust_limit) {
    if (run.contours > run.record_capacity) {
      const int fresh =
          run.record_capacity < 512 ? 2 * run.record_capacity : run.record_capacity + 512;
      if (const short e = updVfMem(0, 0, run.record_capacity, fresh)) {
        erro_io(1, "konend", 0, 0, e, 0, 0, "");
        return e;
      }
      run.record_capacity = fresh;
    }
    VeContourRecord& r = vf->records[run.contours - 1];
    r.end_index = run.next_index;
    r.count = count;
    r.start_x = start_x;
    r.start_y = start_y;
    r.width = max_x - min_x;
    r.height = max_y - min_y;
    r.area = static_cast<std::int32_t>(std::labs(a) > 0x7fffffffL ? 0x7fffffffL : std::labs(a));
    r.unused = 0;
    vf->kveanz = run.contours;
  } else {
    run.next_index = first;
    --run.contours;
  }
  return 0;
}
}  // namespace

void feinp3(const int window[4], int& ifx, int& ify) {
  const int index = (window[3] - 1) * 512 + (window[2] - 1) * 64 + (window[1] - 1) * 8 + (window[0] - 1);
  if (index >= 0 && index < 4096 && kFeinp3X[index] != 100) {
    ifx = kFeinp3X[index];
    ify = kFeinp3Y[index];
    return;
  }
  const int r = ((window[2] - window[1] + 2) % 8 + 8) % 8;
  const int s = (window[1] + 4) % 8;
  const int row = r > 6 ? 6 : r;
  ifx = kFallback[row][s][0];
  ify = kFallback[row][s][1];
}

bool feinp3_uses_fallback(const int window[4]) {
  const int index = (window[3] - 1) * 512 + (window[2] - 1) * 64 + (window[1] - 1) * 8 + (window[0] - 1);
  return index < 0 || index >= 4096 || kFeinp3X[index] == 100;
}

short contour_area(int first_index, int last_index) {
  VfMem* vf = ts::vf;
  if (!vf || first_index < 1 || last_index < first_index) return 0;
  long a = 0;
  int y = 0;
  for (int i = first_index; i <= last_index; ++i) {
    a += static_cast<long>(y + vf->dy[i - 1] / 2) * vf->dx[i - 1];
    y += vf->dy[i - 1];
  }
  return static_cast<short>(a / 16 > 32767 ? 32767 : (a / 16 < -32767 ? -32767 : a / 16));
}

short trace_progress(int number, int total, int mode) {
  if (mode == 2) std::printf("SC->VE contour %d \n", number);
  else if (mode == 3) std::printf("VE->QK contour %d of %d\n", number, total);
  return 0;
}

short slnns0() {
  SCScanBlock& sc = ts::sc;
  const int w = sc.run_words, l = sc.lines;
  if (w < 1 || !sc.runs || !sc.line_starts || !sc.line_counts) return report(1, "slnns0", kNoRunWords);
  // Room for the three added words and the two added lines.
  if (w + 3 > sc.run_capacity || l < 0 || l + 2 > sc.line_capacity) return report(2, "slnns0", kFull);
  // Every line must start inside the run words and end with its 32000 before the end;
  // its transitions must be positions 0 .. 31999 in increasing order, in pairs.
  for (int i = 0; i < l; ++i) {
    const int s = sc.line_starts[i];
    if (s < 0 || s >= w) return report(3, "slnns0", kNoRunWords);
    int n = 0, previous = -1;
    while (s + n < w && sc.runs[s + n] != 32000) {
      const int v = sc.runs[s + n];
      if (v < 0 || v > 31999 || v <= previous) return report(3, "slnns0", kNoRunWords);
      previous = v;
      ++n;
    }
    if (s + n >= w || n % 2 != 0) return report(3, "slnns0", kNoRunWords);
  }
  for (int i = l; i > 0; --i) sc.line_starts[i] = sc.line_starts[i - 1];
  sc.runs[w] = 32000;
  sc.line_starts[0] = w;
  sc.runs[w + 1] = 32000;
  sc.line_starts[l + 1] = w + 1;
  sc.runs[w + 2] = 32323;
  sc.run_words = w + 2;
  sc.lines = l + 2;
  for (int i = 0; i < sc.lines; ++i) {
    int n = 0;
    while (sc.runs[sc.line_starts[i] + n] != 32000) ++n;
    sc.line_counts[i] = n;
  }
  return 0;
}

short slve(int dust_limit) {
  SCScanBlock& sc = ts::sc;
  auto& run = ts::scan;
  run = tracer_state::ScanRun();
  run.vector_capacity = ((sc.run_words * 40 / 100) / 1024 + 1) * 1024;
  run.increment = (run.vector_capacity / 5120 + 1) * 1024;
  run.record_capacity = 128;
  if (const short e = getVfMem(run.vector_capacity, run.record_capacity)) {
    erro_io(1, "slve", 0, 0, e, 0, 0, "");
    return e;
  }
  run.next_index = 1;
  run.search_line = 0;
  run.search_word = 0;
  int l = 0, c = 0, sense = 0;
  while (anfang(l, c, sense)) {
    ++run.contours;
    trace_progress(run.contours, 0, 2);
    // The chain: 10 entries behind the last stored vector, with two in front for the
    // window of the start pixel.
    const int base = run.next_index - 1 + 10;
    int m = 0;
    int p = 0, first_direction = 0;
    int cl = l, cc = c;
    bool isolated = false;
    for (int step = 0;; ++step) {
      int flags[8];
      umgeb(cl, cc, flags);
      int state = 0;
      const int d = next_direction(flags, p, state);
      if (step == 0 && state == 3) {
        single_pixel(cl, cc);
        --run.contours;
        isolated = true;
        break;
      }
      if (d == 0) {
        erro_io(2, "slve", 0, 0, kBadMarks, 0, 0, "");
        return kBadMarks;
      }
      if (step > 0 && !run_visit(cl, cc, p, d)) {
        erro_io(2, "slve", 0, 0, kBadMarks, 0, 0, "");
        return kBadMarks;
      }
      if (step == 0) first_direction = d;
      if (step > 0 && cl == l && cc == c && d == first_direction) {
        if (const short e = grow_vectors(base + m + 2)) {
          erro_io(2, "slve", 0, 0, e, 0, 0, "");
          return e;
        }
        ts::vf->dx[base + m] = static_cast<std::int16_t>(d);  // the closing direction
        break;
      }
      // An outline is at most a few times as long as the boundary of the black pixels;
      // a walk beyond any such length means run words the tracer cannot follow.
      if (m > (1 << 26)) {
        erro_io(2, "slve", 0, 0, kBadMarks, 0, 0, "");
        return kBadMarks;
      }
      cl += kLineStep[d];
      cc += kPixelStep[d];
      if (const short e = grow_vectors(base + m + 3)) {
        erro_io(2, "slve", 0, 0, e, 0, 0, "");
        return e;
      }
      ts::vf->dx[base + m] = static_cast<std::int16_t>(d);
      ++m;
      p = d;
    }
    if (isolated) continue;
    // Windows of four directions: d(m-1), d(m) in front of d1, d2 behind the closing d1.
    std::int16_t* chain = ts::vf->dx + base;
    chain[-2] = chain[m >= 2 ? m - 2 : 0];
    chain[-1] = chain[m - 1];
    chain[m + 1] = chain[m >= 2 ? 1 : 0];
    const int first = run.next_index;
    int count = 0;
    int px = l, pc = c;
    int window[4] = {chain[-2], chain[-1], chain[0], chain[1]};
    int ifx = 0, ify = 0;
    feinp3(window, ifx, ify);
    const int start_x = 4 * (px + 1) - 6 + ifx, start_y = 4 * pc - 6 + ify;
    int ax = start_x, ay = start_y;
    for (int j = 1; j <= m; ++j) {
      px += kLineStep[chain[j - 1]];
      pc += kPixelStep[chain[j - 1]];
      int bx, by;
      if (j == m) {
        bx = start_x;
        by = start_y;
      } else {
        const int win[4] = {chain[j - 2], chain[j - 1], chain[j], chain[j + 1]};
        feinp3(win, ifx, ify);
        bx = 4 * (px + 1) - 6 + ifx;
        by = 4 * pc - 6 + ify;
      }
      setvek(bx - ax, by - ay, first, count);
      ax = bx;
      ay = by;
    }
    if (const short e = konend(first, count, start_x, start_y, dust_limit)) {
      erro_io(3, "slve", 0, 0, e, 0, 0, "");
      return e;
    }
  }
  if (run.next_index > 1) {
    ts::vf->ivetot = run.next_index - 1;
    filhve();
    return 0;
  }
  erro_io(4, "slve", 0, 0, kNothingTraced, 0, 0, "");
  return kNothingTraced;
}

short sctove(int dust_limit) {
  if (const short e = slnns0()) {
    erro_io(1, "sctove", 0, 0, e, 0, 0, "");
    return e;
  }
  if (const short e = slve(dust_limit)) {
    erro_io(2, "sctove", 0, 0, e, 0, 0, "");
    return e;
  }
  return 0;
}

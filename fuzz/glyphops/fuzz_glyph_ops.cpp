// Fuzz target: the glyph operations on a decoded QK character record.
//   byte 0:     the operation (mod 8): 0 every QK check, correcting; 1 the same, report
//               only; 2 Corvex_ImproveQKPoints; 3 contouring; 4 hidden line; 5 the
//               Bezier-to-QK approximation of the points read as a BE outline; 6 every BE
//               check, correcting; 7 BE contouring; hidden line 4 runs on the glyph
//               with a copy of itself shifted by bytes 2 and 3 (its contours overlap
//               their copies: "Union", "Intersection" and the differences of the two);
//   bytes 1..6: its parameters (distances, mode, operation code, tolerances);
//   the rest:   a record as the record routine hands it over (17 header words, then the
//               contour area and the point area, each with its own length pair), decoded
//               with the QK coding (qk_record_decode.h).
// Glyphs of more than kPointCap points are left out: the operations are meant for
// glyphs, and the cap keeps every run short. Contouring (QK and BE) also leaves out
// glyphs of more than kContourPointCap points or whose polygon crosses itself more than
// kCrossingCap times: the offset of such a tangle splits into pieces whose overlaps are
// removed pair by pair, and a run cost up to a fifth of a second under the sanitizers,
// while a glyph's overlapping strokes cross a few times (the overlap modes still meet
// crossings, touching and coinciding edges). The checks (QK and BE) leave out glyphs that
// cross themselves more than kCheckCrossingCap times, for the same reason: they still
// meet intersecting and self-overlapping contours. The target's own work areas are made once
// and cleared for each run (fuzz_support::Area): fresh ones of some ten thousand words a
// run cost page faults under the sanitizer's allocator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "be_checks.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "corvex_contouring.h"
#include "corvex_hidden_line.h"
#include "exact_contours.h"
#include "fuzz_support.h"
#include "glyph_header.h"
#include "heptal.h"
#include "mirvale_headers.h"
#include "qk_char_data.h"
#include "qk_checks.h"
#include "qk_record_decode.h"
#include "qk_records.h"

namespace {

constexpr int kPointCap = 160;
constexpr int kContourPointCap = 80;
constexpr int kCrossingCap = 16;
constexpr int kCheckCrossingCap = 64;
constexpr int kAreaWords = qk_record_decode::kAreaWords;

int quiet(int, const char*) { return 0; }

// Decodes the record; false when it is not a glyph the operations take.
bool decode(const std::uint8_t* data, std::size_t size, std::vector<short>& k,
            std::vector<float>& x, std::vector<float>& y) {
  return qk_record_decode::decode(data, size, kPointCap, k, x, y);
}

// A glyph object of the points, with the contour headers of the exact variant.
bool fill(QKCharData& g, const std::vector<short>& k, const std::vector<float>& x,
          const std::vector<float>& y) {
  const int n = int(k.size());
  GetMemory(&g.m_hX, SIZE_T(n) * 4);
  GetMemory(&g.m_hY, SIZE_T(n) * 4);
  GetMemory(&g.m_hKinds, SIZE_T(n) * 2);
  GetMemory(&g.m_hSelect, SIZE_T(n) * 4);
  {
    HandleClass hx(g.m_hX, 1), hy(g.m_hY, 1), hk(g.m_hKinds, 1);
    std::memcpy(hx.Lock(), x.data(), std::size_t(n) * 4);
    std::memcpy(hy.Lock(), y.data(), std::size_t(n) * 4);
    std::memcpy(hk.Lock(), k.data(), std::size_t(n) * 2);
  }
  float h[17] = {};
  h[2] = 3;
  h[5] = 12;
  h[7] = float(n);
  h[8] = 1000;
  h[16] = 1;
  Jorrel_UpdateCharHeader(&g, h);
  static fuzz_support::Area<std::int16_t> area_words(kAreaWords);
  std::int16_t* area = area_words.zeroed();
  int cap = kAreaWords, status = 0;
  fkhqkgenau_(const_cast<short*>(k.data()), const_cast<float*>(x.data()),
              const_cast<float*>(y.data()), n, area, cap, status);
  if (status > 1) return false;
  Jorrel_UpdateContourHeader(&g, area);
  return true;
}

// The harness's own loops, kept out of the coverage instrumentation (a lambda is a
// function of its own and needs the mark too).
#if defined(__clang__)
#define HARNESS_ONLY __attribute__((no_sanitize("coverage")))
#else
#define HARNESS_ONLY
#endif

// The side of the line a to b that point c is on (1 left, -1 right, 0 on it).
HARNESS_ONLY int side(const float* x, const float* y, int a, int b, int c) {
  const double v = (double(x[b]) - x[a]) * (double(y[c]) - y[a]) - (double(y[b]) - y[a]) * (double(x[c]) - x[a]);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Whether the edges of the polygon (each contour from a point of kind 12 to the point
// before the next, closed) cross one another more than cap times; touching edges do not
// count.
HARNESS_ONLY bool crosses_more_than(const std::vector<short>& k, const std::vector<float>& xs,
                                    const std::vector<float>& ys, int cap) {
  const int n = int(k.size());
  std::vector<int> next(std::size_t(n), 0);
  for (int i = 0, first = 0; i < n; ++i) {
    if (k[std::size_t(i)] == 12) first = i;
    const bool last = i + 1 == n || k[std::size_t(i) + 1] == 12;
    next[std::size_t(i)] = last ? first : i + 1;
  }
  const float* x = xs.data();
  const float* y = ys.data();
  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const int i2 = next[std::size_t(i)];
    for (int j = i + 1; j < n; ++j) {
      const int j2 = next[std::size_t(j)];
      if (i2 == j || j2 == i || i2 == i || j2 == j) continue;
      if (side(x, y, i, i2, j) * side(x, y, i, i2, j2) < 0 && side(x, y, j, j2, i) * side(x, y, j, j2, i2) < 0 &&
          ++crossings > cap)
        return true;
    }
  }
  return false;
}

// The checks keep their work storage from call to call, and what a call fills (tables,
// lists of sections) is given back by the next call as it starts. A run that fills more
// than the one before ends with more blocks made than freed, and libFuzzer then runs the
// input again to tell a leak from a cache (an eighth of this target's time). A call on
// one small fixed glyph after each run gives the run's storage back within the run. The
// call runs no check: its start gives the storage back, and checks on the fixed glyph
// (extreme points, the curve point distribution) cost a fifth of a run of the checks.
void settle_checks(float* mx, float* my, int* mc) {
  static const std::vector<short> k = {12, 14, 14, 14, 13, 14, 14, 14};
  static const std::vector<float> x = {0, 290, 500, 710, 1000, 710, 500, 290};
  static const std::vector<float> y = {500, 790, 1000, 790, 500, 210, 0, 210};
  QKCharData g;
  if (fill(g, k, x, y)) {
    float tol[6] = {1, 1, 0.25f, 1, 0.5f, 1};
    int flags[20] = {};
    int marks = 0;
    Corvex_ImproveBEPoints1(&g, tol, flags, mx, my, mc, &marks, 1, quiet);
  }
  g.FreeArrays();
}

float param(const std::uint8_t* p, int i, float scale) {
  return float(std::int8_t(p[i])) * scale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const int op = data[0] % 8;
  const std::uint8_t* p = data + 1;
  std::vector<short> k;
  std::vector<float> x, y;
  if (!decode(data + 7, size - 7, k, x, y)) return 0;
  if ((op == 3 || op == 7) &&
      (int(k.size()) > kContourPointCap || crosses_more_than(k, x, y, kCrossingCap)))
    return 0;
  if ((op <= 1 || op == 6) && crosses_more_than(k, x, y, kCheckCrossingCap)) return 0;
  // Hidden line runs on the glyph with its copy (a glyph object of its own), the
  // conversion on the points themselves: neither needs the glyph object.
  QKCharData g;
  if (op != 4 && op != 5 && !fill(g, k, x, y)) {
    g.FreeArrays();
    return 0;
  }
  static fuzz_support::Area<float> mark_x(1000), mark_y(1000);
  static fuzz_support::Area<int> mark_c(1000);
  float* mx = mark_x.zeroed();
  float* my = mark_y.zeroed();
  int* mc = mark_c.zeroed();
  int marks = 0;
  switch (op) {
    case 0:
    case 1: {
      float tol[6] = {param(p, 0, 1), std::fabs(param(p, 1, 1)), std::fabs(param(p, 2, 0.25f)),
                      std::fabs(param(p, 3, 1)), std::fabs(param(p, 4, 0.5f)), 1};
      int flags[20];
      for (int f = 0; f < 20; ++f) flags[f] = (p[5] >> (f % 8)) & 1 || f >= 16;
      Corvex_ImproveBEPoints1(&g, tol, flags, mx, my, mc, &marks,
                              op == 0 ? 1 : 0, quiet);
      settle_checks(mx, my, mc);
      break;
    }
    case 2:
      Corvex_ImproveQKPoints(&g);
      break;
    case 3: {
      std::vector<float> params(20, 0.f);
      // Distances of pass 1 (x, y) and, with bit 0 of byte 5, of pass 2; bit 2 makes
      // them wide (whole units up to 127 instead of twentieths).
      const float scale = (p[4] & 4) ? 1.0f : 0.05f;
      params[0] = param(p, 0, scale);
      params[6] = param(p, 1, scale);
      params[1] = (p[4] & 1) ? param(p, 2, scale) : 0.f;
      params[7] = (p[4] & 1) ? param(p, 2, scale) : 0.f;
      params[12] = params[13] = 1;
      params[17] = (p[4] & 2) ? 1.f : 0.f;
      // Overlap mode (tens) 0 to 5, corner mode (units) 0 round, 1 mitre, 2 bevelled.
      const int mode = (p[3] % 6) * 10 + p[3] / 6 % 3;
      Corvex_Contouring(&g, params.data(), p[4] >> 7, mode);
      break;
    }
    case 4: {
      // The glyph and its shifted copy as one glyph of twice the contours.
      const float dx = param(p, 1, 4.f), dy = param(p, 2, 4.f);
      std::vector<short> k2 = k;
      std::vector<float> x2 = x, y2 = y;
      k2.insert(k2.end(), k.begin(), k.end());
      for (std::size_t i = 0; i < k.size(); ++i) {
        x2.push_back(x[i] + dx);
        y2.push_back(y[i] + dy);
      }
      QKCharData pair;
      if (fill(pair, k2, x2, y2)) Corvex_HiddeinLine(&pair, p[0] % 4);
      pair.FreeArrays();
      break;
    }
    case 5: {
      // The points read as BE kinds (14 control points, 13 and 15 anchors).
      static fuzz_support::Area<std::int16_t> area_words(kAreaWords);
      std::int16_t* area = area_words.zeroed();
      int cap = kAreaWords, st = 0, out = 0, status = 0;
      int n = int(k.size());
      fkhbegenau_(k.data(), x.data(), y.data(), &n, area, &cap, &st);
      if (st != 0) break;
      const int capacity = 10000;
      static fuzz_support::Area<short> out_k(capacity);
      static fuzz_support::Area<float> out_x(capacity), out_y(capacity);
      short* ok = out_k.zeroed();
      float* ox = out_x.zeroed();
      float* oy = out_y.zeroed();
      const float scale = 1.0f + std::fabs(param(p, 0, 0.1f));
      betoqk_(area, scale, k.data(), x.data(), y.data(), ok, ox, oy,
              capacity, out, status);
      // the import's form, refining the sections whose curve strays
      const float tolerance = 0.5f + std::fabs(param(p, 1, 0.1f));
      const int keep_flat = p[5] & 1;
      betoqk_refined_(area, scale, k.data(), x.data(), y.data(), ok, ox, oy,
                      capacity, out, status, tolerance, keep_flat);
      break;
    }
    case 6: {
      float tol[6] = {std::fabs(param(p, 0, 0.1f)), std::fabs(param(p, 1, 0.1f)),
                      std::fabs(param(p, 2, 0.1f)), std::fabs(param(p, 3, 0.1f)),
                      std::fabs(param(p, 4, 0.5f)), 0};
      int flags[20];
      for (int f = 0; f < 20; ++f) flags[f] = (p[5] >> (f % 8)) & 1;
      flags[19] = 0;
      Mirvale_ImproveBEPoints1(&g, tol, flags, mx, my, mc, &marks, 1,
                               nullptr);
      break;
    }
    case 7: {
      std::vector<float> params(20, 0.f);
      params[0] = param(p, 0, 0.2f);
      params[6] = param(p, 1, 0.2f);
      params[12] = params[13] = 1;
      const int mode = (p[3] % 4) * 10 + p[3] / 4 % 3;
      Mirvale_Contouring(&g, params.data(), p[4] & 1, mode);
      break;
    }
  }
  g.FreeArrays();
  return 0;
}

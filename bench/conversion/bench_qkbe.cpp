// The QK/BE font converter on whole fonts: DejaVu Sans as a QK font at body 15000 (about
// 6,000 characters) to BE and that BE font back to QK (goal: under 3 s each), and a font
// of long curve runs (100 curve points a contour), where the retries of the fit grow
// with the square of a run's length.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qk_records.h"
#include "qkbe_font_converter.h"
#include "real_glyphs.h"
#include "record_file.h"

namespace {
// Glyph outlines come either from a real font or from computed ellipses; write_font() stores them
// as a QK font, and run() times the converter on that file. For the way back, run() first makes
// the BE font with an untimed conversion and then times BE to QK into a third file. The files
// share one temporary folder, which is removed at the end. Kinds and coordinates are parallel
// arrays, so the three must have the same length.
struct Glyph {
  std::vector<short> k;
  std::vector<float> x, y;
  float advance = 0;
};

std::string temp_dir() {
  char dir[] = "/tmp/bench-qkbe-XXXXXX";
  return ::mkdtemp(dir) ? dir : "/tmp";
}

// The file is created, given its header, filled with one record per glyph, then flushed and
// closed. An error while creating it or writing a record ends the function with false.
bool write_font(const std::string& path, const std::vector<Glyph>& glyphs) {
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int unit = 60, length = static_cast<int>(buffer.size()), st = 0, cmd = record_file::kCreate;
  rws_(cmd, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  if (st != 0) return false;
  new_file_header_(buffer.data(), "bench     ", "qk", 10, 2);
  // The same body size is passed to convert_qkbe_font in run().
  buffer[60] = 15000;
  int number = 0;
  for (const Glyph& g : glyphs) {
    ++number;
    const int n = static_cast<int>(g.k.size());
    // The record call takes plain pointers, so it gets copies and the caller's glyphs stay
    // untouched.
    std::vector<short> k = g.k;
    std::vector<float> x = g.x, y = g.y;
    float h[17] = {};
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < n; ++i) {
      // The first point sets all four extremes. Starting from zero alone, a glyph lying wholly
      // right of the origin would get a left edge of 0. A glyph without points keeps zeros.
      if (i == 0 || x[i] < xmin) xmin = x[i];
      if (i == 0 || x[i] > xmax) xmax = x[i];
      if (i == 0 || y[i] < ymin) ymin = y[i];
      if (i == 0 || y[i] > ymax) ymax = y[i];
    }
    h[2] = 3, h[3] = static_cast<float>(number), h[5] = 12, h[7] = static_cast<float>(n);
    // Left margin, ink width and right margin add up to the advance. The first glyph of
    // long_runs() spans 1000 to 11000 with advance 12000, which gives 1000, 10000 and 1000.
    h[8] = g.advance, h[9] = xmin, h[10] = xmax - xmin, h[11] = g.advance - xmax;
    h[12] = xmin, h[13] = xmax, h[14] = ymin, h[15] = ymax, h[16] = 1;
    std::vector<std::int16_t> area(10000, 0), words(2 * n + 10, 0);
    int ac = 10000, wc = static_cast<int>(words.size()), pc = n > 0 ? n : 1;
    length = static_cast<int>(buffer.size());
    // The last three numbers are the lengths of the text arguments: 5 for "write", 1 for the mode
    // and 2 for "qk". They must change with the texts.
    rwbqk_("write", unit, number, &mode, "qk", buffer.data(), length, h, area.data(), ac,
           words.data(), wc, k.data(), x.data(), y.data(), pc, st, 5, 1, 2);
    if (st != 0) return false;
  }
  cmd = record_file::kFlush;
  rws_(cmd, unit, "", buffer.data(), length, &mode, st, 0);
  cmd = record_file::kClose;
  // Closing has a status of its own, so it cannot overwrite an error of the flush, which decides
  // the result.
  int st2 = 0;
  rws_(cmd, unit, "", buffer.data(), length, &mode, st2, 0);
  return st == 0;
}

std::vector<Glyph> dejavu() {
  std::vector<Glyph> out;
  for (const auto& src : real_glyphs::dejavu_sans()) {
    Glyph g;
    g.k = src.kinds;
    for (int i = 0; i < src.n(); ++i) {
      // Coordinates go from 2048 units per em to 15000 and are rounded to whole units: 1024
      // becomes 7500.
      g.x.push_back(std::round(src.x[i] * 15000.0f / 2048));
      g.y.push_back(std::round(src.y[i] * 15000.0f / 2048));
    }
    g.advance = std::round(src.advance * 15000.0f / 2048);
    out.push_back(std::move(g));
  }
  return out;
}

// Ellipses of 100 curve points in two contours a character.
std::vector<Glyph> long_runs(int count) {
  std::vector<Glyph> out;
  for (int c = 0; c < count; ++c) {
    Glyph g;
    for (int ring = 0; ring < 2; ++ring) {
      // The outer width varies with the character, from 5000 to 5600 in steps of 100, and repeats
      // after seven. The inner ellipse, 3000 by 5000, always fits inside.
      const double rx = ring ? 3000 : 5000 + c % 7 * 100, ry = ring ? 5000 : 7000;
      for (int i = 0; i <= 100; ++i) {
        // The modulo makes point 100 fall exactly on point 0, so the contour closes without a
        // rounding gap. Each contour has 101 points: one start of kind 12 and 100 of kind 14. The
        // sign makes the inner ring run the opposite way round.
        const double a = (ring ? -1 : 1) * 2 * M_PI * (i % 100) / 100;
        g.k.push_back(i == 0 ? 12 : 14);
        g.x.push_back(static_cast<float>(std::round(6000 + rx * std::cos(a))));
        g.y.push_back(static_cast<float>(std::round(7000 + ry * std::sin(a))));
      }
    }
    g.advance = 12000;
    out.push_back(std::move(g));
  }
  return out;
}

void run(benchmark::State& state, const std::vector<Glyph>& glyphs, bool back) {
  if (glyphs.empty()) {
    state.SkipWithError("no glyphs (python3-fonttools, fonts-dejavu-core?)");
    return;
  }
  const std::string dir = temp_dir();
  const std::string qk = dir + "/font.qk", be = dir + "/font.be", again = dir + "/again.qk";
  if (!write_font(qk, glyphs)) {
    state.SkipWithError("cannot write the QK font");
    return;
  }
  int status = 0;
  // The BE input for the way back is made here, outside the measured time.
  if (back) convert_qkbe_font(qk.c_str(), be.c_str(), "qk", "be", 15000, 1, status, nullptr);
  for (auto _ : state) {
    if (back)
      convert_qkbe_font(be.c_str(), again.c_str(), "be", "qk", 15000, 1, status, nullptr);
    else
      convert_qkbe_font(qk.c_str(), be.c_str(), "qk", "be", 15000, 1, status, nullptr);
    if (status != 0) state.SkipWithError("conversion failed");
  }
  state.counters["characters"] = static_cast<double>(glyphs.size());
  // QKBE_KEEP is a path prefix to which the ending is added: /tmp/x gives /tmp/x.be, or /tmp/x.qk
  // for the way back. The copy must be made before the folder is removed.
  if (const char* keep = std::getenv("QKBE_KEEP"))
    std::filesystem::copy_file(back ? again : be, std::string(keep) + (back ? ".qk" : ".be"),
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

void BM_QKtoBE_DejaVuSans(benchmark::State& state) { run(state, dejavu(), false); }
void BM_BEtoQK_DejaVuSans(benchmark::State& state) { run(state, dejavu(), true); }
void BM_QKtoBE_LongRuns(benchmark::State& state) { run(state, long_runs(500), false); }
// One iteration is fixed, so the library does not repeat a whole-font conversion to reach its
// minimum time.
BENCHMARK(BM_QKtoBE_DejaVuSans)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BEtoQK_DejaVuSans)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QKtoBE_LongRuns)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

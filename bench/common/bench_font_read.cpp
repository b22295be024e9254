// Reading whole QK fonts through the font-file functions (open read-only,
// Lodrix_GetCharKXY for every character, close) beside FreeType's FT_Load_Glyph (no
// scaling, no hinting) over the same outlines, both timed in the same run:
// - BM_WholeFontRead: every glyph of DejaVu Sans; ratio ours / FreeType.
// - BM_FontReadSweep/N: QK fonts of N characters (DejaVu's glyphs repeated past the end
//   of the font; a QK record file's index holds at most 21821 characters, so the largest
//   QK font has 20000); the time per character of each side and their ratio, which
//   stays flat when the per-character cost does not grow with the font.
// - BM_FontReadEvenSweep/N: the same with the glyphs of the smaller fonts taken evenly over
//   the whole of DejaVu Sans, so that every size reads the same mix of glyphs (the first
//   glyphs of the font are simpler than the rest).
// Each reports the ratio by the wall clock (ratio) and by the thread's processor time
// (cpu_ratio, steadier on a busy machine).
// - BM_QiReadSweep/N: the same through QI typefaces, up to 40000 characters (a QI
//   typeface has no such limit), and BM_QiReadEvenSweep/N with the glyphs of the smaller
//   typefaces taken evenly over DejaVu Sans (40000 characters: DejaVu's glyphs repeated).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_access.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qk_char_data.h"
#include "qi_file.h"
#include "qk_records.h"
#include "real_glyphs.h"
#include "record_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread, nanoseconds.
double ThreadNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct Fonts {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<const real_glyphs::Glyph*> glyphs;  // glyphs with outlines
  std::string dir;
  std::map<int, std::string> files;  // QK font of N characters (2 N + 1: spread)
  bool ok = false;

  // Glyph i of a font of `count` characters: DejaVu's glyphs from the first (repeated past
  // the end of the font), or with `spread` those of a smaller font taken evenly over it.
  const real_glyphs::Glyph& glyph(int i, int count, bool spread) const {
    const std::size_t n = glyphs.size();
    if (spread && static_cast<std::size_t>(count) < n)
      return *glyphs[static_cast<std::size_t>(i) * n / static_cast<std::size_t>(count)];
    return *glyphs[static_cast<std::size_t>(i) % n];
  }

  Fonts() {
    std::string error;
    const auto& all = real_glyphs::dejavu_sans(&error);
    if (all.empty()) {
      std::fprintf(stderr, "bench_font_read: %s\n", error.c_str());
      return;
    }
    if (FT_Init_FreeType(&library) || FT_New_Face(library, real_glyphs::font_path(), 0, &face))
      return;
    for (const auto& g : all)
      if (g.n() > 0) glyphs.push_back(&g);
    char tmpl[] = "/tmp/bench_font_read_XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir = tmpl;
    ok = true;
  }
  ~Fonts() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // Header floats of glyph i of the sweep.
  void header_of(const real_glyphs::Glyph& g, int number, float* h) const {
    float xmin = g.x[0], xmax = g.x[0], ymin = g.y[0], ymax = g.y[0];
    for (int p = 0; p < g.n(); ++p) {
      xmin = std::min(xmin, g.x[p]), xmax = std::max(xmax, g.x[p]);
      ymin = std::min(ymin, g.y[p]), ymax = std::max(ymax, g.y[p]);
    }
    std::fill(h, h + 17, 0.0f);
    h[2] = 3, h[3] = static_cast<float>(number), h[5] = 12, h[7] = static_cast<float>(g.n());
    h[8] = static_cast<float>(g.advance), h[9] = static_cast<float>(g.lsb), h[10] = xmax - xmin;
    h[11] = h[8] - h[9] - h[10], h[12] = xmin, h[13] = xmax, h[14] = ymin, h[15] = ymax, h[16] = 1;
  }

  // The QI typeface of `count` characters, numbered from 1 (written in memory mode,
  // saved once).
  std::map<int, std::string> qi_files;
  const std::string& qi_file(int count, bool spread = false) {
    const int key = 2 * count + (spread ? 1 : 0);
    auto it = qi_files.find(key);
    if (it != qi_files.end()) return it->second;
    const std::string path = dir + "/font" + std::to_string(count) + (spread ? "s" : "") + ".qi";
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kCreate, f, path.c_str(), 64L << 20, st);
    std::vector<std::int16_t> area(6 * 12000 + 2);
    for (int i = 0; i < count && f; ++i) {
      const real_glyphs::Glyph& g = glyph(i, count, spread);
      std::vector<short> k = g.kinds;
      std::vector<float> x = g.x, y = g.y;
      float h[17];
      header_of(g, i + 1, h);
      int n = g.n(), cap = static_cast<int>(area.size());
      fkhqk_(k.data(), x.data(), y.data(), n, area.data(), cap, st);
      long number = i + 1;
      qifile_char_op(qi::kWrite, f, number, h, area.data(), cap, k.data(), x.data(), y.data(), n, st);
    }
    qifile_command(qi::kSave, f, "", 0, st);
    qifile_command(qi::kClose, f, "", 0, st);
    return qi_files[key] = path;
  }

  // The QK font of the first `count` glyphs (repeated past the end of the font).
  const std::string& file(int count, bool spread = false) {
    const int key = 2 * count + (spread ? 1 : 0);
    auto it = files.find(key);
    if (it != files.end()) return it->second;
    const std::string path = dir + "/font" + std::to_string(count) + (spread ? "s" : "") + ".qk";
    std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
    int unit = 61, length = static_cast<int>(buffer.size()), st = 0, command = record_file::kCreate;
    char mode = ' ';
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
    new_file_header_(buffer.data(), path.c_str(), "QK", static_cast<int>(path.size()), 2);
    command = record_file::kFlush;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, 0);
    std::vector<std::int16_t> area(6 * 12000 + 2), words(200000);
    for (int i = 0; i < count; ++i) {
      const real_glyphs::Glyph& g = glyph(i, count, spread);
      std::vector<short> k = g.kinds;
      std::vector<float> x = g.x, y = g.y;
      float h[17];
      header_of(g, i, h);
      int number = i, acap = static_cast<int>(area.size()), wcap = static_cast<int>(words.size());
      int pcap = g.n();
      rwbqk_("WRITE", unit, number, &mode, "QK", buffer.data(), length, h, area.data(), acap,
             words.data(), wcap, k.data(), x.data(), y.data(), pcap, st, 5, 1, 2);
    }
    command = record_file::kFlush;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, 0);
    command = record_file::kClose;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, 0);
    return files[key] = path;
  }
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

// Open, read every character, close; returns the points read.
long long read_font(const std::string& path, int count, bool qi) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = qi ? KorrinFileAccessParam::kQIFile : KorrinFileAccessParam::kRecordFileQK;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 4;
  p.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenExistingFont(&p, &header);
  long long points = 0;
  for (int i = 0; i < count; ++i) {
    QKCharData c;
    Lodrix_GetCharKXY(&p, qi ? i + 1 : i, &c);
    points += c.PointCount();
  }
  Lodrix_CloseFont(&p);
  return points;
}

// FT_Load_Glyph (no scaling) of the same glyphs, in the same order.
long long load_freetype(Fonts& f, int count, bool spread) {
  long long points = 0;
  for (int i = 0; i < count; ++i) {
    const real_glyphs::Glyph& g = f.glyph(i, count, spread);
    FT_Load_Glyph(f.face, static_cast<FT_UInt>(g.index), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    points += f.face->glyph->outline.n_points;
  }
  return points;
}

void compare(benchmark::State& state, int count, bool qi = false, bool spread = false) {
  Fonts& f = fonts();
  if (!f.ok) return state.SkipWithError("no font (DejaVu Sans and its QK conversion are needed)");
  const std::string& path = qi ? f.qi_file(count, spread) : f.file(count, spread);
  double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
  for (auto _ : state) {
    const double c0 = ThreadNs();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(read_font(path, count, qi));
    const auto t1 = Clock::now();
    const double c1 = ThreadNs();
    benchmark::DoNotOptimize(load_freetype(f, count, spread));
    const auto t2 = Clock::now();
    const double c2 = ThreadNs();
    ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
    theirs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    oursCpu += c1 - c0;
    theirsCpu += c2 - c1;
  }
  const double chars = static_cast<double>(state.iterations()) * count;
  state.counters["chars"] = count;
  state.counters["ns_per_char"] = ours / chars;
  state.counters["ns_per_char_FT_Load_Glyph"] = theirs / chars;
  state.counters["cpu_ns_per_char"] = oursCpu / chars;
  state.counters["cpu_ns_per_char_FT_Load_Glyph"] = theirsCpu / chars;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["cpu_ratio"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
}

void BM_WholeFontRead(benchmark::State& state) {
  compare(state, static_cast<int>(fonts().glyphs.size()));
}
BENCHMARK(BM_WholeFontRead)->Unit(benchmark::kMillisecond);

void BM_FontReadSweep(benchmark::State& state) { compare(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_FontReadSweep)->Arg(100)->Arg(1000)->Arg(6253)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FontReadEvenSweep(benchmark::State& state) {
  compare(state, static_cast<int>(state.range(0)), false, true);
}
BENCHMARK(BM_FontReadEvenSweep)->Arg(100)->Arg(1000)->Arg(6253)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_QiReadSweep(benchmark::State& state) { compare(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_QiReadSweep)->Arg(100)->Arg(1000)->Arg(6253)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_QiReadEvenSweep(benchmark::State& state) {
  compare(state, static_cast<int>(state.range(0)), true, true);
}
BENCHMARK(BM_QiReadEvenSweep)->Arg(100)->Arg(1000)->Arg(6253)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

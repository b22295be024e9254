// Grey bitmaps beside FreeType rendering the same outlines at the same size: one font
// view page (256 glyphs at 16 and at 48 pixels per em) and one glyph at 3000 pixels per em. Each
// benchmark times both in the same run and reports the ratio ours / FreeType, by the wall
// clock (ratio) and by the thread's processor time (cpu_ratio, steadier on a busy machine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "grey_reference.h"
#include "outline_toolbox.h"
#include "real_glyphs.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread, milliseconds.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Job {
  std::vector<short> kinds;
  std::vector<float> x, y;
  int height = 0, baseline = 0;
  FT_Outline outline{};
  int ftWidth = 0;
};

struct Setup {
  grey_reference::FreeTypeGlyphs ft{real_glyphs::font_path()};
  std::vector<Job> jobs;
  bool ok = false;

  Setup(int perEm, std::size_t count, const char* only) {
    // The coverage table, as the editors set it up before they draw.
    static std::vector<std::uint32_t> table(65536);
    adrtab = table.data();
    int status = 0;
    inifg_(status);
    const auto& glyphs = real_glyphs::dejavu_sans();
    if (glyphs.empty() || !ft.ok()) return;
    grey_reference::Work work;
    std::size_t start = 0;
    for (std::size_t i = 0; i < glyphs.size() && jobs.size() < count; ++i) {
      const real_glyphs::Glyph& g = glyphs[(start + i) % glyphs.size()];
      if (g.n() <= 3) continue;
      if (only && g.name != only) continue;
      const grey_reference::Ours o = grey_reference::OurBitmap(work, g, ft.upem(), perEm);
      if (o.width == 0) continue;
      Job j;
      j.kinds = g.kinds;
      grey_reference::Scaled(g, ft.upem(), j.x, j.y);
      j.height = o.height;
      j.baseline = 4 * o.k - 1;
      j.ftWidth = o.width;
      if (!ft.Outline(g.index, perEm, o.x0, o.k, 0, j.outline)) continue;
      jobs.push_back(std::move(j));
    }
    ok = !jobs.empty();
  }
  ~Setup() {
    for (Job& j : jobs) FT_Outline_Done(ft.lib, &j.outline);
  }
};

void Run(benchmark::State& state, int perEm, std::size_t count, const char* only) {
  Setup s(perEm, count, only);
  if (!s.ok) {
    state.SkipWithError("no glyphs (DejaVu Sans and its QK conversion are needed)");
    return;
  }
  grey_reference::Work work;
  std::vector<std::uint8_t> ftBuffer;
  double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
  for (auto _ : state) {
    const double c0 = ThreadMs();
    auto t0 = Clock::now();
    for (const Job& j : s.jobs) {
      grey_reference::Prepare(work, j.kinds, j.x, j.y);
      grey_reference::Render(work, perEm, j.height, j.baseline);
      benchmark::DoNotOptimize(work.pixels.data());
    }
    auto t1 = Clock::now();
    const double c1 = ThreadMs();
    for (Job& j : s.jobs) {
      const std::size_t bytes = static_cast<std::size_t>(j.ftWidth) * j.height;
      if (ftBuffer.size() < bytes) ftBuffer.resize(bytes);
      std::memset(ftBuffer.data(), 0, bytes);
      FT_Bitmap bm;
      std::memset(&bm, 0, sizeof bm);
      bm.rows = static_cast<unsigned>(j.height);
      bm.width = static_cast<unsigned>(j.ftWidth);
      bm.pitch = j.ftWidth;
      bm.buffer = ftBuffer.data();
      bm.pixel_mode = FT_PIXEL_MODE_GRAY;
      bm.num_grays = 256;
      FT_Outline_Get_Bitmap(s.ft.lib, &j.outline, &bm);
      benchmark::DoNotOptimize(ftBuffer.data());
    }
    auto t2 = Clock::now();
    const double c2 = ThreadMs();
    oursCpu += c1 - c0;
    theirsCpu += c2 - c1;
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["glyphs"] = static_cast<double>(s.jobs.size());
  state.counters["ours_ms"] = ours / n;
  state.counters["freetype_ms"] = theirs / n;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["cpu_ratio"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
}

void BM_GreyBitmapPage16(benchmark::State& state) { Run(state, 16, 256, nullptr); }
void BM_GreyBitmapPage48(benchmark::State& state) { Run(state, 48, 256, nullptr); }
void BM_GreyBitmapGlyph3000(benchmark::State& state) { Run(state, 3000, 1, "g"); }

}  // namespace

BENCHMARK(BM_GreyBitmapPage16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreyBitmapPage48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreyBitmapGlyph3000)->Unit(benchmark::kMillisecond);

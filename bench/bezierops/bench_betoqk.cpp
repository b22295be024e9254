// betoqk_ over every glyph of TeX Gyre Heros beside FreeType decomposing the same font's
// outlines and flattening their cubics (16 chords a cubic), in the same run. The counters
// give the time per glyph and for the worst glyph; compare the "per_glyph_us" values for
// the ratios: to FreeType's decomposing alone, and to its loading of each glyph from the
// CFF font with the decomposing (aim: betoqk_ within 5x of the latter).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <chrono>
#include <vector>

#include "be_glyphs.h"
#include "be_to_qk.h"
#include "outline_toolbox.h"

namespace {

using Clock = std::chrono::steady_clock;

// g points into the glyph vector that make_jobs was given, so that vector must outlive the jobs.
// The contour headers are kept here ready-made, so that building them is not counted in betoqk_'s
// time.
struct BeJob {
  const be_glyphs::Glyph* g;
  std::vector<std::int16_t> area;
};

// The glyphs with points, each with its contour headers.
std::vector<BeJob> make_jobs(const std::vector<be_glyphs::Glyph>& glyphs) {
  std::vector<BeJob> out;
  for (const auto& g : glyphs) {
    if (g.n() == 0) continue;
    int contours = 0;
    // A point of kind 12 begins a contour, so counting these gives the number of contours.
    for (short v : g.kinds) contours += v == 12;
    // Two words, six for each contour and six more, all zero at first: a glyph of two contours
    // gets 2 + 12 + 6 = 20. The size must be right here, because the call below receives a bare
    // pointer without a length.
    BeJob j{&g, std::vector<std::int16_t>(2 + 6 * contours + 6, 0)};
    const int n = g.n();
    build_contour_headers_(g.kinds.data(), n, j.area.data());
    out.push_back(std::move(j));
  }
  return out;
}

std::vector<BeJob>& be_jobs() {
  // Built once for all the benchmarks that use it; Google Benchmark may call a benchmark function
  // several times while it settles the number of iterations.
  static std::vector<BeJob> jobs = make_jobs(be_glyphs::heros());
  return jobs;
}

// Holds a copy of each glyph's outline, because a face has one glyph slot and the next load
// overwrites it. When the library or the font fails to open, outlines stays empty, and the
// benchmark tests for that.
struct FtFont {
  FT_Library lib = nullptr;
  std::vector<FT_Outline> outlines;
  FtFont() {
    if (FT_Init_FreeType(&lib)) return;
    FT_Face face;
    if (FT_New_Face(lib, be_glyphs::font_path(), 0, &face)) return;
    for (const auto& j : be_jobs()) {
      // FreeType returns 0 for success, so a glyph that fails to load is passed over and outlines
      // may hold fewer entries than there are jobs. Without scaling or hinting the coordinates
      // stay in the font's own units.
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(j.g->index),
                        FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
        continue;
      FT_Outline o{};
      const FT_Outline& src = face->glyph->outline;
      // FT_Outline_Copy needs a target with the same numbers of points and contours as its source,
      // so the new outline is made to those sizes.
      if (FT_Outline_New(lib, static_cast<FT_UInt>(src.n_points), src.n_contours, &o)) continue;
      FT_Outline_Copy(&src, &o);
      outlines.push_back(o);
    }
    // The copies own their points and no longer need the face. The library has to stay open, since
    // the outlines were allocated through it.
    FT_Done_Face(face);
  }
  ~FtFont() {
    // The outlines go back to the library before it is closed.
    for (FT_Outline& o : outlines) FT_Outline_Done(lib, &o);
    if (lib) FT_Done_FreeType(lib);
  }
};

// Collects the flattened points as x, y pairs. FreeType hands its callbacks the control and end
// points but not the start of a segment, so cur remembers where the last one ended.
struct Flat {
  std::vector<float> pts;
  FT_Vector cur{};
};

int move_to(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flat*>(user);
  f->cur = *to;
  f->pts.push_back(static_cast<float>(to->x));
  f->pts.push_back(static_cast<float>(to->y));
  // Zero tells FT_Outline_Decompose to go on; another value would stop it.
  return 0;
}
// A line adds just its end point, as its start was stored by the callback before it.
int line_to(const FT_Vector* to, void* user) { return move_to(to, user); }
int conic_to(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flat*>(user);
  // k starts at 1 because the curve's start is already in pts, and ends at 16, where t is 1 and
  // the point is the end itself. At k = 8 the start, control and end points weigh 0.25, 0.5 and
  // 0.25.
  for (int k = 1; k <= 16; ++k) {
    const float t = k / 16.0f, u = 1 - t;
    f->pts.push_back(u * u * f->cur.x + 2 * t * u * c->x + t * t * to->x);
    f->pts.push_back(u * u * f->cur.y + 2 * t * u * c->y + t * t * to->y);
  }
  // Set after the loop, as every chord is worked out from the old start.
  f->cur = *to;
  return 0;
}
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flat*>(user);
  for (int k = 1; k <= 16; ++k) {
    const float t = k / 16.0f, u = 1 - t;
    // The Bernstein weights, which add up to 1. At k = 8 they are 0.125, 0.375, 0.375 and 0.125,
    // so a cubic with x values 0, 0, 100, 100 gives 37.5 + 12.5 = 50.
    const float b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    f->pts.push_back(b0 * f->cur.x + b1 * c1->x + b2 * c2->x + b3 * to->x);
    f->pts.push_back(b0 * f->cur.y + b1 * c1->y + b2 * c2->y + b3 * to->y);
  }
  f->cur = *to;
  return 0;
}

// The QK output area of betoqk_ and one glyph converted into it; gives the point count.
struct QkArea {
  // The length of each of the three arrays, also passed to betoqk_. They are allocated once and
  // written over by each glyph, which keeps allocation out of the timing.
  static constexpr int capacity = 30000;
  std::vector<short> k = std::vector<short>(capacity);
  std::vector<float> x = std::vector<float>(capacity), y = std::vector<float>(capacity);
  int convert(const BeJob& j) {
    int count = 0, status = 0;
    const float scale = 1;
    betoqk_(j.area.data(), scale, j.g->kinds.data(), j.g->x.data(), j.g->y.data(), k.data(), x.data(), y.data(),
            capacity, count, status);
    return count;
  }
};

// The counters of a benchmark that times betoqk_ and a peer in turns over the same glyphs.
void ratio_counters(benchmark::State& state, size_t glyphs, double ours, double peer, const char* peer_counter) {
  // ours and peer are seconds summed over all iterations, so they are divided by the number of
  // glyph conversions. With 10 iterations of 200 glyphs, 0.01 s becomes 10,000 / 2,000 = 5
  // microseconds.
  const double per = static_cast<double>(state.iterations()) * static_cast<double>(glyphs);
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.counters["betoqk_us"] = ours * 1e6 / per;
  state.counters[peer_counter] = peer * 1e6 / per;
  // A peer time of zero gives a ratio of 0 in place of a division by zero.
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

void BM_betoqk_heros(benchmark::State& state) {
  auto& jobs = be_jobs();
  if (jobs.empty()) {
    state.SkipWithError("no BE glyphs (python3-fonttools, fonts-texgyre?)");
    return;
  }
  const int capacity = 30000;
  std::vector<short> k(capacity);
  std::vector<float> x(capacity), y(capacity);
  double worst = 0, total = 0;
  long points = 0;
  for (auto _ : state) {
    for (const auto& j : jobs) {
      // Each glyph is timed by itself, which is what makes the worst glyph known. The clock
      // readings add to the benchmark's own time, so per_glyph_us comes from the summed
      // differences.
      const auto t0 = Clock::now();
      int count = 0, status = 0;
      const float scale = 1;
      betoqk_(j.area.data(), scale, j.g->kinds.data(), j.g->x.data(), j.g->y.data(), k.data(),
              x.data(), y.data(), capacity, count, status);
      benchmark::DoNotOptimize(count);
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      // The maximum runs over all iterations, so a single interrupted conversion can set it.
      worst = std::max(worst, dt);
      total += dt;
      points += count;
    }
  }
  state.counters["glyphs"] = static_cast<double>(jobs.size());
  state.counters["per_glyph_us"] =
      total * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(jobs.size()));
  state.counters["worst_glyph_us"] = worst * 1e6;
  // points grows with every iteration; the division gives the points of one pass over the font.
  state.counters["qk_points"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_betoqk_heros)->Unit(benchmark::kMillisecond);

void BM_freetype_flatten_heros(benchmark::State& state) {
  // Static, so repeated calls of this function load the font and copy its outlines once.
  static FtFont font;
  if (font.outlines.empty()) {
    state.SkipWithError("FreeType could not load the font");
    return;
  }
  // The two zeros are FreeType's shift and delta: the callbacks get the coordinates unchanged.
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  Flat flat;
  double worst = 0, total = 0;
  for (auto _ : state) {
    for (FT_Outline& o : font.outlines) {
      const auto t0 = Clock::now();
      // clear keeps the vector's capacity, so once the largest glyph has been through, no more
      // memory is allocated in the timed part.
      flat.pts.clear();
      FT_Outline_Decompose(&o, &funcs, &flat);
      benchmark::DoNotOptimize(flat.pts.data());
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      worst = std::max(worst, dt);
      total += dt;
    }
  }
  // The divisor is the number of outlines really loaded, not the number of jobs.
  state.counters["glyphs"] = static_cast<double>(font.outlines.size());
  state.counters["per_glyph_us"] = total * 1e6 / (static_cast<double>(state.iterations()) *
                                                  static_cast<double>(font.outlines.size()));
  state.counters["worst_glyph_us"] = worst * 1e6;
}
BENCHMARK(BM_freetype_flatten_heros)->Unit(benchmark::kMillisecond);

// FreeType loading every glyph from the font (unscaled, unhinted: the CFF charstrings
// interpreted) and decomposing and flattening it.
void BM_freetype_load_flatten_heros(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // FT_New_Face runs only after the library opened. A lib that is not null in the failure branch
  // therefore means the font failed, and the library must still be released.
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, be_glyphs::font_path(), 0, &face)) {
    if (lib) FT_Done_FreeType(lib);
    state.SkipWithError("FreeType could not load the font");
    return;
  }
  auto& jobs = be_jobs();
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  Flat flat;
  double worst = 0, total = 0;
  for (auto _ : state) {
    for (const auto& j : jobs) {
      const auto t0 = Clock::now();
      // The load lies inside the timing and is repeated in every iteration. The jobs serve only
      // for their glyph indices, so the same glyphs are covered as in the betoqk_ run.
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(j.g->index),
                        FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        flat.pts.clear();
        // Read straight from the glyph slot without a copy, as it is used up before the next load.
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &flat);
        benchmark::DoNotOptimize(flat.pts.data());
      }
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      worst = std::max(worst, dt);
      total += dt;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  state.counters["glyphs"] = static_cast<double>(jobs.size());
  state.counters["per_glyph_us"] =
      total * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(jobs.size()));
  state.counters["worst_glyph_us"] = worst * 1e6;
}
BENCHMARK(BM_freetype_load_flatten_heros)->Unit(benchmark::kMillisecond);

}  // namespace

// betoqk_ and FreeType's loading with decomposing and flattening, timed in turns over the
// same glyphs of one font; "ratio" is betoqk_'s time over FreeType's (aim: at most 5).
void BM_betoqk_vs_freetype(benchmark::State& state, const char* path) {
  const auto& glyphs = be_glyphs::of_font(path);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // With an empty glyph list the test stops before FreeType is opened, and lib is still null in
  // the branch below.
  if (glyphs.empty() || FT_Init_FreeType(&lib) || FT_New_Face(lib, path, 0, &face)) {
    if (lib) FT_Done_FreeType(lib);
    state.SkipWithError("no glyphs or FreeType could not load the font");
    return;
  }
  const std::vector<BeJob> jobs = make_jobs(glyphs);
  QkArea out;
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  Flat flat;
  double ours = 0, peer = 0;
  for (auto _ : state) {
    // Both sides run within each iteration, so a change in the machine's speed falls on both. t1
    // ends the first part and starts the second; 3 ms against 1.5 ms gives a ratio of 2.
    auto t0 = Clock::now();
    for (const auto& j : jobs) benchmark::DoNotOptimize(out.convert(j));
    auto t1 = Clock::now();
    for (const auto& j : jobs) {
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(j.g->index),
                        FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        flat.pts.clear();
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &flat);
        benchmark::DoNotOptimize(flat.pts.data());
      }
    }
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    peer += std::chrono::duration<double>(t2 - t1).count();
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // The time Google Benchmark prints covers both sides together; the counters tell them apart.
  ratio_counters(state, jobs.size(), ours, peer, "freetype_us");
}
// betoqk_ and FreeType's decomposing and flattening of the outlines it has loaded (outside
// the timing: the stronger peer), timed in turns over the same glyphs of one font; "ratio"
// is betoqk_'s time over FreeType's (aim: at most 6).
void BM_betoqk_vs_freetype_flatten(benchmark::State& state, const char* path) {
  const auto& glyphs = be_glyphs::of_font(path);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (glyphs.empty() || FT_Init_FreeType(&lib) || FT_New_Face(lib, path, 0, &face)) {
    if (lib) FT_Done_FreeType(lib);
    state.SkipWithError("no glyphs or FreeType could not load the font");
    return;
  }
  const std::vector<BeJob> jobs = make_jobs(glyphs);
  std::vector<FT_Outline> outlines;
  for (const auto& j : jobs) {
    // Loaded and copied before the loop, so the peer's time holds no reading of the font.
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(j.g->index), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
    const FT_Outline& src = face->glyph->outline;
    FT_Outline o{};
    if (FT_Outline_New(lib, static_cast<FT_UInt>(src.n_points), src.n_contours, &o)) continue;
    FT_Outline_Copy(&src, &o);
    outlines.push_back(o);
  }
  FT_Done_Face(face);
  QkArea out;
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  Flat flat;
  double ours = 0, peer = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& j : jobs) benchmark::DoNotOptimize(out.convert(j));
    auto t1 = Clock::now();
    for (FT_Outline& o : outlines) {
      flat.pts.clear();
      FT_Outline_Decompose(&o, &funcs, &flat);
      benchmark::DoNotOptimize(flat.pts.data());
    }
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    peer += std::chrono::duration<double>(t2 - t1).count();
  }
  // Outlines first, then the library they were allocated through.
  for (FT_Outline& o : outlines) FT_Outline_Done(lib, &o);
  FT_Done_FreeType(lib);
  ratio_counters(state, jobs.size(), ours, peer, "flatten_us");
}
// The capture passes the path as the second argument and adds its short name to the benchmark's
// name, so each font is reported on its own line.
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype_flatten, heros,
                  "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype_flatten, termes,
                  "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype_flatten, lmroman,
                  "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf")
    ->Unit(benchmark::kMillisecond);
// A TrueType font has quadratic curves, so this one exercises conic_to, where the CFF fonts above
// go through cubic_to.
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype_flatten, dejavu, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    ->Unit(benchmark::kMillisecond);

// The CFF fonts again, now with FreeType's loading counted in the peer's time.
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype, heros,
                  "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype, termes,
                  "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_betoqk_vs_freetype, lmroman,
                  "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf")
    ->Unit(benchmark::kMillisecond);


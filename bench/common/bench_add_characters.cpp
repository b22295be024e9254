// Adding N new characters to a new QK and to a new BE font through the font libraries'
// write steps, then one save and the close, as a batch import does: 2,500 to 20,000
// characters of DejaVu Sans, cycled. Counters: the time a character ("us_a_char"), its
// growth from the size before ("exponent", aim: about 1, the same time a character at
// every size).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "be_glyphs.h"
#include "file_access.h"
#include "kerbol.h"
#include "lodrix.h"
#include "qk_new_font.h"
#include "real_glyphs.h"
#include "save_journal.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/korrin-bench-add-XXXXXX";
    const char* d = ::mkdtemp(pattern);
    return std::string(d == nullptr ? "/tmp" : d);
  }();
  return folder;
}

// The drawn glyphs of DejaVu Sans as QK or BE characters, made once.
const std::deque<QKCharData>& Glyphs(bool be) {
  static std::deque<QKCharData> qk, bez;
  std::deque<QKCharData>& out = be ? bez : qk;
  if (out.empty()) {
    if (be) {
      for (const be_glyphs::Glyph& g : be_glyphs::of_font(real_glyphs::font_path()))
        if (g.n() > 0) be_glyphs::to_char_data(g, out.emplace_back());
    } else {
      for (const real_glyphs::Glyph& g : real_glyphs::dejavu_sans())
        if (g.n() > 0) real_glyphs::to_char_data(g, out.emplace_back());
    }
  }
  return out;
}

void Add_Then_Save(benchmark::State& state, bool be) {
  const int count = static_cast<int>(state.range(0));
  std::deque<QKCharData>& glyphs = const_cast<std::deque<QKCharData>&>(Glyphs(be));
  if (glyphs.empty()) return state.SkipWithError("no DejaVu Sans glyphs");
  const std::string path = Folder() + (be ? "/added.be" : "/added.qk");
  double seconds = 0;
  int status = 0;
  for (auto _ : state) {
    std::filesystem::remove(path);
    std::filesystem::remove(save_journal::path_of(path));
    KorrinFileAccessParam p;
    qk_new_font::Prepare(p, path);
    QKFontHeader h{};
    const auto start = std::chrono::steady_clock::now();
    if (be) Kerbol_OpenFont(&p, &h);
    else Lodrix_OpenFont(&p, &h);
    status = p.m_nStatus;
    for (int n = 1; n <= count && status == 0; ++n) {
      QKCharData& g = glyphs[static_cast<std::size_t>(n - 1) % glyphs.size()];
      g.m_header[3] = static_cast<std::int16_t>(n);
      status = be ? Kerbol_WriteCharKXYStatus(&p, n, &g) : Lodrix_WriteCharKXYStatus(&p, n, &g);
    }
    if (status == 0) status = be ? Kerbol_SaveFontStatus(&p) : Lodrix_SaveFontStatus(&p);
    if (be) Kerbol_CloseFont(&p);
    else Lodrix_CloseFont(&p);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["status"] = status;
  state.counters["us_a_char"] = seconds / count * 1e6;
  static std::map<bool, std::map<int, double>> before;
  auto& sizes = before[be];
  sizes[count] = seconds;
  if (auto at = sizes.find(count); at != sizes.begin()) {
    const auto last = std::prev(at);
    state.counters["exponent"] = std::log(seconds / last->second) / std::log(double(count) / last->first);
  }
}

void BM_AddQkCharactersThenSave(benchmark::State& state) { Add_Then_Save(state, false); }
void BM_AddBeCharactersThenSave(benchmark::State& state) { Add_Then_Save(state, true); }
BENCHMARK(BM_AddQkCharactersThenSave)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddBeCharactersThenSave)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

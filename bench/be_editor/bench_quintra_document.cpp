// The BE font document on a font of 5000 characters: opening it (the file checked, the
// index read) and Save Font As to a new name (every character read and written into
// the copy, renamed over the target). Aims: the open well under the 300 ms of the first
// screen of cells; Save Font As under 500 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "be_fonts.h"
#include "quintra_doc.h"
#include "scoped_temp_dir.h"

namespace {

constexpr int kCharacters = 5000;

// The font, made once for the run.
const std::string& LargeFont() {
  static ScopedTempDir dir;
  static const std::string path = [] {
    std::vector<int> numbers;
    for (int n = 1; n <= kCharacters; ++n) numbers.push_back(n);
    const std::string p = dir / "large.be";
    be_fonts::Make(p, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
    return p;
  }();
  return path;
}

class BenchDoc : public CQuintraDoc {
 public:
  BenchDoc() { m_bAutoDelete = FALSE; }
};

void BM_OpenFont(benchmark::State& state) {
  const std::string& font = LargeFont();
  for (auto _ : state) {
    BenchDoc doc;
    if (!doc.OnOpenDocument(font.c_str()) || doc.m_nChars != kCharacters) {
      state.SkipWithError("the font did not open");
      break;
    }
    benchmark::DoNotOptimize(doc.Numbers().data());
  }
}
BENCHMARK(BM_OpenFont)->Unit(benchmark::kMillisecond);

void BM_SaveFontAs(benchmark::State& state) {
  const std::string& font = LargeFont();
  ScopedTempDir out;
  BenchDoc doc;
  if (!doc.OnOpenDocument(font.c_str())) {
    state.SkipWithError("the font did not open");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    // Each round onto a name of its own, so that no round replaces an existing font.
    const std::string target = out / ("copy" + std::to_string(round++) + ".be");
    if (!doc.SaveFontAs(target) || doc.m_nChars != kCharacters) {
      state.SkipWithError("Save Font As failed");
      break;
    }
  }
}
BENCHMARK(BM_SaveFontAs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

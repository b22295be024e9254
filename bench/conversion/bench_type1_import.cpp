// The Type 1 import on Latin Modern Roman (lmr10.pfb, 821 glyphs) into QK and BE fonts,
// and DejaVu Sans through the converter's batch import into a QK font with the standard
// layout table.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "afx_win.h"
#include "format_converter.h"
#include "type1_import.h"

namespace {
// Times the import of installed fonts into a file in a temporary folder, and skips a benchmark
// with an error when its source font cannot be read. The two Type 1 benchmarks share type1_import,
// where the two-letter kind serves both as the file extension and as the format argument. The
// TrueType one sets the data folder and chooses its layout table once, ahead of the loop, so that
// only the conversion is timed.
const char* const kLmr10 = "/usr/share/fonts/X11/Type1/lmr10.pfb";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Ends in a slash, so that callers can append a file name directly.
std::string data() { return std::string(KORRIN_BINARY_DIR) + "/share/tarsel/"; }

struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/bench-type1-XXXXXX";
    path = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  }
  ~TempDir() {
    // With an error code remove_all reports a failure there and does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void type1_import(benchmark::State& state, const char* kind) {
  if (::access(kLmr10, R_OK) != 0) {
    state.SkipWithError("lmr10.pfb is not installed");
    return;
  }
  TempDir tmp;
  const std::string out = tmp.path + "/lmr10." + kind, cha = data() + "korrinotf.cha";
  for (auto _ : state) {
    state.PauseTiming();
    // The file of the iteration before is removed with the clock stopped, so each import writes a
    // new one.
    std::remove(out.c_str());
    char k[3] = {kind[0], kind[1], 0};
    state.ResumeTiming();
    if (import_type1_font_logged(kLmr10, out.c_str(), cha.c_str(), "", 15000, k, nullptr) != 0)
      state.SkipWithError("import failed");
  }
}
void BM_Lmr10ToQK(benchmark::State& state) { type1_import(state, "qk"); }
void BM_Lmr10ToBE(benchmark::State& state) { type1_import(state, "be"); }

void BM_DejaVuThroughConvertToBEQK(benchmark::State& state) {
  if (::access(kDejaVu, R_OK) != 0) {
    state.SkipWithError("DejaVu Sans is not installed");
    return;
  }
  platform::SetDataFolder(data());
  TempDir tmp;
  const std::string out = tmp.path + "/dejavu.qk";
  CZVXFormatConverter converter;
  CString cha, key;
  converter.EvalChaLayout(cha, key, 0, converter.EvalImportType(kDejaVu, 1));
  for (auto _ : state)
    if (converter.ConvertToBEQK(kDejaVu, cha, 15000, 1, out.c_str()) != 0) state.SkipWithError("import failed");
}
}  // namespace

BENCHMARK(BM_Lmr10ToQK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lmr10ToBE)->Unit(benchmark::kMillisecond);
// One iteration, so the single import finds no earlier output; the loop itself does not remove the
// file.
BENCHMARK(BM_DejaVuThroughConvertToBEQK)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();

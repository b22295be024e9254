// The OpenType kit runs: makeotfexe on Latin Modern's lmr10.pfb with the standard
// feature file and its kerning (no subroutinizing), and the features-only compiler with
// a kerning feature of 2,000 pairs against DejaVu Sans' glyph order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "afx_win.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"

namespace {
// Both benchmarks prepare their inputs once in a temporary folder and time the calls into the kit.
// The kit gets that folder and the names of the files in it. One run copies the font and has the
// converter make its feature files; the other writes a glyph list and a kerning feature itself. If
// the preparation fails, the benchmark is marked as skipped and returns before its loop. The
// folder object lives until the function ends, so the files outlast the last iteration.
const char kPfb[] = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char kAfm[] = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Folder {
  std::string dir;
  Folder() {
    // mkdtemp writes the generated name over the six X's, so the template must be a writable
    // array.
    char tmpl[] = "/tmp/bench-hot-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : ".";
    dir += "/";
  }
  ~Folder() {
    // With an error_code, remove_all reports filesystem errors there instead of throwing them out
    // of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_HotConvertLatinModern(benchmark::State& state) {
  if (!std::filesystem::exists(kPfb) || !std::filesystem::exists(kAfm)) {
    state.SkipWithError("lmodern is not installed");
    return;
  }
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  Folder f;
  std::filesystem::copy_file(kPfb, f.dir + "zvxfont.pfb");
  CZVXFormatConverter c;
  KFMMFCInfo info;
  info.ConvParams.SpacingFile = kAfm;
  // The spacing file is put into the folder before CreateHOTfiles works on that same folder.
  c.CopySpacingFile(&info, f.dir.c_str());
  if (c.CreateHOTfiles(f.dir.c_str(), &info) != 0) {
    state.SkipWithError("no feature files");
    return;
  }
  for (auto _ : state) {
    const int r = run_hot_convert(nullptr, f.dir.c_str(), "features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                                  "zvxfont.pfb", "zvxfont.otf", (f.dir + "hotlog.txt").c_str(), 0, 0, nullptr);
    if (r != 0) state.SkipWithError("the kit failed");
  }
}
BENCHMARK(BM_HotConvertLatinModern)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HotFeaturesTwoThousandPairs(benchmark::State& state) {
  if (!std::filesystem::exists(kDejaVu)) {
    state.SkipWithError("fonts-dejavu-core is not installed");
    return;
  }
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  Folder f;
  // The script prints one "index; name" line per glyph between the two marker lines, so glyph 0
  // gives "0; .notdef". The shell redirection creates font.n2g.
  const std::string make = "/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; "
                           "o = TTFont(sys.argv[1]).getGlyphOrder(); "
                           "print('Starttable;;'); [print('%d; %s' % (i, n)) for i, n in enumerate(o)]; "
                           "print('Endtable;;')\" " +
                           std::string(kDejaVu) + " > " + f.dir + "font.n2g";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("no glyph order");
    return;
  }
  {
    // The surrounding block ends the stream's life, which flushes the file before the compiler
    // opens it.
    std::ofstream fea(f.dir + "features.txt");
    fea << "feature kern {\n";
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int n = 0;
    // 52 letters could give 2,704 pairs; the limit stops at 2,000, after "m X", so no pair
    // repeats. Values cycle from -1 to -90 and are never zero: n = 89 gives -90, n = 90 gives -1
    // again.
    for (int i = 0; letters[i] && n < 2000; ++i)
      for (int j = 0; letters[j] && n < 2000; ++j, ++n)
        fea << "pos " << letters[i] << " " << letters[j] << " " << -(n % 90) - 1 << ";\n";
    fea << "} kern;\n";
  }
  for (auto _ : state) {
    const int r = run_hot_features(nullptr, f.dir.c_str(), "features.txt", nullptr, "font.n2g",
                                   (f.dir + "hotlog.txt").c_str(), nullptr);
    if (r != 0 || !std::filesystem::exists(f.dir + "features.otf")) state.SkipWithError("the compiler failed");
  }
}
BENCHMARK(BM_HotFeaturesTwoThousandPairs)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace


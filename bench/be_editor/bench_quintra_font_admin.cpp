// Quintra's font administration window: a full paint of 256 cells of TeX Gyre Heros as a
// BE font, each Bezier character made special points and drawn grey (aim: under 40 ms),
// and a paste of 256 characters into a BE font of 5,000 characters with the font
// reopened and the font view rebuilt (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "quintra_program.h"
#include "afx_dialog.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "raster_dc.h"
#include "scoped_temp_dir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string heros, big;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    // A layout file of the Korrin numbers: the first page shows characters 1 to 255.
    std::filesystem::create_directories(dir / "data");
    // The raster table of the program folder beside the benchmark's build.
    std::error_code ec;
    std::filesystem::copy_file(platform::DataFolder() + "Raster.Tab", dir / "data/Raster.Tab", ec);
    std::ofstream(dir / "data/quintra.cha") << "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n65;65\nEndtable;;\n";
    platform::SetDataFolder(dir / "data/");
    heros = dir / "heros.be";
    big = dir / "big.be";
    // Heros' glyphs with points under the Korrin numbers 1 to 255 of the first page.
    std::map<int, be_fonts::Char> chars;
    int number = 1;
    for (const be_glyphs::Glyph& g : be_glyphs::heros()) {
      if (g.kinds.empty()) continue;
      be_fonts::Char& c = chars[number];
      c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
      if (++number > 255) break;
    }
    be_fonts::Make(heros, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}});
    std::vector<int> numbers;
    for (int n = 1; n <= 5000; ++n) numbers.push_back(n);
    be_fonts::Make(big, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
  }
};
Setup& Shared() {
  static Setup s;
  return s;
}

using bench_quintra::AdminProgram;

void BM_FullPaintOf256HerosCells(benchmark::State& state) {
  Setup& s = Shared();
  AdminProgram program;
  editorkit::FontAdminFrm* f = program.Open(s.heros);
  if (!f || f->Document()->m_nChars < 200) {
    state.SkipWithError("no window on the Heros font");
    return;
  }
  CRasterDC dc(480, 800);
  for (auto _ : state) f->OnPaint(&dc);
  state.counters["cell_s"] =
      benchmark::Counter(state.iterations() * 256, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullPaintOf256HerosCells)->Unit(benchmark::kMillisecond);

void BM_Paste256IntoABeFontOf5000(benchmark::State& state) {
  Setup& s = Shared();
  AdminProgram program;
  editorkit::FontAdminFrm* f = program.Open(s.big);
  if (!f) {
    state.SkipWithError("no window");
    return;
  }
  // The copy: 256 characters of the big font (cells 0 to 255), pasted onto themselves
  // with Always.
  for (int i = 1; i < 256; ++i) f->m_bSelected[i] = 1;
  f->OnEditCopy();
  int asked = 0;
  platform::SetModalDialogHook([&asked](CDialog& d) {
    ++asked;
    d.EndDialog(1059);
  });
  for (auto _ : state) f->OnEditPaste();
  platform::SetModalDialogHook({});
  // Every paste met the existing characters and wrote them (Always once a paste).
  if (asked != static_cast<int>(state.iterations()) || f->Document()->m_nChars != 5000)
    state.SkipWithError("the paste did not write the characters");
  state.counters["chars"] = static_cast<double>(f->Document()->m_nChars);
}
BENCHMARK(BM_Paste256IntoABeFontOf5000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// Quintra's font administration Batch menu: Batch>Improver with every check on over all
// 1,084 glyphs of TeX Gyre Heros as a BE font, each character read from the file,
// corrected and written back (aim: under 0.25 s); Batch>Scale over 5,000 characters
// (aim: under 0.15 s). The dialogs are answered OK at once. Batch>Improver also over DejaVu
// Sans as a BE font: Velmora's batch benchmark times its own run on the same font beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "quintra_program.h"
#include "afx_dialog.h"
#include "be_fonts.h"
#include "quintra_function_dialogs.h"
#include "be_glyphs.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string heros, big, dejavu;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    heros = dir / "heros.be";
    big = dir / "big.be";
    std::map<int, be_fonts::Char> chars;
    int n = 1;
    for (const be_glyphs::Glyph& g : be_glyphs::heros()) {
      be_fonts::Char& c = chars[n++];
      c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
    }
    be_fonts::Make(heros, chars, {{QKFontHeader::kBodySize, 1000}});
    be_fonts::MakeNumbered(big, 5000);
    dejavu = dir / "dejavu.be";
    std::map<int, be_fonts::Char> dejavu_chars;
    n = 1;
    for (const be_glyphs::Glyph& g : be_glyphs::of_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
      if (g.n() == 0) continue;
      be_fonts::Char& c = dejavu_chars[n++];
      c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
    }
    be_fonts::Make(dejavu, dejavu_chars, {{QKFontHeader::kBodySize, 2048}});
  }
};
Setup& Shared() {
  static Setup s;
  return s;
}

using bench_quintra::AdminProgram;

// Batch>Improver with every check on over the font.
void Improver_All_Checks(benchmark::State& state, const std::string& font) {
  AdminProgram p;
  auto* f = dynamic_cast<quintra::FontAdminFrm*>(p.Open(font));
  if (!f) return state.SkipWithError("no window");
  state.counters["characters"] = static_cast<double>(f->BatchCharacters().size());
  platform::SetModalDialogHook([](CDialog& d) {
    for (int id : quintra::CImproveFunctionDlg::kBeCheckIds) d.CheckDlgButton(id, 1);
    d.OnOK();
  });
  for (auto _ : state) f->OnBatchImprover();
}

void BM_BatchImproverHerosAllChecks(benchmark::State& state) { Improver_All_Checks(state, Shared().heros); }
BENCHMARK(BM_BatchImproverHerosAllChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchImproverDejaVuAllChecks(benchmark::State& state) { Improver_All_Checks(state, Shared().dejavu); }
BENCHMARK(BM_BatchImproverDejaVuAllChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchScaleOf5000(benchmark::State& state) {
  Setup& s = Shared();
  AdminProgram p;
  auto* f = dynamic_cast<quintra::FontAdminFrm*>(p.Open(s.big));
  if (!f) return state.SkipWithError("no window");
  platform::SetModalDialogHook([](CDialog& d) {
    d.SetDlgItemText(1040, "101");
    d.SetDlgItemText(1041, "101");
    d.OnOK();
  });
  for (auto _ : state) f->OnBatchScale();
}
BENCHMARK(BM_BatchScaleOf5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The font administration window: a full paint of 256 cells of DejaVu Sans glyphs (aim:
// under 0.5 s, one cell under 5 ms), and a paste of 256 characters into a font of 5,000
// characters with the font reopened and the font view rebuilt (aim: under 1 s).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "afx_dialog.h"
#include "velmora_font_admin.h"
#include "raster_dc.h"
#include "real_glyphs.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// A QK font of the first 256 DejaVu glyphs (numbers 0 to 255, em 2048) and one of
// 5,000 small characters.
struct Setup {
  qitest::TempDir dir;
  std::string dejavu, big;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/quintra.cha") << "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n65;65\nEndtable;;\n";
    platform::SetDataFolder(dir / "data/");
    dejavu = dir / "dejavu.qk";
    big = dir / "big.qk";
    const auto& glyphs = real_glyphs::dejavu_sans();
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", dejavu.c_str());
    p.m_nCommandCode = 1;
    p.m_nUnit = 22;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    h.Word(QKFontHeader::kBodySize) = 2048;
    h.Word(QKFontHeader::kDistance) = 483;
    {
      HandleClass buf(p.m_hIOBuffer, 1);
      Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
    }
    for (size_t i = 1; i < std::min<size_t>(glyphs.size(), 257); ++i) {
      QKCharData c;
      real_glyphs::to_char_data(glyphs[i], c);
      std::memcpy(p.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&p, static_cast<int>(i - 1), &c);
    }
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
    velmora_fonts::MakeFont(big, 0, 5000, 1);
  }
};
Setup& S() {
  static Setup s;
  return s;
}

struct Program {
  CVelmoraApp app;
  CMainFrame* main = nullptr;
  Program() {
    const char* argv[] = {"Velmora"};
    app.InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  }
  ~Program() { app.ExitInstance(); }
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    main->ExecuteCommand(ID_FILE_OPEN);
    auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
    if (!view) return nullptr;
    view->OnViewFontAdministration();
    return view->m_pFontAdminFrm;
  }
};

void BM_FullPaintOf256DejaVuCells(benchmark::State& state) {
  Setup& s = S();
  Program program;
  FontAdminFrm* f = program.Open(s.dejavu);
  if (!f) {
    state.SkipWithError("no window");
    return;
  }
  CRasterDC dc(480, 800);
  for (auto _ : state) f->OnPaint(&dc);
  state.counters["cell_ms"] = benchmark::Counter(state.iterations() * 256, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullPaintOf256DejaVuCells)->Unit(benchmark::kMillisecond);

void BM_Paste256IntoAFontOf5000(benchmark::State& state) {
  Setup& s = S();
  Program program;
  FontAdminFrm* f = program.Open(s.big);
  if (!f) {
    state.SkipWithError("no window");
    return;
  }
  // The copy: 256 characters of the big font, pasted onto themselves (by number, Always).
  for (int i = 1; i < 256; ++i) f->m_bSelected[i] = 1;
  f->OnEditCopy();
  platform::SetModalDialogHook([](CDialog& d) { d.EndDialog(1059); });
  for (auto _ : state) f->OnEditPasteByCharNumber();
  platform::SetModalDialogHook({});
}
BENCHMARK(BM_Paste256IntoAFontOf5000)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

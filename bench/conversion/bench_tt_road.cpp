// The hinted TrueType road of DejaVu Sans beside its peer. DejaVu Sans is imported into a QK
// font once (ConvertToBEQK, as File>Import Font does), outside the timed loop; then
// range(0) 0 times the hinted export to TrueType with the installed engines
// (ConvertFromBEQK, as File>Export Font does) and reports the share of its stages (the QI
// hinting run, the TrueType run and the export's own work around them) as counters;
// 1 times ttfautohint on the road's unhinted export; 2 times fontTools reading every glyph
// of the same unhinted font and compiling the font again (a child python run each).
// Aim: the road no slower than ttfautohint and fontTools together. Wall-clock times, as
// the peers run in child processes; range(0) 0 also runs both peers after each export and
// gives "ratio", the road's time over theirs together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "afx_win.h"
#include "conversion_test.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "installed_engines.h"
#include "kfm_info.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "ui_services.h"

namespace {

const char* const kSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Clock = std::chrono::steady_clock;

// The installed engine entries and the seconds spent in each during the timed runs.
struct Stages {
  EngineEntries real;
  double qi = 0, tt = 0;
};
Stages& stages() {
  static Stages s;
  return s;
}

template <class Run>
int Timed(double& seconds, Run run) {
  const auto start = Clock::now();
  const int result = run();
  seconds += std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

// The installed engines, with the hinting and TrueType runs timed.
void InstallTimedEngines() {
  install_qi_truetype_engines();
  stages().real = engine_entries();
  engine_entries().qi1 = [](EngineEntryCallback cb, char* typeface) {
    return Timed(stages().qi, [&] { return stages().real.qi1(cb, typeface); });
  };
  engine_entries().run_qi_to_truetype = [](EngineEntryCallback cb) {
    return Timed(stages().tt, [&] { return stages().real.run_qi_to_truetype(cb); });
  };
}

// The imported QK font of DejaVu Sans and its unhinted TrueType export, made once.
struct Road {
  Road() {
    UseDataFolder();
    PanelryRegisterResources();
    InstallTimedEngines();
    converter.SetLogList(&log);
    converter.SetOverwrite(1);
    if (!std::filesystem::exists(kSource)) {
      failure = std::string(kSource) + " is not installed";
      return;
    }
    if (Logged([&] { return converter.ConvertToBEQK(kSource, cha.c_str(), 15000, 1, font.c_str()); }) != 0) {
      failure = "the import failed";
      return;
    }
    if (Export(1, plain) != 0) failure = "the unhinted export failed";
  }
  int Logged(auto call) {
    log.Begin();
    const int status = call();
    log.End();
    if (status != 0) std::fprintf(stderr, "%s", ReadAll(log.LogFile().str()).c_str());
    return status;
  }
  // Exports the font to TrueType with the hinting mode (0 on, 1 off) in its PAR file.
  int Export(int mode, const std::string& output) {
    KFMMFCInfo info(15000);
    info.UpdateFontData(font.c_str(), cha.c_str());
    info.UpdateSpacingFile(font.c_str());
    info.ReadKFMFile(std::filesystem::path(font).replace_extension("kfm").c_str());
    info.ConvParams.HintingMode = mode;
    if (info.WritePARFile(std::filesystem::path(font).replace_extension("par").c_str()) != 0) return -1;
    return Logged([&] { return converter.ConvertFromBEQK(font.c_str(), cha.c_str(), key.c_str(), 0, output.c_str()); });
  }
  ScopedConfigHome home;
  ScopedTempDir tmp;
  CWinApp app{"BenchTTRoad"};
  ScriptedUi ui;
  CLogList log;
  CZVXFormatConverter converter;
  const std::string cha = DataFolder() + "quintra.cha";
  const std::string key = "ANNumLat1";
  const std::string font = tmp / "font.qk";
  const std::string plain = tmp / "plain.ttf";
  std::string failure;
};
Road& road() {
  static Road r;
  return r;
}

void BM_DejaVuHintedTrueTypeRoad(benchmark::State& state) {
  Road& r = road();
  if (!r.failure.empty()) {
    state.SkipWithError(r.failure.c_str());
    return;
  }
  const int which = static_cast<int>(state.range(0));
  const std::string hinted = r.tmp / "hinted.ttf", peer = r.tmp / "peer.ttf";
  const std::string tta = "ttfautohint '" + r.plain + "' '" + peer + "' > /dev/null 2>&1";
  const std::string fonttools = "/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; "
                                "f = TTFont(sys.argv[1]); g = f['glyf']; "
                                "[g[n] for n in f.getGlyphOrder()]; f.save(sys.argv[2])\" '" +
                                r.plain + "' '" + peer + "' > /dev/null 2>&1";
  if (which == 0 && r.Export(0, hinted) != 0) {  // the PAR file with hinting on, and a warm-up
    state.SkipWithError("the hinted export failed");
    return;
  }
  stages() = Stages{stages().real};
  double total = 0, peers = 0;
  for (auto _ : state) {
    int status = 0;
    if (which == 0) {
      std::filesystem::remove(hinted);
      status = Timed(total, [&] {
        return r.Logged(
            [&] { return r.converter.ConvertFromBEQK(r.font.c_str(), r.cha.c_str(), r.key.c_str(), 0, hinted.c_str()); });
      });
      // The peers in turn with the road, for the ratio (outside the iteration's time).
      state.PauseTiming();
      if (status == 0) status = Timed(peers, [&] { return std::system(tta.c_str()); });
      if (status == 0) status = Timed(peers, [&] { return std::system(fonttools.c_str()); });
      state.ResumeTiming();
    } else {
      status = std::system((which == 1 ? tta : fonttools).c_str());
    }
    if (status != 0) {
      state.SkipWithError(which == 0 ? "the hinted export failed" : which == 1 ? "ttfautohint failed" : "fontTools failed");
      return;
    }
  }
  if (which == 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["qi_s"] = stages().qi / n;
    state.counters["tt_s"] = stages().tt / n;
    state.counters["export_own_s"] = (total - stages().qi - stages().tt) / n;
    state.counters["ttf_bytes"] = static_cast<double>(std::filesystem::file_size(hinted));
    state.counters["peers_s"] = peers / n;
    state.counters["ratio"] = peers > 0 ? total / peers : 0;
  }
  if (const char* keep = std::getenv("KORRIN_KEEP_TT"))  // the fonts, to look at them afterwards
    for (const std::string& f : {r.plain, which == 0 ? hinted : peer})
      std::filesystem::copy_file(f, std::string(keep) + "/" + std::to_string(which) + "-" +
                                        std::filesystem::path(f).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
}
BENCHMARK(BM_DejaVuHintedTrueTypeRoad)
    ->ArgName("road_tta_fonttools")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

// The font information pages and the batch export: PutKFMInfo, the first showing of all
// eight pages and GetKFMInfo (aim: under 150 ms); ConvertFromBEQK of a 250-character QK
// font at body 1000 with stub engines that only write their outputs, so that the time is
// the export's own: the copies, the rescaled working font, the command files and the
// clean-up (aim: under 300 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "afx_win.h"
#include "dialog_item.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "kfm_sheets.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "ui_services.h"
#include "velmora_fonts.h"

// The font library of the desktop keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
CWinApp& App() {
  static CWinApp app("BenchExport");
  return app;
}

void BM_KFMSheetsAllPages(benchmark::State& state) {
  App();
  PanelryRegisterResources();
  ScriptedUi ui;
  KFMMFCInfo info(15000);
  info.FontInfo.FontName = "Korrin-SerifBold";
  for (auto _ : state) {
    KFMSheets sheet(0, nullptr);
    sheet.PutKFMInfo(&info);
    sheet.Create(nullptr);
    for (int i = 0; i < sheet.GetPageCount(); ++i) sheet.SetActivePage(i);
    sheet.GetKFMInfo(&info);
    sheet.DestroyWindow();
  }
}
BENCHMARK(BM_KFMSheetsAllPages)->Unit(benchmark::kMillisecond)->Iterations(10);

// Stub engines: the hinting run writes the typeface, the TrueType run the font and its
// name-to-glyph-index file, into the current (working) directory.
void Write(const char* name, const char* text) { std::ofstream(name, std::ios::binary) << text; }
EngineEntries Stubs() {
  EngineEntries e;
  e.init_engine_units = [] {};
  e.init_command_table = [] {};
  e.init_engine_list_limit = [] {};
  e.qi1 = [](EngineEntryCallback, char* typeface) {
    Write("zvxfont.qi", "typeface");
    std::snprintf(typeface, kEngineTypefacePathSize, "%s", "./zvxfont.qi");
    return 0;
  };
  e.run_qi_to_truetype = [](EngineEntryCallback) {
    Write("zvxfont.ttf", "ttf");
    Write("zvxfont.n2g", "Starttable;;\nEndtable;;\n");
    return 0;
  };
  return e;
}

void BM_ConvertFromBEQK250(benchmark::State& state) {
  App();
  PanelryRegisterResources();
  ScriptedUi ui;
  char tmpl[] = "/tmp/bench-export-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  const std::string font = dir + "/font.qk";
  if (!velmora_fonts::MakeFont(font, 0, 250, 101, 1000)) {
    state.SkipWithError("the QK font could not be made");
    return;
  }
  KFMMFCInfo info(1000);
  info.WriteKFMFile(DlgUtil::ReplaceExtension(font.c_str(), "kfm"));
  const EngineEntries previous = install_engine_entries(Stubs());
  CZVXFormatConverter converter;
  CLogList log;
  converter.SetLogList(&log);
  converter.SetOverwrite(1);
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string cha = std::string(platform::DataFolder()) + "quintra.cha";
  int status = 0;
  std::string failure;
  for (auto _ : state) {
    log.Begin();
    std::filesystem::remove(dir + "/font.ttf");
    const int s = converter.ConvertFromBEQK(font.c_str(), cha.c_str(), "ANNumLat1", 0, (dir + "/font.ttf").c_str());
    log.End();
    if (s != 0 && failure.empty()) {
      std::ifstream in(log.LogFile().str());
      failure.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    status |= s;
  }
  install_engine_entries(previous);
  KFMMFCInfo probe(15000);
  probe.UpdateFontData(font.c_str(), cha.c_str());
  state.counters["bodysize"] = probe.FontInfo.Bodysize;
  platform::SetDataFolder("");
  if (status != 0) {
    std::fprintf(stderr, "%s", failure.c_str());
    state.SkipWithError("the export failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConvertFromBEQK250)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace


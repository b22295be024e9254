// How long Tolvane's dialog stays away from its message pump in the library batch (aim:
// no font keeps it away for more than 1 second). The library: every TeX Gyre OpenType
// font and every Latin Modern Type 1 font imported by the format converter at em 1000
// into a BE and a QK folder. The program's main dialog checks and corrects all of one
// folder (BE with the extreme-point insertion, QK with the defaults), started from its
// "Check and Correct" button; a probe timer of interval 0 fires at every turn of the
// pump and keeps the longest time between two turns, with the font being checked then.
// Counters: longest_gap_ms, the font count, and the worst gaps printed per run.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "format_converter.h"
#include "tolvane.h"
#include "ui_services.h"

namespace {
namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / "korrin-bench-tolvane-library";

// The library folder of one format (0 BE, 1 QK), imported once.
std::string Library(int target) {
  const fs::path dir = kRoot / (target == 0 ? "be" : "qk");
  const fs::path done = dir / ".imported";
  if (fs::exists(done)) return dir.string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  CZVXFormatConverter c;
  int made = 0;
  for (const char* from : {"/usr/share/texmf/fonts/opentype/public/tex-gyre", "/usr/share/texmf/fonts/type1/public/lm"}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(from, ec)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".otf" && ext != ".pfb") continue;
      const std::string font = e.path().string();
      const std::string out = (dir / e.path().stem()).string() + (target == 0 ? ".be" : ".qk");
      CString cha, key;
      c.EvalChaLayout(cha, key, 0, c.EvalImportType(font.c_str(), target));
      if (c.ConvertToBEQK(font.c_str(), cha, 1000, target, out.c_str()) == 0) ++made;
      else fs::remove(out);
    }
  }
  if (made == 0) return {};
  std::FILE* f = std::fopen(done.c_str(), "w");
  if (f) std::fclose(f);
  return dir.string();
}

QWidget* Widget(CWnd* w) { return w ? reinterpret_cast<QWidget*>(w->m_hWnd) : nullptr; }

struct Gap {
  double ms = 0;
  std::string font;
};

void LibraryBatch(benchmark::State& state, int format) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::EnsureGuiApplication();
  platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel");
  const std::string source = Library(format);
  if (source.empty()) {
    state.SkipWithError("the library fonts are missing (fonts-texgyre, fonts-lmodern)");
    return;
  }
  const fs::path config = kRoot / "config";
  fs::create_directories(config);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string target = (kRoot / "target").string();
  ScriptedUi ui;  // every box answered with OK, no dialog waits for a user
  std::vector<Gap> gaps;
  int fonts = 0;
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target);
    CTolvaneApp app;
    app.m_bShowSplash = false;
    QTimer::singleShot(0, [&] {
      CTolvaneDlg& d = *app.m_pDlg;
      d.m_comboFormat.SetCurSel(format);
      d.SendCommandFrom(tolvane::IDC_FORMAT, CBN_SELENDOK, d.m_comboFormat.m_hWnd);
      if (format == 0) d.m_beOptions.SetInt("CheckExtremInsert", 1);
      d.m_pInput->SetDirPath(source.c_str());
      d.m_pInput->Update(1);
      d.m_pOutputSelector->SetDirPath(target.c_str());
      d.m_pOutputSelector->Update(1);
      CListCtrl& list = d.m_listSource;
      fonts = 0;
      for (int i = 0; i < list.GetItemCount(); ++i) {
        const std::string t = list.GetItemText(i, 0).str();
        const bool font = t.ends_with(".be") || t.ends_with(".qk");
        list.SetItemState(i, font ? LVIS_SELECTED : 0, LVIS_SELECTED);
        fonts += font;
      }
      d.SendNotifyFrom(tolvane::IDC_SOURCE_LIST, NM_CLICK, list.m_hWnd);
      // The probe: one turn of the pump, one time-out.
      QElapsedTimer clock;
      Gap worst;
      std::map<std::string, double> perFont;
      QTimer probe;
      probe.setInterval(0);
      QObject::connect(&probe, &QTimer::timeout, [&] {
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const std::string font = d.m_strInput.str();
        double& f = perFont[font];
        f = std::max(f, ms);
        if (ms > worst.ms) worst = {ms, font};
      });
      auto* run = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(IDOK)));
      clock.start();
      probe.start();
      if (run && run->isEnabled()) run->click();
      probe.stop();
      std::vector<Gap> all;
      for (const auto& [font, ms] : perFont) all.push_back({ms, font});
      std::sort(all.begin(), all.end(), [](const Gap& a, const Gap& b) { return a.ms > b.ms; });
      all.resize(std::min<size_t>(all.size(), 5));
      gaps = all;
      if (auto* quit = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(IDCANCEL)))) quit->click();
    });
    app.InitInstance();
    app.ExitInstance();
  }
  const int written = static_cast<int>(std::distance(fs::directory_iterator(target), fs::directory_iterator{}));
  if (written != fonts) state.SkipWithError("not every font of the library was written");
  state.counters["fonts"] = fonts;
  state.counters["longest_gap_ms"] = gaps.empty() ? 0 : gaps.front().ms;
  for (const Gap& g : gaps) std::fprintf(stderr, "  %8.1f ms  %s\n", g.ms, g.font.c_str());
}
}  // namespace

BENCHMARK_CAPTURE(LibraryBatch, BE, 0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LibraryBatch, QK, 1)->Iterations(1)->Unit(benchmark::kSecond);

// Quintra's Batch>Import (Data Management) of a BE font of 5,000 characters into a BE
// font of 5,000 others, supersede on, through the font administration window (aim:
// under 0.2 s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "afx_dialog.h"
#include "batch_dialogs.h"
#include "be_fonts.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"

// Shared builds both fonts once per process; the benchmark then opens a copy of the target in a
// CQuintraApp and reaches the administration frame through the active view. A modal dialog hook,
// set before the timed loop, fills in and confirms the import dialog. The character count
// afterwards decides whether the result stands.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string target, source;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    target = dir / "target.be";
    source = dir / "source.be";
    std::vector<int> low, high;
    // The target gets 1 to 5000 and the source 5001 to 10000. No number is in both, so a complete
    // import leaves 10000, the count checked after the loop.
    for (int n = 1; n <= 5000; ++n) low.push_back(n), high.push_back(5000 + n);
    be_fonts::Make(target, be_fonts::Shapes(low), {{QKFontHeader::kBodySize, 1000}});
    be_fonts::Make(source, be_fonts::Shapes(high), {{QKFontHeader::kBodySize, 1000}});
  }
};
Setup& Shared() {
  static Setup s;
  return s;
}

void BM_Import5000Into5000(benchmark::State& state) {
  Setup& s = Shared();
  const std::string work = s.dir / "work.be";
  // The import changes the opened font, so s.target itself stays at 5000 characters.
  std::filesystem::copy_file(s.target, work, std::filesystem::copy_options::overwrite_existing);
  CQuintraApp app;
  const char* argv[] = {"Quintra"};
  app.InitInstanceWith(1, argv);
  app.OpenDocumentFile(work.c_str());
  platform::PumpFor(20);
  auto* view = dynamic_cast<CQuintraView*>(app.m_pActiveFontView);
  if (view) view->OnViewFontAdministration();
  auto* frame = view ? dynamic_cast<editorkit::FontAdminFrm*>(view->m_pFontAdminFrame) : nullptr;
  if (!frame) {
    state.SkipWithError("no font administration window");
    app.ExitInstance();
    return;
  }
  const std::string source = s.source;
  platform::SetModalDialogHook([source](CDialog& d) {
    d.SetDlgItemText(IDC_DM_SOURCE, source.c_str());
    d.CheckDlgButton(IDC_DM_SUPERSEDE, 1);
    d.OnOK();
  });
  // The first of the two rounds adds 5001 to 10000; the second finds them there and supersedes
  // them, so the count stays 10000.
  for (auto _ : state) frame->OnBatchImport();
  platform::SetModalDialogHook({});
  if (frame->Document()->Numbers().size() != 10000) state.SkipWithError("the characters were not imported");
  app.ExitInstance();
}
BENCHMARK(BM_Import5000Into5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

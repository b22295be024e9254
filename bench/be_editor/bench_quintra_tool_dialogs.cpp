// Quintra's tool dialogs on a 5000-character BE font (offscreen): the Background dialog
// opening the font, listing it and previewing its first character (aim: under 100 ms);
// the Select Character chooser filled for the font (aim: under 20 ms) and one keystroke's
// prefix search with its preview (aim: under 1 ms); the Setting Text translation of 259
// characters, each looked up in the layout table and in the font's index (aim: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/quintra_program.h"
#include "background_dlg.h"
#include "cha_list.h"
#include "quintra_frames.h"
#include "select_character_dlg.h"
#include "setting_text_dlg.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using bench_quintra::Program;

// The chooser of the main frame, shown and filled once for the font; null without it.
CSelectCharacterDlg* FilledChooser(Program& p) {
  CQuintraView* view = p.View();
  auto* main = dynamic_cast<quintra::CMainFrame*>(p.app.m_pMainWnd);
  if (!view || !main) return nullptr;
  CSelectCharacterDlg& c = main->m_dlgSelectCharacter;
  c.ShowWindow(SW_SHOW);
  CQuintraDoc* doc = view->GetDocument();
  c.FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, view);
  return &c;
}

void BM_BackgroundOpenListAndPreview(benchmark::State& state) {
  Program p(5000);
  char remembered[260] = {};
  int number = 0;
  std::snprintf(remembered, sizeof remembered, "%s", p.font.c_str());
  // The editor's holders, emptied by every dialog before it reads.
  QKCharData glyph;
  SCCharData scan;
  QKFontHeader header{};
  std::int16_t scHeader[79] = {};
  for (auto _ : state) {
    CBackgroundDlg dlg;
    dlg.m_nFormat = kBgBE;
    dlg.m_pQKChar = &glyph, dlg.m_pSCChar = &scan, dlg.m_pQKHeader = &header, dlg.m_pSCHeader = scHeader;
    dlg.m_remembered = [&](int) { return CBackgroundDlg::Remembered{remembered, sizeof remembered, &number}; };
    // Created as a window: the start opens the font, lists it and previews the first.
    dlg.Create(IDD_BACKGROUND, nullptr);
    if (dlg.m_listChars.GetCount() != 5000 || glyph.PointCount() == 0) state.SkipWithError("not listed");
    dlg.CloseBackgroundFont(0);
    dlg.DestroyWindow();
  }
}
BENCHMARK(BM_BackgroundOpenListAndPreview)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SelectCharacterFill(benchmark::State& state) {
  Program p(5000);
  CSelectCharacterDlg* c = FilledChooser(p);
  if (!c) {
    state.SkipWithError("no font window");
    return;
  }
  CQuintraDoc* doc = p.View()->GetDocument();
  for (auto _ : state) {
    c->FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, p.View());
    if (c->m_listChars.GetCount() != 5000) state.SkipWithError("not filled");
  }
}
BENCHMARK(BM_SelectCharacterFill)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SelectCharacterKeystroke(benchmark::State& state) {
  Program p(5000);
  CSelectCharacterDlg* c = FilledChooser(p);
  if (!c) {
    state.SkipWithError("no font window");
    return;
  }
  // Typing 4, 9, 9, 9 and back: each change searches the list and previews its line.
  const char* typed[] = {"4", "49", "499", "4999", "499", "49"};
  size_t i = 0;
  for (auto _ : state) {
    c->SetDlgItemText(IDC_SELECT_NUMBER, typed[i++ % std::size(typed)]);
    if (c->m_listChars.GetCurSel() < 0) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_SelectCharacterKeystroke)->Unit(benchmark::kMicrosecond);

void BM_SettingText259(benchmark::State& state) {
  Program p(5000);
  // Every byte numbered by itself.
  std::string t = "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n";
  for (int c = 1; c < 256; ++c) t += std::to_string(c) + ";" + std::to_string(c) + "\n";
  const std::string cha = p.dir.Write("bytes.cha", t + "Endtable;;\n");
  CQuintraView* view = p.View();
  if (!view) {
    state.SkipWithError("no font window");
    return;
  }
  CQuintraDoc* doc = view->GetDocument();
  // The font's index as the dialog holds it: three words a character, searched through.
  const std::vector<int>& numbers = doc->Numbers();
  std::string text;
  // Fifteen characters a piece: the 259th ends in a letter, not inside a "[n]".
  while (text.size() < 259) text += "Hamburg [4711] ";
  text.resize(259);
  for (auto _ : state) {
    CHALIST table;
    chalist_init(&table);
    if (chalist_read(cha.c_str(), &table) != 0) state.SkipWithError("no table");
    std::vector<std::uint16_t> out;
    std::string missing;
    const bool ok = editorkit::TranslateSetText(
        text, table,
        [&](int n) {
          for (int k : numbers)
            if (k == n) return true;
          return false;
        },
        out, missing);
    chalist_free(&table);
    if (!ok) state.SkipWithError(("missing " + missing).c_str());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SettingText259)->Unit(benchmark::kMillisecond);

}  // namespace

// Stepping and saving in the character editor: Edit>Next Character through a font of
// 5,000 characters, each step reading the character and repainting the editor (aim:
// under 20 ms a step); File>Save of one changed character, with its write, the read
// back and the repaint (aim: under 10 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "velmora_char_editor.h"
#include "raster_dc.h"
#include "velmora_app.h"
#include "editor_program.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Program : editor_bench::EditorProgram {
  Program() : EditorProgram(5000, 32) {
    platform::PumpFor(20);
  }
};

Program& TheProgram() {
  static Program p;
  return p;
}

void BM_NextCharacter(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  CRect client;
  ed->GetClientRect(&client);
  CRasterDC dc(std::max(1, client.Width()), std::max(1, client.Height()));
  const int last = ed->GetDocument()->m_nChars - 1;
  for (auto _ : state) {
    // At the last character the editor starts again from the first.
    if (ed->m_nCharIndex >= last) ed->GoToCharacter(0);
    ed->OnEditNextCharacter();
    ed->PaintNow(&dc);
  }
  state.counters["characters"] = ed->GetDocument()->m_nChars;
}
BENCHMARK(BM_NextCharacter)->Unit(benchmark::kMillisecond);

void BM_SaveOneCharacter(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  CRect client;
  ed->GetClientRect(&client);
  CRasterDC dc(std::max(1, client.Width()), std::max(1, client.Height()));
  for (auto _ : state) {
    ed->m_bModified = 1;
    ed->OnFileSave();
    ed->PaintNow(&dc);
  }
}
BENCHMARK(BM_SaveOneCharacter)->Unit(benchmark::kMillisecond);
}  // namespace

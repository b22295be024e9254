// Quintra's clipboard and backgrounds: Paste of a block of contours of 5000 points in
// all, read, checked and added to a character (aim: under 5 ms), and View>Select
// Background of a character of a BE font to the first painted editor (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../support/be_circle_char.h"
#include "../support/quintra_program.h"
#include "afx_memfile.h"
#include "background_dlg.h"
#include "be_fonts.h"
#include "glyph_header.h"
#include "heptal.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"
#include "scripted_dialogs.h"

// Two benchmarks drive the character editor without a user. The paste one builds its bytes once,
// then reads the same global memory block through a CSharedFile and a loading CArchive each round,
// with the check and the reset outside the timing. The background one opens an editor on the first
// cell and lets scripted dialogs answer the command.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// 50 circles of 100 points (33 cubics and the closing anchor).
std::vector<std::uint8_t> Block() {
  // Layout: a 4-byte contour count, then for each contour a 4-byte point count and 10 bytes a
  // point (x, y, 16-bit kind). With 100 points a contour that is 4 + 50 * (4 + 1000) = 50204
  // bytes.
  std::vector<std::uint8_t> b;
  auto put = [&b](const void* p, std::size_t n) {
    b.insert(b.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
  };
  const std::int32_t contours = 50;
  put(&contours, 4);
  for (int c = 0; c < contours; ++c) {
    QKCharData g;
    bench_chars::MakeCircleCharacter(g, 100, 500.0f + 30 * c, 400, 300);
    const int n = g.PointCount();
    put(&n, 4);
    HandleClass hx(g.m_hX, 1), hy(g.m_hY, 1), hk(g.m_hKinds, 1);
    const auto* x = static_cast<float*>(hx.Lock());
    const auto* y = static_cast<float*>(hy.Lock());
    const auto* k = static_cast<std::int16_t*>(hk.Lock());
    for (int i = 0; i < n; ++i) {
      // For i = 99 the coordinates come from point 0, so the contour closes exactly, while the
      // kind written is still that of point 99.
      const int at = i == n - 1 ? 0 : i;  // the closing point on the start
      put(&x[at], 4), put(&y[at], 4), put(&k[i], 2);
    }
  }
  return b;
}

void BM_Paste5000Points(benchmark::State& state) {
  quintra::ViewCharEditor editor;
  // The character an editor holds before: no points, an empty contour area.
  QKCharData empty;
  std::int16_t area[2] = {0, 2};
  Jorrel_UpdateContourHeader(&empty, area);
  editor.m_CharData.CopyFrom(empty);
  const std::vector<std::uint8_t> bytes = Block();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  for (auto _ : state) {
    {
      CSharedFile file;
      file.SetHandle(block, FALSE, FALSE);
      CArchive ar(&file, CArchive::load, 4096);
      editor.SerializeSelection(ar, 0);
      ar.Close();
      // The block is read again next round and freed once after the loop, so the file must give it
      // up before its destructor runs. The archive is closed first because it still refers to the
      // file.
      file.Detach();
    }
    state.PauseTiming();
    if (editor.m_CharData.PointCount() != 5000) {
      state.SkipWithError(("the block was not pasted: " + std::to_string(editor.m_CharData.PointCount())).c_str());
      break;
    }
    // Without this reset the next paste would add to the 5000 points already there, and the check
    // above would fail at 10000.
    editor.m_CharData.CopyFrom(empty);
    editor.ClearUndo();
    state.ResumeTiming();
  }
  GlobalFree(block);
}
BENCHMARK(BM_Paste5000Points)->Unit(benchmark::kMillisecond);

void BM_SelectBackgroundToFirstPaintedEditor(benchmark::State& state) {
  bench_quintra::Program p;
  CQuintraView* view = p.View();
  quintra::ViewCharEditor* editor = view && view->Cell(0) ? quintra::OpenCharacterEditor(view, view->Cell(0)) : nullptr;
  if (!editor) {
    state.SkipWithError("no editor");
    return;
  }
  // The background is taken from the same font the editor's character belongs to.
  std::snprintf(p.app.m_BEBackground.FileName, sizeof p.app.m_BEBackground.FileName, "%s",
                p.doc->GetPathName().GetString());
  for (auto _ : state) {
    p.app.m_nCurrentFormat = kBgBE;
    test_support::ScriptedDialogs dialogs;
    dialogs.answers.push_back([](CDialog& d) {
      auto& dlg = dynamic_cast<CBackgroundDlg&>(d);
      // SetCurSel sends no selection-change notification, so the handler is called by hand before
      // OK.
      dlg.m_listChars.SetCurSel(1);
      dlg.OnSelchangeList1003();
      dlg.OnOK();
    });
    dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });
    editor->OnViewDefineBackgroundChar();
    editor->UpdateWindow();
    if (!editor->m_bgBE.m_bShown) state.SkipWithError("no background");
  }
  editor->m_bModified = 0;
  if (CFrameWnd* frame = editor->GetParentFrame()) frame->OnClose();
  platform::PumpFor(5);
}
BENCHMARK(BM_SelectBackgroundToFirstPaintedEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

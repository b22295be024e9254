// The character editor's clipboard data: Copy and Paste of a 5,000-point selection
// through an archive on a shared memory block (aim: under 5 ms), and reading a
// 100,000-point "QKCharacter" block (aim: under 10 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "afx_memfile.h"
#include "velmora_char_editor.h"
#include "velmora_character_clipboard.h"
#include "corvex_selection.h"
#include "velmora_fonts.h"

// Both benchmarks pass data through a bare memory block: an archive fills a CSharedFile, the file
// gives up its block, and a second file wraps it for a loading archive. The first sends generated
// circles out of an editor and back into it on every pass. The second writes its block once and
// times only the reading.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// Centres lie on a ten by ten grid (contour 12 at 3900, 2700) and repeat from contour 100. With
// perContour 100 the 99 points run 12, 14, 14, 13 and so on, and the closing 13 completes the last
// group of three.
qitest::Glyph ManyPoints(int contours, int perContour) {
  qitest::Glyph g;
  g.area.assign(static_cast<size_t>(8 + 6 * contours), 0);
  for (int c = 0; c < contours; ++c) {
    const double cx = 1500 + (c % 10) * 1200, cy = 1500 + (c / 10 % 10) * 1200, r = 500;
    for (int i = 0; i < perContour - 1; ++i) {
      const double a = 6.2831853 * i / (perContour - 1);
      g.Add(i == 0 ? 12 : (i % 3 == 0 ? 13 : 14), static_cast<float>(std::lround(cx + r * std::cos(a))),
            static_cast<float>(std::lround(cy + r * std::sin(a))));
    }
    g.Add(13, g.x[g.x.size() - static_cast<size_t>(perContour - 1)], g.y[g.y.size() - static_cast<size_t>(perContour - 1)]);
  }
  g.Finish(15000, 1000);
  return g;
}

void BM_CopyAndPasteOf5000Points(benchmark::State& state) {
  ViewCharEditor editor;
  const qitest::Glyph g = ManyPoints(50, 100);
  QKCharData original;
  velmora_fonts::Fill(original, g);
  Corvex_SelectAllPoints(&original);
  for (auto _ : state) {
    // Restored off the clock, so that what one paste adds does not enlarge the next copy.
    state.PauseTiming();
    editor.m_CharData.CopyFrom(original);
    editor.m_lstUndo.clear();
    editor.m_nUndoPos = 0;
    state.ResumeTiming();
    CSharedFile out;
    {
      CArchive ar(&out, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
      editor.SerializeSelection(ar, 0);
      // With bNoFlushOnDelete the destructor writes nothing, so Close has to flush the buffer
      // before the block is detached.
      ar.Close();
    }
    HGLOBAL block = out.Detach();
    {
      CSharedFile in;
      in.SetHandle(block, FALSE, FALSE);
      CArchive ar(&in, CArchive::load, 4096);
      editor.SerializeSelection(ar, 0);
      ar.Close();
      // Gives the block up before the file is destroyed, leaving GlobalFree to release it once.
      in.Detach();
    }
    GlobalFree(block);
  }
  state.counters["points"] = editor.m_CharData.PointCount();
  original.FreeArrays();
}
BENCHMARK(BM_CopyAndPasteOf5000Points)->Unit(benchmark::kMillisecond);

void BM_ReadA100000PointBlock(benchmark::State& state) {
  CSharedFile out;
  {
    CArchive ar(&out, CArchive::store, 4096);
    // The block takes 4 + 100 * (4 + 1000 * 10) = 1,000,404 bytes.
    ar << static_cast<std::int32_t>(100);
    for (int c = 0; c < 100; ++c) {
      ar << static_cast<std::int32_t>(1000);
      for (int i = 0; i < 1000; ++i) ar << static_cast<float>(i) << static_cast<float>(c) << static_cast<short>(i ? 13 : 12);
    }
    ar.Close();
  }
  HGLOBAL block = out.Detach();
  std::vector<velmora::ClipboardContour> contours;
  for (auto _ : state) {
    CSharedFile in;
    in.SetHandle(block, FALSE, FALSE);
    CArchive ar(&in, CArchive::load, 4096);
    if (!velmora::ReadClipboardContours(ar, in.GetLength(), contours)) state.SkipWithError("block refused");
    ar.Close();
    in.Detach();
    benchmark::DoNotOptimize(contours.data());
  }
  GlobalFree(block);
}
BENCHMARK(BM_ReadA100000PointBlock)->Unit(benchmark::kMillisecond);
}  // namespace

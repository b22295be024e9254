// Quintra's character editor tools and commands: Next Character with an SC, a QK and a
// BE background shown, all three read again from their fonts, and the editor repainted
// (aim: under 20 ms); one move of a Measurement with snapping over a 5000-point
// character (aim: under 2 ms); one move of a Rotate drag of 1000 points (aim: under
// 4 ms); the EPS export of TeX Gyre Heros "a" with a TIFF preview (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../support/be_circle_char.h"
#include "../support/quintra_program.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "char_navigation.h"
#include "quintra_small_dialogs.h"
#include "heptal.h"
#include "lodrix.h"
#include "quintra_char_editor.h"
#include "quintra_frames.h"
#include "sc_scans.h"
#include "qk_new_font.h"
#include "small_glyph.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using bench_quintra::Program;

quintra::ViewCharEditor* Editor(Program& p, int n, int tool) { return bench_quintra::OpenEditor(p, n, tool); }
void Close(quintra::ViewCharEditor* editor) { bench_quintra::CloseEditor(editor); }

// An SC font of characters 97 and 103: filled rectangles of 600 x 700 pixels with holes.
bool WriteScanFont(const std::string& path) {
  std::vector<sc_scans::Glyph> glyphs;
  for (int number : {97, 103}) {
    sc_scans::Glyph g;
    g.number = number;
    g.bitmap = sc_scans::Bitmap(600, 700);
    g.bitmap.rect(0, 0, 599, 699);
    for (int i = 0; i < 6; ++i) g.bitmap.rect(40 + 90 * i, 100 + 20 * i, 80 + 90 * i, 600 - 30 * i, false);
    g.advance = 700, g.left = 50;
    glyphs.push_back(std::move(g));
  }
  return sc_scans::write_sc_font(path, glyphs);
}

// A QK font of body 1000 with characters 97 and 103: a polygon of 200 corners each.
bool WriteQKFont(const std::string& path) {
  std::vector<QKCharData> glyphs(2);
  std::vector<std::pair<int, QKCharData*>> chars;
  for (int number : {97, 103}) {
    std::vector<SmallPoint> ring;
    for (int i = 0; i <= 200; ++i) {
      const double a = 2 * 3.14159265358979 * (i % 200) / 200.0;
      ring.push_back({static_cast<float>(300 + 250 * std::cos(a)), static_cast<float>(350 + 300 * std::sin(a)),
                      static_cast<short>(i == 0 ? 12 : 13), 0});
    }
    QKCharData& c = glyphs[chars.size()];
    FillSmallGlyph(c, {ring});
    c.m_header[3] = static_cast<std::int16_t>(number);
    c.m_header[8] = 600;
    chars.emplace_back(number, &c);
  }
  return qk_new_font::Write(path, 1000, 210, chars);
}

void BM_NextCharacterThreeBackgrounds(benchmark::State& state) {
  Program p;
  const std::string be = p.dir / "background.be", qk = p.dir / "background.qk", sc = p.dir / "background.sc";
  if (!be_fonts::Make(be, be_fonts::Shapes({97, 103}, 1000), {{QKFontHeader::kBodySize, 1000}}) ||
      !WriteQKFont(qk) || !WriteScanFont(sc))
    return state.SkipWithError("no background fonts");
  quintra::ViewCharEditor* e = Editor(p, 0, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  e->m_bgBE.m_strFontPath = be, e->m_bgQK.m_strFontPath = qk, e->m_bgSC.m_strFontPath = sc;
  e->m_bgBE.m_bShown = e->m_bgQK.m_bShown = e->m_bgSC.m_bShown = 1;
  std::string failed;
  editorkit::FollowBackgrounds(e->m_bgSC, e->m_bgQK, e->m_bgBE, 97, e->BodySize(), &failed);
  if (!failed.empty() || !e->m_bgBE.m_glyph.m_hX || !e->m_bgQK.m_glyph.m_hX || !e->m_bgSC.m_glyph.HoldsCharacter())
    return state.SkipWithError("the backgrounds were not read");
  bool next = true;
  for (auto _ : state) {
    e->StepCharacter(next);
    next = !next;
    e->UpdateWindow();
  }
  // The three backgrounds show the editor's character after the last step.
  const int number = e->m_CharData.m_header[3];
  state.counters["backgrounds following"] = (e->m_bgBE.m_glyph.m_header[3] == number) +
                                            (e->m_bgQK.m_glyph.m_header[3] == number) +
                                            (static_cast<int>(e->m_bgSC.m_glyph.m_header[3]) == number);
  Close(e);
}
BENCHMARK(BM_NextCharacterThreeBackgrounds)->Unit(benchmark::kMillisecond);

void BM_MeasurementMoveSnapping5000Points(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 5002, quintra::ID_TOOL_MEASUREMENT);
  if (!e) return state.SkipWithError("no editor");
  const CPoint centre = e->GlyphToClient(500, 400);
  e->OnLButtonDown(MK_LBUTTON, centre);
  // Moves along the circle: each end lies near the outline and snaps to it.
  int step = 0, snapped = 0;
  for (auto _ : state) {
    const double a = 2 * 3.14159265358979 * (++step % 360) / 360.0;
    const CPoint on = e->GlyphToClient(static_cast<float>(500 + 381 * std::cos(a)), static_cast<float>(400 + 381 * std::sin(a)));
    e->OnMouseMove(MK_LBUTTON, on);
    snapped += e->m_bMeasSnapped;
  }
  e->OnLButtonUp(0, centre);
  state.counters["snapped"] = benchmark::Counter(snapped, benchmark::Counter::kAvgIterations);
  Close(e);
}
BENCHMARK(BM_MeasurementMoveSnapping5000Points)->Unit(benchmark::kMicrosecond);

void BM_RotateMove1000Points(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 1002, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  e->OnToolCommand(quintra::ID_TOOL_ROTATE);
  if (!e->HasRotationFrame()) return state.SkipWithError("no rotate frame");
  const CPoint centre = e->GlyphToClient(e->m_fRotCenterX, e->m_fRotCenterY);
  const CPoint from(centre.x + 150, centre.y);
  e->OnLButtonDown(MK_LBUTTON, from);
  if (!e->m_bRotating) return state.SkipWithError("the press armed no rotation");
  int step = 0;
  for (auto _ : state) {
    const double a = -(++step % 90) * 3.14159265358979 / 180.0;
    e->OnMouseMove(MK_LBUTTON, CPoint(centre.x + static_cast<int>(150 * std::cos(a)),
                                      centre.y - static_cast<int>(150 * std::sin(a))));
  }
  e->OnLButtonUp(0, from);
  Close(e);
}
BENCHMARK(BM_RotateMove1000Points)->Unit(benchmark::kMillisecond);

void BM_EpsExportWithTiffPreview(benchmark::State& state) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  const be_glyphs::Glyph* a = nullptr;
  for (const be_glyphs::Glyph& g : glyphs)
    if (g.name == "a") a = &g;
  if (!a) return state.SkipWithError(("no Heros glyphs: " + error).c_str());
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 0, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  be_glyphs::to_char_data(*a, e->m_CharData);
  quintra::CBEtoEPSDlg options(nullptr);
  options.m_bSingleMode = 1;
  options.m_bWithTiff = 1;
  options.m_nResolution = 300;
  options.m_bAllowOverwrite = 1;
  const std::string path = p.dir / "a.eps";
  for (auto _ : state)
    if (e->WriteEPSFile(path, options) != 0) return state.SkipWithError("the EPS file was not written");
  Close(e);
}
BENCHMARK(BM_EpsExportWithTiffPreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

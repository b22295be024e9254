// Velmora started on the offscreen platform with a font of its own and the font's first
// character open in an editor: the setting of the editor benchmarks.
#pragma once
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "velmora_char_editor.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

namespace editor_bench {

// `contours` polygon contours of `perContour` points (the last closing on the first), on a
// grid of 10 by 10 places over the em.
inline qitest::Glyph ManyPoints(int contours, int perContour) {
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

struct EditorProgram {
  qitest::TempDir dir;
  std::unique_ptr<CVelmoraApp> app;
  ViewCharEditor* editor = nullptr;
  // A font of `chars` characters numbered from `first`; `editor` stays null when the program
  // could not open it.
  explicit EditorProgram(int chars = 1, int first = 65) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const std::string font = dir / "bench.qk";
    velmora_fonts::MakeFont(font, 0, chars, first);
    app = std::make_unique<CVelmoraApp>();
    const char* argv[] = {"Velmora"};
    app->InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    app->OpenDocumentFile(font.c_str());
    platform::PumpFor(20);
    auto* view = app->m_pActiveFontView;
    if (!view) return;
    editor = velmora::OpenCharacterEditor(view, view->Cell(0));
  }
  // Replaces the edited character by `g`.
  void Fill(const qitest::Glyph& g) {
    editor->m_CharData.FreeArrays();
    velmora_fonts::Fill(editor->m_CharData, g);
  }
};

}  // namespace editor_bench

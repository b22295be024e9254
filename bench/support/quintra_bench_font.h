// A BE font of count characters (numbered 1 on, shapes of the tests' helper, body 1000)
// in a temporary folder, with the program's profile kept in a temporary configuration
// folder: the set-up of Quintra's benchmarks on the offscreen platform; the program.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"

struct QuintraBenchFont {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string font;
  explicit QuintraBenchFont(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    font = dir / "big.be";
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n) numbers.push_back(n);
    be_fonts::Make(font, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
  }
};

// The program started as a plain start does, with a font opened when one is named.
struct QuintraBenchProgram {
  CQuintraApp app;
  explicit QuintraBenchProgram(const char* font = nullptr) {
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
    if (font) {
      app.OpenDocumentFile(font);
      platform::PumpFor(20);
    }
  }
  ~QuintraBenchProgram() { app.ExitInstance(); }
  CQuintraView* View() const { return dynamic_cast<CQuintraView*>(app.m_pActiveFontView); }
  CFrameWnd* Main() const { return dynamic_cast<CFrameWnd*>(app.m_pMainWnd); }
};

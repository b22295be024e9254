// Quintra running on the offscreen platform for the editors' benchmarks: its profile in
// a temporary configuration folder and a BE font of two characters open.
#pragma once
#include <cstdlib>
#include <string>

#include "be_fonts.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"

namespace bench_quintra {

struct Program {
  ScopedConfigHome home;
  ScopedTempDir dir;
  CQuintraApp app;
  CQuintraDoc* doc = nullptr;
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    const std::string font = dir / "two.be";
    be_fonts::Make(font, be_fonts::Shapes({97, 103}, 1000), {{QKFontHeader::kBodySize, 1000}});
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
    doc = dynamic_cast<CQuintraDoc*>(app.OpenDocumentFile(font.c_str()));
    platform::PumpFor(20);
  }
  ~Program() { app.ExitInstance(); }
  CQuintraView* View() const { return dynamic_cast<CQuintraView*>(app.m_pActiveFontView); }
};

}  // namespace bench_quintra

// Quintra running on the offscreen platform for the editors' benchmarks: its profile in
// a temporary configuration folder and a BE font open (two characters, or as many as
// asked).
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "be_circle_char.h"
#include "be_fonts.h"
#include "editor_frames.h"
#include "font_admin_window.h"
#include "quintra_char_editor.h"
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
  Program() : Program(std::vector<int>{97, 103}) {}
  // A font of the characters 1 to count instead.
  explicit Program(int count) : Program(Numbers(count)) {}
  explicit Program(const std::vector<int>& numbers) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    font = dir / "font.be";
    be_fonts::Make(font, be_fonts::Shapes(numbers, 1000), {{QKFontHeader::kBodySize, 1000}});
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
    doc = dynamic_cast<CQuintraDoc*>(app.OpenDocumentFile(font.c_str()));
    platform::PumpFor(20);
  }
  ~Program() { app.ExitInstance(); }
  CQuintraView* View() const { return dynamic_cast<CQuintraView*>(app.m_pActiveFontView); }
  static std::vector<int> Numbers(int count) {
    std::vector<int> n;
    for (int i = 1; i <= count; ++i) n.push_back(i);
    return n;
  }
  std::string font;
};

// Quintra started without a font (the caller keeps the profile's folder); Open gives the
// administration window of a font it opens (View>Font Administration of its font window).
struct AdminProgram {
  CQuintraApp app;
  AdminProgram() {
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
  }
  ~AdminProgram() {
    platform::SetModalDialogHook({});
    app.ExitInstance();
  }
  editorkit::FontAdminFrm* Open(const std::string& path) {
    if (!app.OpenDocumentFile(path.c_str())) return nullptr;
    platform::PumpFor(20);
    auto* view = dynamic_cast<CQuintraView*>(app.m_pActiveFontView);
    if (!view) return nullptr;
    view->OnViewFontAdministration();
    return dynamic_cast<editorkit::FontAdminFrm*>(view->m_pFontAdminFrame);
  }
};

// The editor of the font's first character, its window 1300 x 1000; with n > 0 a circle
// character of n points fills it; the tool chosen.
inline quintra::ViewCharEditor* OpenEditor(Program& p, int n, int tool) {
  CQuintraView* view = p.View();
  quintra::ViewCharEditor* editor = view && view->Cell(0) ? quintra::OpenCharacterEditor(view, view->Cell(0)) : nullptr;
  if (!editor) return nullptr;
  if (CFrameWnd* frame = editor->GetParentFrame()) frame->MoveWindow(0, 0, 1300, 1000);
  platform::PumpFor(10);
  if (n > 0) bench_chars::MakeCircleCharacter(editor->m_CharData, n, 500, 400, 380);
  if (auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd())) main->m_wndToolPalette.SetCurrentTool(tool - 600);
  return editor;
}

// Closes the editor without its save question.
inline void CloseEditor(quintra::ViewCharEditor* editor) {
  editor->m_bModified = 0;
  if (CFrameWnd* frame = editor->GetParentFrame()) frame->OnClose();
  platform::PumpFor(5);
}

}  // namespace bench_quintra

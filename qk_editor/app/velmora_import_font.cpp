// File>Import Font: a Type 1, TrueType or OpenType font into a QK font through the
// format converter's interactive import, which asks for both files and lists the run.
#include "app_commands.h"
#include "nadrel.h"
#include "velmora_app.h"

void CVelmoraApp::OnFileImportFont() { editorkit::RunImportFont(CommandSpec(), CommandHost()); }

// File>BE<->Marbec Bezier: the converter dialog over the main window.
void CVelmoraApp::OnFileMarbec() { MarbecConvertion(m_pMainWnd); }

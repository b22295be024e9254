// File>Import>EPS file of Quintra's character editor: the Drumlo plug-in ("Drumlo.DLL",
// the module beside the program) turns the EPS drawing into Bezier contours, which are
// offered to be scaled to the em square and merged into the edited character as one
// undo step, the character keeping its width.
#include <string>

#include "afx_filedlg.h"
#include "char_eps_import.h"
#include "corvex_merge.h"
#include "quintra_char_editor.h"
#include "ui_services.h"

namespace quintra {

void ViewCharEditor::MapEpsImportCommand() { MapCommand(ID_IMPORT_EPS_FILE, 0, [this] { OnImportEPSFile(); }); }

void ViewCharEditor::OnImportEPSFile() {
  CFileDialog files(TRUE, "*.EPS", nullptr, OFN_HIDEREADONLY, "EPS Files (*.eps)|*.EPS|All Files (*.*)|*.*||", this);
  if (files.DoModal() != IDOK) return;
  const std::string path = files.GetPathName().str();
  if (path.empty()) return;
  editorkit::EpsImportPlugin plugin;
  plugin.module = "Drumlo.DLL";
  plugin.entry = "Drumlo_EPSBE";
  plugin.loadFailed = "Cannot load dynamic link library drumlo.dll";
  plugin.entryMissing = "Conversion failed";
  plugin.bodyInXmax = true;
  // The scaling question and the merge still follow with what the plug-in delivered.
  plugin.report = [](int result, HMODULE) {
    if (result != 0) AfxMessageBox("Conversion failed", MB_OK);
  };
  plugin.merge = [this](QKCharData& imported) {
    SaveUndoState();
    Corvex_MergeChar(&m_CharData, &imported, 0.0f, 0.0f, 0.0f, 1, 1);
    m_bModified = 1;
    RefreshCharInfoPreview();
  };
  editorkit::ImportEpsFile(path, BodySize(), plugin);
  Invalidate(TRUE);
}

}  // namespace quintra

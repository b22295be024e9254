// The character editor's commands of saving and stepping (their table), the font
// header, the information bar and the guide lines; the font header edit the font view
// shares.
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "display_switches.h"
#include "velmora_dialogs.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "velmora_app.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

void ViewCharEditor::MapSaveCommands() {
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  platform::MapUpdateCommandUI(this, ID_FILE_SAVE, [this](CCmdUI* ui) { ui->Enable(m_bModified != 0); });
  MapCommand(ID_FILE_SAVECHARAS, 0, [this] { OnFileSaveCharacterAs(); });
  MapCommand(ID_EDIT_NEXTCHAR, 0, [this] { OnEditNextCharacter(); });
  MapCommand(ID_EDIT_PREVCHAR, 0, [this] { OnEditPreviousCharacter(); });
  MapCommand(ID_EDIT_UNDOCHAREDITING, 0, [this] { OnEditUndoCharEditing(); });
  MapCommand(ID_EDIT_FONTHEADER, 0, [this] { OnEditChangeFontHeader(); });
  MapCommand(ID_VIEW_CHARINFO, 0, [this] { OnViewCharInfo(); });
  MapCommand(ID_VIEW_VHGUIDELINES, 0, [this] { OnViewVHGuideLines(); });
}

bool velmora::EditFontHeader(CVelmoraDoc* doc, CWnd* parent) {
  if (!doc || !editorkit::EditFontHeader(doc->m_header, &doc->m_file, parent)) return false;
  doc->SetModifiedFlag(TRUE);
  return true;
}

void ViewCharEditor::OnEditChangeFontHeader() { velmora::EditFontHeader(GetDocument(), this); }

void ViewCharEditor::OnViewCharInfo() {
  CMainFrame* main = MainFrame();
  if (!main || !main->m_wndCharInfoBar.m_hWnd) return;
  CCharInfoBar& bar = main->m_wndCharInfoBar;
  bar.ShowWindow(bar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
  bar.UpdateInfo();
}

void ViewCharEditor::OnViewVHGuideLines() {
  CVelmoraDoc* doc = GetDocument();
  CVelmoraApp* app = VelmoraApp();
  if (!doc || !app) return;
  // The font's CapHeight, X-Height and minus its Distance first (the store refuses a
  // position it holds already).
  editorkit::AddFontGuideLines(&app->m_horzGuideLines, doc->m_header.Word(QKFontHeader::kCapHeight),
                               doc->m_header.Word(QKFontHeader::kXHeight),
                               static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)));
  CGuideLinesDlg dlg(this);
  dlg.m_pHorzLines = &app->m_horzGuideLines;
  dlg.m_pVertLines = &app->m_vertGuideLines;
  if (dlg.DoModal() == IDOK) Invalidate(TRUE);
}

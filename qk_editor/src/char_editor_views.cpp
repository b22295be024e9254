// The character editor's commands of saving and stepping (their table), the font
// header, the information bar and the guide lines; the font header edit the font view
// shares.
#include <cstdio>
#include <cstring>

#include "char_editor.h"
#include "editor_dialogs.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "velmora.h"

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
  if (!doc) return false;
  QKFontHeader& h = doc->m_header;
  auto word = [&h](int w) { return static_cast<int>(static_cast<std::uint16_t>(h.Word(w))); };
  CFontHeaderDlg dlg(parent);
  dlg.m_nAngle = word(QKFontHeader::kAngle);
  dlg.m_nBodySize = word(QKFontHeader::kBodySize);
  dlg.m_nCapHeight = word(QKFontHeader::kCapHeight);
  dlg.m_nDistance = word(QKFontHeader::kDistance);
  char name[sizeof h.m_szFontName + 1] = {};
  std::memcpy(name, h.m_szFontName, sizeof h.m_szFontName);
  dlg.m_strFontName = name;
  dlg.m_nXHeight = word(QKFontHeader::kXHeight);
  dlg.m_nCharWidth = word(QKFontHeader::kCharWidth);
  dlg.m_nTextDist = word(QKFontHeader::kTextDistance);
  dlg.m_nStemThickness = word(QKFontHeader::kStem);
  if (dlg.DoModal() != IDOK) return false;
  // Each value is a 16-bit header word: higher bits are dropped.
  auto store = [&h](int w, int v) { h.Word(w) = static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); };
  store(QKFontHeader::kAngle, dlg.m_nAngle);
  store(QKFontHeader::kBodySize, dlg.m_nBodySize);
  store(QKFontHeader::kCapHeight, dlg.m_nCapHeight);
  store(QKFontHeader::kDistance, dlg.m_nDistance);
  store(QKFontHeader::kXHeight, dlg.m_nXHeight);
  store(QKFontHeader::kCharWidth, dlg.m_nCharWidth);
  store(QKFontHeader::kTextDistance, dlg.m_nTextDist);
  store(QKFontHeader::kStem, dlg.m_nStemThickness);
  std::memset(h.m_szFontName, 0, sizeof h.m_szFontName);
  std::snprintf(h.m_szFontName, sizeof h.m_szFontName, "%s", dlg.m_strFontName.str().c_str());
  // The header record of the open font takes the values (the font file keeps 40
  // characters of the name); the font's own Save writes them.
  if (doc->m_file.m_hIOBuffer) {
    HandleClass buf(doc->m_file.m_hIOBuffer, 1);
    if (auto* words = static_cast<short*>(buf.Lock())) Jorrel_UpdateFontHeader(&h, words);
  }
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
  const int cap = doc->m_header.Word(QKFontHeader::kCapHeight);
  const int xHeight = doc->m_header.Word(QKFontHeader::kXHeight);
  const int distance = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
  if (cap != 0) AddHorzGuideLine(cap);
  if (xHeight != 0) AddHorzGuideLine(xHeight);
  if (distance != 0) AddHorzGuideLine(-distance);
  CGuideLinesDlg dlg(this);
  dlg.m_pHorzLines = &app->m_horzGuideLines;
  dlg.m_pVertLines = &app->m_vertGuideLines;
  if (dlg.DoModal() == IDOK) Invalidate(TRUE);
}

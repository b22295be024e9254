// The background commands of Quintra's character editor: View>Select Background (the
// Background dialog, reading QK, QI, SC and BE fonts), View>Background on/off (the Show
// background dialog), Display>Background chars On/Off, and Edit>Copy into, Paste from
// and Replace by Background, which exchange the edited character with the BE record.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "background_commands.h"
#include "background_dlg.h"
#include "corvex_merge.h"
#include "corvex_selection.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"

namespace quintra {

namespace {
// Keeps a chosen file name in a remembered field; a longer one is not kept (never cut).
void Remember(BackgroundEntry& entry, const CString& name) {
  if (static_cast<std::size_t>(name.GetLength()) < BackgroundEntry::kNameSize)
    std::snprintf(entry.FileName, sizeof entry.FileName, "%s", name.GetString());
}
// The remembered background of a format (QK's for QI too), null for another format.
BackgroundEntry* RememberedBackground(CQuintraApp& app, int format) {
  switch (format) {
    case kBgQK:
    case kBgQI: return &app.m_QKBackground;
    case kBgSC: return &app.m_SCBackground;
    case kBgBE: return &app.m_BEBackground;
    default: return nullptr;
  }
}
}  // namespace

void ViewCharEditor::MapBackgroundCommands() {
  MapCommand(ID_VIEW_DEFINE_BACKGROUND, 0, [this] { OnViewDefineBackgroundChar(); });
  MapCommand(ID_VIEW_SET_BACKGROUND, 0, [this] { OnViewSetBackgroundChar(); });
  MapCommand(ID_DISPLAY_BACKGROUND_CHARS, 0, [this] { OnDisplayBackgroundCharsOnOff(); });
  MapCommand(ID_EDIT_COPY_INTO_BACKGROUND, 0, [this] { OnEditCopyIntoBackground(); });
  MapCommand(ID_EDIT_PASTE_FROM_BACKGROUND, 0, [this] { OnEditPasteFromBackground(); });
  MapCommand(ID_EDIT_REPLACE_BY_BACKGROUND, 0, [this] { OnEditReplaceByBackground(); });
  platform::MapUpdateCommandUI(this, ID_EDIT_COPY_INTO_BACKGROUND,
                               [this](CCmdUI* ui) { ui->Enable(m_CharData.PointCount() > 0); });
  for (UINT id : {ID_EDIT_PASTE_FROM_BACKGROUND, ID_EDIT_REPLACE_BY_BACKGROUND})
    platform::MapUpdateCommandUI(this, id, [this](CCmdUI* ui) { ui->Enable(m_bgBE.m_glyph.PointCount() > 0); });
}

void ViewCharEditor::OnViewDefineBackgroundChar() {
  CQuintraApp* app = QuintraApp();
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nActiveBackground, m_bSCWithMain};
  CString fileName;
  const int format = editorkit::ChooseBackground(
      layers, &m_strTempFont, app ? app->m_nCurrentFormat : 3, BodySize(), fileName, [this, app](CBackgroundDlg& dlg) {
        dlg.m_remembered = [app](int kind) {
          CBackgroundDlg::Remembered r;
          if (BackgroundEntry* e = app ? RememberedBackground(*app, kind) : nullptr)
            r = {e->FileName, sizeof e->FileName, &e->CharNum};
          return r;
        };
        // Quintra's own fonts are BE fonts: no remembered BE file means the edited font.
        dlg.m_nOwnFormat = kBgBE;
        dlg.m_activeFontPath = [this] {
          CQuintraDoc* doc = GetDocument();
          return doc ? doc->GetPathName() : CString();
        };
      });
  if (format < 0) return;
  if (BackgroundEntry* e = app ? RememberedBackground(*app, format) : nullptr) Remember(*e, fileName);
  if (app) app->m_nCurrentFormat = format;
  OnViewSetBackgroundChar();
}

void ViewCharEditor::OnViewSetBackgroundChar() {
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nActiveBackground, m_bSCWithMain};
  // A position chosen in the dialog holds even when it is cancelled.
  editorkit::RunShowBackground(layers, nullptr, true);
  Invalidate(TRUE);
}

void ViewCharEditor::OnDisplayBackgroundCharsOnOff() {
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nActiveBackground, m_bSCWithMain};
  editorkit::ToggleActiveBackground(layers);
  Invalidate(TRUE);
}

void ViewCharEditor::OnEditCopyIntoBackground() {
  if (m_CharData.PointCount() <= 0) return;
  m_bgBE.m_glyph.CopyFrom(m_CharData);
  if (CQuintraDoc* doc = GetDocument()) {
    m_bgBE.m_header = doc->m_header;
    m_bgBE.m_strFontPath = doc->GetPathName().str();
  }
  m_nActiveBackground = 1;
  m_bgBE.m_bShown = 1;
  Invalidate(TRUE);
}

void ViewCharEditor::OnEditPasteFromBackground() {
  if (m_bgBE.m_glyph.PointCount() <= 0) return;
  SaveUndoState();
  Corvex_MergeChar(&m_CharData, &m_bgBE.m_glyph, 0, 0, 0, 0, 0);
  m_bModified = 1;
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

void ViewCharEditor::OnEditReplaceByBackground() {
  if (m_bgBE.m_glyph.PointCount() <= 0) return;
  SaveUndoState();
  editorkit::ReplaceByBackground(m_CharData, m_bgBE.m_glyph);
  m_bModified = 1;
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

void ViewCharEditor::RemoveTemporaryBackgroundFont() {
  if (m_strTempFont.IsEmpty()) return;
  std::error_code ec;
  std::filesystem::remove(m_strTempFont.str(), ec);
  m_strTempFont.Empty();
}

}  // namespace quintra

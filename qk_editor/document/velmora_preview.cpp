// Velmora's editor model: what the shared windows ask of the QK editor, and the
// preview of the active editor's character.
#include <cstring>

#include "em_square_map.h"
#include "feylon.h"
#include "lodrix.h"
#include "velmora_app.h"

// Answers the questions the shared windows put to the running QK editor, and paints the preview of
// its active character. Nearly everything is read through VelmoraApp() at the moment of the call,
// and a missing application gives an empty or false result. The preview and the character
// information accept the active view only after its run-time class name has been checked.
std::string velmora::VelmoraModel::ProgramName() const { return "Velmora"; }
// Both end ids count, hence the + 1: ids 100 to 104 would give 5.
int velmora::VelmoraModel::ToolCount() const { return static_cast<int>(ID_TOOL_LAST - ID_TOOL_FIRST) + 1; }

std::vector<CFrameWnd*> velmora::VelmoraModel::CharacterFrames() const {
  CVelmoraApp* app = VelmoraApp();
  // Returned by value, so a caller can walk the result while closing windows changes the
  // application's own list.
  return app ? app->m_charEditorList : std::vector<CFrameWnd*>{};
}

bool velmora::VelmoraModel::ActiveCharacterInfo(std::array<int, 10>& values) const {
  CVelmoraApp* app = VelmoraApp();
  CView* active = app ? app->m_pActiveCharEditor : nullptr;
  // The name check must come before the static_cast below; on false, values is left untouched.
  if (!active || std::strcmp(active->GetRuntimeClass()->m_lpszClassName, "ViewCharEditor") != 0) return false;
  values = velmora::CharInfoValues(static_cast<ViewCharEditor*>(active)->m_CharData);
  return true;
}

editorkit::SplashTexts velmora::VelmoraModel::Splash() const {
  return {"Velmora", "QK font editor", "Version 2.7.0", "HVX Velmora - Korrin type-production suite",
          "Copyright (C) Korrin. All rights reserved."};
}

void velmora::VelmoraModel::PaintCharacterPreview(CWnd* preview, CDC* dc) const {
  CVelmoraApp* app = VelmoraApp();
  CRect client;
  preview->GetClientRect(&client);
  if (!app) return;
  // Filled before the character is looked for, so the old picture is wiped even when there is none
  // to draw.
  dc->FillSolidRect(&client, app->m_colors.PreviewCharBKColor);
  CView* active = app->m_pActiveCharEditor;
  // Views tell each other apart by their run-time class names.
  if (!active || std::strcmp(active->GetRuntimeClass()->m_lpszClassName, "ViewCharEditor") != 0) return;
  auto* editor = static_cast<ViewCharEditor*>(active);
  CVelmoraDoc* doc = editor->GetDocument();
  // The cast reads the header word as unsigned: -25536 becomes 40000 and passes the test below.
  const int body = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
  if (body <= 0) return;
  editorkit::MapEmSquare(dc, client, body);
  Feylon_DisplayCharacter(dc, &editor->m_CharData, kDisplayFilled, app->m_colors.colPreviewCharTxt);
}

void velmora::VelmoraModel::ReadCharacter(KorrinFileAccessParam* file, int number, QKCharData* glyph) const {
  Lodrix_GetCharKXY(file, number, glyph);
}

void velmora::VelmoraModel::DrawCharacterOutline(CDC* dc, QKCharData* glyph, COLORREF color) const {
  Feylon_DisplayCharacter(dc, glyph, kDisplayOutline, color);
}

std::string velmora::VelmoraModel::MessageText(UINT id) const { return velmora::EditorText(id); }

bool velmora::VelmoraModel::ArchiveDialogsEnabled() const {
  const CVelmoraApp* app = VelmoraApp();
  return app && app->IsArchiveDialogEnabled();
}

// The character editor's printout: one page with the BE character at the print size,
// its value boxes and the shown backgrounds scaled with it (the shared page drawn by
// Tamrix); File>Printing Option on the settings of a single character. The page is
// drawn from copies: the editor's transform, zoom and scroll are never touched, so the
// job needs no steps of its own before and after the page.
#include "afx_print.h"
#include "char_page_print.h"
#include "editor_backgrounds.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "tamrix.h"

using quintra::ViewCharEditor;

void ViewCharEditor::MapPrintCommands() {
  MapCommand(ID_FILE_PRINT, 0, [this] { OnFilePrint(); });
  MapCommand(ID_FILE_PRINT_DIRECT, 0, [this] { OnFilePrintDirect(); });
  MapCommand(ID_FILE_PRINT_PREVIEW, 0, [this] { OnFilePrintPreview(); });
  MapCommand(quintra::ID_FILE_PRINTING_OPTION, 0, [this] { OnFilePrintingOption(); });
}

void ViewCharEditor::OnPrint(CDC* dc, CPrintInfo* info) {
  CQuintraDoc* doc = GetDocument();
  CQuintraApp* app = QuintraApp();
  if (!dc || !doc) return;
  const ColorBlock colors = app ? app->m_colors : ColorBlock{};
  editorkit::CharacterPage page;
  page.path = doc->m_file.m_szFileName;
  page.character = &m_CharData;
  page.header = &doc->m_header;
  if (app) page.options = app->m_print;
  page.colors = {colors.OutlineColor, m_settings.FillDisplay, m_settings.SideBearing, m_settings.Frame15000,
                 m_settings.BaseLine};
  page.centreEm = true;
  const int body = BodySize();
  page.backgrounds = [this, colors, body](CDC* pdc, double s) {
    editorkit::BackgroundStyle style;
    style.scan = colors.BackgroundSC, style.outline = colors.BackgroundQK;
    style.mode = m_nDisplayMode;
    editorkit::PrintEditorBackgrounds(pdc, m_bgSC, m_bgQK, m_bgBE, m_CharData, body, style, s);
  };
  page.drawCharacter = [](CDC* pdc, QKCharData* copy, int mode, COLORREF fill) {
    Tamrix_DisplayCharacter(pdc, copy, mode, fill);
  };
  page.drawMarks = [this, colors](CDC* pdc, QKCharData* copy, float size) {
    Tamrix_ShowBeCharMarks(pdc, copy, colors.StartColor, colors.CornerColor, colors.CurveColor, colors.TangentColor, 10,
                           size, m_settings.HideControlPoints);
  };
  editorkit::PrintCharacterPage(dc, page);
  CBigScrollView::OnPrint(dc, info);
}

void ViewCharEditor::OnFilePrintingOption() {
  if (CQuintraApp* app = QuintraApp())
    editorkit::EditCharacterPrintOptions(this, app->m_print, true, quintra::IDD_PRINTING_OPTIONS_BE);
}

// The character editor's printout: one page with the edited character at the print size,
// its value boxes, and the QK and SC backgrounds that are shown. Printing works on
// copies; the screen's transform is kept and put back afterwards.
#include <cstdio>
#include <string>

#include "velmora_char_editor.h"
#include "feylon.h"
#include "char_page_print.h"
#include "velmora_app.h"

BOOL ViewCharEditor::OnPreparePrinting(CPrintInfo* info) {
  // The page count stays unknown: the job ends after its first page.
  return DoPreparePrinting(info);
}

void ViewCharEditor::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  if (m_pDisplay) m_pDisplay->SaveParams();
}

void ViewCharEditor::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  if (m_pDisplay) m_pDisplay->RestoreParams();
}

void ViewCharEditor::OnPrint(CDC* dc, CPrintInfo* info) {
  CVelmoraDoc* doc = GetDocument();
  CVelmoraApp* app = VelmoraApp();
  if (!dc || !doc) return;
  editorkit::CharacterPage page;
  page.path = doc->m_file.m_szFileName;
  page.character = &m_CharData;
  page.header = &doc->m_header;
  if (app) page.options = app->m_print;
  else page.options = VelmoraPrintOptions();
  page.colors = {m_colOutline, m_colFillDisplay, m_colSideBearing, m_colFrame15000, m_colBaseLine};
  const int body = editorkit::BackgroundBody(static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)));
  page.backgrounds = [this, body](CDC* pdc, double s) {
    // The scan behind it, its runs brought to the same scale; the QK background too.
    if (m_bgSC.m_bShown && m_bgSC.m_glyph.HoldsCharacter())
      editorkit::PrintScanBackground(pdc, m_bgSC, body, -SCBackgroundShift(), s, m_colBackgroundSC);
    if (m_bgQK.m_bShown && m_bgQK.m_glyph.PointCount() > 0) {
      SettleOutlineBackground(m_bgQK);
      const int mode = m_bColorRaster == 1 ? 2 : (m_DisplayMode == kDisplayOutline ? 1 : 0);
      editorkit::PrintOutlineBackground(pdc, m_bgQK.m_glyph, s, m_colBackgroundQK, [this, mode](CDC* d, QKCharData* g) {
        Feylon_DisplayCharacter(d, g, mode, m_colBackgroundQK);
      });
    }
  };
  page.drawCharacter = [](CDC* pdc, QKCharData* copy, int mode, COLORREF fill) {
    Feylon_DisplayCharacter(pdc, copy, mode, fill);
  };
  page.drawMarks = [this](CDC* pdc, QKCharData* copy, float size) {
    Feylon_ShowQKCharMarks(pdc, copy, m_colStart, m_colCorner, m_colCurve, m_colTangent, 10, size);
  };
  editorkit::PrintCharacterPage(dc, page);
  // The base view's step (the editor's drawing gives nothing on paper).
  CBigScrollView::OnPrint(dc, info);
}

// The character cells of the font view: the reading of the character, its damaged
// record crossed out, and the double click that opens or brings forward the character's editor.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "feylon.h"
#include "heptal.h"
#include "lodrix.h"
#include "velmora_metrics_editor.h"
#include "string_table.h"
#include "velmora_app.h"

int CCharCellWnd::LoadGlyph(QKCharData* glyph) {
  CVelmoraView* view = m_pView;
  CVelmoraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc || !glyph || !doc->m_hIndex || m_nCharIndex < 0 || m_nCharIndex >= doc->m_nChars) return -1;
  int number = 0;
  {
    HandleClass guard(doc->m_hIndex, 1);
    const auto* index = static_cast<const std::uint16_t*>(guard.Lock());
    if (!index || GlobalSize(doc->m_hIndex) < static_cast<SIZE_T>(3 * (m_nCharIndex + 1)) * sizeof(std::uint16_t))
      return -1;
    number = index[3 * m_nCharIndex];
  }
  Lodrix_GetCharKXY(&doc->m_file, number, glyph);
  return doc->m_file.m_nStatus;
}

void CCharCellWnd::OnPaint(CDC* dc) {
  OnEraseBkgnd(dc);
  QKCharData glyph;
  const int status = LoadGlyph(&glyph);
  const int saved = dc->SaveDC();
  DrawCell(dc, &glyph);
  dc->RestoreDC(saved);
  // A record that cannot be read is crossed out (and reported once by the view).
  if (status != 0 && status != 18 && status != -1 && m_pView) {
    CRect rc;
    GetClientRect(&rc);
    CPen cross(PS_SOLID, 0, RGB(200, 0, 0));
    CPen* old = dc->SelectObject(&cross);
    dc->MoveTo(3, 3);
    dc->LineTo(rc.right - 3, rc.bottom - 3);
    dc->MoveTo(rc.right - 3, 3);
    dc->LineTo(3, rc.bottom - 3);
    dc->SelectObject(old);
    m_pView->ReportDamaged(static_cast<std::uint16_t>(glyph.m_header[3]), status);
  }
}

void CCharCellWnd::OnLButtonDblClk(UINT, CPoint) {
  if (m_pView) velmora::OpenCharacterEditor(m_pView, this);
}

ViewCharEditor* velmora::OpenCharacterEditor(CVelmoraView* view, CCharCellWnd* cell) {
  CVelmoraApp* app = VelmoraApp();
  CVelmoraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!app || !doc || !cell) return nullptr;
  app->m_pActiveFontView = view;
  app->m_pActiveView = view;
  // An open metrics editor of the font window goes first.
  // (kept open when its kerning question is cancelled: then no editor opens).
  if (CFrameWnd* metrics = view->m_pMetricsFrame) {
    if (auto* m = dynamic_cast<MetricsFrmWnd*>(metrics); m && !m->CanClose()) return nullptr;
    view->m_pMetricsFrame = nullptr;
    metrics->OnClose();
  }
  // An editor of this document already on that index: its frame comes to the front.
  for (CView* v : doc->Views()) {
    if (std::strcmp(v->GetRuntimeClass()->m_lpszClassName, "ViewCharEditor") != 0) continue;
    auto* editor = static_cast<ViewCharEditor*>(v);
    if (editor->m_nCharIndex != cell->m_nCharIndex) continue;
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(editor->GetParentFrame())) frame->ActivateFrame(-1);
    return editor;
  }
  auto* frame = new ViewCharFrame;
  if (!frame->Create("avoid two qk ext filename")) {
    delete frame;
    AfxMessageBox("system resource too low..", MB_OK);
    return nullptr;
  }
  frame->InitialUpdateFrame(doc, TRUE);
  ViewCharEditor* editor = frame->m_pEditor;
  if (!editor) return nullptr;
  editor->m_pCharCell = cell;
  editor->m_nCharIndex = cell->m_nCharIndex;
  editor->m_nHitTolerancePixels = static_cast<int>(app->m_settings.iSensitiveOfSelection);
  editor->LoadCharacter(cell->m_nCharIndex);
  editor->ResetDisplay();
  const int number = static_cast<std::uint16_t>(editor->m_CharData.m_header[3]);
  frame->m_strTitle = OpenedCaption(number).c_str();
  frame->SendMessage(WM_SETTEXT, 0, 0);
  cell->m_pCharFrame = frame;
  frame->MDIActivate();
  return editor;
}

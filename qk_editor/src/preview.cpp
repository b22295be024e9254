// The character preview window: the character of the active editor.
#include <cstring>

#include "feylon.h"
#include "velmora.h"

// Fits the active character editor's glyph into a child window, taking the editor, the font's body
// size and the colours from the application object at each paint. Without an editor or a positive
// body size only the background is drawn.
IMPLEMENT_DYNAMIC(CCharPreviewWnd, CWnd)
IMPLEMENT_DYNAMIC(CCharInfoBar, CDialogBar)


BOOL CCharInfoBar::CreatePreview() {
  CWnd* frame = GetDlgItem(IDC_CHARINFO_PREVIEW);
  if (!frame) return FALSE;
  CRect r;
  frame->GetClientRect(&r);
  return m_wndPreview.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(1, 1, r.Width() - 1, r.Height() - 1), frame, 0);
}

void CCharPreviewWnd::OnPaint(CDC* dc) {
  CVelmoraApp* app = VelmoraApp();
  CRect client;
  GetClientRect(&client);
  if (!app) return;
  dc->FillSolidRect(&client, app->m_colors.PreviewCharBKColor);
  CView* active = app->m_pActiveCharEditor;
  // Views tell each other apart by their run-time class names.
  if (!active || std::strcmp(active->GetRuntimeClass()->m_lpszClassName, "ViewCharEditor") != 0) return;
  auto* editor = static_cast<ViewCharEditor*>(active);
  CVelmoraDoc* doc = editor->GetDocument();
  const int body = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
  if (body <= 0) return;
  dc->SetMapMode(MM_ISOTROPIC);
  // MM_ISOTROPIC trims the viewport extent to one scale for both axes, so the window extent has to
  // be set first; the negative height makes y grow upward from the bottom edge.
  dc->SetWindowExt(body, body);
  dc->SetViewportExt(client.Width(), -client.Height());
  dc->SetViewportOrg(0, client.Height());
  Feylon_DisplayCharacter(dc, &editor->m_CharData, kDisplayFilled, app->m_colors.colPreviewCharTxt);
}

// The font view: a grid of character cells, each showing its number and its glyph.
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "feylon.h"
#include "velmora_font_admin.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "raster_dc.h"
#include "velmora_metrics_editor.h"
#include "velmora_app.h"

using editorkit::CFontView;
// Fits the shared font grid of CFontView to QK fonts: it supplies the cells, their glyphs and
// their outlines, and maps the font window's commands. The view last opened or focused is recorded
// in the application as the active one, and the destructor takes that record back. The destructor
// also closes the font administration window and the metrics editor that belong to this font.
IMPLEMENT_DYNCREATE(CVelmoraView, CFontView)

CVelmoraView::CVelmoraView() {
  MapCommand(ID_FILE_SELECT_CHARACTER, 0, [this] { OnFileSelectCharacter(); });
  MapFontCommands();
  MapCommand(ID_VIEW_FONT_ADMINISTRATION, 0, [this] { OnViewFontAdministration(); });
}

void CVelmoraView::OnFileSelectCharacter() {
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CVelmoraDoc* doc = GetDocument();
  if (!main || !doc) return;
  // The dialog is a member of the main window, so font views share it; it is refilled with this
  // view's font at each call.
  main->m_dlgSelectCharacter.ShowWindow(SW_SHOW);
  main->m_dlgSelectCharacter.FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, this);
}

CVelmoraView::~CVelmoraView() {
  FreePrintLayout();
  CloseTextFonts();
  // The font administration window goes with its font.
  if (FontAdminFrm* admin = m_pFontAdminFrm) {
    // Cleared before the window is closed, so anything that looks at the member during closing
    // finds no window.
    m_pFontAdminFrm = nullptr;
    admin->Detach();
    admin->OnFileClose();
  }
  // So does its metrics editor.
  if (CFrameWnd* metrics = m_pMetricsFrame) {
    m_pMetricsFrame = nullptr;
    // A metrics editor holds pointers to this view and its document, so they are cut before it
    // closes; another kind of frame just gets its ordinary OnClose.
    if (auto* m = dynamic_cast<MetricsFrmWnd*>(metrics)) {
      m->m_pFontView = nullptr;
      m->m_pDocument = nullptr;
      m->Close(false);  // it cannot outlive its font
    } else {
      metrics->OnClose();
    }
  }
  ForgetAllCells();
  // Cleared only if it still names this view; another font's view that has since become active
  // stays recorded.
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveFontView == this) app->m_pActiveFontView = nullptr;
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveView == this) app->m_pActiveView = nullptr;
}

void CVelmoraView::OnInitialUpdate() {
  // The comma keeps both assignments under the if, so neither is tried without an application.
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
  Layout();
  // A font opens at its first character.
  ScrollToPosition(CPoint(0, 0));
}

void CVelmoraView::OnUpdate(CView*, LPARAM, CObject*) {
  // The hint arguments are ignored: whatever changed, the whole grid is laid out again and
  // repainted.
  Layout();
  Invalidate(TRUE);
}

void CVelmoraView::OnSetFocus() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
}

void CVelmoraView::ReportDamaged(int number, int status) {
  // The insert fails for a number already in the set, so a damaged character painted many times is
  // reported once.
  if (!m_damaged.insert(number).second) return;
  const CVelmoraDoc* doc = GetDocument();
  const std::string text = "Character " + std::to_string(number) + " of " +
                           (doc ? std::string(doc->m_file.m_szFileName) : std::string("the font")) +
                           " cannot be read: its data is damaged (status " + std::to_string(status) +
                           "). It is shown crossed out.";
  // Asked after the paint that found it, never from inside one.
  QTimer::singleShot(0, [text] { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); });
}

void CVelmoraView::OnKeyDown(UINT key, UINT, UINT) {
  // DeleteKey answers TRUE for Delete and Backspace even when nothing gets deleted, so those keys
  // never move the selection. The menu's delete command comes through here too.
  if (DeleteKey(key)) return;
  MoveSelection(key);
}

// ------------------------------------------------------------------ the grid's hooks

std::unique_ptr<editorkit::CCharCell> CVelmoraView::MakeCell() {
  auto cell = std::make_unique<CCharCellWnd>();
  cell->m_pView = this;
  return cell;
}

int CVelmoraView::ReadCellGlyph(int position, QKCharData* glyph) {
  CCharCellWnd* cell = Cell(position);
  // A position without a cell gives -1; otherwise the cell's own load status is passed on.
  return cell ? cell->LoadGlyph(glyph) : -1;
}

void CVelmoraView::DrawCellOutline(CDC* dc, QKCharData* glyph, int body) {
  Feylon_DisplayOrgQKChar(dc, glyph, 1, RGB(0, 0, 0), body);
}

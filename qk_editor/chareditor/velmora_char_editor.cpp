// The character editor view: construction and destruction, the display transform and
// zoom, coordinate and selection-frame helpers, loading and saving the character, undo.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "velmora_char_editor.h"
#include "editor_shapes.h"
#include "heptal.h"
#include "lodrix.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_app.h"

// Keeps one editor's glyph, display transform and undo list in step with the document, the tool
// palette and the main window. The constructor copies the application's settings and marks the
// transform as not set up; the first OnUpdate with a document computes its origins, and
// ResetDisplay then fits the view and picks the starting zoom. SetZoom clamps a zoom and resizes
// the scroll range, and OnPrepareDC applies the transform to a DC. SaveUndoState has to run before
// m_CharData changes, so that undo and redo can exchange the glyph together with its rotation
// frame.
IMPLEMENT_DYNCREATE(ViewCharEditor, CBigScrollView)

namespace {
// Null when there is no main window or it is of another class, so callers test the result.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
// The cast keeps the header word in 0 to 65535, so a body size of 40000 does not turn negative. A
// missing document or a stored 0 gives 15000, which keeps zero out of the zoom and origin
// calculations.
int BodySizeOf(const CVelmoraDoc* doc) {
  if (!doc) return 15000;
  const int b = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}
int DistanceOf(const CVelmoraDoc* doc) {
  return doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)) : 0;
}
}  // namespace

// ------------------------------------------------------------------ construction

ViewCharEditor::ViewCharEditor() {
  m_rcRubberBand.SetRectEmpty();
  m_rcSaved1.SetRectEmpty();
  m_rcSaved2.SetRectEmpty();
  // The cursors of the tools, from the program's resources.
  m_hcurZoomOut = LoadCursor("ZOOMOUT");
  m_hcurZoomIn = LoadCursor("ZOOMIN");
  m_hcurMoveHand = LoadCursor("MOVEHAND");
  m_hcurEmpty = LoadCursor("EMPTYCURSOR");
  m_hcurDigitizer = LoadCursor("DIGITIZERCURSOR");
  if (CVelmoraApp* app = VelmoraApp()) {
    m_settings = app->m_settings;
    m_colors = app->m_colors;
  }
  // m_IsFillDisplaySet is a reference into m_settings, so this has to follow the copy of the
  // application's settings above.
  m_DisplayMode = m_IsFillDisplaySet ? kDisplayFilled : kDisplayOutline;
  m_tracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
  m_tracker.m_rect.SetRectEmpty();
  m_pDisplay = new CharDisplay;
  DisplayParams& t = m_pDisplay->m_live;
  // A maxZoom of -1 marks a transform without origins; OnUpdate tests for it to tell the first
  // update from later ones.
  t.originX = 0, t.originY = 0, t.zoom = 1000, t.drawZoom = 1000, t.minZoom = 1, t.maxZoom = -1;
  ResetSelFrame();
  m_nCurrentBackground = 2, m_fPasteStep = 0, m_bSCWithOther = 0;
  m_fMeasureX = m_fMeasureY = m_fMeasurePrevX = m_fMeasurePrevY = -1.0f;
  MapCommands();
}

ViewCharEditor::~ViewCharEditor() {
  ReleaseSideWindows();
  delete m_pDisplay;
  m_pDisplay = nullptr;
  delete m_pDigitizer;
  m_pDigitizer = nullptr;
  delete m_pImproverMarks;
  m_pImproverMarks = nullptr;
  m_lstUndo.clear();
  if (m_bSelfOverlap) {
    FreeHandle(&m_hOverlapX);
    FreeHandle(&m_hOverlapY);
  }
  if (m_pCharCell) {
    // The cell's link is cleared only if its frame still belongs to this editor; a frame opened
    // since by another editor stays linked.
    if (m_pCharCell->m_pCharFrame && m_pCharCell->m_pCharFrame->m_pEditor == this) m_pCharCell->m_pCharFrame = nullptr;
    m_pCharCell->Invalidate(TRUE);
  }
  if (!m_strTempFont.IsEmpty()) {
    std::error_code ec;
    const std::filesystem::path font(m_strTempFont.str());
    // The error_code overload reports a failure, such as a locked file, without throwing out of
    // the destructor.
    std::filesystem::remove(font, ec);
    for (const char* ext : {".afm", ".tfm", ".kfm", ".par"}) {
      std::filesystem::path companion = font;
      companion.replace_extension(ext);
      std::filesystem::remove(companion, ec);
    }
  }
  if (CVelmoraApp* app = VelmoraApp()) {
    // These application-wide pointers would dangle after the editor is gone, but they may already
    // name another view, hence the comparison.
    if (app->m_pActiveCharEditor == this) app->m_pActiveCharEditor = nullptr;
    if (app->m_pActiveView == this) app->m_pActiveView = nullptr;
  }
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.m_wndPreview.Invalidate();
}

CVelmoraDoc* ViewCharEditor::GetDocument() const { return static_cast<CVelmoraDoc*>(CView::GetDocument()); }

void ViewCharEditor::OnInitialUpdate() {
  CreateDataTip();
  CBigScrollView::OnInitialUpdate();
  ResetDisplay();
  SetCurrentTool(ID_TOOLS_ARROW);
}

// The order matters: OnUpdate supplies the origins and scroll sizes, the fit works on the
// resulting total, and FirstZoom starts from the zoom that the fit left. The paste step is 2% of
// the body size, 300 units for a body of 15000.
void ViewCharEditor::ResetDisplay() {
  OnUpdate(nullptr, 0, nullptr);
  FitTotalToWindow(m_sizeBigTotal.cx, m_sizeBigTotal.cy);
  const int body = BodySizeOf(GetDocument());
  SetZoom(editorkit::FirstZoom(m_pDisplay->m_live.zoom, m_sizeBigTotal.cx, body));
  m_fPasteStep = static_cast<float>(body) * 0.02f;
}

void ViewCharEditor::OnUpdate(CView*, LPARAM hint, CObject*) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  SetScrollSizes(MM_LOMETRIC, doc->m_sizeDocument);
  const int body = BodySizeOf(doc);
  DisplayParams& t = m_pDisplay->m_live;
  if (t.maxZoom == -1) {
    m_fDocWidth = static_cast<float>(doc->m_sizeDocument.cx);
    editorkit::FirstOrigins(t, m_fDocWidth, body, DistanceOf(doc));
  } else {
    // Later updates recompute only the x origin, from the width stored by the first update and the
    // loaded character's header.
    t.originX = editorkit::OriginXFor(m_fDocWidth, body, m_CharData.m_header[9]);
  }
  // Every update with a document returns the zoom to 1000, within the limits, so a zoom the user
  // chose does not survive it.
  SetZoom(1000);
  (void)hint;
  Invalidate(TRUE);
}

void ViewCharEditor::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CBigScrollView::OnPrepareDC(dc, info);
  editorkit::PrepareEditorDC(*this, dc, *m_pDisplay);
}

void ViewCharEditor::SetZoom(int zoom) {
  DisplayParams& t = m_pDisplay->m_live;
  zoom = editorkit::ClampedZoom(t, zoom);
  // The comparison uses the clamped value, so zooming further at a limit changes neither the zoom
  // nor the scroll sizes.
  if (zoom == t.zoom) return;
  t.zoom = zoom;
  const editorkit::ZoomScroll sizes = editorkit::ZoomScrollSizes(m_fDocWidth, zoom);
  SetScrollSizes(MM_LOMETRIC, CSize(sizes.total, sizes.total), CSize(sizes.page, sizes.page));
}

// Adds half of what the total exceeds the client area by, so (0, 0) shows the middle of the view.
// With x 100, factor 2, a total of 1000 and a client width of 400, px is 200 + 300 = 500.
void ViewCharEditor::ScrollToScaled(int x, int y, float factor) {
  CRect client;
  GetClientRect(&client);
  const int px = static_cast<int>(x * factor + (m_sizeBigTotal.cx - client.right) / 2);
  const int py = static_cast<int>(y * factor + (m_sizeBigTotal.cy - client.bottom) / 2);
  ScrollToPosition(px, py);
}

void ViewCharEditor::ResetScrollSizes() {
  CRect client;
  GetClientRect(&client);
  CSize total(4 * m_rcZoom.Width(), 4 * m_rcZoom.Width());
  // If the client area is larger in either direction, both sizes come from it: a zoom rectangle
  // 100 wide gives 400 x 400, but a 500 x 300 client makes the total 500 x 300.
  if (client.right > total.cx || client.bottom > total.cy) total = CSize(client.right, client.bottom);
  SetScrollSizes(MM_TEXT, total, CSize(client.Width() / 2, client.Height() / 2));
}

CPoint ViewCharEditor::ClientToGlyph(int x, int y) {
  CVelmoraDoc* doc = GetDocument();
  return editorkit::ClientToGlyph(*this, *m_pDisplay, CPoint(x, y), BodySizeOf(doc), DistanceOf(doc));
}

// Converts the bottom left and top right corners. As character y grows upwards, the result's top
// is greater than its bottom, so normalise it before using Height or PtInRect.
CRect ViewCharEditor::ClientRectToGlyph(CRect client) {
  const CPoint p1 = ClientToGlyph(client.left, client.bottom);
  const CPoint p2 = ClientToGlyph(client.right, client.top);
  return CRect(p1.x, p2.y, p2.x, p1.y);
}

int ViewCharEditor::IsNearRotationCenter(float x, float y) {
  CScreenDC dc(MM_LOMETRIC);
  // Gives the screen DC this view's scroll position and zoom, which the nearness test needs to
  // match what is displayed.
  OnPrepareDC(&dc);
  return editorkit::NearRotationCentre(*m_pDisplay, &dc, m_fRotateCentreX, m_fRotateCentreY, x, y) ? 1 : 0;
}

// HasRotationFrame takes FLT_MAX in the first element to mean that no frame exists.
void ViewCharEditor::ResetSelFrame() { editorkit::ResetRotateFrame(m_ptRotateFrame); }

void ViewCharEditor::ExtendSelFrame(float x1, float y1, float x2, float y2) {
  editorkit::ExtendRotateFrame(m_ptRotateFrame, x1, y1, x2, y2);
}

int ViewCharEditor::IsInSelFrame(float x, float y) {
  return editorkit::InRotationFrame(*m_pDisplay, m_ptRotateFrame, x, y) ? 1 : 0;
}

// ------------------------------------------------------------------ tools

int ViewCharEditor::GetCurrentTool() const {
  CMainFrame* main = MainFrame();
  // The palette counts tools from 0 and the commands start at 600, so palette tool 14 is
  // ID_TOOLS_ROTATE (614). Without a main window the arrow is reported.
  return static_cast<int>(ID_TOOLS_ARROW) + (main ? main->m_wndToolPalette.GetCurrentTool() : 0);
}

void ViewCharEditor::SetCurrentTool(UINT command) {
  if (command < ID_TOOL_FIRST || command > ID_TOOL_LAST) return;
  if (CMainFrame* main = MainFrame()) main->m_wndToolPalette.SetCurrentTool(static_cast<int>(command - ID_TOOL_FIRST));
  if (command == ID_TOOLS_ARROW) m_bButtonDown = 0;
  // The baseline and the two disconnection tools work on picked points; -1 drops a pick left over
  // from an earlier use.
  if (command >= 610 && command <= 612) m_nFirstPick = m_nSecondPick = -1;
}

// ------------------------------------------------------------------ the character

void ViewCharEditor::LoadCharacter(int index) {
  CVelmoraDoc* doc = GetDocument();
  // With no document or a negative number nothing is read and m_CharData keeps its contents, but
  // the frame link and the coordinate list are still refreshed.
  if (const int number = doc ? doc->IndexNumber(index) : -1; number >= 0) {
    const int status = Lodrix_GetCharKXYStatus(&doc->m_file, number, &m_CharData);
    if (status != 0) {
      // A character that cannot be read is shown empty under its own number (never as
      // character 0, which a later save would write), and the user is told why.
      m_CharData.FreeArrays();
      const CVelmoraApp* app = VelmoraApp();
      velmora::MakeEmptyGlyph(m_CharData, number, app ? app->m_settings.DisplayFrameSize : BodySizeOf(doc));
      AfxMessageBox(doc->UnreadableCharacterText(number, status).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
  }
  if (auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame())) frame->m_pEditor = this;
  UpdateCoordinateList();
}

// Call this before altering the glyph, since it copies the present state; called afterwards, undo
// would bring back the changed outline.
void ViewCharEditor::SaveUndoState() {
  PushUndoCopy(m_CharData, m_ptRotateFrame);
  m_bModified = 1;
}

void ViewCharEditor::OnEditUndo() {
  if (StepBack(m_CharData, m_ptRotateFrame)) {
    // The overlap marks were computed for the outline just replaced, so they are discarded with
    // their count.
    if (m_bSelfOverlap || m_hOverlapX || m_hOverlapY) {
      m_bSelfOverlap = 0;
      FreeHandle(&m_hOverlapX);
      FreeHandle(&m_hOverlapY);
      m_nOverlapCount = 0;
    }
    Invalidate(TRUE);
  }
  UpdateCoordinateList();
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.m_wndPreview.Invalidate();
}

void ViewCharEditor::OnEditRedo() {
  // With nothing to redo the glyph is unchanged, so the repaint and the list refresh are skipped.
  if (!StepForward(m_CharData, m_ptRotateFrame)) return;
  Invalidate(TRUE);
  UpdateCoordinateList();
}

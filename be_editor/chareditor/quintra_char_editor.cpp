/*
 * Drives the window in which one character is edited, from reading it out of the document's font
 * file to drawing it and changing its points. LoadCharacter fills m_CharData, the working copy
 * that drawing, hit tests, edits and undo share. An edit first stores that copy through
 * SaveUndoState, then changes it and invalidates the view, and OnDraw paints the layers again.
 * Zoom and origins in m_pDisplay->m_live, together with m_fAreaSize, decide which part of the
 * glyph plane is visible, so scroll sizes are set again when zoom or area change. Guide lines
 * belong to the application, not to the view.
 */
#include "quintra_char_editor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app_commands.h"
#include "contour_clicks.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "display_switches.h"
#include "be_delete.h"
#include "corvex_find.h"
#include "editor_frames.h"
#include "editor_geometry.h"
#include "editor_layers.h"
#include "guide_line_store.h"
#include "heptal.h"
#include "kerbol.h"
#include "mirvale_headers.h"
#include "quintra_app.h"
#include "quintra_dialogs.h"
#include "quintra_doc.h"
#include "quintra_preferences.h"
#include "quintra_view.h"
#include "string_table.h"

namespace quintra {

// MFC creates the view from its run-time class, which needs a constructor without arguments.
IMPLEMENT_DYNCREATE(ViewCharEditor, CBigScrollView)

namespace {
// Returns null without an application object. The guide line methods below pass that null straight
// on to the editorkit functions.
GuideLineList* Horizontal() {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_horzGuideLines : nullptr;
}
// The contours of a glyph: its start points.
int ContourCount(const QKCharData& glyph) {
  // Kinds 12, 13, 13, 12, 14 give 2, one for each entry of kind 12. An empty glyph or a missing
  // kinds array gives 0.
  const int n = glyph.PointCount();
  if (n <= 0 || !glyph.m_hKinds) return 0;
  HandleClass hk(glyph.m_hKinds, 1);
  const auto* k = static_cast<const std::int16_t*>(hk.Lock());
  // The block's size in bytes over 2 bytes a kind bounds the loop, so a point count larger than
  // the array can't read past its end.
  const int held = static_cast<int>(GlobalSize(glyph.m_hKinds) / 2);
  int count = 0;
  for (int i = 0; k && i < n && i < held; ++i) count += k[i] == 12;
  return count;
}
GuideLineList* Vertical() {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_vertGuideLines : nullptr;
}
}  // namespace

// Null when the main window is missing or of another class, so callers have to test the result.
CEditorMainFrame* EditorMainFrame() { return dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd()); }

// Only marks the preview for repainting. The window handle is tested first, because the frame can
// exist before its bar has been created.
void RefreshCharInfoPreview() {
  if (CEditorMainFrame* main = EditorMainFrame(); main && main->m_wndCharInfoBar.m_hWnd)
    main->m_wndCharInfoBar.m_wndPreview.Invalidate();
}

ViewCharEditor::ViewCharEditor() {
  // Has to come first: the lines below write into its live parameters, and the drawing methods use
  // it without a null test.
  m_pDisplay = new EditorDisplay;
  DisplayParams& t = m_pDisplay->m_live;
  // A maxZoom of -1 marks a view whose origins haven't been worked out yet. OnUpdate tests for it.
  t.originX = 0, t.originY = 0, t.zoom = 1000, t.drawZoom = 1000, t.minZoom = 1, t.maxZoom = -1;
  editorkit::ResetRotateFrame(m_afRotFrame);
  // The Scale and background tracker: its corners and sides scale what it frames.
  m_tracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
  if (CQuintraApp* app = QuintraApp()) m_bEMSquare = app->m_display.IsFrame15000Set;
  // The handlers capture this view by pointer, so they may run only while the view exists.
  MapCommand(ID_EDIT_UNDO, 0, [this] { OnEditUndo(); });
  MapCommand(ID_EDIT_REDO, 0, [this] { OnEditRedo(); });
  MapCommand(ID_EDIT_UNDO_CHAR_EDITING, 0, [this] { OnEditUndoCharEditing(); });
  platform::MapUpdateCommandUI(this, ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(CanUndo()); });
  platform::MapUpdateCommandUI(this, ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(CanRedo()); });
  // The display switches of the editor's copy of the settings: marks, fill, grids, the
  // em square and the point numbers; the guide lines (greyed while their list is empty);
  // the second em square of the print options.
  if (CQuintraApp* app = QuintraApp()) m_settings = app->m_display, m_colors = app->m_colors;
  // Mode 0 fills the character and mode 1 strokes its outline. The mode is derived from the fill
  // switch, so the callback below derives it again when that switch is toggled.
  m_nDisplayMode = m_settings.IsFillDisplaySet ? 0 : 1;
  // The switches are bound by address to members of this view, so toggling them changes this
  // editor's copy of the settings and not the application's.
  editorkit::MapDisplaySwitches(this,
                                {{ID_DISPLAY_MARKS, &m_settings.IsMarksSet},
                                 {ID_DISPLAY_FILL, &m_settings.IsFillDisplaySet},
                                 {ID_DISPLAY_GRIDS, &m_settings.IsGridsSet},
                                 {ID_DISPLAY_EMSQUARE, &m_bEMSquare, false},
                                 {ID_DISPLAY_DIGITIZING_NUMBER, &m_bDigitizingNumbers}},
                                [this](UINT id) {
                                  if (id == ID_DISPLAY_FILL) m_nDisplayMode = m_settings.IsFillDisplaySet ? 0 : 1;
                                });
  // The list is handed over as a function, so it can be looked up at the time of use instead of
  // being fixed here.
  editorkit::MapGuideLineSwitch(this, ID_DISPLAY_HORZ_GUIDELINES, &m_bHorzGuideLines, [] { return Horizontal(); });
  editorkit::MapGuideLineSwitch(this, ID_DISPLAY_VERT_GUIDELINES, &m_bVertGuideLines, [] { return Vertical(); });
  MapCommand(ID_DISPLAY_SECOND_EMSQUARE, 0, [this] {
    // Unlike the switches above, this flag lives in the application's print options. DrawGuides
    // reads it from there.
    if (CQuintraApp* app = QuintraApp()) app->m_print.SecondRectangle = !app->m_print.SecondRectangle;
    Invalidate(TRUE);
  });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_SECOND_EMSQUARE, [](CCmdUI* ui) {
    const CQuintraApp* app = QuintraApp();
    ui->SetCheck(app && app->m_print.SecondRectangle);
  });
  MapCommand(ID_VIEW_VH_GUIDE_LINES, 0, [this] { OnViewVHGuideLines(); });
  // Edit Coordinates shows and hides the panel with the list of the points.
  MapCommand(ID_VIEW_EDIT_COORDINATE, 0, [this] { OnViewEditCoordinate(); });
  platform::MapUpdateCommandUI(this, ID_VIEW_EDIT_COORDINATE, [this](CCmdUI* ui) {
    ui->Enable(TRUE);
    ui->SetCheck(m_bCoordList ? 1 : 0);
  });
  // The tools, the cross cursor, Reset View, Select all points, Change Character Header.
  MapEditingCommands();
  MapSaveCommands();
  MapPrintCommands();
  MapClipboardCommands();
  MapEpsImportCommand();
  MapBackgroundCommands();
  MapFunctionCommands();
  MapCommand(ID_EDIT_PREFERENCES, 0, [this] { OnEditPreferences(); });
  // A setting of zero or less would leave nothing to hit, so the radius falls back to 10.
  m_fPickRadius = m_settings.iSensitiveOfSelection > 0 ? m_settings.iSensitiveOfSelection : 10.0f;
}

// Other objects hold plain pointers to this view, so these are cleared before anything is freed.
ViewCharEditor::~ViewCharEditor() {
  // The cell forgets its editor and is shown unselected.
  if (m_pCellWnd) {
    m_pCellWnd->m_pCharFrame = nullptr;
    m_pCellWnd->m_bSelected = 0;
    m_pCellWnd->Invalidate(TRUE);
  }
  if (CQuintraApp* app = QuintraApp()) {
    // Another editor may have become the active one meanwhile, so the pointers are cleared only if
    // they still name this view.
    if (app->m_pActiveCharEditor == this) app->m_pActiveCharEditor = nullptr;
    if (app->m_pActiveView == this) app->m_pActiveView = nullptr;
  }
  ClearUndo();
  // The panel's callbacks capture this view and its list points at m_CharData, so the panel has to
  // go while both still exist.
  ReleaseCoordinatePanel();
  if (m_pDataTip) {
    m_pDataTip->Hide();
    // The window is destroyed before its object is deleted, and only if it was ever created.
    if (m_pDataTip->m_hWnd) m_pDataTip->DestroyWindow();
    delete m_pDataTip;
    m_pDataTip = nullptr;
  }
  delete m_pDisplay;
  m_pDisplay = nullptr;
  RemoveTemporaryBackgroundFont();
}

CQuintraDoc* ViewCharEditor::GetDocument() const { return dynamic_cast<CQuintraDoc*>(CView::GetDocument()); }

// The header word is read as unsigned, so a size of 40000, which is -25536 as a signed 16-bit
// value, still comes out as 40000. Zero or a missing document gives 15000, so callers never get 0.
int ViewCharEditor::BodySize() const {
  const CQuintraDoc* doc = GetDocument();
  if (!doc) return 15000;
  const int b = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

// Read as unsigned like the body size, but 0 is a valid result here and has no substitute.
int ViewCharEditor::Distance() const {
  const CQuintraDoc* doc = GetDocument();
  return doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)) : 0;
}

void ViewCharEditor::OnInitialUpdate() {
  CBigScrollView::OnInitialUpdate();
  FitTotalToWindow(m_sizeBigTotal.cx, m_sizeBigTotal.cy);
  SetZoom(editorkit::FirstZoom(m_pDisplay->m_live.zoom, m_sizeBigTotal.cx, BodySize()));
  // Two percent of the body size: 300 units for a body of 15000.
  m_fPasteStep = static_cast<float>(BodySize()) * 0.02f;
  // The Arrow tool (the first of the palette).
  if (auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd())) main->m_wndToolPalette.SetCurrentTool(0);
}

// Runs the whole first set-up again, so besides the zoom it also puts the palette back to the
// Arrow tool. The horizontal origin is then recomputed from header word 9 of the current
// character.
void ViewCharEditor::ResetView() {
  OnInitialUpdate();
  m_pDisplay->m_live.originX = editorkit::OriginXFor(m_fAreaSize, BodySize(), m_CharData.m_header[9]);
}

// The base class prepares the context first and the editor's own mapping is laid over it. Code
// that draws outside OnDraw, such as the double click, must call this on its context to get the
// same coordinates.
void ViewCharEditor::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CBigScrollView::OnPrepareDC(dc, info);
  editorkit::PrepareEditorDC(*this, dc, *m_pDisplay);
}

// Layers are painted from back to front: guides, backgrounds, the character, point marks,
// selection, then bands, frames and numbers. Moving a call changes what covers what.
void ViewCharEditor::OnDraw(CDC* dc) {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  // The caption follows the character.
  if (auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame())) {
    frame->m_strTitle =
        editorkit::EditorCaption(doc->GetTitle().str(), static_cast<std::uint16_t>(m_CharData.m_header[3])).c_str();
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  CQuintraApp* app = QuintraApp();
  const DisplayBlock& s = m_settings;
  // A cursor x of 32000 means that there is no position to draw. The cross goes through a separate
  // client context because its point and rectangle are in window pixels, while dc is already
  // mapped to glyph space.
  if (s.IsCrossCursorSet && m_ptCursor.x != 32000 && m_hWnd) {
    if (CDC* client = GetDC()) {
      CRect r;
      GetClientRect(&r);
      editorkit::DrawCrossLines(client, r, m_ptCursor, s.CrossCursor);
      ReleaseDC(client);
    }
  }
  // When printing, nothing after this point is drawn. The caption has been updated by then.
  if (dc->IsPrinting()) return;
  CRect client;
  GetClientRect(&client);
  dc->DPtoLP(&client);
  DrawGuides(dc, client);
  const ColorBlock colors = app ? m_colors : ColorBlock{};
  // The backgrounds: the scan, the QK and the BE outline (in the QK colour).
  {
    editorkit::BackgroundStyle style;
    style.scan = colors.BackgroundSC, style.outline = colors.BackgroundQK;
    style.start = colors.StartColor, style.qkCorner = colors.BackgroundQK, style.corner = colors.CornerColor;
    style.curve = colors.CurveColor, style.tangent = colors.TangentColor;
    style.beMarkSize = s.MarkSize, style.beHideControlPoints = s.HideControlPoints;
    style.mode = m_nDisplayMode;
    editorkit::DrawBackgrounds(*m_pDisplay, dc, m_bgSC, m_bgQK, m_bgBE, m_CharData, BodySize(), style);
  }
  // The character: filled without an outline stroke, so that the fill is its area; in
  // outline mode the stroke in the outline colour.
  Mirvale_Fill_Contour_Header(&m_CharData);
  {
    CPen outline(PS_SOLID, 0, colors.OutlineColor);
    CGdiObject* oldPen = m_nDisplayMode == 0 ? dc->SelectStockObject(NULL_PEN) : dc->SelectObject(&outline);
    m_pDisplay->DisplayBECharacter(dc, &m_CharData, m_nDisplayMode, s.FillDisplay);
    // The old pen goes back before the block ends, because a pen must not be deleted while it is
    // selected into a context.
    dc->SelectObject(oldPen);
  }
  const BOOL marks = s.IsMarksSet != 0;
  if (marks)
    m_pDisplay->ShowBeCharMarks(dc, &m_CharData, colors.StartColor, colors.CornerColor, colors.CurveColor,
                                colors.TangentColor, 10, 1.0f, s.MarkSize, s.HideControlPoints);
  m_pDisplay->DrawSelectedChar(dc, &m_CharData, app ? colors.PointSelCol : RGB(255, 0, 0));
  editorkit::DrawXorBand(*m_pDisplay, dc, &m_rcBand);
  if (HasRotationFrame()) {
    editorkit::DrawRotateFrame(*m_pDisplay, dc, m_afRotFrame, m_fRotCenterX, m_fRotCenterY, m_fRotAngle);
    editorkit::DrawRotateCentre(*m_pDisplay, dc, m_fRotCenterX, m_fRotCenterY);
  }
  DrawTracker(dc);
  // Told whether the marks were already drawn above, so that the points of an open contour aren't
  // marked twice.
  DrawOpenContourMarks(dc, marks);
  if (m_bDigitizingNumbers) m_pDisplay->DisplayDigitizingNumber(dc, &m_CharData);
  editorkit::DrawImproverMarks(*m_pDisplay, dc, m_pImproverMarks);
}

// While the Move Screen tool is held through key code 32, the tracker is that of the tool to be
// returned to, so it doesn't vanish during the move.
void ViewCharEditor::DrawTracker(CDC* dc) {
  int tool = GetCurrentTool();
  if (tool == ID_TOOL_MOVE_SCREEN && m_nKeyDown == 32) tool = m_nReturnTool;
  if (tool != ID_TOOL_SCALE && tool != ID_TOOL_SC_BACKGROUND && tool != ID_TOOL_BE_BACKGROUND) return;
  // The background tools draw only a tracker that already has a rectangle. The Scale tool works
  // out its own, so it passes with an empty one.
  if (m_tracker.m_rect.IsRectEmpty() && tool != ID_TOOL_SCALE) return;
  if (FrameTracker(dc, tool)) m_tracker.Draw(dc);
}

// Turns the extent of what the tool acts on into the tracker's rectangle in device units. Returns
// false, leaving the old rectangle as it was, when there is nothing to frame. With the Scale tool
// it may also change the selection.
bool ViewCharEditor::FrameTracker(CDC* dc, int tool) {
  float box[4] = {0, 0, 0, 0};  // left, top, right, bottom in glyph units
  if (tool == ID_TOOL_SCALE) {
    if (m_CharData.PointCount() <= 0) return false;
    if (Corvex_HasSelectedPoint(&m_CharData)) {
      float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
      Corvex_FindSelectionXYMinMax(&m_CharData, &xmin, &xmax, &ymin, &ymax);
      box[0] = xmin, box[1] = ymax, box[2] = xmax, box[3] = ymin;
    } else {
      // Nothing selected: the Scale tool takes the whole character.
      Corvex_SelectAllPoints(&m_CharData);
      const CQuintraApp* app = QuintraApp();
      // OnDraw painted the selection before these points were selected, so it is drawn again here
      // to show in the same pass.
      m_pDisplay->DrawSelectedChar(dc, &m_CharData, app ? m_colors.PointSelCol : RGB(255, 0, 0));
      const std::int16_t* h = m_CharData.m_header;
      // Header words 12 to 15 hold left, right, bottom and top, hence the order 12, 15, 13, 14 for
      // a box of left, top, right, bottom.
      box[0] = h[12], box[1] = h[15], box[2] = h[13], box[3] = h[14];
    }
  } else if (tool == ID_TOOL_SC_BACKGROUND) {
    if (!m_bgSC.m_glyph.HoldsCharacter()) return false;
    editorkit::ScanBackgroundBox(m_bgSC, BodySize(), box);
  } else {
    // The QK background first, as the tracker's press moves it.
    const editorkit::OutlineBackgroundRecord* bg = m_bgQK.m_bShown ? &m_bgQK : m_bgBE.m_bShown ? &m_bgBE : nullptr;
    if (!bg || !bg->m_glyph.m_hX) return false;
    const std::int16_t* h = bg->m_glyph.m_header;
    box[0] = h[12], box[1] = h[15], box[2] = h[13], box[3] = h[14];
  }
  CRect r(m_pDisplay->xPos(box[0]), m_pDisplay->yPos(box[1]), m_pDisplay->xPos(box[2]), m_pDisplay->yPos(box[3]));
  dc->LPtoDP(&r);
  // Glyph y grows upwards and device y may not, so top and bottom can come out swapped.
  // Normalizing orders them.
  r.NormalizeRect();
  m_tracker.m_rect = r;
  return true;
}

// The caller's rectangle is ignored. The guides span the visible square of the glyph plane, worked
// out from the origins and the area size.
void ViewCharEditor::DrawGuides(CDC* dc, CRect) {
  CQuintraApp* app = QuintraApp();
  if (!app) return;
  const DisplayBlock& s = m_settings;
  const DisplayParams& t = m_pDisplay->m_live;
  // With an area of 20000 and origins 2000 and 3000, this gives left -2000, top 17000, right 18000
  // and bottom -3000.
  CRect r(-t.originX, static_cast<int>(m_fAreaSize - static_cast<float>(t.originY)),
          static_cast<int>(m_fAreaSize - static_cast<float>(t.originX)), -t.originY);
  EditorDisplay& d = *m_pDisplay;
  if (s.IsXMinMaxSet) {
    d.DisplayXMinMax(dc, &m_CharData, s.XMinMax, r);
    d.DisplayYMinMax(dc, &m_CharData, s.XMinMax, r);
  }
  if (s.IsGridsSet == 1) d.DisplayGrids(dc, &m_CharData, s.Grids, r, s.GridSteps);
  if (s.IsBaseLineSet == 1) d.DisplayBaseLine(dc, s.BaseLine, r);
  if (s.IsSideBearingSet == 1) d.DisplayLSBRSB(dc, &m_CharData, s.SideBearing, 1.0f);
  if (s.IsLSBRSBGuideLineSet == 1) {
    long range[2] = {r.bottom, r.top};
    d.DisplayLRSBLine(dc, s.GuideLineAngle, &m_CharData, s.LSBRSBGuideLine, 0.0f, range);
  }
  long size = s.DisplayFrameSize;
  if (m_bEMSquare == 1) d.DisplayFrame(dc, &m_CharData, s.Frame15000, Distance(), &size, 1.0f);
  // The percentage becomes a scale factor, 80 giving 0.8. The float divisor matters, since
  // whole-number division could drop the fraction. A percentage of 0 draws no second square.
  if (app->m_print.SecondRectangle && app->m_print.SecondRectPercent != 0)
    d.DisplayFrame(dc, &m_CharData, s.YMinMax, Distance(), &size, app->m_print.SecondRectPercent / 100.0f);
  const COLORREF fit = m_colors.FitToGuideLine;
  if (m_bVertGuideLines == 1 && app->m_vertGuideLines.m_hLines)
    d.VertGuideLines(dc, s.GuideLineAngle, app->m_vertGuideLines.m_hLines, app->m_vertGuideLines.m_nCount, fit, r,
                     s.IsShiftVGuideLineSet, &m_CharData);
  if (m_bHorzGuideLines == 1 && app->m_horzGuideLines.m_hLines)
    d.HorzGuideLines(dc, s.GuideLineAngle, app->m_horzGuideLines.m_hLines, app->m_horzGuideLines.m_nCount, fit, r);
}

// Marks the points of the last contour while it is still open, so that an unfinished outline can
// be seen even with the point marks switched off.
void ViewCharEditor::DrawOpenContourMarks(CDC* dc, BOOL marksShown) {
  const int n = m_CharData.PointCount();
  if (n == 0 || !m_CharData.m_hKinds || !m_CharData.m_hX || !m_CharData.m_hY) return;
  // The editor's own arrays, locked here and read only as far as they are held.
  HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
  const auto* kinds = static_cast<const std::int16_t*>(hk.Lock());
  const auto* x = static_cast<const float*>(hx.Lock());
  const auto* y = static_cast<const float*>(hy.Lock());
  // Kinds take 2 bytes and coordinates 4. The shortest of the three arrays sets the limit, so one
  // index is valid in all of them.
  const int held = static_cast<int>(std::min({GlobalSize(m_CharData.m_hKinds) / 2, GlobalSize(m_CharData.m_hX) / 4,
                                              GlobalSize(m_CharData.m_hY) / 4}));
  const int count = std::min(n, held);
  if (!kinds || !x || !y || count == 0) return;
  int start = -1;
  // Searching backwards finds the start of the last contour. Earlier contours are never examined
  // here.
  for (int i = count - 1; i >= 0 && start < 0; --i)
    if (kinds[i] == 12) start = i;
  if (start < 0) return;
  const int last = count - 1;
  // Open means that the last point doesn't lie on the start point, or is itself a start. Start
  // (0,0), corner (100,0), corner (0,0) is closed; ending at (50,50) instead leaves it open. The
  // comparison is exact, without tolerance.
  const bool open = x[last] != x[start] || y[last] != y[start] || kinds[last] == 12;
  if (!open) return;
  // With marks on, ShowBeCharMarks has already run, and only a character of one single point gets
  // its start mark here.
  if (marksShown) {
    if (count == 1) m_pDisplay->DrawBEStartDigitizerMark(dc, x[0], y[0]);
    return;
  }
  for (int i = start; i < count; ++i) {
    switch (kinds[i]) {
      case 12: m_pDisplay->DrawBEStartDigitizerMark(dc, x[i], y[i]); break;
      case 13: m_pDisplay->DrawBECorner(dc, x[i], y[i]); break;
      case 14: m_pDisplay->DrawBECurve(dc, x[i], y[i]); break;
      case 15: m_pDisplay->DrawBETangent(dc, x[i], y[i]); break;
      default: break;
    }
  }
}

void ViewCharEditor::OnUpdate(CView*, LPARAM, CObject*) {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  SetScrollSizes(MM_LOMETRIC, doc->m_sizeDocument);
  DisplayParams& t = m_pDisplay->m_live;
  // While maxZoom is -1 the area comes from the document's width and both origins are set. Later
  // updates keep the area, which FitExtentInView may have enlarged, and the vertical origin.
  if (t.maxZoom == -1) {
    m_fAreaSize = static_cast<float>(doc->m_sizeDocument.cx);
    editorkit::FirstOrigins(t, m_fAreaSize, BodySize(), Distance());
  } else {
    t.originX = editorkit::OriginXFor(m_fAreaSize, BodySize(), m_CharData.m_header[9]);
  }
  SetZoom(1000);
  Invalidate(TRUE);
}

void ViewCharEditor::SetZoom(int zoom) {
  DisplayParams& t = m_pDisplay->m_live;
  // Clamping comes before the comparison, so asking for more than the limit while already at it
  // changes nothing. The view isn't invalidated here; callers that need a repaint ask for it.
  zoom = editorkit::ClampedZoom(t, zoom);
  if (zoom == t.zoom) return;
  t.zoom = zoom;
  const editorkit::ZoomScroll sizes = editorkit::ZoomScrollSizes(m_fAreaSize, zoom);
  SetScrollSizes(MM_LOMETRIC, CSize(sizes.total, sizes.total), CSize(sizes.page, sizes.page));
}

// Returns 0 on success, the reader's status on failure, or -1 if the index has no character
// number. In that last case m_CharData keeps its former contents, though m_nCharIndex has already
// changed.
int ViewCharEditor::LoadCharacter(int index) {
  m_nCharIndex = index;
  CQuintraDoc* doc = GetDocument();
  const int number = doc ? doc->IndexNumber(index) : -1;
  if (number < 0) return -1;
  const int status = Kerbol_GetCharKXYStatus(&doc->m_file, number, &m_CharData);
  if (status != 0) {
    // Shown empty under the index's own number (a later save never writes another
    // character over it), and the user is told why.
    m_CharData.FreeArrays();
    editorkit::MakeEmptyGlyph(m_CharData, number, BodySize());
    AfxMessageBox(doc->UnreadableCharacterText(number, status).c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  return status;
}

void ViewCharEditor::FitExtentInView(float xmin, float ymin, float xmax, float ymax) {
  const editorkit::FitResult fit = editorkit::FitExtent(m_fAreaSize, xmin, ymin, xmax, ymax);
  m_fAreaSize = fit.area;
  DisplayParams& t = m_pDisplay->m_live;
  t.originX = fit.originX;
  t.originY = fit.originY;
  // Keeps area times zoom within 2^31. An area of 20000 allows a zoom of up to 107374. The limit
  // has to be renewed whenever the area changes.
  t.maxZoom = static_cast<int>(2147483648.0 / m_fAreaSize);
  const editorkit::ZoomScroll sizes = editorkit::ZoomScrollSizes(m_fAreaSize, t.zoom);
  SetScrollSizes(MM_LOMETRIC, CSize(sizes.total, sizes.total), CSize(sizes.page, sizes.page));
  Invalidate(TRUE);
}

// Moves the view only along an axis where the character sticks out. If it also is as large as the
// area on such an axis, FitExtentInView enlarges the area instead.
void ViewCharEditor::FitCharacterInView() {
  const int n = m_CharData.PointCount();
  if (n == 0 || !m_CharData.m_hX || !m_CharData.m_hY) return;
  // Starting from the opposite extremes lets the first point set all four limits.
  float xmin = FLT_MAX, ymin = FLT_MAX, xmax = -FLT_MAX, ymax = -FLT_MAX;
  {
    HandleClass hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
    const auto* x = static_cast<const float*>(hx.Lock());
    const auto* y = static_cast<const float*>(hy.Lock());
    const int held = static_cast<int>(std::min(GlobalSize(m_CharData.m_hX), GlobalSize(m_CharData.m_hY)) / 4);
    for (int i = 0; i < n && i < held; ++i) {
      xmin = std::min(xmin, x[i]), xmax = std::max(xmax, x[i]);
      ymin = std::min(ymin, y[i]), ymax = std::max(ymax, y[i]);
    }
  }
  const float w = xmax - xmin, h = ymax - ymin, a = m_fAreaSize;
  DisplayParams& t = m_pDisplay->m_live;
  const bool left = xmin < -t.originX, right = a - t.originX < xmax;
  const bool low = -t.originY > ymin, high = a - t.originY < ymax;
  if (((left || right) && std::fabs(w) >= a) || ((low || high) && std::fabs(h) >= a)) {
    FitExtentInView(xmin, ymin, xmax, ymax);
    return;
  }
  // Centres the character. With an area of 20000 and x from 10000 to 19000, the origin becomes
  // 11000 / 2 - 10000 = -4500, which shows 4500 to 24500, with the middle at 14500.
  if (left || right) t.originX = static_cast<int>((a - w) / 2 - xmin);
  if (low || high) t.originY = static_cast<int>((a - h) / 2 - ymin);
  Invalidate(TRUE);
}

// Must be called before the character is changed, since it stores the state to go back to. The
// rotation frame is stored along with the points, so undo brings back a matching pair.
void ViewCharEditor::SaveUndoState() {
  PushUndoCopy(m_CharData, m_afRotFrame);
  m_bModified = 1;
}

void ViewCharEditor::OnEditUndo() {
  // The comma puts both refreshes under the condition, so nothing is repainted when there is no
  // step to go back to.
  if (StepBack(m_CharData, m_afRotFrame)) Invalidate(TRUE), UpdateCoordinateList();
}

void ViewCharEditor::OnEditRedo() {
  if (StepForward(m_CharData, m_afRotFrame)) Invalidate(TRUE), UpdateCoordinateList();
}

void ViewCharEditor::OnEditUndoCharEditing() {
  if (AfxMessageBox(AfxLoadString(IDS_RELOAD_ORIGINAL), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Dropping the undo copies makes this final: the edits can't be brought back with Undo or Redo
  // afterwards.
  ClearUndo();
  m_CharData.FreeArrays();
  LoadCharacter(m_nCharIndex);
  Invalidate(TRUE);
  UpdateCoordinateList();
  // Cleared last, once the character has been read from the file again.
  m_bModified = 0;
}

// Vertical guide lines can follow header word 9 of the character. Finding, reading, setting and
// adding a line must all use this same shift, or a line would be stored at one place and found at
// another.
int ViewCharEditor::VerticalGuideShift() const {
  const CQuintraApp* app = QuintraApp();
  return app && app->m_display.IsShiftVGuideLineSet ? m_CharData.m_header[9] : 0;
}

int ViewCharEditor::FindNearestHorzGuideLine(float y, float* distance) {
  return editorkit::NearestGuideLine(Horizontal(), y, 0, distance);
}

int ViewCharEditor::FindNearestVertGuideLine(float x, float* distance) {
  return editorkit::NearestGuideLine(Vertical(), x, VerticalGuideShift(), distance);
}

int ViewCharEditor::GetHorzGuideLine(int i) { return editorkit::GuideLinePosition(Horizontal(), i, 0); }

int ViewCharEditor::GetVertGuideLine(int i) { return editorkit::GuideLinePosition(Vertical(), i, VerticalGuideShift()); }

int ViewCharEditor::SetVertGuideLine(int i, float x) {
  return editorkit::SetGuideLinePosition(Vertical(), i, x, VerticalGuideShift());
}

int ViewCharEditor::SetHorzGuideLine(int i, float y) { return editorkit::SetGuideLinePosition(Horizontal(), i, y, 0); }

int ViewCharEditor::AddHorzGuideLine(int y) { return editorkit::AddGuideLine(Horizontal(), y, 0); }

int ViewCharEditor::AddVertGuideLine(int x) { return editorkit::AddGuideLine(Vertical(), x, VerticalGuideShift()); }

// Deleting goes by index, so no shift is needed here or for the vertical lines.
void ViewCharEditor::DeleteHorzGuideLine(int i) { editorkit::DeleteGuideLine(Horizontal(), i); }

void ViewCharEditor::DeleteVertGuideLine(int i) { editorkit::DeleteGuideLine(Vertical(), i); }

// Adds the palette's index to the Arrow tool's id, which relies on the tool ids being consecutive
// and in palette order. Without a main frame the result is the Arrow tool.
int ViewCharEditor::GetCurrentTool() const {
  auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd());
  return ID_TOOL_ARROW + (main ? main->m_wndToolPalette.GetCurrentTool() : 0);
}

CPoint ViewCharEditor::ClientToGlyph(CPoint client) const {
  return editorkit::ClientToGlyph(*this, *m_pDisplay, client, BodySize(), Distance());
}

// With the Arrow tool a double click toggles the selection of the contour under it. With the
// reorder tool it makes that contour the last one.
void ViewCharEditor::OnLButtonDblClk(UINT, CPoint point) {
  const int tool = GetCurrentTool();
  if (tool != ID_TOOL_ARROW && tool != ID_TOOL_REORDER_CONTOUR) return;
  // Set before the test for points, so it also holds after a double click in an empty character.
  m_bSkipBand = 1;
  if (m_CharData.PointCount() <= 0) return;
  const CPoint p = ClientToGlyph(point);
  const CQuintraApp* app = QuintraApp();
  const COLORREF selection = app ? m_colors.PointSelCol : RGB(255, 0, 0);
  CDC* dc = m_hWnd ? GetDC() : nullptr;
  if (dc) OnPrepareDC(dc);
  if (tool == ID_TOOL_ARROW) {
    editorkit::ToggleContourAt(*m_pDisplay, dc, m_CharData, static_cast<float>(p.x), static_cast<float>(p.y),
                               selection);
  } else if (MoveContourToEnd(editorkit::ContourAt(m_CharData, static_cast<float>(p.x), static_cast<float>(p.y)))) {
    // The moved contour is now the last, so its index is the count less one.
    const int last = ContourCount(m_CharData) - 1;
    if (dc) m_pDisplay->DrawSelectedContour(dc, &m_CharData, last, selection);
  }
  if (dc) ReleaseDC(dc);
}

// Changes the contour order by copying the contour to the end and deleting the original. The
// selection carries the work: it says which points to copy and then which to delete.
BOOL ViewCharEditor::MoveContourToEnd(int contour) {
  const int contours = ContourCount(m_CharData);
  // An index out of range is refused before the undo state is stored, so a click that hits no
  // contour leaves no empty undo step.
  if (contour < 0 || contour >= contours) return FALSE;
  // An edit of the character: the state before it can be had back.
  SaveUndoState();
  Corvex_DeSelectAllPoints(&m_CharData);
  Corvex_SelectContour(&m_CharData, contour);
  // The points are collected in separate vectors, because adding the contour below changes the
  // very arrays they are read from.
  std::vector<short> kinds;
  std::vector<float> xs, ys;
  {
    const int n = m_CharData.PointCount();
    HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1), hs(m_CharData.m_hSelect, 1);
    const auto* k = static_cast<const std::int16_t*>(hk.Lock());
    const auto* x = static_cast<const float*>(hx.Lock());
    const auto* y = static_cast<const float*>(hy.Lock());
    const auto* sel = static_cast<const int*>(hs.Lock());
    for (int i = 0; k && x && y && sel && i < n; ++i)
      if (sel[i]) kinds.push_back(k[i]), xs.push_back(x[i]), ys.push_back(y[i]);
  }
  if (kinds.empty()) return FALSE;
  // The copy goes to the end, then the contour itself is deleted.
  Corvex_AddContour(&m_CharData, kinds.data(), xs.data(), ys.data(), static_cast<int>(kinds.size()));
  int mode = 0;
  Mirvale_DeletePoints(&m_CharData, &mode);
  Corvex_DeSelectAllPoints(&m_CharData);
  // With three contours, moving contour 1 first adds the copy as 3. Deleting the original shifts
  // it down to 2, which is contours - 1.
  Corvex_SelectContour(&m_CharData, contours - 1);
  Invalidate(TRUE);
  return TRUE;
}

void ViewCharEditor::OnViewVHGuideLines() {
  CQuintraDoc* doc = GetDocument();
  CQuintraApp* app = QuintraApp();
  if (!doc || !app) return;
  // The font's cap height and x-height lines are added before the dialog opens, so that its
  // horizontal list already contains them.
  editorkit::AddFontGuideLines(&app->m_horzGuideLines, doc->m_header.Word(QKFontHeader::kCapHeight),
                               doc->m_header.Word(QKFontHeader::kXHeight), Distance());
  CGuideLinesDlg dlg(this);
  dlg.m_pHorzLines = &app->m_horzGuideLines;
  dlg.m_pVertLines = &app->m_vertGuideLines;
  if (dlg.DoModal() == IDOK) Invalidate(TRUE);
}

}  // namespace quintra

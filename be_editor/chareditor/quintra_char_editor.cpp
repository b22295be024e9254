#include "quintra_char_editor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "app_commands.h"
#include "editor_frames.h"
#include "editor_geometry.h"
#include "editor_layers.h"
#include "guide_line_store.h"
#include "heptal.h"
#include "kerbol.h"
#include "mirvale_headers.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "string_table.h"

namespace quintra {

IMPLEMENT_DYNCREATE(ViewCharEditor, CBigScrollView)

namespace {
GuideLineList* Horizontal() {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_horzGuideLines : nullptr;
}
GuideLineList* Vertical() {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_vertGuideLines : nullptr;
}
}  // namespace

ViewCharEditor::ViewCharEditor() {
  m_pDisplay = new EditorDisplay;
  DisplayParams& t = m_pDisplay->m_live;
  t.originX = 0, t.originY = 0, t.zoom = 1000, t.drawZoom = 1000, t.minZoom = 1, t.maxZoom = -1;
  editorkit::ResetRotateFrame(m_afRotFrame);
  if (CQuintraApp* app = QuintraApp()) m_bEMSquare = app->m_display.IsFrame15000Set;
  MapCommand(ID_EDIT_UNDO, 0, [this] { OnEditUndo(); });
  MapCommand(ID_EDIT_REDO, 0, [this] { OnEditRedo(); });
  MapCommand(ID_EDIT_UNDO_CHAR_EDITING, 0, [this] { OnEditUndoCharEditing(); });
  platform::MapUpdateCommandUI(this, ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(CanUndo()); });
  platform::MapUpdateCommandUI(this, ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(CanRedo()); });
  // The display switches: the guide lines (greyed while their list is empty), the em
  // square, the second em square of the print options and the point numbers.
  const auto toggle = [this](UINT id, int* flag) {
    MapCommand(id, 0, [this, flag] {
      *flag = !*flag;
      Invalidate(TRUE);
    });
  };
  toggle(ID_DISPLAY_HORZ_GUIDELINES, &m_bHorzGuideLines);
  toggle(ID_DISPLAY_VERT_GUIDELINES, &m_bVertGuideLines);
  toggle(ID_DISPLAY_EMSQUARE, &m_bEMSquare);
  MapCommand(ID_DISPLAY_DIGITIZING_NUMBER, 0, [this] {
    Invalidate(TRUE);
    m_bDigitizingNumbers = !m_bDigitizingNumbers;
  });
  MapCommand(ID_DISPLAY_SECOND_EMSQUARE, 0, [this] {
    if (CQuintraApp* app = QuintraApp()) app->m_print.SecondRectangle = !app->m_print.SecondRectangle;
    Invalidate(TRUE);
  });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_HORZ_GUIDELINES, [this](CCmdUI* ui) {
    const GuideLineList* list = Horizontal();
    ui->Enable(list && list->m_hLines != nullptr);
    ui->SetCheck(m_bHorzGuideLines);
  });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_VERT_GUIDELINES, [this](CCmdUI* ui) {
    const GuideLineList* list = Vertical();
    ui->Enable(list && list->m_hLines != nullptr);
    ui->SetCheck(m_bVertGuideLines);
  });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_DIGITIZING_NUMBER,
                               [this](CCmdUI* ui) { ui->SetCheck(m_bDigitizingNumbers); });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_SECOND_EMSQUARE, [](CCmdUI* ui) {
    const CQuintraApp* app = QuintraApp();
    ui->SetCheck(app && app->m_print.SecondRectangle);
  });
}

ViewCharEditor::~ViewCharEditor() {
  // The cell forgets its editor and is shown unselected.
  if (m_pCellWnd) {
    m_pCellWnd->m_pCharFrame = nullptr;
    m_pCellWnd->m_bSelected = 0;
    m_pCellWnd->Invalidate(TRUE);
  }
  if (CQuintraApp* app = QuintraApp()) {
    if (app->m_pActiveCharEditor == this) app->m_pActiveCharEditor = nullptr;
    if (app->m_pActiveView == this) app->m_pActiveView = nullptr;
  }
  ClearUndo();
  delete m_pDisplay;
  m_pDisplay = nullptr;
}

CQuintraDoc* ViewCharEditor::GetDocument() const { return dynamic_cast<CQuintraDoc*>(CView::GetDocument()); }

int ViewCharEditor::BodySize() const {
  const CQuintraDoc* doc = GetDocument();
  if (!doc) return 15000;
  const int b = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

int ViewCharEditor::Distance() const {
  const CQuintraDoc* doc = GetDocument();
  return doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)) : 0;
}

void ViewCharEditor::OnInitialUpdate() {
  CBigScrollView::OnInitialUpdate();
  FitTotalToWindow(m_sizeBigTotal.cx, m_sizeBigTotal.cy);
  SetZoom(editorkit::FirstZoom(m_pDisplay->m_live.zoom, m_sizeBigTotal.cx, BodySize()));
  m_fPasteStep = static_cast<float>(BodySize()) * 0.02f;
  // The Arrow tool (the first of the palette).
  if (auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd())) main->m_wndToolPalette.SetCurrentTool(0);
}

void ViewCharEditor::ResetView() {
  OnInitialUpdate();
  m_pDisplay->m_live.originX = editorkit::OriginXFor(m_fAreaSize, BodySize(), m_CharData.m_header[9]);
}

void ViewCharEditor::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CBigScrollView::OnPrepareDC(dc, info);
  editorkit::PrepareEditorDC(*this, dc, *m_pDisplay);
}

void ViewCharEditor::OnDraw(CDC* dc) {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  if (auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame())) {
    frame->m_strTitle =
        editorkit::EditorCaption(doc->GetTitle().str(), static_cast<std::uint16_t>(m_CharData.m_header[3])).c_str();
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  CQuintraApp* app = QuintraApp();
  if (app && app->m_display.IsCrossCursorSet && m_ptCursor.x != 32000 && m_hWnd) {
    if (CDC* client = GetDC()) {
      CRect r;
      GetClientRect(&r);
      editorkit::DrawCrossLines(client, r, m_ptCursor, app->m_display.CrossCursor);
      ReleaseDC(client);
    }
  }
  if (dc->IsPrinting()) return;
  CRect client;
  GetClientRect(&client);
  dc->DPtoLP(&client);
  DrawGuides(dc, client);
  // The character filled without an outline stroke, so that the fill is its area.
  Mirvale_Fill_Contour_Header(&m_CharData);
  {
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    m_pDisplay->DisplayBECharacter(dc, &m_CharData, 0, app ? app->m_display.FillDisplay : RGB(0, 0, 0));
    dc->SelectObject(oldPen);
  }
  const BOOL marks = app && app->m_display.IsMarksSet;
  if (marks) {
    const ColorBlock& c = app->m_colors;
    m_pDisplay->ShowBeCharMarks(dc, &m_CharData, c.StartColor, c.CornerColor, c.CurveColor, c.TangentColor, 10, 1.0f,
                                app->m_display.MarkSize, app->m_display.HideControlPoints);
  }
  m_pDisplay->DrawSelectedChar(dc, &m_CharData, app ? app->m_colors.PointSelCol : RGB(255, 0, 0));
  editorkit::DrawXorBand(*m_pDisplay, dc, &m_rcBand);
  if (HasRotationFrame()) {
    editorkit::DrawRotateFrame(*m_pDisplay, dc, m_afRotFrame, m_fRotCenterX, m_fRotCenterY, m_fRotAngle);
    editorkit::DrawRotateCentre(*m_pDisplay, dc, m_fRotCenterX, m_fRotCenterY);
  }
  DrawOpenContourMarks(dc, marks);
  if (m_bDigitizingNumbers) m_pDisplay->DisplayDigitizingNumber(dc, &m_CharData);
}

void ViewCharEditor::DrawGuides(CDC* dc, CRect) {
  CQuintraApp* app = QuintraApp();
  if (!app) return;
  const DisplayBlock& s = app->m_display;
  const DisplayParams& t = m_pDisplay->m_live;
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
  if (app->m_print.SecondRectangle && app->m_print.SecondRectPercent != 0)
    d.DisplayFrame(dc, &m_CharData, s.YMinMax, Distance(), &size, app->m_print.SecondRectPercent / 100.0f);
  const COLORREF fit = app->m_colors.FitToGuideLine;
  if (m_bVertGuideLines == 1 && app->m_vertGuideLines.m_hLines)
    d.VertGuideLines(dc, s.GuideLineAngle, app->m_vertGuideLines.m_hLines, app->m_vertGuideLines.m_nCount, fit, r,
                     s.IsShiftVGuideLineSet, &m_CharData);
  if (m_bHorzGuideLines == 1 && app->m_horzGuideLines.m_hLines)
    d.HorzGuideLines(dc, s.GuideLineAngle, app->m_horzGuideLines.m_hLines, app->m_horzGuideLines.m_nCount, fit, r);
}

void ViewCharEditor::DrawOpenContourMarks(CDC* dc, BOOL marksShown) {
  const int n = m_CharData.PointCount();
  if (n == 0 || !m_CharData.m_hKinds || !m_CharData.m_hX || !m_CharData.m_hY) return;
  // The editor's own arrays, locked here and read only as far as they are held.
  HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
  const auto* kinds = static_cast<const std::int16_t*>(hk.Lock());
  const auto* x = static_cast<const float*>(hx.Lock());
  const auto* y = static_cast<const float*>(hy.Lock());
  const int held = static_cast<int>(std::min({GlobalSize(m_CharData.m_hKinds) / 2, GlobalSize(m_CharData.m_hX) / 4,
                                              GlobalSize(m_CharData.m_hY) / 4}));
  const int count = std::min(n, held);
  if (!kinds || !x || !y || count == 0) return;
  int start = -1;
  for (int i = count - 1; i >= 0 && start < 0; --i)
    if (kinds[i] == 12) start = i;
  if (start < 0) return;
  const int last = count - 1;
  const bool open = x[last] != x[start] || y[last] != y[start] || kinds[last] == 12;
  if (!open) return;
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
  zoom = editorkit::ClampedZoom(t, zoom);
  if (zoom == t.zoom) return;
  t.zoom = zoom;
  const editorkit::ZoomScroll sizes = editorkit::ZoomScrollSizes(m_fAreaSize, zoom);
  SetScrollSizes(MM_LOMETRIC, CSize(sizes.total, sizes.total), CSize(sizes.page, sizes.page));
}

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
  t.maxZoom = static_cast<int>(2147483648.0 / m_fAreaSize);
  const editorkit::ZoomScroll sizes = editorkit::ZoomScrollSizes(m_fAreaSize, t.zoom);
  SetScrollSizes(MM_LOMETRIC, CSize(sizes.total, sizes.total), CSize(sizes.page, sizes.page));
  Invalidate(TRUE);
}

void ViewCharEditor::FitCharacterInView() {
  const int n = m_CharData.PointCount();
  if (n == 0 || !m_CharData.m_hX || !m_CharData.m_hY) return;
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
  if (left || right) t.originX = static_cast<int>((a - w) / 2 - xmin);
  if (low || high) t.originY = static_cast<int>((a - h) / 2 - ymin);
  Invalidate(TRUE);
}

void ViewCharEditor::SaveUndoState() {
  PushUndoCopy(m_CharData, m_afRotFrame);
  m_bModified = 1;
}

void ViewCharEditor::OnEditUndo() {
  if (StepBack(m_CharData, m_afRotFrame)) Invalidate(TRUE);
}

void ViewCharEditor::OnEditRedo() {
  if (StepForward(m_CharData, m_afRotFrame)) Invalidate(TRUE);
}

void ViewCharEditor::OnEditUndoCharEditing() {
  if (AfxMessageBox(AfxLoadString(IDS_RELOAD_ORIGINAL), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  ClearUndo();
  m_CharData.FreeArrays();
  LoadCharacter(m_nCharIndex);
  Invalidate(TRUE);
  m_bModified = 0;
}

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

int ViewCharEditor::GetVertGuideLine(int i) { return editorkit::GuideLinePosition(Vertical(), i, VerticalGuideShift()); }

int ViewCharEditor::SetVertGuideLine(int i, float x) {
  return editorkit::SetGuideLinePosition(Vertical(), i, x, VerticalGuideShift());
}

int ViewCharEditor::AddHorzGuideLine(int y) { return editorkit::AddGuideLine(Horizontal(), y, 0); }

int ViewCharEditor::AddVertGuideLine(int x) { return editorkit::AddGuideLine(Vertical(), x, VerticalGuideShift()); }

void ViewCharEditor::DeleteHorzGuideLine(int i) { editorkit::DeleteGuideLine(Horizontal(), i); }

void ViewCharEditor::DeleteVertGuideLine(int i) { editorkit::DeleteGuideLine(Vertical(), i); }

}  // namespace quintra

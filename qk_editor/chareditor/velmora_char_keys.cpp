// The character editor's keys (deleting, zooming about the mouse, walking the selection
// with Tab, nudging points, guide lines and the background frame, the temporary Move
// screen), the numeric Shift Smooth and the display switches of View>Display.
#include <cmath>
#include <limits>

#include "background_commands.h"
#include "velmora_char_editor.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "velmora_guide_line_setting_dlg.h"
#include "mouse_frame.h"
#include "parameter_dialogs.h"
#include "velmora_app.h"

// Handles the editor's keyboard, the numeric Shift Smooth and the display switches. A key press
// first gets the actions common to all tools (delete, zoom, Tab), then those of the current tool,
// then the temporary Move screen, and last goes to the base scroll view. Releasing the key undoes
// the temporary states: the zoom cursor and the borrowed tool. Changes to the character store an
// undo state first, while display changes only set switches and repaint. These two statics are
// shared by all editors, so each offers the last shift typed in any of them.
int ViewCharEditor::s_nShiftSmoothX = 0;
int ViewCharEditor::s_nShiftSmoothY = 0;

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// GetKeyState sets the high bit of a short while the key is down, which makes it negative; the
// toggle bit alone does not.
bool Held(int key) { return GetKeyState(key) < 0; }

bool IsArrow(UINT key) { return editorkit::IsArrowKey(key); }
void ArrowStep(UINT key, int step, int& dx, int& dy) { editorkit::ArrowNudge(key, step, dx, dy); }

// A typed value as a whole number of font units (toward zero).
int Truncated(float v) {
  // NaN and infinity become 0, since casting them to int is undefined.
  if (!std::isfinite(v)) return 0;
  // 2147483520 is the largest float below 2^31, so from there on the result is pinned to the int
  // limit instead of being cast. Ordinary values lose their fraction: 2.9 gives 2 and -2.9 gives
  // -2.
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int BodySizeOf(const CVelmoraDoc* doc) {
  if (!doc) return 15000;
  // The size is an unsigned 16-bit word, so 60000 stays 60000 and does not turn into -5536.
  const int b = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

void RefreshCharInfo() {
  // The bar's window handle is tested first because the bar may not exist while the program starts
  // or ends.
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.m_wndPreview.Invalidate();
}
}  // namespace

// ------------------------------------------------------------------ keys

void ViewCharEditor::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The key is remembered until OnKeyUp sets this back to 0.
  m_nKeyDown = static_cast<int>(key);
  if ((key == VK_DELETE || key == VK_BACK) && Corvex_HasSelectedPoint(&m_CharData)) {
    SaveUndoState();
    Corvex_DeleteQKSelPoints(&m_CharData);
    Invalidate(TRUE);
    RefreshCharInfo();
  }
  if (key == 'U' || key == 'D') ZoomAbout(DeviceToLogical(m_ptCurrent), ZoomFactor(), key == 'D');
  if (key == VK_TAB) {
    const int n = m_CharData.PointCount();
    int count = 0, last = -1;
    // The lock object lives only inside this block, so it is gone before the selection is changed
    // below.
    if (n > 0 && m_CharData.m_hSelect) {
      HandleClass s(m_CharData.m_hSelect, 1);
      const auto* sel = static_cast<const int*>(s.Lock());
      for (int i = 0; sel && i < n; ++i)
        if (sel[i]) ++count, last = i;
    }
    // Tab moves on from one selected point, or from two when the later one ends its contour, as
    // when a start and its matching end are selected together. Other selections stay as they are.
    if (count == 1 || count == 2) {
      int contour = 0;
      Corvex_FindContour(&m_CharData, last, &contour);
      const int s = Corvex_FindStartPoint(&m_CharData, contour), e = Corvex_FindEndPoint(&m_CharData, contour);
      if (s >= 0 && e >= s && (count == 1 || last == e)) {
        Corvex_DeSelectAllPoints(&m_CharData);
        // The end point counts as the start, so the walk never stops on it. With a contour from 0
        // to 4, point 2 leads to 3, point 3 reaches 4 and becomes 0, and point 4 passes the end
        // and goes to 1. A contour of one point leads back to itself.
        int i = last + 1;
        if (i > e) i = s + 1;
        if (i > e) i = s;
        if (i == e) i = s;
        Corvex_ToggolSelectPoint(&m_CharData, i);
        Invalidate(TRUE);
      }
    }
  }
  const int tool = GetCurrentTool();
  switch (tool) {
    case ID_TOOLS_ARROW:
      if (IsArrow(key)) {
        int dx = 0, dy = 0;
        ArrowStep(key, m_ShiftStep, dx, dy);
        if (Corvex_HasSelectedPoint(&m_CharData)) {
          // A held arrow key repeats this message, so each repeat is an undo step of its own.
          SaveUndoState();
          Corvex_ShiftSelectedPoints(&m_CharData, dx, dy);
          Invalidate(TRUE);
          RefreshCharInfo();
        }
      }
      break;
    case ID_TOOLS_SHIFTSMOOTH:
      if (IsArrow(key)) {
        int dx = 0, dy = 0;
        ArrowStep(key, m_ShiftStep, dx, dy);
        SaveUndoState();
        Corvex_ShiftSelectedSmooth(&m_CharData, dx, dy);
        Invalidate(TRUE);
      }
      break;
    case ID_TOOLS_ZOOM:
      // Shift shows the zoom-in cursor, but not during a drag; OnKeyUp puts the zoom-out cursor
      // back.
      if (key == static_cast<UINT>(VK_SHIFT) && !m_bButtonDown) ::SetCursor(m_hcurZoomIn);
      break;
    case ID_TOOLS_SETSCBACKGROUND:
      if (key == static_cast<UINT>(VK_SHIFT)) {
        CRotationDlg dlg(this);
        dlg.m_angle = 0;
        if (dlg.DoModal() == IDOK) {
          // The typed angle replaces the old rotation and is not added to it, which is why the
          // dialog opens at 0.
          m_bgSC.m_fRotation = dlg.m_angle;
          Invalidate(TRUE);
        }
      }
      break;
    case ID_TOOLS_SETQKBACKGROUND:
      if (IsArrow(key) && !m_tracker.m_rect.IsRectEmpty()) {
        CRect before;
        m_tracker.GetTrueRect(&before);
        // The frame is moved in pixels but the background in character units, so the frame is
        // converted before and after the move and the difference is the shift.
        const CRect o = ClientRectToGlyph(before);
        const int p = Held(VK_SHIFT) ? 10 : 1;
        // Client y grows downward, so Up subtracts here, while in character units below the same
        // key gives a positive dy.
        m_tracker.m_rect.OffsetRect(key == VK_LEFT ? -p : key == VK_RIGHT ? p : 0,
                                    key == VK_UP ? -p : key == VK_DOWN ? p : 0);
        CRect after;
        m_tracker.GetTrueRect(&after);
        const CRect n = ClientRectToGlyph(after);
        float dx = static_cast<float>(n.left - o.left), dy = static_cast<float>(n.bottom - o.bottom);
        // At a zoom where one pixel is less than a unit the background still moves.
        if (key == VK_LEFT && dx == 0) dx = -1;
        if (key == VK_RIGHT && dx == 0) dx = 1;
        if (key == VK_UP && dy == 0) dy = 1;
        if (key == VK_DOWN && dy == 0) dy = -1;
        // The arrows move the QK background when it is shown, otherwise the BE one.
        OutlineBackgroundRecord& bg = m_bgQK.m_bShown ? m_bgQK : m_bgBE;
        Corvex_ScaleShiftSelection(&bg.m_glyph, 1.0f, 1.0f, dx, dy, o.left, o.top, o.right, o.bottom);
        // The 10 is added once: mode 2 becomes 12 and stays 12 on later moves.
        if (bg.m_nMode < 10) bg.m_nMode += 10;
        Invalidate(TRUE);
      }
      break;
    case ID_TOOLS_FITPOINT:
      if (IsArrow(key)) {
        const int step = Held(VK_SHIFT) ? 10 : 1;
        // Left and Right move only the selected vertical guide, Up and Down only the selected
        // horizontal one. A negative index means that none is selected.
        if ((key == VK_LEFT || key == VK_RIGHT) && m_nSelVGuide >= 0) {
          SetVertGuideLine(m_nSelVGuide, static_cast<float>(GetVertGuideLine(m_nSelVGuide) + (key == VK_LEFT ? -step : step)));
          Invalidate(TRUE);
        } else if ((key == VK_UP || key == VK_DOWN) && m_nSelHGuide >= 0) {
          SetHorzGuideLine(m_nSelHGuide, static_cast<float>(GetHorzGuideLine(m_nSelHGuide) + (key == VK_UP ? step : -step)));
          Invalidate(TRUE);
        }
      }
      break;
    default: break;
  }
  // While the key is held its repeats find Move screen already current and fail this test, so the
  // remembered tool is not overwritten.
  if ((key == VK_SPACE || key == 'M') && tool != static_cast<int>(ID_TOOLS_MOVESCREEN) &&
      tool != static_cast<int>(ID_TOOLS_DIGITIZATION)) {
    m_nPrevToolCmd = tool;
    if (CMainFrame* main = MainFrame()) main->m_wndToolPalette.SetCurrentTool(1);
  }
  CBigScrollView::OnKeyDown(key, repeat, flags);
}

void ViewCharEditor::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // If the key press already deleted the selection, nothing is selected here and no second undo
  // state is stored.
  if ((key == VK_DELETE || key == VK_BACK) && Corvex_HasSelectedPoint(&m_CharData)) {
    SaveUndoState();
    Corvex_DeleteQKSelPoints(&m_CharData);
    Invalidate(TRUE);
    RefreshCharInfo();
  }
  const int tool = GetCurrentTool();
  if (tool == static_cast<int>(ID_TOOLS_ZOOM)) ::SetCursor(m_hcurZoomOut);
  m_nKeyDown = 0;
  if ((key == VK_SPACE || key == 'M') && tool == static_cast<int>(ID_TOOLS_MOVESCREEN)) {
    // The remembered command id becomes a palette index by its distance from the first tool, so
    // ID_TOOL_FIRST + 5 gives 5. A result outside 0 to 23 falls back to the first tool.
    int n = m_nPrevToolCmd - static_cast<int>(ID_TOOL_FIRST);
    if (n < 0 || n > 23) n = 0;
    if (CMainFrame* main = MainFrame()) main->m_wndToolPalette.SetCurrentTool(n);
  }
  CBigScrollView::OnKeyUp(key, repeat, flags);
}

// ------------------------------------------------------------------ numeric Shift Smooth

void ViewCharEditor::OnNumericShiftSmooth() {
  CShiftDlg dlg(this);
  dlg.m_xShift = static_cast<float>(s_nShiftSmoothX);
  dlg.m_yShift = static_cast<float>(s_nShiftSmoothY);
  if (dlg.DoModal() != IDOK) return;
  // Whole units are kept, so 2.7 shifts by 2 and the next dialog opens with 2.
  s_nShiftSmoothX = Truncated(dlg.m_xShift);
  s_nShiftSmoothY = Truncated(dlg.m_yShift);
  if (dlg.m_xShift != 0.0f || dlg.m_yShift != 0.0f) {
    SaveUndoState();
    Corvex_ShiftSelectedSmooth(&m_CharData, s_nShiftSmoothX, s_nShiftSmoothY);
    Invalidate(TRUE);
  }
}

// ------------------------------------------------------------------ display switches

void ViewCharEditor::OnDisplayCrossCursor() {
  if (!m_IsCrossCursorSet) {
    m_IsCrossCursorSet = 1;
    // 32000 marks a cross that has no position yet. Switching off with that value still set skips
    // the drawing call below.
    m_ptCross = CPoint(32000, 32000);
    return;
  }
  if (m_ptCross.x != 32000 && m_hWnd) {
    if (CDC* dc = GetDC()) {
      DrawCrossCursor(dc, m_ptCross, m_colCrossCursor);
      ReleaseDC(dc);
    }
  }
  m_IsCrossCursorSet = 0;
}

void ViewCharEditor::OnDisplayFillColor() {
  if (!m_IsFillDisplaySet) {
    m_IsFillDisplaySet = 1;
    // Filling turns the colour and raster display off, and ending the fill does not bring it back.
    m_bColorRaster = 0;
  } else {
    m_IsFillDisplaySet = 0;
  }
  m_DisplayMode = m_IsFillDisplaySet ? kDisplayFilled : kDisplayOutline;
  Invalidate(TRUE);
}

void ViewCharEditor::OnDisplayReset() {
  CVelmoraDoc* doc = GetDocument();
  {
    CScreenDC dc(MM_TEXT);
    OnPrepareDC(&dc);
  }
  DisplayParams& t = m_pDisplay->m_live;
  const int body = BodySizeOf(doc);
  // A limit of -1 means that no Reset has fixed it yet; later calls keep the document width and
  // the limit.
  if (t.maxZoom == -1 && doc) {
    // The first Reset fixes the drawing area and the zoom limit.
    m_fDocWidth = static_cast<float>(doc->m_sizeDocument.cx);
    // The em square is centred in the drawing area: a width of 30000 and a body of 15000 give an
    // origin of 7500.
    t.originX = static_cast<int>((m_fDocWidth - body) / 2);
    t.originY = static_cast<int>((m_fDocWidth - body) / 2 +
                                 static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)));
    // The limit keeps zoom times width within 2^31: a width of 30000 gives 71582. A width of 0
    // would divide by zero, so the limit then stays at -1 and the next Reset tries again.
    if (m_fDocWidth > 0) t.maxZoom = static_cast<int>(2147483648.0 / m_fDocWidth);
  } else {
    t.originX = static_cast<int>((m_fDocWidth - body) / 2 + m_CharData.m_header[9]);
  }
  ScrollToPosition(0, 0);
  ResetDisplay();
  // The origin is set again after ResetDisplay. On the first Reset this is also where header value
  // 9 comes in: 7500 with a value of 200 becomes 7700.
  t.originX = static_cast<int>((m_fDocWidth - body) / 2 + m_CharData.m_header[9]);
  m_nZoomStepCount = 1;
  m_fZoomStep = 1.0f;
  EraseCrossCursor();
  Invalidate(TRUE);
}

void ViewCharEditor::OnDisplayBackgroundCharsOnOff() {
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nCurrentBackground, m_bSCWithOther};
  editorkit::ToggleActiveBackground(layers);
  Invalidate(TRUE);
}

void ViewCharEditor::OnDisplaySecondEMSquareOnOff() {
  if (CVelmoraApp* app = VelmoraApp()) {
    // The switch belongs to the application, not to one editor, so the editors of all open fonts
    // have to be repainted.
    app->m_bShowSecondEMSquare = app->m_bShowSecondEMSquare ? 0 : 1;
    // Every editor shows it at its next repaint.
    for (CFrameWnd* f : app->m_charEditorList)
      if (auto* frame = dynamic_cast<ViewCharFrame*>(f); frame && frame->m_pEditor) frame->m_pEditor->Invalidate(TRUE);
  }
  Invalidate(TRUE);
}

void ViewCharEditor::OnGuideLineSetting() {
  CGuideLineSettingDlg dlg(this);
  // Each switch and colour is copied into the dialog here and back after OK. A new one needs both
  // copies, or its change is lost.
  dlg.m_bBaseLine = m_IsBaseLineSet, dlg.m_bEmSquare = m_IsFrame15000Set, dlg.m_bGrid = m_IsGridsSet;
  dlg.m_bSideBearing = m_IsSideBearingSet, dlg.m_bXMinMax = m_IsXMinMaxSet, dlg.m_bYMinMax = m_settings.IsYMinMaxSet;
  dlg.m_bCrossCursor = m_IsCrossCursorSet, dlg.m_bFillDisplay = m_IsFillDisplaySet, dlg.m_bMarks = m_IsMarksSet;
  dlg.m_colBaseLine = m_colBaseLine, dlg.m_colEmSquare = m_colFrame15000, dlg.m_colGrid = m_colGrids;
  dlg.m_colSideBearing = m_colSideBearing, dlg.m_colXMinMax = m_colXMinMax, dlg.m_colYMinMax = m_colYMinMax;
  dlg.m_colCrossCursor = m_colCrossCursor, dlg.m_colFill = m_colFillDisplay;
  if (dlg.DoModal() != IDOK) return;
  m_IsBaseLineSet = dlg.m_bBaseLine, m_IsFrame15000Set = dlg.m_bEmSquare, m_IsGridsSet = dlg.m_bGrid;
  m_IsSideBearingSet = dlg.m_bSideBearing, m_IsXMinMaxSet = dlg.m_bXMinMax, m_settings.IsYMinMaxSet = dlg.m_bYMinMax;
  m_IsCrossCursorSet = dlg.m_bCrossCursor, m_IsFillDisplaySet = dlg.m_bFillDisplay, m_IsMarksSet = dlg.m_bMarks;
  m_colBaseLine = dlg.m_colBaseLine, m_colFrame15000 = dlg.m_colEmSquare, m_colGrids = dlg.m_colGrid;
  m_colSideBearing = dlg.m_colSideBearing, m_colXMinMax = dlg.m_colXMinMax, m_colYMinMax = dlg.m_colYMinMax;
  m_colCrossCursor = dlg.m_colCrossCursor, m_colFillDisplay = dlg.m_colFill;
  // The fill switch may have changed in the dialog, so the mode that drawing uses is derived from
  // it again.
  m_DisplayMode = m_IsFillDisplaySet ? kDisplayFilled : kDisplayOutline;
  Invalidate(TRUE);
}

void ViewCharEditor::OnWindowCloseAllWindows() {
  // The cell link is null once the font view has forgotten the cell, and the command then does
  // nothing.
  CVelmoraView* fontView = m_pCharCell ? m_pCharCell->m_pView : nullptr;
  if (!fontView) return;
  // The focus leaves this editor before it is closed. The call below can destroy this object, so
  // nothing after it may use a member.
  fontView->SetFocus();
  fontView->OnWindowCloseAllWindows();  // this editor closes with the others
}

void ViewCharEditor::MapDisplaySwitches() {
  MapCommand(ID_DISPLAY_CROSSCURSOR, 0, [this] { OnDisplayCrossCursor(); });
  // The check mark is read from the switch at each menu update, so it also follows changes made in
  // the guide line dialog.
  platform::MapUpdateCommandUI(this, ID_DISPLAY_CROSSCURSOR, [this](CCmdUI* ui) { ui->SetCheck(m_IsCrossCursorSet ? 1 : 0); });
  MapCommand(ID_DISPLAY_FILLCOLOR, 0, [this] { OnDisplayFillColor(); });
  platform::MapUpdateCommandUI(this, ID_DISPLAY_FILLCOLOR, [this](CCmdUI* ui) { ui->SetCheck(m_IsFillDisplaySet ? 1 : 0); });
  MapCommand(ID_DISPLAY_RESET, 0, [this] { OnDisplayReset(); });
  MapCommand(ID_DISPLAY_BACKGROUND, 0, [this] { OnDisplayBackgroundCharsOnOff(); });
  MapCommand(ID_DISPLAY_SECONDEM, 0, [this] { OnDisplaySecondEMSquareOnOff(); });
  MapCommand(ID_GUIDELINE_SETTING, 0, [this] { OnGuideLineSetting(); });
  MapCommand(ID_WINDOW_CLOSEALL, 0, [this] { OnWindowCloseAllWindows(); });
  MapCommand(ID_NUMERIC_SHIFTSMOOTH, 0, [this] { OnNumericShiftSmooth(); });
}

void CVelmoraView::OnWindowCloseAllWindows() {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  // The first editor that refuses ends the loop; those already closed stay closed and the rest
  // stay open.
  for (ViewCharFrame* frame : CharacterFrames()) {
    if (!frame->SaveModifiedAndClose()) return;
    std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(frame));
    // The current frame and active editor are renewed after each close, not once at the end, so a
    // refusal halfway leaves them on a frame still in the list.
    app->m_pCurrentCharFrame = app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back();
    auto* last = dynamic_cast<ViewCharFrame*>(app->m_pCurrentCharFrame);
    app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
  }
}

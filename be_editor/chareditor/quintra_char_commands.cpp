// The commands and keys of Quintra's character editor: the tools with their set-ups and
// the housekeeping of a tool change, the cross cursor, Select all points, Change
// Character Header, the deletion, zoom and nudge keys and the temporary Move screen.
#include <algorithm>

#include "afx_input.h"
#include <cfloat>

#include "be_delete.h"
#include "character_header_dlg.h"
#include "corvex_find.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "editor_frames.h"
#include "editor_geometry.h"
#include "editor_layers.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"
#include "parameter_dialogs.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_char_mouse.h"
#include "quintra_dialogs.h"
#include "string_table.h"

namespace quintra {

namespace {

// The palette index is the distance from ID_TOOL_ARROW, so Arrow is 0 and the command ids must
// follow the palette's order without gaps. This only switches the palette; the set-up of a tool is
// done in OnToolCommand.
void ChooseTool(int command) {
  if (CEditorMainFrame* main = EditorMainFrame()) main->m_wndToolPalette.SetCurrentTool(command - ID_TOOL_ARROW);
}

// The tools whose presses work in this editor; the others stay disabled.
bool ToolAvailable(int command) {
  // OnUpdateTool enables a tool by this answer, so a newly supported tool must be added here or
  // its command stays grey.
  switch (command) {
    case ID_TOOL_ARROW:
    case ID_TOOL_MOVE_SCREEN:
    case ID_TOOL_DELETE_POINT:
    case ID_TOOL_INSERT_POINT:
    case ID_TOOL_CHANGE_LABEL:
    case ID_TOOL_SHIFT_SMOOTH:
    case ID_TOOL_SHIFT_OUTLINE:
    case ID_TOOL_PEN:
    case ID_TOOL_REORDER_CONTOUR:
    case ID_TOOL_ZOOM:
    case ID_TOOL_MEASUREMENT:
    case ID_TOOL_ADJUST_BASELINE:
    case ID_TOOL_I_DISCONNECTION:
    case ID_TOOL_T_DISCONNECTION:
    case ID_TOOL_ROTATE:
    case ID_TOOL_CIRCLE:
    case ID_TOOL_RECTANGLE:
    case ID_TOOL_TRI_EDGE:
    case ID_TOOL_POLYLINE:
    case ID_TOOL_STAR:
    case ID_TOOL_ELLIPSIS:
    case ID_TOOL_CHANGE_SENSE:
    case ID_TOOL_SCALE:
    case ID_TOOL_SC_BACKGROUND:
    case ID_TOOL_BE_BACKGROUND:
    case ID_TOOL_FIT_TO_GUIDE_LINE: return true;
    default: return false;
  }
}
}  // namespace

void ViewCharEditor::MapEditingCommands() {
  // One handler serves the whole id range, so adding a tool inside the range needs no new mapping.
  MapCommandRange(ID_TOOL_ARROW, ID_TOOL_LAST_COMMAND, 0, [this](UINT id) { OnToolCommand(id); });
  platform::MapUpdateCommandUIRange(this, ID_TOOL_ARROW, ID_TOOL_LAST_COMMAND, [this](CCmdUI* ui) { OnUpdateTool(ui); });
  MapCommand(ID_DISPLAY_CROSS_CURSOR, 0, [this] { OnCrossCursor(); });
  for (UINT id : {ID_DISPLAY_CROSS_CURSOR, ID_DISPLAY_CROSS_CURSOR_BAR})
    platform::MapUpdateCommandUI(this, id, [this](CCmdUI* ui) { ui->SetCheck(m_settings.IsCrossCursorSet ? 1 : 0); });
  MapCommand(ID_DISPLAY_RESET, 0, [this] {
    ResetView();
    Invalidate(TRUE);
  });
  MapCommand(ID_EDIT_SELECT_ALL_POINTS, 0, [this] { OnSelectAllPoints(); });
  MapCommand(ID_EDIT_CHANGE_CHARACTER_HEADER, 0, [this] { OnChangeCharacterHeader(); });
}

// ------------------------------------------------------------------ tools

void ViewCharEditor::OnToolCommand(UINT id) {
  // Also called directly, as OnSelectAllPoints does to rebuild the rotate frame, so the range is
  // checked here and not left to the command map.
  const int command = static_cast<int>(id);
  if (command < ID_TOOL_ARROW || command > ID_TOOL_LAST_COMMAND) return;
  switch (command) {
    case ID_TOOL_ARROW:
    case ID_TOOL_REORDER_CONTOUR:
      ChooseTool(command);
      // A press begun under the former tool must not go on as a drag under the new one; BandMove,
      // for instance, acts only while this flag is set.
      m_bButtonDown = 0;
      return;
    case ID_TOOL_ADJUST_BASELINE:
    case ID_TOOL_I_DISCONNECTION:
    case ID_TOOL_T_DISCONNECTION:
      ChooseTool(command);
      // -1 means not picked yet, so picks made in an earlier use don't carry over.
      m_nDiscFirst = m_nDiscSecond = -1;
      return;
    // Builds the frame from the wholly selected contours, or from the entire character when no
    // contour is selected. The old frame and contour list are dropped first, so an empty character
    // leaves the tool chosen but without a frame.
    case ID_TOOL_ROTATE: {
      ChooseTool(command);
      editorkit::ResetRotateFrame(m_afRotFrame);
      m_anRotContours.clear();
      if (m_CharData.PointCount() <= 0) return;
      if (!Corvex_HasContourSelected(&m_CharData)) Corvex_SelectAllPoints(&m_CharData);
      // The limits start inverted so that the first contour replaces all four. Contours spanning x
      // 100 to 300 and 250 to 700 give left 100, right 700 and a centre of 400.
      float left = FLT_MAX, bottom = FLT_MAX, right = -FLT_MAX, top = -FLT_MAX;
      bool any = false;
      int contours = 0;
      // The contour count is the number of points of kind 12, so this relies on each contour
      // having exactly one.
      for (int i = 0; i < m_CharData.PointCount(); ++i) contours += editorkit::KindAt(m_CharData, i) == 12;
      for (int c = 0; c < contours; ++c) {
        if (!Corvex_IsContourSelected(&m_CharData, c)) continue;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        Corvex_FindContourXYMinMax(&m_CharData, c, &x0, &x1, &y0, &y1);
        left = std::min(left, x0), right = std::max(right, x1), bottom = std::min(bottom, y0), top = std::max(top, y1);
        any = true;
        m_anRotContours.push_back(c);
      }
      // Without a selected contour the limits would still be plus and minus FLT_MAX and would make
      // a meaningless frame.
      if (any) {
        // Four x, y pairs going round from the lower left corner: lower right, upper right, upper
        // left.
        const float frame[8] = {left, bottom, right, bottom, right, top, left, top};
        std::copy(frame, frame + 8, m_afRotFrame);
        m_fRotCenterX = (left + right) / 2;
        m_fRotCenterY = (bottom + top) / 2;
      }
      Invalidate(TRUE);
      return;
    }
    case ID_TOOL_SC_BACKGROUND:
      // Checked before the tool is chosen, so a refusal leaves the current tool in place.
      if (!m_bgSC.m_glyph.HoldsCharacter()) {
        AfxMessageBox(AfxLoadString(IDS_SET_SC_BACKGROUND_FIRST), MB_OK);
        return;
      }
      ChooseTool(command);
      FrameBackground(command);
      return;
    case ID_TOOL_BE_BACKGROUND:
      if (!m_bgQK.m_glyph.m_hX && !m_bgBE.m_glyph.m_hX) {
        AfxMessageBox(AfxLoadString(IDS_SET_BE_BACKGROUND_FIRST), MB_OK);
        return;
      }
      ChooseTool(command);
      // A shown QK layer takes precedence over a shown BE layer. All its points are selected
      // because NudgeBackground moves the layer through Corvex_ScaleShiftSelection, which works on
      // a selection.
      if (QKCharData* g = m_bgQK.m_bShown ? &m_bgQK.m_glyph : m_bgBE.m_bShown ? &m_bgBE.m_glyph : nullptr)
        Corvex_SelectAllPoints(g);
      FrameBackground(command);
      return;
    case ID_TOOL_FIT_TO_GUIDE_LINE:
      ChooseTool(command);
      // Sent only for guide lines that are off, so lines already shown are left alone. SendMessage
      // returns after the command has been handled.
      if (!m_bHorzGuideLines) SendMessage(WM_COMMAND, ID_DISPLAY_HORZ_GUIDELINES, 0);
      if (!m_bVertGuideLines) SendMessage(WM_COMMAND, ID_DISPLAY_VERT_GUIDELINES, 0);
      return;
    default: ChooseTool(command); return;
  }
}

void ViewCharEditor::FrameBackground(int tool) {
  // The set-up frames the background at once: the paint only draws a framed tracker.
  if (m_pDisplay && m_hWnd) {
    editorkit::EventDC dc(this);
    // If no frame can be made the old one must not remain; an empty rectangle also makes
    // NudgeBackground do nothing.
    if (!FrameTracker(dc.get(), tool)) m_tracker.m_rect.SetRectEmpty();
  }
  Invalidate(TRUE);
}

// Besides the button state this does the housekeeping of a tool change. It runs for every tool id
// at each refresh of the user interface, so each clean-up must remove the condition that started
// it; otherwise it would repeat and repaint without end.
void ViewCharEditor::OnUpdateTool(CCmdUI* ui) {
  const int tool = GetCurrentTool();
  ui->Enable(ToolAvailable(static_cast<int>(ui->m_nID)));
  ui->SetCheck(static_cast<int>(ui->m_nID) == tool ? 1 : 0);
  // The measurement bar belongs to the Measurement tool; the cross cursor goes with it.
  const bool measuring = tool == ID_TOOL_MEASUREMENT;
  if (measuring && m_settings.IsCrossCursorSet) {
    // Must come before the flag is cleared, because EraseCrossCursor returns at once when the flag
    // is 0 and the lines would stay on the screen.
    EraseCrossCursor();
    m_settings.IsCrossCursorSet = 0;
  }
  CEditorMainFrame* main = EditorMainFrame();
  if (main && main->MeasureBarFollowsTool(measuring)) {
    // The measurement starts afresh: 32000 marks a cursor that is not drawn, and -1 a point, kind
    // or distance that is not set.
    m_ptCursor = CPoint(32000, 32000);
    m_fMeasStartX = m_fMeasStartY = m_fMeasPrevX = m_fMeasPrevY = -1.0f;
    m_nMeasStartKind = m_nMeasPrevKind = -1;
    m_bMeasOnCurve = 0;
    m_fMeasCurveDist = -1.0f;
  }
  // The rotate frame belongs to the Rotate tool.
  if (tool != ID_TOOL_ROTATE && HasRotationFrame()) {
    editorkit::ResetRotateFrame(m_afRotFrame);
    Corvex_DeSelectAllPoints(&m_CharData);
    Invalidate(TRUE);
  }
  // The tracker belongs to Scale and the background tools (and stays over a temporary
  // Move screen).
  if (tool != ID_TOOL_SCALE && tool != ID_TOOL_SC_BACKGROUND && tool != ID_TOOL_BE_BACKGROUND && m_nKeyDown != 32 &&
      !m_tracker.m_rect.IsRectEmpty()) {
    // Key code 32 is the space bar. While it is held the frame survives, so it is still there when
    // OnKeyUp returns to the earlier tool.
    m_tracker.m_rect.SetRectEmpty();
    Invalidate(TRUE);
  }
}

// ------------------------------------------------------------------ cross cursor

void ViewCharEditor::DrawCrossCursor(CDC* dc, int x, int y, COLORREF color) {
  CRect client;
  GetClientRect(&client);
  editorkit::DrawCrossLines(dc, client, CPoint(x, y), color);
}

void ViewCharEditor::EraseCrossCursor() {
  if (!m_settings.IsCrossCursorSet) return;
  // 32000 is the parked position, meaning that no lines are on the screen. Drawing then would add
  // lines instead of removing them.
  if (m_ptCursor.x != 32000 && m_hWnd)
    if (CDC* dc = GetDC()) {
      // Drawing the same lines again takes them away, so position and colour must be those of the
      // first drawing.
      DrawCrossCursor(dc, m_ptCursor.x, m_ptCursor.y, m_settings.CrossCursor);
      ReleaseDC(dc);
    }
  // Parking the position makes a second erase harmless; it would otherwise bring the lines back.
  m_ptCursor = CPoint(32000, 32000);
}

void ViewCharEditor::OnCrossCursor() {
  if (m_settings.IsCrossCursorSet) {
    EraseCrossCursor();
    m_settings.IsCrossCursorSet = 0;
  } else {
    m_settings.IsCrossCursorSet = 1;
    // No lines are drawn yet, so an erase that comes before the first drawing has nothing to undo.
    m_ptCursor = CPoint(32000, 32000);
  }
}

// ------------------------------------------------------------------ Edit commands

void ViewCharEditor::OnSelectAllPoints() {
  Corvex_SelectAllPoints(&m_CharData);
  // Running the Rotate set-up again makes the frame enclose the new selection. It does its own
  // repaint, hence the alternative below.
  if (GetCurrentTool() == ID_TOOL_ROTATE) OnToolCommand(ID_TOOL_ROTATE);
  else Invalidate(TRUE);
}

void ViewCharEditor::OnChangeCharacterHeader() {
  CCharacterHeaderDlg dlg(this);
  // Saving the undo state is handed over as a callback, so the helper decides when it happens. On
  // false there is no repaint.
  if (!editorkit::ChangeCharacterHeader(dlg, m_CharData, [this] { SaveUndoState(); })) return;
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

// ------------------------------------------------------------------ keys

void ViewCharEditor::ZoomAbout(CPoint client, bool in) {
  // The helper's last argument has the opposite sense, true for zooming out, hence the negation.
  editorkit::ZoomAboutPoint(*this, m_pDisplay->m_live, [this](int z) { SetZoom(z); }, DeviceToLogical(client),
                            editorkit::ClampedZoomFactor(m_settings.fZoomFactor), !in);
}

// The blocks are tested in turn and one key may pass through several; the base class gets every
// key at the end.
void ViewCharEditor::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  m_nKeyDown = static_cast<int>(key);
  if ((key == VK_BACK || key == VK_DELETE) && m_CharData.PointCount() > 0 && Corvex_HasSelectedPoint(&m_CharData)) {
    SaveUndoState();
    int mode = 0;
    Mirvale_DeletePoints(&m_CharData, &mode);
    Corvex_DeSelectAllPoints(&m_CharData);
    // Deleting points renumbers the rest, so a remembered index could name another point.
    m_nHitPoint = -1;
    Invalidate(TRUE);
    RefreshCharInfoPreview();
    UpdateCoordinateList();
  }
  if (key == 'U' || key == 'D') ZoomAbout(m_ptMouse, key == 'U');
  const int tool = GetCurrentTool();
  int dx = 0, dy = 0;
  // A step of 0 or less would freeze or reverse the arrow keys, so 15 is used instead.
  const int step = m_settings.ShiftStep > 0 ? m_settings.ShiftStep : 15;
  if ((tool == ID_TOOL_ARROW || tool == ID_TOOL_SHIFT_SMOOTH) && editorkit::ArrowNudge(key, step, dx, dy)) {
    int single = -1;
    const int count = m_CharData.PointCount() > 0 ? Mirvale_GetTotalSelectedPoints(&m_CharData, &single) : 0;
    if (count > 0) {
      editorkit::EventDC dc(this);
      // Called once before and once after the move: the first call clears the marks at the old
      // coordinates, the second draws them at the new ones. Nothing may move the points before the
      // first call.
      EraseSelection(dc.get());
      SaveUndoState();
      if (tool == ID_TOOL_ARROW) {
        // Arrow shifts just the selected points. Shift Smooth has two ways: several points have
        // their selection checked first, while a single point is passed by its index.
        Mirvale_ShiftSelectedPoints(&m_CharData, dx, dy);
      } else if (count > 1) {
        Mirvale_CheckBESel(&m_CharData);
        Mirvale_ShiftSelectedPointsSmooth(&m_CharData, dx, dy);
      } else {
        Mirvale_ShiftSelectedSmooth(&m_CharData, dx, dy, single);
      }
      EraseSelection(dc.get());
      // Arrow leaves the full repaint to OnKeyUp, so a held key redraws only the selection marks.
      if (tool == ID_TOOL_SHIFT_SMOOTH) Invalidate(TRUE);
      UpdateCoordinateList();
    }
  } else if (tool == ID_TOOL_BE_BACKGROUND && editorkit::IsArrowKey(key)) {
    NudgeBackground(key);
  } else if (tool == ID_TOOL_FIT_TO_GUIDE_LINE && editorkit::IsArrowKey(key)) {
    // The selected guide line: Up and Down move the horizontal one, Left and Right the
    // vertical one, by a unit (ten with Shift).
    const int b = GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
    // GetKeyState is negative while the key is down. Shift and Up move a line at 700 to 710.
    if ((key == VK_UP || key == VK_DOWN) && m_nSelHorzGuide >= 0)
      SetHorzGuideLine(m_nSelHorzGuide, static_cast<float>(GetHorzGuideLine(m_nSelHorzGuide) + (key == VK_UP ? b : -b)));
    if ((key == VK_LEFT || key == VK_RIGHT) && m_nSelVertGuide >= 0)
      SetVertGuideLine(m_nSelVertGuide, static_cast<float>(GetVertGuideLine(m_nSelVertGuide) + (key == VK_RIGHT ? b : -b)));
    Invalidate(TRUE);
  } else if (tool == ID_TOOL_ZOOM && key == VK_SHIFT && !m_bButtonDown) {
    ::SetCursor(LoadCursor("ZOOMIN"));
  } else if (tool == ID_TOOL_SC_BACKGROUND && key == VK_SHIFT) {
    CRotationDlg dlg(this);
    if (dlg.DoModal() == IDOK) {
      // The angle is taken over only on OK; a cancelled dialog leaves the background as it was.
      m_bgSC.m_fRotation = dlg.m_angle;
      Invalidate(TRUE);
    }
  }
  if ((key == VK_SPACE || key == 'M') && tool != ID_TOOL_MOVE_SCREEN) {
    // Auto-repeat sends this key again while it is held. The test for Move screen above keeps
    // those repeats from storing Move screen itself as the tool to return to.
    m_nReturnTool = tool;
    ChooseTool(ID_TOOL_MOVE_SCREEN);
  }
  CBigScrollView::OnKeyDown(key, repeat, flags);
}

void ViewCharEditor::NudgeBackground(UINT key) {
  if (m_tracker.m_rect.IsRectEmpty()) return;
  // The frame moves by a pixel (ten with Shift); the background follows by what that is
  // in glyph units, at least one unit in the key's direction.
  const int b = GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
  // Screen y grows downwards, so Up is negative here, while glyph y grows upwards.
  const int mx = key == VK_LEFT ? -b : key == VK_RIGHT ? b : 0, my = key == VK_UP ? -b : key == VK_DOWN ? b : 0;
  auto toGlyph = [this](CRect r) {
    // Converts two opposite corners and swaps the vertical sense: the result's top holds the
    // larger glyph y.
    const CPoint lb = ClientToGlyph(CPoint(r.left, r.bottom)), rt = ClientToGlyph(CPoint(r.right, r.top));
    return CRect(lb.x, rt.y, rt.x, lb.y);
  };
  CRect before, after;
  m_tracker.GetTrueRect(&before);
  m_tracker.m_rect.OffsetRect(mx, my);
  m_tracker.GetTrueRect(&after);
  const CRect from = toGlyph(before), to = toGlyph(after);
  float dx = static_cast<float>(to.left - from.left), dy = static_cast<float>(to.bottom - from.bottom);
  // When zoomed in, a pixel can be less than a unit: a left edge at 210 before and after gives 0,
  // and the layer would lag behind its frame. The vertical case below has the opposite sign
  // because Up is negative on the screen but positive in the glyph.
  if (mx != 0 && dx == 0) dx = mx < 0 ? -1.0f : 1.0f;
  if (my != 0 && dy == 0) dy = my < 0 ? 1.0f : -1.0f;
  editorkit::OutlineBackgroundRecord& bg = m_bgQK.m_bShown ? m_bgQK : m_bgBE;
  // Both scales are 1, so the outline keeps its size and is only shifted.
  Corvex_ScaleShiftSelection(&bg.m_glyph, 1.0f, 1.0f, dx, dy, from.left, from.top, from.right, from.bottom);
  // Adds 10 once: mode 3 becomes 13 and stays 13 on later nudges.
  if (bg.m_nMode < 10) bg.m_nMode += 10;  // placed by hand: not placed again
  Invalidate(TRUE);
}

void ViewCharEditor::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // OnKeyDown has normally deleted and deselected already, so this finds nothing; it acts only if
  // points are selected when the key is released.
  if ((key == VK_BACK || key == VK_DELETE) && m_CharData.PointCount() > 0 && Corvex_HasSelectedPoint(&m_CharData)) {
    SaveUndoState();
    int mode = 0;
    Mirvale_DeletePoints(&m_CharData, &mode);
    Corvex_DeSelectAllPoints(&m_CharData);
    Invalidate(TRUE);
    RefreshCharInfoPreview();
  }
  const int tool = GetCurrentTool();
  if (tool == ID_TOOL_ARROW && editorkit::IsArrowKey(key)) {
    // The full repaint and preview that the Arrow nudges in OnKeyDown put off.
    Invalidate(TRUE);
    RefreshCharInfoPreview();
  }
  if (tool == ID_TOOL_ZOOM) ::SetCursor(LoadCursor("ZOOMOUT"));
  m_nKeyDown = 0;
  if ((key == VK_SPACE || key == 'M') && tool == ID_TOOL_MOVE_SCREEN) {
    // A stored id outside the tool range falls back to Arrow.
    const int back = m_nReturnTool >= ID_TOOL_ARROW && m_nReturnTool <= 623 ? m_nReturnTool : ID_TOOL_ARROW;
    // Goes through ChooseTool and not OnToolCommand, so the earlier tool's set-up is not run
    // again.
    ChooseTool(back);
  }
  CBigScrollView::OnKeyUp(key, repeat, flags);
}

}  // namespace quintra

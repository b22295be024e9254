// The tools of the character editor: the Tools commands with what choosing some of them
// prepares (frames, trackers, the tablet, the guide lines), the housekeeping of leaving
// a tool, the cursors and the focus handling of the view.
#include <cfloat>

#include "velmora_char_editor.h"
#include "corvex_find.h"
#include "corvex_selection.h"
#include "editor_cursors.h"
#include "string_table.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_app.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// Falls back to 15000 without a document or with a stored size of 0, so callers get a usable,
// non-zero body. The unsigned cast keeps sizes above 32767 positive.
int BodySizeOf(const CVelmoraDoc* doc) {
  if (!doc) return 15000;
  const int b = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

}  // namespace

void velmora::RegisterCursorResources() { editorkit::RegisterEditorCursors(); }

// ------------------------------------------------------------------ choosing a tool

void ViewCharEditor::OnToolCommand(UINT command) {
  if (command < ID_TOOL_FIRST || command > ID_TOOL_LAST) return;
  CVelmoraDoc* doc = GetDocument();
  switch (command) {
    case ID_TOOLS_FITPOINT: {
      CVelmoraApp* app = VelmoraApp();
      if (!m_IsHorzGuideLineSet && app && app->m_horzGuideLines.m_hLines) m_IsHorzGuideLineSet = 1;
      if (!m_IsVertGuideLineSet && app && app->m_vertGuideLines.m_hLines) m_IsVertGuideLineSet = 1;
      if (!m_IsHorzGuideLineSet) m_IsHorzGuideLineSet = 1;
      if (!m_IsVertGuideLineSet) m_IsVertGuideLineSet = 1;
      Invalidate(TRUE);
      SetCurrentTool(command);
      return;
    }
    case ID_TOOLS_DIGITIZATION: {
      // Choosing the tool again while it is active must not reset the calibration step and the
      // reference points set below.
      if (GetCurrentTool() == static_cast<int>(ID_TOOLS_DIGITIZATION)) return;
      CTabletDigitizer* d = Digitizer();
      d->m_pDisplay = m_pDisplay;
      d->m_nCalibStep = 0;
      if (d->m_hContext) {
        // Yes starts at step 2 with both reference points cleared. No and Cancel alike go on with
        // the points kept from the last use, and the tool is chosen in each case.
        if (AfxMessageBox("Digitize new baseline (Lsb and Rsb) ?", MB_YESNOCANCEL) == IDYES) {
          d->m_nCalibStep = 2;
          d->m_ptLSB = CPoint(0, 0);
          d->m_ptRSB = CPoint(0, 0);
        } else {
          d->m_nCalibStep = 0;
          // OnUpdateToolsArrow stored these points when it deleted the previous digitizer.
          d->m_ptLSB = m_ptTabletLSB;
          d->m_ptRSB = m_ptTabletRSB;
        }
      }
      SetCurrentTool(command);
      return;
    }
    case ID_TOOLS_SETSCBACKGROUND: {
      // Without a background the command ends before SetCurrentTool, so the former tool stays
      // active.
      if (!m_bgSC.m_glyph.HoldsCharacter()) {
        AfxMessageBox(AfxLoadString(IDS_SET_SC_BACKGROUND_FIRST), MB_OK);
        return;
      }
      SetCurrentTool(command);
      CScreenDC dc(MM_TEXT);
      OnPrepareDC(&dc);
      const unsigned scBody = static_cast<std::uint16_t>(m_bgSC.m_header[60]);
      // Brings SC units to the font's body: 15000 over an SC body of 1000 gives a factor of 15. An
      // SC body of 0 would divide by zero and takes the factor 1 instead.
      const float k = scBody ? static_cast<float>(BodySizeOf(doc)) / static_cast<float>(scBody) : 1.0f;
      const std::int16_t* h = m_bgSC.m_glyph.m_header;
      // Each edge is scaled first and then offset: an edge at 100 with scale 1, k 15 and offset 20
      // lies at 1520. The two low edges are taken one SC unit further out before the scaling.
      CRect r(m_pDisplay->xPos((h[12] - 1) * m_bgSC.m_fXScale * k + m_bgSC.m_fXOffset),
              m_pDisplay->yPos((h[14] - 1) * m_bgSC.m_fYScale * k + m_bgSC.m_fYOffset),
              m_pDisplay->xPos(h[13] * m_bgSC.m_fXScale * k + m_bgSC.m_fXOffset),
              m_pDisplay->yPos(h[15] * m_bgSC.m_fYScale * k + m_bgSC.m_fYOffset));
      dc.LPtoDP(&r);
      // The mapping can leave top below bottom. IsRectEmpty would call such a rectangle empty, and
      // OnUpdateToolsArrow would then take the tracker for absent.
      r.NormalizeRect();
      m_tracker.m_rect = r;
      Invalidate(TRUE);
      return;
    }
    case ID_TOOLS_SETQKBACKGROUND: {
      const bool qk = m_bgQK.m_glyph.m_hX != nullptr, be = m_bgBE.m_glyph.m_hX != nullptr;
      if (!qk && !be) {
        AfxMessageBox(AfxLoadString(IDS_SET_QK_BACKGROUND_FIRST), MB_OK);
        return;
      }
      SetCurrentTool(command);
      // The QK background goes first if it is loaded and shown, then the BE background on the same
      // terms. With both hidden the tool is still chosen, but the tracker is not set.
      QKCharData* g = m_bgQK.m_bShown && qk ? &m_bgQK.m_glyph : (m_bgBE.m_bShown && be ? &m_bgBE.m_glyph : nullptr);
      if (g) {
        Corvex_SelectAllPoints(g);
        CScreenDC dc(MM_TEXT);
        OnPrepareDC(&dc);
        CRect r(m_pDisplay->xPos(static_cast<float>(g->m_header[12])), m_pDisplay->yPos(static_cast<float>(g->m_header[14])),
                m_pDisplay->xPos(static_cast<float>(g->m_header[13])), m_pDisplay->yPos(static_cast<float>(g->m_header[15])));
        dc.LPtoDP(&r);
        r.NormalizeRect();
        m_tracker.m_rect = r;
        Invalidate(TRUE);
      }
      return;
    }
    case ID_TOOLS_SCALING: {
      SetCurrentTool(command);
      CScreenDC dc(MM_TEXT);
      OnPrepareDC(&dc);
      float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      // With a selection the tracker encloses just the selected points. Without one the whole
      // character is selected, and the extents come from header words 12 to 15: xmin, xmax, ymin,
      // ymax.
      if (Corvex_HasSelectedPoint(&m_CharData)) {
        Corvex_FindSelectionXYMinMax(&m_CharData, &x1, &x2, &y1, &y2);
      } else {
        Corvex_SelectAllPoints(&m_CharData);
        x1 = m_CharData.m_header[12], x2 = m_CharData.m_header[13], y1 = m_CharData.m_header[14],
        y2 = m_CharData.m_header[15];
      }
      CRect r(m_pDisplay->xPos(x1), m_pDisplay->yPos(y1), m_pDisplay->xPos(x2), m_pDisplay->yPos(y2));
      dc.LPtoDP(&r);
      r.NormalizeRect();
      m_tracker.m_rect = r;
      Invalidate(TRUE);
      return;
    }
    case ID_TOOLS_ROTATE: {
      // The tool is set before the frame is built, because OnUpdateToolsArrow drops a rotation
      // frame as soon as it finds another tool. The old frame goes first, and a selection must
      // exist before PickRotateContours runs.
      SetCurrentTool(command);
      ResetSelFrame();
      if (!Corvex_HasContourSelected(&m_CharData)) Corvex_SelectAllPoints(&m_CharData);
      PickRotateContours(nullptr);
      Invalidate(TRUE);
      return;
    }
    default:
      SetCurrentTool(command);
      return;
  }
}

// ------------------------------------------------------------------ leaving a tool

void ViewCharEditor::OnUpdateToolsArrow(CCmdUI* ui) {
  // Besides the check mark, this command update clears what the former tool left behind. It can
  // run again and again with the same tool, so the blocks below test whether there is something to
  // clear before they repaint. A null ui skips only the check mark.
  const int tool = GetCurrentTool();
  if (ui) ui->SetCheck(static_cast<int>(ui->m_nID) == tool ? 1 : 0);
  CMainFrame* main = MainFrame();
  // The measurement bar belongs to the Measurement tool.
  const bool measuring = tool == static_cast<int>(ID_TOOLS_MEASUREMENT);
  if (measuring) {
    // Erasing comes before the flag is cleared, since EraseCrossCursor does nothing once the flag
    // is 0.
    EraseCrossCursor();
    m_IsCrossCursorSet = 0;
  }
  if (main && main->MeasureBarFollowsTool(measuring)) {
    // An x of 32000 marks that no cross is on the screen. Otherwise the cross is drawn once more
    // at the same place and in the same colour to remove it.
    if (m_ptCross.x != 32000 && m_hWnd) {
      if (CDC* dc = GetDC()) {
        DrawCrossCursor(dc, m_ptCross, m_colMeasureCursor);
        ReleaseDC(dc);
      }
    }
    m_ptCross = CPoint(32000, 32000);
    m_fMeasureX = m_fMeasureY = m_fMeasurePrevX = m_fMeasurePrevY = -1.0f;
    m_nMeasureKind = m_nMeasurePrevKind = -1;
  }
  // The rotation frame belongs to the Rotate tool.
  if (tool != static_cast<int>(ID_TOOLS_ROTATE) && HasRotationFrame()) {
    ResetSelFrame();
    Corvex_DeSelectAllPoints(&m_CharData);
    Invalidate(TRUE);
  }
  // The digitizer belongs to the Digitization tool; its reference points are kept.
  if (tool != static_cast<int>(ID_TOOLS_DIGITIZATION) && m_pDigitizer) {
    // The points are copied out before the digitizer is deleted; OnToolCommand hands them to the
    // next one if the user keeps the old baseline.
    m_ptTabletLSB = m_pDigitizer->m_ptLSB;
    m_ptTabletRSB = m_pDigitizer->m_ptRSB;
    delete m_pDigitizer;
    m_pDigitizer = nullptr;
    m_bContourStarted = 0;
    Invalidate(TRUE);
  }
  // The tracker belongs to Scaling and the background tools (and stays over a
  // temporary Move screen).
  if (tool != static_cast<int>(ID_TOOLS_SCALING) && tool != static_cast<int>(ID_TOOLS_SETQKBACKGROUND) &&
      tool != static_cast<int>(ID_TOOLS_SETSCBACKGROUND) && m_nKeyDown != static_cast<int>(VK_SPACE) &&
      !m_tracker.m_rect.IsRectEmpty()) {
    m_tracker.m_rect.SetRectEmpty();
    Invalidate(TRUE);
  }
}

// ------------------------------------------------------------------ cursor and focus

void ViewCharEditor::EraseCrossCursor() {
  // Removes the cross by drawing it again, then marks the position as unused, so that a second
  // call cannot bring it back. The flag stays set: the cross cursor is still switched on and just
  // not visible.
  if (!m_IsCrossCursorSet) return;
  if (m_ptCross.x != 32000 && m_hWnd) {
    if (CDC* dc = GetDC()) {
      DrawCrossCursor(dc, m_ptCross, m_colCrossCursor);
      ReleaseDC(dc);
    }
  }
  m_ptCross = CPoint(32000, 32000);
}

// Returning TRUE ends the cursor handling here. The order of the tests decides: the drawn cross
// comes first, then the tools, and the tracker gets its turn last.
BOOL ViewCharEditor::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  const int tool = GetCurrentTool();
  if (m_IsCrossCursorSet && hitTest == HTCLIENT) {
    ::SetCursor(m_hcurEmpty);
    return TRUE;
  }
  // With the cross cursor on, this is reached when the pointer is outside the client area, and the
  // cross must not stay behind there.
  if (m_IsCrossCursorSet && (hitTest != HTCLIENT || message == 0)) EraseCrossCursor();
  // Zoom in the client area and Move screen return TRUE without setting a cursor, so the one
  // already shown stays.
  if (tool == static_cast<int>(ID_TOOLS_ZOOM) && hitTest == HTCLIENT) return TRUE;
  if (tool == static_cast<int>(ID_TOOLS_MOVESCREEN)) return TRUE;
  if (tool == static_cast<int>(ID_TOOLS_MEASUREMENT) && hitTest == HTCLIENT) {
    // With the measuring cross on, the system cursor is hidden except over a point. With it off,
    // only a point changes the cursor, and elsewhere the tracker is asked.
    if (m_MeasureCursor) {
      ::SetCursor(m_bHoverOnPoint ? m_hcurDigitizer : m_hcurEmpty);
      return TRUE;
    }
    if (m_bHoverOnPoint) {
      ::SetCursor(m_hcurDigitizer);
      return TRUE;
    }
  }
  if (wnd == this && m_tracker.SetCursor(this, hitTest)) return TRUE;
  return FALSE;
}

// Takes a leftover cross off the screen, then makes this view the active editor in the
// application, the information bar and the menu. OnDestroy takes the active editor pointer back if
// it still names this view.
void ViewCharEditor::OnSetFocus() {
  m_bHasFocus = 1;
  if (m_IsCrossCursorSet) {
    EraseCrossCursor();
  } else if (m_MeasureCursor && GetCurrentTool() == static_cast<int>(ID_TOOLS_MEASUREMENT) && m_ptCross.x != 32000) {
    if (CDC* dc = m_hWnd ? GetDC() : nullptr) {
      DrawCrossCursor(dc, m_ptCross, m_colMeasureCursor);
      ReleaseDC(dc);
    }
    m_ptCross = CPoint(32000, 32000);
  }
  if (m_pCharCell) m_pCharCell->Refresh();
  if (CVelmoraApp* app = VelmoraApp()) {
    app->m_pActiveCharEditor = this;
    app->m_pActiveView = this;
    if (GetParentFrame()) app->m_pCurrentCharFrame = GetParentFrame();
    // Saving under another number looks in m_pActiveFontView for the view that gets the new cell,
    // so it has to follow the editor that has the focus.
    if (m_pCharCell && m_pCharCell->m_pView) app->m_pActiveFontView = m_pCharCell->m_pView;
  }
  if (CMainFrame* main = MainFrame()) {
    main->SetMenuResource(IDR_CHAREDITOR);
    if (main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.m_wndPreview.Invalidate();
  }
}

// Takes the drawn crosses off the screen, the cross cursor or the measuring cross in its own
// colour, so that none stays in a view without the focus.
void ViewCharEditor::OnKillFocus(CWnd*) {
  m_bHasFocus = 0;
  if (m_IsCrossCursorSet) {
    EraseCrossCursor();
  } else if (GetCurrentTool() == static_cast<int>(ID_TOOLS_MEASUREMENT) && m_MeasureCursor && m_ptCross.x != 32000) {
    if (CDC* dc = m_hWnd ? GetDC() : nullptr) {
      DrawCrossCursor(dc, m_ptCross, m_colMeasureCursor);
      ReleaseDC(dc);
    }
    m_ptCross = CPoint(32000, 32000);
  }
  // The tablet's cross-hair goes by inverting it away.
  if (m_pDigitizer && m_hWnd) {
    if (CDC* dc = GetDC()) {
      // The cross-hair is kept in character units. A second device context with the view's mapping
      // turns it into pixels, while the lines are drawn on the plain window context, which counts
      // in pixels.
      CScreenDC map(MM_TEXT);
      OnPrepareDC(&map);
      POINT p{m_pDisplay->xPos(static_cast<float>(m_pDigitizer->m_ptCrosshair.x)),
              m_pDisplay->yPos(static_cast<float>(m_pDigitizer->m_ptCrosshair.y))};
      map.LPtoDP(&p, 1);
      CRect client;
      GetClientRect(&client);
      // DSTINVERT flips the pixels, so a second pass over the same one-pixel row and column
      // restores them. Both must span the full client area, as a shorter line would leave a rest
      // behind.
      dc->PatBlt(0, p.y, client.Width(), 1, DSTINVERT);
      dc->PatBlt(p.x, 0, 1, client.Height(), DSTINVERT);
      ReleaseDC(dc);
    }
  }
}

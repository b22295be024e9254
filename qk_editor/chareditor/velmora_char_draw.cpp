// The character editor's drawing: the caption, the character with its marks and
// selection, the rubber band, overlap and improver marks, the guides and metrics lines,
// the rotation frame and the tracker, in that order of layers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "velmora_char_editor.h"
#include "contour_clicks.h"
#include "editor_layers.h"
#include "heptal.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_app.h"

namespace {
// Selects a pen for its lifetime; the previous pen comes back.
class PenScope {
 public:
  // Width 0 gives a pen one pixel wide at any zoom. The old pen is remembered because it has to be
  // back in the DC before m_pen is destroyed.
  PenScope(CDC* dc, int style, COLORREF c) : m_dc(dc), m_pen(style, 0, c) { m_old = dc->SelectObject(&m_pen); }
  // Runs before the members are destroyed, so m_pen is already out of the DC when its GDI object
  // is deleted; GDI does not delete a pen that is still selected.
  ~PenScope() { m_dc->SelectObject(m_old); }
  // A copy would select the old pen a second time when it ends, perhaps in the middle of other
  // drawing.
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};
}  // namespace

// Later layers cover earlier ones, so the order of the steps counts. Painting also changes state:
// it refreshes the tracker rectangle, may select all points under the Scaling tool, and creates
// the digitizer when it is first needed.
void ViewCharEditor::OnDraw(CDC* pDC) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  // 1. The caption: the document's title, "--" and the character number.
  if (auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame())) {
    const int n = static_cast<std::uint16_t>(m_CharData.m_header[3]);
    frame->m_strTitle = editorkit::EditorCaption(doc->GetTitle().str(), n).c_str();
    // The message carries no text itself; the caption is in m_strTitle, which must therefore be
    // set first.
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  // 2. The cross cursor (inverting, on the window).
  const bool measureCross = m_MeasureCursor && GetCurrentTool() == static_cast<int>(ID_TOOLS_MEASUREMENT) && !m_bButtonDown;
  // An x of 32000 means that there is no cross position. When both switches apply, the cross
  // cursor's colour wins over the measuring one.
  if ((m_IsCrossCursorSet || measureCross) && m_ptCross.x != 32000 && m_hWnd) {
    if (CDC* client = GetDC()) {
      DrawCrossCursor(client, m_ptCross, m_IsCrossCursorSet ? m_colCrossCursor : m_colMeasureCursor);
      ReleaseDC(client);
    }
  }
  // 3. A printing DC gets nothing more.
  if (pDC->IsPrinting()) return;
  // 4. The client area in logical units.
  CRect client;
  GetClientRect(&client);
  pDC->DPtoLP(&client);
  // 5, 7, 8. The backgrounds: SC, QK, BE.
  DrawBackgrounds(pDC);
  // 6. The display mode of the character.
  const DisplayMode mode = m_bColorRaster ? kDisplayNesting : m_DisplayMode;
  // 9. The marks of Improve Points.
  editorkit::DrawImproverMarks(*m_pDisplay, pDC, m_pImproverMarks);
  // 10. The character and its point marks.
  {
    // The inner block ends the pen's life here, so the marks and the selection start with the
    // previous pen.
    PenScope pen(pDC, PS_SOLID, m_colOutline);
    // While m_bColorRaster is set, mode is the nesting display, whatever m_DisplayMode holds.
    m_pDisplay->DisplayQKCharacter(pDC, &m_CharData, mode, m_colFillDisplay);
  }
  if (m_IsMarksSet) m_pDisplay->ShowQKCharMarks(pDC, &m_CharData, m_colStart, m_colCorner, m_colCurve, m_colTangent, 10, 1.0f);
  // 11. The selection; 12. the rubber band.
  m_pDisplay->DrawSelectedChar(pDC, &m_CharData, m_colPointSel);
  DrawRubberBand(pDC, &m_rcRubberBand);
  // 13. Overlap points.
  if (m_bSelfOverlap && m_nOverlapCount > 0)
    m_pDisplay->DisplayOverlapPoints(pDC, m_CharData.m_header[9], m_hOverlapX, m_hOverlapY, m_nOverlapCount, m_colOverlap);
  // 14. Guides and metrics lines.
  DrawGuides(pDC, client);
  // 15. The rotation frame and its centre.
  if (HasRotationFrame()) {
    DrawRotationFrame(pDC);
    DrawCenterMark(pDC);
  }
  // 16. The tracker of the Scaling and background tools.
  const int tool = GetCurrentTool();
  // The tool whose box the tracker shows; 0 for none. An empty tracker rectangle switches the box
  // off, which is why the background tools empty it when they finish. While the space bar moves
  // the screen, the previous tool's box stays in view.
  int effective = 0;
  if (!m_tracker.m_rect.IsRectEmpty()) {
    if (tool == static_cast<int>(ID_TOOLS_SCALING) || tool == static_cast<int>(ID_TOOLS_SETSCBACKGROUND) ||
        tool == static_cast<int>(ID_TOOLS_SETQKBACKGROUND))
      effective = tool;
    else if (tool == static_cast<int>(ID_TOOLS_MOVESCREEN) && m_nKeyDown == VK_SPACE)
      effective = m_nPrevToolCmd;
  }
  if (effective != 0) {
    float box[4] = {0, 0, 0, 0};  // left, top, right, bottom in character units
    bool have = true;
    if (effective == static_cast<int>(ID_TOOLS_SCALING)) {
      const int n = m_CharData.PointCount();
      bool any = false;
      // The limits start inverted, so the first selected point sets all four.
      float lx = FLT_MAX, ly = FLT_MAX, hx = -FLT_MAX, hy = -FLT_MAX;
      if (n > 0 && m_CharData.m_hSelect) {
        HandleClass sx(m_CharData.m_hX, 1), sy(m_CharData.m_hY, 1), ss(m_CharData.m_hSelect, 1);
        const auto* xs = static_cast<const float*>(sx.Lock());
        const auto* ys = static_cast<const float*>(sy.Lock());
        auto* sel = static_cast<int*>(ss.Lock());
        for (int i = 0; xs && ys && sel && i < n; ++i)
          if (sel[i]) {
            any = true;
            lx = std::min(lx, xs[i]), hx = std::max(hx, xs[i]), ly = std::min(ly, ys[i]), hy = std::max(hy, ys[i]);
          }
        // With no point selected, Scaling takes the whole character: every point is marked
        // selected. The flag any stays false, so the box comes from the header below.
        if (!any && sel) {
          for (int i = 0; i < n; ++i) sel[i] = 1;
        }
      }
      if (!any) {
        // The selection layer was drawn before these points were marked, so it is drawn again.
        if (n > 0) m_pDisplay->DrawSelectedChar(pDC, &m_CharData, m_colPointSel);
        // Header words 12 to 15 hold the smallest x, largest x, smallest y and largest y.
        lx = m_CharData.m_header[12], hx = m_CharData.m_header[13], ly = m_CharData.m_header[14],
        hy = m_CharData.m_header[15];
      }
      // Top is the largest y, as character units grow upwards: points from x 100 to 900 and y -200
      // to 700 give the box 100, 700, 900, -200.
      box[0] = lx, box[1] = hy, box[2] = hx, box[3] = ly;
    } else if (effective == static_cast<int>(ID_TOOLS_SETQKBACKGROUND)) {
      QKCharData& g = m_bgBE.m_bShown ? m_bgBE.m_glyph : m_bgQK.m_glyph;
      box[0] = g.m_header[12], box[1] = g.m_header[15], box[2] = g.m_header[13], box[3] = g.m_header[14];
    } else if (effective == static_cast<int>(ID_TOOLS_SETSCBACKGROUND)) {
      float b[4];
      SCBackgroundBox(b);
      box[0] = b[0], box[1] = b[1], box[2] = b[2], box[3] = b[3];
      // Without an SC character the tracker keeps its rectangle and is not drawn.
      have = m_bgSC.m_glyph.HoldsCharacter();
    } else {
      return;
    }
    if (have) {
      // From character units to logical units, then to the device pixels the tracker works in.
      // Recomputing the rectangle at each paint keeps the box on the character after zooming or
      // scrolling.
      CRect r(m_pDisplay->xPos(box[0]), m_pDisplay->yPos(box[1]), m_pDisplay->xPos(box[2]), m_pDisplay->yPos(box[3]));
      pDC->LPtoDP(&r);
      r.NormalizeRect();
      m_tracker.m_rect = r;
      m_tracker.Draw(pDC);
    }
  }
  // 19. Point numbers.
  if (m_bDigitizingNumber) m_pDisplay->DisplayDigitizingNumber(pDC, &m_CharData);
  // 20. The points of the contour being digitized.
  if (tool == static_cast<int>(ID_TOOLS_DIGITIZATION)) {
    // Created at the first paint under the Digitization tool and kept for later paints; it is
    // given the view's own display object.
    if (!m_pDigitizer) {
      m_pDigitizer = new CTabletDigitizer(this);
      m_pDigitizer->m_pDisplay = m_pDisplay;
    }
    CTabletDigitizer* d = m_pDigitizer;
    PenScope pen(pDC, PS_SOLID, m_colOutline);
    // Joins neighbouring points only and leaves the contour open: four points give three lines,
    // none or one gives nothing.
    for (int i = 1; i < d->m_nCount; ++i) m_pDisplay->DrawClipLine(pDC, d->X(i - 1), d->Y(i - 1), d->X(i), d->Y(i));
    if (m_IsMarksSet) d->DrawPointMarks(pDC);
  }
}

void ViewCharEditor::DrawGuides(CDC* pDC, CRect) {
  CVelmoraDoc* doc = GetDocument();
  CVelmoraApp* app = VelmoraApp();
  const DisplayParams& t = m_pDisplay->m_live;
  // The document square moved by the live origin, with top above bottom. A width of 15000 and an
  // origin of (1000, 2000) give left -1000, top 13000, right 14000, bottom -2000.
  CRect r(static_cast<int>(-static_cast<float>(t.originX)), static_cast<int>(m_fDocWidth - t.originY),
          static_cast<int>(m_fDocWidth - t.originX), static_cast<int>(-static_cast<float>(t.originY)));
  if (m_IsGridsSet) m_pDisplay->DisplayGrids(pDC, &m_CharData, m_colGrids, r, m_GridSteps);
  if (m_IsXMinMaxSet) {
    // Both pairs of extremes use m_colXMinMax; m_colYMinMax colours the second em square below.
    m_pDisplay->DisplayXMinMax(pDC, &m_CharData, m_colXMinMax, r);
    m_pDisplay->DisplayYMinMax(pDC, &m_CharData, m_colXMinMax, r);
  }
  if (m_IsBaseLineSet) m_pDisplay->DisplayBaseLine(pDC, m_colBaseLine, r);
  const long descent = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)) : 0;
  // DisplayFrame takes the size by address, so it gets a local copy and not the setting itself.
  long size = m_DisplayFrameSize;
  if (m_IsFrame15000Set) m_pDisplay->DisplayFrame(pDC, &m_CharData, m_colFrame15000, descent, &size, 1.0f);
  // Either switch shows the second square, independently of the first one; 0 percent means none. A
  // setting of 90 draws it at a scale of 0.9.
  if (app && (app->m_print.SecondRectangle || app->m_bShowSecondEMSquare) && app->m_print.SecondRectPercent != 0)
    m_pDisplay->DisplayFrame(pDC, &m_CharData, m_colYMinMax, descent, &size, app->m_print.SecondRectPercent / 100.0f);
  if (m_IsSideBearingSet) m_pDisplay->DisplayLSBRSB(pDC, &m_CharData, m_colSideBearing, 1.0f);
  if (m_IsLSBRSBGuideLineSet) {
    // Lower y first: in this rectangle bottom is the smaller value.
    long range[2] = {r.bottom, r.top};
    m_pDisplay->DisplayLRSBLine(pDC, m_fGuideLineAngle, &m_CharData, m_colLSBRSBGuideLine, 0, range);
  }
  // The lists belong to the application, so all editors share them. Only the vertical lines are
  // given the character and the shift setting.
  if (app && m_IsVertGuideLineSet == 1 && app->m_vertGuideLines.m_hLines)
    m_pDisplay->VertGuideLines(pDC, m_fGuideLineAngle, app->m_vertGuideLines.m_hLines, app->m_vertGuideLines.m_nCount,
                               m_colFitToGuideLine, r, m_IsShiftVGuideLineSet, &m_CharData);
  if (app && m_IsHorzGuideLineSet == 1 && app->m_horzGuideLines.m_hLines)
    m_pDisplay->HorzGuideLines(pDC, m_fGuideLineAngle, app->m_horzGuideLines.m_hLines, app->m_horzGuideLines.m_nCount,
                               m_colFitToGuideLine, r);
}

void ViewCharEditor::DrawRubberBand(CDC* pDC, const RECT* rect) { editorkit::DrawXorBand(*m_pDisplay, pDC, rect); }

// The position is in client pixels: OnDraw passes a plain window DC that has not been through
// OnPrepareDC.
void ViewCharEditor::DrawCrossCursor(CDC* dc, CPoint at, COLORREF color) {
  if (!dc || at.x == 32000) return;
  CRect client;
  GetClientRect(&client);
  editorkit::DrawCrossLines(dc, client, at, color);
}

void ViewCharEditor::DrawRotationFrame(CDC* dc) {
  editorkit::DrawRotateFrame(*m_pDisplay, dc, m_ptRotateFrame, m_fRotateCentreX, m_fRotateCentreY, m_fRotateAngle);
}

void ViewCharEditor::DrawRotationFrame() {
  CDC* dc = m_hWnd ? GetDC() : nullptr;
  if (!dc) return;
  // A DC fresh from GetDC lacks the view's mapping and scroll position. Without this call the
  // frame would not fall on the one drawn by OnDraw.
  OnPrepareDC(dc);
  DrawRotationFrame(dc);
  ReleaseDC(dc);
}

void ViewCharEditor::DrawCenterMark(CDC* dc) {
  editorkit::DrawRotateCentre(*m_pDisplay, dc, m_fRotateCentreX, m_fRotateCentreY);
}

// For drawing outside a paint; does nothing before the window exists. The mark and the frame use
// the same centre members, so they stay together.
void ViewCharEditor::DrawCenterMark() {
  CDC* dc = m_hWnd ? GetDC() : nullptr;
  if (!dc) return;
  OnPrepareDC(dc);
  DrawCenterMark(dc);
  ReleaseDC(dc);
}

// Mouse editing of the metrics display: selecting a character, dragging its side
// bearings, typing its values and the kerning into the table, locking characters.
#include <cstdio>

#include "afx_input.h"
#include "editor_model.h"
#include "font_document.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"

using editorkit::CFontDocument;

namespace {
// Logical y of the top of the glyph area. Adding the pixel size P gives Y0, from which the value
// rows, the lock square and the kerning row are measured.
constexpr int kBase = 50;
const editorkit::FontModel* Model() { return editorkit::CurrentModel(); }
editorkit::MetricsEditSpec Spec(CWnd* owner, const CRect& rect, DWORD style, const std::string& text) {
  editorkit::MetricsEditSpec spec;
  spec.owner = owner;
  spec.rect = rect;
  spec.style = style;
  spec.id = IDC_METRICS_VALUE_EDIT;
  spec.text = text;
  return spec;
}
std::string Text(long v) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", v);
  return text;
}
}  // namespace

// Turns a client point into the scrolled coordinates in which the handles, boxes and cells are
// kept. The toClient lambda in OnLButtonDown goes the other way.
CPoint MetricsMain::Logical(CPoint p) const {
  const CPoint s = GetScrollPosition();
  return CPoint(p.x + s.x, p.y + s.y);
}

// Tests a strip as wide as the marker's base, from y 0 down to its base line, not the triangle
// itself. Where strips overlap, the lowest index wins. m_nDragHandle changes only on a hit, and
// the drag methods read it afterwards.
BOOL MetricsMain::HitHandle(CPoint p) {
  if (m_nSelected < 0) return FALSE;
  for (int h = 0; h < 3; ++h) {
    const int left = m_handles[h][2].x, right = m_handles[h][1].x, base = m_handles[h][1].y;
    if (p.x >= left && p.x <= right && p.y >= 0 && p.y <= base) {
      m_nDragHandle = h;
      return TRUE;
    }
  }
  return FALSE;
}

void MetricsMain::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  if (!EnsureChaTable()) return;
  CFontDocument* doc = GetFontDocument();
  MetricsFrmWnd* frame = Frame();
  if (!doc || !frame) return;
  CScreenDC screen;
  const int P = GetPixelSize(&screen);
  const CPoint p = Logical(point);
  const int Y0 = kBase + P;
  // Handles are tried before the characters because their strips run through the glyph area.
  // Tested later, a press on a marker would be taken as a selection.
  if (m_nSelected >= 0 && HitHandle(p)) {
    m_bDragging = 1;
    m_ptStart = m_ptLast = p;
    m_xBoxLeftStart = m_xBoxLeft;
    m_xBoxRightStart = m_xBoxRight;
    // The undo state is the character as this drag finds it in the font.
    QKCharData now;
    if (editorkit::ReadMetricsCharacter(doc, m_selCharNum, now) == 0) frame->SaveUndoState(now);
    else frame->SaveUndoState(m_selChar);
    // Capture keeps the moves and the release coming to this window when the pointer leaves it;
    // OnLButtonUp gives it back.
    SetCapture();
    return;
  }
  const CPoint scroll = GetScrollPosition();
  // Cells are computed in logical coordinates, but an edit control is placed in client ones. With
  // a vertical scroll of 40, a cell top at 260 becomes 220.
  auto toClient = [&](CRect r) {
    r.OffsetRect(-scroll.x, -scroll.y);
    return r;
  };
  MetricsInputWnd* form = Form();
  const bool kerning = form && (form->m_bAFMOpen || form->m_bFeatureOpen);
  const std::vector<Placed> line = WalkText(P);
  for (size_t n = 0; n < line.size(); ++n) {
    const Placed& c = line[n];
    const int x = c.x + c.offset, right = x + c.advance;
    // The kerning row is kept out of the column test because its cells straddle two characters.
    const bool inKernRow = p.y >= Y0 + 140 && p.y < Y0 + 160;
    if (!inKernRow && p.x > x && p.x < right) {
      if (p.y > Y0) {
        const CRect cells[3] = {CRect(x - c.offset, Y0 + 60, right, Y0 + 80), CRect(x - c.offset, Y0 + 80, right, Y0 + 100),
                                CRect(x - c.offset, Y0 + 100, right, Y0 + 120)};
        const int values[3] = {c.tw, c.lsb, c.rsb};
        for (int kind = 0; kind < 3; ++kind) {
          // PtInRect leaves out the bottom edge, so y = Y0 + 80 belongs to the second row alone. A
          // locked character opens no edit, yet the code still goes on to the lock square, so it
          // can be unlocked.
          if (!cells[kind].PtInRect(p) || IsLocked(c.number)) continue;
          QKCharData g;
          if (editorkit::ReadMetricsCharacter(doc, c.number, g) != 0) return;
          // Saved before the edit opens, while the character still has its old values.
          frame->SaveUndoState(g);
          if (Model())
            m_pValueEdit = Model()->OpenMetricEdit(
                Spec(this, toClient(cells[kind]), static_cast<DWORD>(m_nEditStyle), Text(values[kind])), &g, kind, doc);
          return;
        }
        // The lock square is 10 pixels wide around the column's centre. With P = 200, Y0 is 250
        // and cy 380, so it covers y 375 to 384.
        const int cx = (c.x + right) / 2, cy = Y0 + 130;
        if (CRect(cx - 5, cy - 5, cx + 5, cy + 5).PtInRect(p)) {
          if (IsLocked(c.number)) RemoveLock(c.number);
          else AddLock(c.number);
          Invalidate(TRUE);
        }
        return;
      }
      // The glyph area: the character becomes the selected one.
      QKCharData g;
      if (static_cast<int>(n) != m_nSelected || m_selCharNum != c.number) {
        // The read comes before the selection fields change, so a failed read leaves the earlier
        // selection whole.
        if (editorkit::ReadMetricsCharacter(doc, c.number, g) != 0) return;
        m_nSelected = static_cast<int>(n);
        m_xBoxLeft = x;
        m_xBoxRight = right;
        m_selLSB = g.m_header[9];
        m_selRSB = g.m_header[11];
        m_selCharNum = static_cast<std::uint16_t>(g.m_header[3]);
        m_selWidth = g.m_header[10];
        m_selChar.FreeArrays();
        m_selChar.CopyFrom(g);
        Invalidate(TRUE);
      }
      return;
    }
    if (inKernRow && kerning && n > 0) {
      const Placed& prev = line[n - 1];
      // The cell runs from the middle of the previous character to the middle of this one. With
      // prev.x 100, offset 0 and advance 40, left is 120; with c.x 140 and right 180, centre is
      // 160.
      const int left = (prev.x + prev.x + prev.offset + prev.advance) / 2, centre = (c.x + right) / 2;
      const CRect cell(left, Y0 + 140, centre, Y0 + 160);
      if (!cell.PtInRect(p) || IsLocked(c.number)) continue;
      int pair = c.pair;
      // A negative index means the two characters have no pair yet, so the click adds one under
      // their names. A side that has a class goes in under the class name if the member check is
      // on and the file kind is 2.
      if (pair < 0) {
        std::string l, r;
        m_kerning.NameOfNumber(prev.number, l);
        m_kerning.NameOfNumber(c.number, r);
        if (m_kerning.m_nFileKind == 2 && form && form->m_bAllMembersCheck) {
          char cl[20] = {}, cr[20] = {};
          m_kerning.FindGlyphClass(l.c_str(), cl);
          m_kerning.FindGlyphClass(r.c_str(), cr);
          if (cl[0]) l = cl;
          if (cr[0]) r = cr;
        }
        if (l.empty() || r.empty()) return;
        pair = m_kerning.AddPair(l.c_str(), r.c_str());
        if (pair < 0) return;
      }
      QKCharData g;
      // Unlike in the value cells, a failed read skips just the undo state; the kerning edit opens
      // all the same, as its value lives in the pair table.
      if (editorkit::ReadMetricsCharacter(doc, c.number, g) == 0) frame->SaveUndoState(g);
      if (Model())
        m_pValueEdit = Model()->OpenKerningEdit(
            Spec(this, toClient(cell), static_cast<DWORD>(m_nEditStyle), Text(m_kerning.Pair(pair).value)),
            m_kerning.m_hPairs, pair);
      return;
    }
  }
}

void MetricsMain::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bDragging || !(flags & MK_LBUTTON)) return;
  CScreenDC screen;
  const int P = GetPixelSize(&screen);
  const int B = BodySize();
  const CPoint p = Logical(point);
  m_ptLast = p;
  DrawDragStep(P, B, p);
}

// Shows one step of the drag on the screen and in the marker fields. The font is not touched until
// OnLButtonUp.
void MetricsMain::DrawDragStep(int P, int B, CPoint p) {
  const int dx = p.x - m_ptStart.x;
  // Pixels to font units, cut toward zero: dx = 12 with B = 1000 and P = 200 gives 60. The product
  // is formed in 64 bits so that it cannot overflow an int.
  const int E = static_cast<int>(static_cast<long long>(dx) * B / P);
  const int h = m_nDragHandle, top = kBase, Y0 = kBase + P;
  CDC* dc = GetDC();
  if (dc) OnPrepareDC(dc);
  // In this mode a line drawn twice restores what was under it, so each old line must be redrawn
  // at exactly its old place before its field changes.
  const int oldRop = dc ? dc->SetROP2(R2_NOTXORPEN) : 0;
  CPen grey(PS_SOLID, 1, RGB(192, 192, 192));
  auto line = [&](int x, int y1, int y2) {
    // The outline edges are -1 between drags, so the first step has nothing to take away.
    if (!dc || x < 0) return;
    CPen* old = dc->SelectObject(&grey);
    dc->MoveTo(x, y1);
    dc->LineTo(x, y2);
    dc->SelectObject(old);
  };
  // The dragged marker follows the pointer: drawn again at its old place (which takes
  // it away) and at the new one, with the same base line and apex height.
  const int apexY = m_handles[h][0].y, baseY = m_handles[h][1].y;
  if (dc) DrawHandle(dc, m_handles[h][0].x, baseY, h, false, h == 2);
  m_handles[h][0] = {p.x, apexY};
  m_handles[h][1] = {p.x + 5, baseY};
  m_handles[h][2] = {p.x - 5, baseY};
  if (dc) DrawHandle(dc, p.x, baseY, h, false, h == 2);
  const CRect lsbCell(m_xSelCellLeft, Y0 + 80, m_xSelCellRight, Y0 + 100);
  const CRect rsbCell(m_xSelCellLeft, Y0 + 100, m_xSelCellRight, Y0 + 120);
  if (h == 0) {
    line(m_xBoxLeft, 0, top + P);
    m_xBoxLeft = p.x;
    line(m_xBoxLeft, 0, top + P);
  } else if (h == 1) {
    line(m_xBoxRight, 0, top + P);
    m_xBoxRight = p.x;
    line(m_xBoxRight, 0, top + P);
  } else {
    // The outline's new edges.
    line(m_xInkLeft, top, Y0);
    line(m_xInkRight, top, Y0);
    // The box stays and the outline moves. With the box at 100, dx 10, bearing 50, width 500, P
    // 200 and B 1000, the edges are 120 and 220.
    m_xInkLeft = m_xBoxLeft + dx + static_cast<int>(static_cast<long long>(m_selLSB) * P / B);
    m_xInkRight = m_xInkLeft + static_cast<int>(static_cast<long long>(m_selWidth) * P / B);
    line(m_xInkLeft, top, Y0);
    line(m_xInkRight, top, Y0);
  }
  if (!dc) {
    Invalidate(FALSE);
    return;
  }
  // The value cells must replace what is on the screen, not combine with it.
  dc->SetROP2(R2_COPYPEN);
  // The values the drag gives.
  if (h == 0) {
    // Moving the left edge right takes from the left bearing, moving the right edge right adds to
    // the right one, and moving the outline shifts units between them. From 50 and 40 with E = 60:
    // -10, or 100, or 110 and -20.
    DrawValueCell(dc, lsbCell, m_selLSB - E);
  } else if (h == 1) {
    DrawValueCell(dc, rsbCell, m_selRSB + E);
  } else {
    DrawValueCell(dc, lsbCell, m_selLSB + E);
    DrawValueCell(dc, rsbCell, m_selRSB - E);
  }
  dc->SetROP2(oldRop);
  ReleaseDC(dc);
}

// Works out the distance again from the release point, then writes the character once. If it is
// locked or cannot be read, nothing is written and the repaint drops the drag's picture.
void MetricsMain::OnLButtonUp(UINT, CPoint point) {
  if (!m_bDragging) return;
  ReleaseCapture();
  CFontDocument* doc = GetFontDocument();
  CScreenDC screen;
  const int P = GetPixelSize(&screen);
  const int B = BodySize();
  m_xInkLeft = m_xInkRight = -1;
  const int dx = Logical(point).x - m_ptStart.x;
  const int D = static_cast<int>(static_cast<long long>(dx) * B / P);
  QKCharData g;
  // A fresh read means that the write changes just the metrics and keeps the rest as the font has
  // it.
  if (doc && !IsLocked(m_selCharNum) && editorkit::ReadMetricsCharacter(doc, m_selCharNum, g) == 0) {
    int L = g.m_header[9], R = g.m_header[11];
    if (m_nDragHandle == 0) L = m_selLSB - D;
    else if (m_nDragHandle == 1) R = m_selRSB + D;
    else L = m_selLSB + D, R = m_selRSB - D;
    g.m_lLeftEdge = g.m_header[12] - L;
    g.m_lRightEdge = R + g.m_header[13];
    // The total is kept equal to outline width plus both bearings: 500 - 10 + 40 gives 530.
    g.m_header[8] = static_cast<std::int16_t>(g.m_header[10] + R + L);
    g.m_header[9] = static_cast<std::int16_t>(L);
    g.m_header[11] = static_cast<std::int16_t>(R);
    if (editorkit::WriteMetricsCharacter(doc, g) == 0) {
      // Taken over only after a successful write, so the selection does not show bearings that the
      // font lacks.
      m_selLSB = L;
      m_selRSB = R;
    }
  }
  m_bDragging = 0;
  Invalidate(TRUE);
}

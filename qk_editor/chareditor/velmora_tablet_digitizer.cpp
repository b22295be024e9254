// The digitizer of the Digitization tool and the editor's handler of the tablet's pen
// packets: calibration by the two side bearings, points by the pen's buttons, closing
// contours into the character, the cross-hair and the read-out of the pen position.
#include "velmora_tablet_digitizer.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "corvex_point_edits.h"
#include "heptal.h"
#include "velmora_app.h"

namespace {
// Turns the packets of a tablet pen into points and hands each closed contour to the edited
// character. OnTabletPacket drives it: ReadTabletPacket updates position, pressure and button,
// presses in calibration steps 2 and 1 fix the two bearings, and in step 0 they add points until
// IsContourClosed agrees. The points lie in three parallel memory blocks for x, y and kind, which
// share m_nCount and m_nCapacity. Marks, lines and cross-hair are drawn in R2_NOTXORPEN mode, so a
// second identical drawing removes the first.
constexpr int kGrowth = 100;
}

CTabletDigitizer::CTabletDigitizer(ViewCharEditor* view) : m_pView(view) {
  Allocate();
  if (CheckTablet()) m_hContext = OpenTablet();
}

CTabletDigitizer::~CTabletDigitizer() {
  Free();
  if (m_hContext) WTClose(m_hContext);
  m_hContext = nullptr;
}

void CTabletDigitizer::Allocate() {
  m_nCapacity = kGrowth;
  // Four bytes for each float coordinate and two for each short kind; AddPoint must grow the
  // blocks with the same sizes.
  GetMemory(&m_hX, static_cast<SIZE_T>(m_nCapacity) * 4);
  GetMemory(&m_hY, static_cast<SIZE_T>(m_nCapacity) * 4);
  GetMemory(&m_hKind, static_cast<SIZE_T>(m_nCapacity) * 2);
}

void CTabletDigitizer::Free() {
  FreeHandle(&m_hX);
  FreeHandle(&m_hY);
  FreeHandle(&m_hKind);
}

int CTabletDigitizer::CheckTablet() {
  if (WTInfoA(0, 0, nullptr) == 0) return 0;  // no tablet interface: the mouse only
  UINT devices = 0;
  WTInfoA(WTI_INTERFACE, IFC_NDEVICES, &devices);
  if (devices == 0) {
    AfxMessageBox("No tablet attached:ndevices is ZERO", MB_OK);
    return 0;
  }
  return 1;
}

HCTX CTabletDigitizer::OpenTablet() {
  LOGCONTEXTA context{};
  WTInfoA(WTI_DEFCONTEXT, 0, &context);
  // Makes Wintab post a WT_PACKET message to the window for each packet, which is how
  // OnTabletPacket gets its serial number and context.
  context.lcOptions |= CXO_MESSAGES;
  context.lcMsgBase = WT_PACKET;
  context.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  // Buttons are reported as changes, not as a state mask: the low word is the button number, the
  // high word says whether it went down or up. ReadTabletPacket depends on this form.
  context.lcPktMode = PK_BUTTONS;
  context.lcMoveMask = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  context.lcBtnUpMask = context.lcBtnDnMask;
  context.lcOutOrgX = 0;
  context.lcOutOrgY = 0;
  return WTOpenA(m_pView ? m_pView->m_hWnd : nullptr, &context, TRUE);
}

CPoint CTabletDigitizer::MapPacket(DWORD x, DWORD y, CPoint lsb, CPoint rsb) {
  const float dx = static_cast<float>(rsb.x) - static_cast<float>(lsb.x),
              dy = static_cast<float>(rsb.y) - static_cast<float>(lsb.y);
  const float d = std::sqrt(dx * dx + dy * dy);
  float c = 1.0f, s = 0.0f;
  // Cosine and sine of the baseline from lsb to rsb. The packet is shifted to lsb and turned so
  // that this line becomes the x axis, without scaling. With lsb (100, 100) and rsb (100, 300), c
  // is 0 and s is 1, so packet (100, 250) maps to (150, 0). If both bearings nearly coincide, only
  // the shift remains.
  if (d >= 0.1f) c = dx / d, s = dy / d;
  const float px = static_cast<float>(x) - static_cast<float>(lsb.x);
  const float py = static_cast<float>(y) - static_cast<float>(lsb.y);
  const double mx = static_cast<double>(px * c + py * s), my = static_cast<double>(py * c - px * s);
  // Positions that do not fit the character coordinates are no position.
  if (!(std::fabs(mx) < 2147483520.0) || !(std::fabs(my) < 2147483520.0)) return CPoint(INT_MIN, INT_MIN);
  return CPoint(static_cast<int>(mx), static_cast<int>(my));
}

int CTabletDigitizer::ReadTabletPacket(HCTX context, UINT serial, int* pressure, int calibrating, CPoint lsb,
                                       CPoint rsb) {
  PACKET packet{};
  if (!WTPacket(context, serial, &packet)) return 0;
  // A position outside the range of the tablet's coordinates is refused whole.
  if (packet.pkX > static_cast<DWORD>(INT_MAX) || packet.pkY > static_cast<DWORD>(INT_MAX)) return 0;
  const CPoint mapped = calibrating ? MapPacket(packet.pkX, packet.pkY, CPoint(0, 0), CPoint(100, 0))
                                    : MapPacket(packet.pkX, packet.pkY, lsb, rsb);
  if (mapped.x == INT_MIN) return 0;
  // Only presses are kept, and they wait here until OnTabletPacket handles them. A press that
  // comes with unchanged position and pressure is thus handled with the next packet that brings a
  // change.
  if (HIWORD(packet.pkButtons) == TBN_DOWN) m_nButton = LOWORD(packet.pkButtons);
  const int newPressure = static_cast<int>(packet.pkNormalPressure & 0x7FFFFFFF);
  // Compared before the members are overwritten below. A return of 0 can mean an unchanged packet
  // or a refused one, which leaves the members as they were.
  const bool changed = newPressure != m_nPressure || mapped != m_ptPacket;
  m_nPressure = newPressure;
  m_ptPrevPacket = m_ptPacket;
  m_ptPacket = mapped;
  if (pressure) *pressure = m_nPressure;
  return changed ? 1 : 0;
}

BOOL CTabletDigitizer::IsContourClosed(float tolerance) {
  if (m_nCount < 1) return FALSE;
  HandleClass hx(m_hX, 1), hy(m_hY, 1);
  auto* xs = static_cast<float*>(hx.Lock());
  auto* ys = static_cast<float*>(hy.Lock());
  const int e = m_nCount - 1;
  const double dx = static_cast<double>(xs[e]) - xs[0], dy = static_cast<double>(ys[e]) - ys[0];
  if (std::sqrt(dx * dx + dy * dy) > tolerance) return FALSE;
  // Not a pure test: the last point is moved onto the first. With tolerance 5, first (10, 10) and
  // last (13, 14), the distance is 5, which still closes, and the last point becomes (10, 10).
  xs[e] = xs[0];
  ys[e] = ys[0];
  return TRUE;
}

void CTabletDigitizer::AddPoint(float x, float y, short kind) {
  // Grows while one slot is still free: with capacity 100 the blocks are enlarged when 99 points
  // are stored.
  if (m_nCapacity <= m_nCount + 1) {
    const int capacity = m_nCapacity + kGrowth;
    HGLOBAL nx = GlobalReAlloc(m_hX, static_cast<SIZE_T>(capacity) * 4, GMEM_MOVEABLE | GMEM_ZEROINIT);
    HGLOBAL ny = GlobalReAlloc(m_hY, static_cast<SIZE_T>(capacity) * 4, GMEM_MOVEABLE | GMEM_ZEROINIT);
    HGLOBAL nk = GlobalReAlloc(m_hKind, static_cast<SIZE_T>(capacity) * 2, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!nx || !ny || !nk) return;  // the point cannot be kept
    m_hX = nx, m_hY = ny, m_hKind = nk;
    m_nCapacity = capacity;
  }
  // Locked only after the growth, which may have moved the blocks.
  HandleClass hx(m_hX, 1), hy(m_hY, 1), hk(m_hKind, 1);
  static_cast<float*>(hx.Lock())[m_nCount] = x;
  static_cast<float*>(hy.Lock())[m_nCount] = y;
  static_cast<short*>(hk.Lock())[m_nCount] = kind;
  ++m_nCount;
}

// Throws the points away and returns to the first capacity; the blocks must not be in use by a
// caller at this time.
void CTabletDigitizer::ResetPoints() {
  Free();
  Allocate();
  m_nCount = 0;
}

// Like Y and Kind, does not check the index: i must lie between 0 and m_nCount - 1.
float CTabletDigitizer::X(int i) const {
  HandleClass h(m_hX, 1);
  return static_cast<const float*>(h.Lock())[i];
}
float CTabletDigitizer::Y(int i) const {
  HandleClass h(m_hY, 1);
  return static_cast<const float*>(h.Lock())[i];
}
short CTabletDigitizer::Kind(int i) const {
  HandleClass h(m_hKind, 1);
  return static_cast<const short*>(h.Lock())[i];
}

void CTabletDigitizer::DrawPointMarks(CDC* dc) { WalkMarks(dc, -1); }

void CTabletDigitizer::DrawPointMark(CDC* dc, int n) {
  // Also keeps -1 from reaching WalkMarks, where it means all marks; OnTabletPacket passes -1 when
  // no point is stored.
  if (n < 0 || n >= m_nCount) return;
  WalkMarks(dc, n);
}

void CTabletDigitizer::WalkMarks(CDC* dc, int only) {
  if (!dc || !m_pDisplay || m_nCount < 1) return;
  CPen start(PS_SOLID, 0, colStartColor), corner(PS_SOLID, 0, colCornerColor), curve(PS_SOLID, 0, colCurveColor),
      tangent(PS_SOLID, 0, colTangentColor);
  CPen* old = dc->SelectObject(&start);
  const int rop = dc->SetROP2(R2_NOTXORPEN);
  HandleClass hx(m_hX, 1), hy(m_hY, 1), hk(m_hKind, 1);
  auto* xs = static_cast<float*>(hx.Lock());
  auto* ys = static_cast<float*>(hy.Lock());
  const auto* ks = static_cast<const short*>(hk.Lock());
  if (m_nCount == 1) {
    // A single point has no neighbour to give a direction, so (1, 0) serves for both sides.
    if (only <= 0) m_pDisplay->lgemak(xs[0], ys[0], ks[0], 1.0f, 0.0f, 1.0f, 0.0f, 1, dc, 0.0f);
  } else {
    float inX = 0, inY = 0;
    // Walks from the first point even if one mark is wanted, because the incoming direction is
    // that of the segment before. The first point uses its outgoing direction for both, the last
    // its incoming one.
    for (int i = 0; i < m_nCount; ++i) {
      float outX = inX, outY = inY;
      if (i + 1 < m_nCount) {
        float length = 0;
        m_pDisplay->vektoc(&xs[i], &ys[i], &xs[i + 1], &ys[i + 1], &length, &outX, &outY);
      }
      if (i == 0) inX = outX, inY = outY;
      if (only < 0 || only == i) {
        CPen* pen = ks[i] == 12 ? &start : ks[i] == 13 ? &corner : ks[i] == 14 ? &curve : &tangent;
        dc->SelectObject(pen);
        m_pDisplay->lgemak(xs[i], ys[i], ks[i], inX, inY, outX, outY, 1, dc, 0.0f);
      }
      inX = outX, inY = outY;
    }
  }
  dc->SetROP2(rop);
  // The old pen must be back in the device context before the local pens are destroyed.
  dc->SelectObject(old);
}

// ------------------------------------------------------------------ the view's handler

LRESULT ViewCharEditor::OnTabletPacket(WPARAM serial, LPARAM context) {
  CTabletDigitizer* d = m_pDigitizer;
  if (!d) return 0;
  CDC* dc = m_hWnd ? GetDC() : nullptr;
  if (!dc) return 0;
  OnPrepareDC(dc);
  const int rop = dc->SetROP2(R2_NOTXORPEN);
  CRect client;
  GetClientRect(&client);
  // The visible area in character coordinates; it gives the cross-hair lines their length.
  const CRect area = ClientRectToChar(client.left, client.top, client.right, client.bottom);
  int pressure = 0;
  const int changed = d->ReadTabletPacket(reinterpret_cast<HCTX>(context), static_cast<UINT>(serial), &pressure,
                                          d->m_nCalibStep, d->m_ptLSB, d->m_ptRSB);
  if (changed) {
    if (d->m_nButton == -1) {
      // The calibration prompt in the box at the top left corner.
      const int saved = dc->SaveDC();
      // The prompt is placed in window pixels and drawn opaquely; SaveDC and RestoreDC keep the
      // character mapping and the inverting mode for the drawing that follows.
      dc->SetMapMode(MM_TEXT);
      dc->SetWindowOrg(0, 0);
      dc->SetViewportOrg(0, 0);
      dc->SetROP2(R2_COPYPEN);
      CRect box(0, 0, 130, 50);
      dc->FillSolidRect(&box, dc->GetBkColor());
      if (d->m_nCalibStep == 2) dc->DrawText("Input LSB", &box, DT_CENTER | DT_VCENTER);
      else if (d->m_nCalibStep == 1) dc->DrawText("Input RSB", &box, DT_CENTER | DT_VCENTER);
      dc->RestoreDC(saved);
    } else {
      const int button = d->m_nButton;
      // Buttons 0, 1 and 2 set a corner, tangent or curve point, and button 3 closes the contour.
      // Other buttons are ignored, but their press is still used up.
      short kind = button == 0 ? 13 : button == 1 ? 15 : button == 2 ? 14 : 0;
      if (kind != 0 || button == 3) {
        // The first point of a contour is a start point, whichever button set it.
        if (d->m_nCount == 0) kind = 12;
        if (d->m_nCalibStep == 2) {
          d->m_ptLSB = d->m_ptPacket;
          if (m_CharData.PointCount() == 0) m_CharData.m_lLeftEdge = 0;
          d->m_nCalibStep = 1;
        } else if (d->m_nCalibStep == 1) {
          d->m_ptRSB = d->m_ptPacket;
          // Only a character without points takes its edges from the tablet. The left edge was set
          // to 0, so bearings at x 1200 and 1950 give a right edge of 750. The subtraction is done
          // in 64 bits to avoid overflow.
          if (m_CharData.PointCount() == 0)
            m_CharData.m_lRightEdge = static_cast<std::int32_t>(static_cast<std::int64_t>(d->m_ptRSB.x) - d->m_ptLSB.x);
          d->m_nCalibStep = 0;
        } else {
          // The point is set where the cross-hair stands on the screen, which is the position of
          // the packet before this one.
          const float px = static_cast<float>(d->m_ptCrosshair.x), py = static_cast<float>(d->m_ptCrosshair.y);
          if (button != 3) d->AddPoint(px, py, kind);
          // Draws the mark of the point just added. Button 3 adds none, so the last mark is drawn
          // a second time and disappears.
          d->DrawPointMark(dc, d->m_nCount - 1);
          if ((kind != 12 || button == 3) && d->m_nCount >= 1) {
            // Button 3 passes a tolerance so large that practically any distance closes the
            // contour; otherwise the last point must lie within the hit tolerance of the first.
            if (!d->IsContourClosed(button == 3 ? 1.0e9f : m_fHitTolerance)) {
              if (d->m_nCount >= 2)
                m_pDisplay->DrawClipLine(dc, d->X(d->m_nCount - 2), d->Y(d->m_nCount - 2), d->X(d->m_nCount - 1),
                                         d->Y(d->m_nCount - 1));
            } else {
              SaveUndoState();
              d->DrawPointMark(dc, 0);
              // Goes over the provisional lines and marks a second time, up to the last point but
              // one: with 5 points, i runs from 1 to 3.
              for (int i = 1; i <= d->m_nCount - 2; ++i) {
                m_pDisplay->DrawClipLine(dc, d->X(i - 1), d->Y(i - 1), d->X(i), d->Y(i));
                d->DrawPointMark(dc, i);
              }
              const int contour = m_CharData.m_nContours;
              {
                // The inner block ends the life of these handle objects before ResetPoints frees
                // the memory they refer to.
                HandleClass hx(d->m_hX, 1), hy(d->m_hY, 1), hk(d->m_hKind, 1);
                Corvex_AddContour(&m_CharData, static_cast<short*>(hk.Lock()), static_cast<float*>(hx.Lock()),
                                  static_cast<float*>(hy.Lock()), d->m_nCount);
              }
              d->ResetPoints();
              // The count tells whether the contour was really added; only then is the last
              // contour the new one and may be drawn. The digitized points are gone in either
              // case.
              if (m_CharData.m_nContours > contour) {
                m_pDisplay->DisplayQKContour(dc, &m_CharData, m_CharData.m_nContours - 1, m_DisplayMode,
                                             m_colFillDisplay, m_colFillDisplay);
                if (m_IsMarksSet)
                  m_pDisplay->ShowQKContourMarks(dc, &m_CharData, m_CharData.m_nContours - 1, m_colStart, m_colCorner,
                                                 m_colCurve, m_colTangent, 10, 1.0f);
              }
            }
          }
        }
      }
      // Uses up the press, so the next packet without a button adds nothing.
      d->m_nButton = -1;
    }
  }
  d->m_ptTablet = d->m_ptPacket;
  char text[64];
  std::snprintf(text, sizeof text, "X = %ld Y = %ld ", static_cast<long>(d->m_ptTablet.x),
                static_cast<long>(d->m_ptTablet.y));
  ShowStatusText(text);
  // The cross-hair: away from the old place, onto the new one.
  const CPoint& o = d->m_ptCrosshair;
  m_pDisplay->DrawClipLine(dc, static_cast<float>(area.left), static_cast<float>(o.y), static_cast<float>(area.right),
                           static_cast<float>(o.y));
  m_pDisplay->DrawClipLine(dc, static_cast<float>(o.x), static_cast<float>(area.bottom), static_cast<float>(o.x),
                           static_cast<float>(area.top));
  const CPoint& n = d->m_ptTablet;
  m_pDisplay->DrawClipLine(dc, static_cast<float>(area.left), static_cast<float>(n.y), static_cast<float>(area.right),
                           static_cast<float>(n.y));
  m_pDisplay->DrawClipLine(dc, static_cast<float>(n.x), static_cast<float>(area.bottom), static_cast<float>(n.x),
                           static_cast<float>(area.top));
  // Set after the drawing, because o refers to this member and the old lines had to be drawn
  // first. The next packet removes the cross at this position and takes a new point from it.
  d->m_ptCrosshair = d->m_ptTablet;
  dc->SetROP2(rop);
  ReleaseDC(dc);
  return 0;
}

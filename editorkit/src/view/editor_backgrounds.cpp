/*
 * Places background glyphs behind the edited one and draws them. The shift functions measure how
 * far the background's reference position lies from the edited glyph's, and the drawing code moves
 * it by the negative of that. SettleOutlineBackground scales and shifts an outline background
 * once, in its own data; for a scan background, ratio and shift are worked out again at each
 * paint.
 */
#include "editor_backgrounds.h"

#include <cmath>

#include "corvex_transform.h"

namespace editorkit {

namespace {

float ScanRatio(const SCBackgroundRecord& bg, int fontBody) {
  const int scBody = BackgroundBody(static_cast<std::uint16_t>(bg.m_header[60]));
  return static_cast<float>(static_cast<double>(fontBody) / static_cast<double>(scBody));
}
}  // namespace

int ScanBackgroundShiftOf(const SCBackgroundRecord& bg, const QKCharData& edited, int fontBody) {
  return ScanBackgroundShift(bg.m_nMode, bg.m_glyph.m_header, edited.m_header, ScanRatio(bg, fontBody));
}

// The modes line up left bearing, right bearing, centre, left edge or right edge. In mode 3, xmin
// 120 against 100 gives 20, so the caller moves the background by -20. Halves are cut toward zero:
// 15.5 - 15 gives 0.
int OutlineBackgroundShift(int mode, const std::int16_t* b, const std::int16_t* c) {
  const int lsbB = b[9], rsbB = b[11], xminB = b[12], xmaxB = b[13];
  const int lsbE = c[9], rsbE = c[11], xminE = c[12], xmaxE = c[13];
  double d = 0;
  switch (mode) {
    case 0: d = (xminB - lsbB) - (xminE - lsbE); break;
    case 1: d = (rsbB + xmaxB) - (rsbE + xmaxE); break;
    case 2: d = (xminB + xmaxB) / 2.0 - (xminE + xmaxE) / 2.0; break;
    case 3: d = xminB - xminE; break;
    case 4: d = xmaxB - xmaxE; break;
    default: return 0;
  }
  return static_cast<int>(std::trunc(d));
}

// Like OutlineBackgroundShift, but r first brings the scan's values to font units, and its xmin
// counts one lower, as in ScanBackgroundBox. In mode 3, xmin 101 with r 2 against 150 gives 100 *
// 2 - 150 = 50.
int ScanBackgroundShift(int mode, const std::int16_t* b, const std::int16_t* c, float r) {
  const float lsbB = b[9], rsbB = b[11], xminB = b[12], xmaxB = b[13];
  const float lsbE = c[9], rsbE = c[11], xminE = c[12], xmaxE = c[13];
  float d = 0;
  switch (mode) {
    case 0: d = ((xminB - 1) - lsbB) * r - (xminE - lsbE); break;
    case 1: d = (rsbB + xmaxB) * r - (rsbE + xmaxE); break;
    case 2: d = ((xminB - 1 + xmaxB) / 2) * r - (xminE + xmaxE) / 2; break;
    case 3: d = (xminB - 1) * r - xminE; break;
    case 4: d = xmaxB * r - xmaxE; break;
    default: return 0;
  }
  return static_cast<int>(std::trunc(d));
}

void SettleOutlineBackground(OutlineBackgroundRecord& bg, const QKCharData& edited) {
  QKCharData& g = bg.m_glyph;
  // Scaling comes before the shift, which has to measure the scaled glyph. The factors go back to
  // 1 so that the next paint does not scale again.
  if (bg.m_fXScale != 1.0f || bg.m_fYScale != 1.0f) {
    Corvex_ScaleChar(&g, bg.m_fXScale, bg.m_fYScale, 0, 0, 0);
    g.m_header[9] = static_cast<std::int16_t>(static_cast<int>(g.m_header[9] * bg.m_fXScale));
    g.m_header[11] = static_cast<std::int16_t>(static_cast<int>(g.m_header[11] * bg.m_fXScale));
    bg.m_fXScale = bg.m_fYScale = 1.0f;
  }
  if (bg.m_nMode >= 0 && bg.m_nMode < 10) {
    const int d = OutlineBackgroundShift(bg.m_nMode, g.m_header, edited.m_header);
    if (d != 0) Corvex_ShiftChar(&g, static_cast<float>(-d), 0);
    // Adding 10 marks the mode as settled: 3 becomes 13, and later paints leave the glyph in place
    // even if the edited glyph's extents change.
    bg.m_nMode += 10;
  }
}

void ScanBackgroundBox(const SCBackgroundRecord& bg, int fontBody, float box[4]) {
  const float r = ScanRatio(bg, fontBody);
  const std::int16_t* h = bg.m_glyph.m_header;
  // The offset is added after scaling: h[12] = 11, scale 1, ratio 2 and offset 5 give 10 * 2 + 5 =
  // 25. Mode shift and rotation do not enter the box.
  box[0] = (h[12] - 1) * bg.m_fXScale * r + bg.m_fXOffset;
  box[1] = (h[14] - 1) * bg.m_fYScale * r + bg.m_fYOffset;
  box[2] = h[13] * bg.m_fXScale * r + bg.m_fXOffset;
  box[3] = h[15] * bg.m_fYScale * r + bg.m_fYOffset;
}

void DrawScanBackground(Dorvel& d, CDC* dc, SCBackgroundRecord& bg, const QKCharData& edited, int fontBody,
                        COLORREF color) {
  if (!bg.m_bShown || !bg.m_glyph.HoldsCharacter()) return;
  const int scBody = BackgroundBody(static_cast<std::uint16_t>(bg.m_header[60]));
  const int shift = ScanBackgroundShiftOf(bg, edited, fontBody);
  d.DisplaySCCharacter(dc, &bg.m_glyph, color, bg.m_fXOffset, bg.m_fYOffset, bg.m_fXScale, bg.m_fYScale,
                       static_cast<float>(scBody), bg.m_fRotation, static_cast<float>(fontBody),
                       static_cast<float>(-shift));
}

namespace {
// An outline background settled, drawn in the outline colour and, with its marks flag,
// its marks.
template <class Draw, class Marks>
void DrawOutlineBackground(CDC* dc, OutlineBackgroundRecord& bg, const QKCharData& edited, COLORREF color, Draw draw,
                           Marks marks) {
  // A hidden or empty background is not settled; its scale and mode wait until it is drawn.
  if (!bg.m_bShown || bg.m_glyph.PointCount() <= 0) return;
  SettleOutlineBackground(bg, edited);
  WithPen(dc, color, draw);
  if (bg.m_bMarks) marks();
}
}  // namespace

void DrawQKBackground(Feylon& d, CDC* dc, OutlineBackgroundRecord& bg, const QKCharData& edited,
                      const BackgroundStyle& s) {
  QKCharData* g = &bg.m_glyph;
  DrawOutlineBackground(
      dc, bg, edited, s.outline, [&] { d.DisplayQKCharacter(dc, g, s.mode, s.outline); },
      [&] { d.ShowQKCharMarks(dc, g, s.start, s.qkCorner, s.curve, s.tangent, 10, 1.0f); });
}

void DrawBEBackground(Tamrix& d, CDC* dc, OutlineBackgroundRecord& bg, const QKCharData& edited,
                      const BackgroundStyle& s) {
  QKCharData* g = &bg.m_glyph;
  DrawOutlineBackground(
      dc, bg, edited, s.outline, [&] { d.DisplayBECharacter(dc, g, s.mode, s.outline); },
      [&] {
        d.ShowBeCharMarks(dc, g, s.start, s.corner, s.curve, s.tangent, 10, 1.0f, s.beMarkSize, s.beHideControlPoints);
      });
}

}  // namespace editorkit

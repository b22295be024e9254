// The background characters of a character editor: an SC scan, a QK and a BE outline
// shown behind the edited character, each aligned with it by a position mode (0 LSB,
// 1 RSB, 2 centre, 3 x minimum, 4 x maximum). An outline background is scaled to the
// font's body and aligned once, at the first paint after it was set (its mode then
// reads 10 more); the scan is aligned anew at every paint and never changed.
#pragma once
#include <cstdint>
#include <string>

#include "dorvel.h"
#include "file_access.h"
#include "feylon.h"
#include "qk_char_data.h"
#include "sc_char_data.h"
#include "tamrix.h"

namespace editorkit {

// A QK or BE background character (empty until a background is defined).
struct OutlineBackgroundRecord {
  int m_nMode = 0;
  int m_bShown = 0;
  int m_bMarks = 0;
  float m_fXOffset = 0, m_fYOffset = 0;
  float m_fXScale = 1.0f, m_fYScale = 1.0f;
  float m_fRotation = 0;
  int m_nBodySize = 15000;
  std::string m_strFontPath;
  QKCharData m_glyph;
  QKFontHeader m_header{};
};

// The SC background character.
struct SCBackgroundRecord {
  int m_nMode = 0;
  int m_bShown = 0;
  int m_bFlag = 0;
  float m_fXOffset = 0, m_fYOffset = 0;
  float m_fXScale = 1.0f, m_fYScale = 1.0f;
  float m_fRotation = 0;
  std::string m_strFontPath;
  SCCharData m_glyph;
  std::int16_t m_header[79] = {};
};

// Draws with a solid pen of width 0 in a colour, the previous pen restored.
template <class Draw>
void WithPen(CDC* dc, COLORREF color, Draw draw) {
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  draw();
  dc->SelectObject(old);
}

// The body size a font header word gives; 0 reads as 15000, as everywhere else, so
// that a scale between two bodies is always defined.
inline int BackgroundBody(std::uint16_t word) { return word == 0 ? 15000 : word; }

// The shift that aligns an outline background b (header words) with the edited
// character c by a mode; any other mode gives 0.
int OutlineBackgroundShift(int mode, const std::int16_t* b, const std::int16_t* c);
// The same for a scan b (its x minimum counted from 1) whose values are first brought
// to the font's body by r.
int ScanBackgroundShift(int mode, const std::int16_t* b, const std::int16_t* c, float r);
// The shift of a scan aligned with the edited character by its own mode.
int ScanBackgroundShiftOf(const SCBackgroundRecord& bg, const QKCharData& edited, int fontBody);
// A pending scale (side bearings with it) and the alignment applied once to the held
// glyph.
void SettleOutlineBackground(OutlineBackgroundRecord& bg, const QKCharData& edited);
// The tracker box of the scan in glyph units (left, top, right, bottom).
void ScanBackgroundBox(const SCBackgroundRecord& bg, int fontBody, float box[4]);

// What the backgrounds are drawn with. A QK background's corner marks take `qkCorner`.
struct BackgroundStyle {
  COLORREF scan = 0, outline = 0;  // the SC colour; the QK and BE one
  COLORREF start = 0, qkCorner = 0, corner = 0, curve = 0, tangent = 0;
  long beMarkSize = 3;
  int beHideControlPoints = 0;
  DisplayMode mode = kDisplayFilled;
};

// The three layers in their order (scan, QK, BE), each when shown and holding a
// character, on a screen device only.
template <class Display>
void DrawBackgrounds(Display& d, CDC* dc, SCBackgroundRecord& sc, OutlineBackgroundRecord& qk,
                     OutlineBackgroundRecord& be, const QKCharData& edited, int fontBody, const BackgroundStyle& s);

// The pieces of the drawing, one per library.
void DrawScanBackground(Dorvel& d, CDC* dc, SCBackgroundRecord& bg, const QKCharData& edited, int fontBody,
                        COLORREF color);
void DrawQKBackground(Feylon& d, CDC* dc, OutlineBackgroundRecord& bg, const QKCharData& edited,
                      const BackgroundStyle& s);
void DrawBEBackground(Tamrix& d, CDC* dc, OutlineBackgroundRecord& bg, const QKCharData& edited,
                      const BackgroundStyle& s);

template <class Display>
void DrawBackgrounds(Display& d, CDC* dc, SCBackgroundRecord& sc, OutlineBackgroundRecord& qk,
                     OutlineBackgroundRecord& be, const QKCharData& edited, int fontBody, const BackgroundStyle& s) {
  if (!dc || dc->IsPrinting()) return;
  DrawScanBackground(d, dc, sc, edited, fontBody, s.scan);
  DrawQKBackground(d, dc, qk, edited, s);
  DrawBEBackground(d, dc, be, edited, s);
}

}  // namespace editorkit

// A caption control: its text, with a drop shadow, on a horizontal colour gradient.
#pragma once
#include <string>

#include "afx_ctrl.h"
#include "afx_gdi.h"

class CGradientText : public CStatic {
 public:
  CGradientText();
  // A font of the face and height (character set 128) for the caption, its colours and
  // its text. The second argument is not used.
  void SetCaption(const char* text, int unused, const char* face, int height, COLORREF textColor,
                  COLORREF shadowColor, COLORREF gradientStart, COLORREF gradientEnd);
  void OnPaint(CDC* dc) override;
  // The picture of a client area of the size: 60 bands from the start to the end colour,
  // the shown text centred in the shadow colour and again 4 pixels up and left in the
  // text colour.
  void PaintInto(CDC* dc, int width, int height);
  // The colour of band i (0 to 59): each of red, green and blue stepped by the whole
  // part of (end - start) / 59.
  static COLORREF BandColor(COLORREF start, COLORREF end, int band);

  std::string m_strCaption, m_strShown;
  std::string m_strFace = "MS Sans Serif";
  int m_nHeight = 24;
  COLORREF m_textColor = 0x00FF00, m_shadowColor = 0x000000;
  COLORREF m_gradientStart = 0xC69E7B, m_gradientEnd = 0xFF0000;
  CFont m_font;

 private:
  void MakeFont(BYTE charSet);
};

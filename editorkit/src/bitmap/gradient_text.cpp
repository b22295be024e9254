// The gradient caption control.
#include "gradient_text.h"

#include <cstring>

namespace {
constexpr int kBands = 60;
constexpr int kShadowOffset = 4;
constexpr COLORREF kActiveCaption = RGB(0, 84, 227);
}  // namespace

CGradientText::CGradientText() {
  m_strCaption = m_strShown = "The quick brown fox jumps over the lazy dog. 1234567890";
  MakeFont(0);
}

void CGradientText::MakeFont(BYTE charSet) {
  LOGFONT lf{};
  lf.lfHeight = m_nHeight;
  lf.lfCharSet = charSet;
  // At most size - 1 characters are copied into the zeroed structure, so a long face name is cut
  // and still ends in a zero.
  std::strncpy(lf.lfFaceName, m_strFace.c_str(), sizeof lf.lfFaceName - 1);
  m_font.CreateFontIndirect(&lf);
}

// The unnamed second argument is ignored. Face and height must be stored before MakeFont reads
// them; a null text or face counts as empty.
void CGradientText::SetCaption(const char* text, int, const char* face, int height, COLORREF textColor,
                               COLORREF shadowColor, COLORREF gradientStart, COLORREF gradientEnd) {
  m_strFace = face ? face : "";
  m_nHeight = height;
  MakeFont(128);
  m_textColor = textColor;
  m_shadowColor = shadowColor;
  m_gradientStart = gradientStart;
  m_gradientEnd = gradientEnd;
  m_strCaption = m_strShown = text ? text : "";
  // Before the window exists the values are only kept, and the first paint picks them up.
  if (m_hWnd) {
    SetWindowText(m_strCaption.c_str());
    Invalidate();
  }
}

COLORREF CGradientText::BandColor(COLORREF start, COLORREF end, int band) {
  // The step is divided first and in integers: from 0 to 255 it is 255 / 59 = 4, so band 59
  // reaches 236.
  auto channel = [band](int s, int e) { return s + band * ((e - s) / (kBands - 1)); };
  return RGB(channel(GetRValue(start), GetRValue(end)), channel(GetGValue(start), GetGValue(end)),
             channel(GetBValue(start), GetBValue(end)));
}

void CGradientText::PaintInto(CDC* dc, int width, int height) {
  const RECT client{0, 0, width, height};
  dc->FillSolidRect(&client, kActiveCaption);
  dc->SetBkMode(TRANSPARENT);
  const int band = width / kBands;
  for (int i = 0; i < kBands; ++i) {
    // The last band takes up the remainder: at width 130 each band is 2 wide and the last runs
    // from 118 to 130. Below 60 pixels band is 0 and the last one fills everything.
    const RECT r{i * band, 0, i == kBands - 1 ? width : (i + 1) * band, height};
    dc->FillSolidRect(&r, BandColor(m_gradientStart, m_gradientEnd, i));
  }
  CFont* old = dc->SelectObject(&m_font);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  RECT r = client;
  dc->SetTextColor(m_shadowColor);
  dc->DrawText(m_strShown.c_str(), -1, &r, format);
  // Only left and top move, so the centred text shifts by half the offset, 2 pixels, over the
  // shadow drawn before it.
  r.left -= kShadowOffset;
  r.top -= kShadowOffset;
  dc->SetTextColor(m_textColor);
  dc->DrawText(m_strShown.c_str(), -1, &r, format);
  dc->SelectObject(old);
}

void CGradientText::OnPaint(CDC* dc) {
  // The whole client area at its place: the picture is not shifted with the text.
  CRect client;
  GetClientRect(&client);
  PaintInto(dc, client.Width(), client.Height());
}

// The gradient caption control: its bands, its defaults, and the main page's two
// captions.
#include <gtest/gtest.h>

#include <QTimer>

#include "gradient_text.h"
#include "ostrel.h"
#include "raster_dc.h"
#include "scoped_temp_dir.h"

namespace {
// Checks the gradient caption control alone and inside the running program. The first tests read a
// new control's fields and paint into a memory raster whose pixels are compared with computed
// colours. The last starts the application and reads the main page's captions from a timer while
// the sheet is open.
TEST(OstrelCaptions, ANewControlHasTheSampleTextAndItsColours) {
  CGradientText t;
  EXPECT_EQ(t.m_strCaption, "The quick brown fox jumps over the lazy dog. 1234567890");
  EXPECT_EQ(t.m_strShown, t.m_strCaption);
  EXPECT_EQ(t.m_strFace, "MS Sans Serif");
  EXPECT_EQ(t.m_nHeight, 24);
  EXPECT_EQ(t.m_textColor, 0x00FF00u);
  EXPECT_EQ(t.m_shadowColor, 0x000000u);
  EXPECT_EQ(t.m_gradientStart, 0xC69E7Bu);
  EXPECT_EQ(t.m_gradientEnd, 0xFF0000u);
}

TEST(OstrelCaptions, SixtyBandsStepEachChannelByTheWholePartOfItsStep) {
  CGradientText t;
  t.SetCaption("", 0, "Arial", 16, 0x00FF00, 0x000000, 0xC69E00, 0x8D311D);
  EXPECT_EQ(t.m_font.m_lf.lfCharSet, 128);
  EXPECT_EQ(t.m_font.m_lf.lfHeight, 16);
  EXPECT_EQ(std::string(t.m_font.m_lf.lfFaceName), "Arial");
  // 125 pixels: bands of 2, the last one reaching the right edge (pixels 118 to 124).
  constexpr int w = 125, h = 20;
  CRasterDC dc(w, h);
  t.PaintInto(&dc, w, h);
  for (int band = 0; band < 60; ++band) {
    SCOPED_TRACE(band);
    // Only green changes, by -1 a band (0x9E down to 0x63); red stays 0, blue 0xC6.
    const COLORREF expected = RGB(0x00, 0x9E - band, 0xC6);
    EXPECT_EQ(CGradientText::BandColor(0xC69E00, 0x8D311D, band), expected);
    EXPECT_EQ(dc.GetPixel(band * 2, 0), expected);
    EXPECT_EQ(dc.GetPixel(band * 2 + 1, h - 1), expected);
  }
  // 125 / 60 gives 2 pixels a band, so 60 bands cover 120 and the last colour must also fill the
  // remaining 5.
  EXPECT_EQ(dc.GetPixel(w - 1, h / 2), RGB(0x00, 0x63, 0xC6));
  // Steps that go up, and the sample's own colours.
  EXPECT_EQ(CGradientText::BandColor(0x000000, 0x3B3B3B, 59), 0x3B3B3Bu);
  // Steps are cut towards zero: over 59 steps red falls 123 (2.08, so 2), green 158 (2.68, so 2),
  // and blue rises 57, less than one a step, so it stays.
  EXPECT_EQ(CGradientText::BandColor(0xC69E7B, 0xFF0000, 1), RGB(0x7B - 2, 0x9E - 2, 0xC6));
}

TEST(OstrelCaptions, TheShadowLiesUnderTheTextOnTheGradient) {
  CGradientText t;
  // Both gradient ends are white, so pure green and pure black pixels can come only from the text
  // and its shadow.
  t.SetCaption("IIII", 0, "Arial", 24, RGB(0, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255));
  constexpr int w = 120, h = 40;
  CRasterDC dc(w, h);
  t.PaintInto(&dc, w, h);
  int text = 0, shadow = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      text += c == RGB(0, 255, 0);
      shadow += c == RGB(0, 0, 0);
    }
  EXPECT_GT(text, 0) << "the text in its colour";
  EXPECT_GT(shadow, 0) << "the shadow shows beside it";
}

TEST(OstrelCaptions, TheMainPageGivesItsHiddenCaptionsTheirTexts) {
  ScopedConfigHome home;
  COstrelApp app;
  std::string input, output;
  bool hidden = false;
  // Queued before InitInstance, this runs once the sheet's event loop turns; pressing OK at its
  // end lets InitInstance return. The results are copied out because they are checked after
  // ExitInstance.
  QTimer::singleShot(0, [&] {
    ZQPPTiff& page = app.m_pSheet->m_pageTiff;
    input = page.m_captionInput.m_strShown;
    output = page.m_captionOutput.m_strShown;
    hidden = !page.GetDlgItem(IDC_CAPTION_INPUT)->IsWindowVisible() &&
             !page.GetDlgItem(IDC_CAPTION_OUTPUT)->IsWindowVisible();
    app.m_pSheet->PressButton(PSBTN_OK);
  });
  EXPECT_FALSE(app.InitInstance());
  app.ExitInstance();
  EXPECT_EQ(input, "Input Option(s)");
  EXPECT_EQ(output, "Output Option(s)");
  EXPECT_TRUE(hidden);
}
}  // namespace

// The font format of real fonts: TeX Gyre OpenType fonts (CFF outlines), also under
// the extension .ttf, DejaVu and Liberation TrueType fonts, and a font cut inside its
// table directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_test.h"
#include "format_converter.h"

namespace {
TEST(FormatEvaluationOutside, RealFonts) {
  UseDataFolder();
  CZVXFormatConverter c;
  ScopedTempDir tmp;
  const char* gyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const char* liberation = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
  for (const char* f : {gyre, dejavu, liberation})
    if (!std::filesystem::exists(f)) GTEST_SKIP() << f << " is not installed";
  EXPECT_EQ(c.EvalFontFormat(gyre), 11);
  std::filesystem::copy_file(gyre, tmp / "termes.ttf");
  EXPECT_EQ(c.EvalFontFormat((tmp / "termes.ttf").c_str()), 11);
  EXPECT_EQ(c.EvalFontFormat(dejavu), 9);
  EXPECT_EQ(c.EvalFontFormat(liberation), 9);
  // the "CFF " record of TeX Gyre lies in its table directory; cut before it
  const std::string data = ReadAll(gyre);
  const size_t cff = data.find("CFF ");
  ASSERT_NE(cff, std::string::npos);
  ASSERT_LT(cff, 12 + 16 * 40u);
  tmp.Write("cut.otf", data.substr(0, cff + 8));
  EXPECT_EQ(c.EvalFontFormat((tmp / "cut.otf").c_str()), 9);
}
}  // namespace

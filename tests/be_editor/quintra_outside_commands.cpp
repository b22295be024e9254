// Whole fonts through Quintra's shipped start-up with the desktop's own dialogs: File>
// Import Font of TeX Gyre Heros (OpenType CFF), of a QK font made of DejaVu Sans and of a
// BE font of body 1000 makes BE fonts of body 15000 that Kerbol reads back.
#include <cstdint>
#include <cstring>
#include <algorithm>

#include "format_converter.h"
#include "be_font_reader.h"
#include "velmora_fonts.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

constexpr const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

TEST_F(QuintraStart, ImportFontOfTexGyreHerosMakesTheBeFontAndOpensIt) {
  ScopedTempDir dir;
  const std::string be = dir / "heros.be";
  Driver d;
  d.Then([&] {
    d.Answer_(ChooseFile(kHeros));
    d.Answer_(ChooseFile(be));
    Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const be_font::Font f = be_font::Read(be);
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(f.bodySize, 15000);
  EXPECT_GT(f.numbers.size(), 200u);
  EXPECT_EQ(f.BadReads(), 0);
  EXPECT_GT(f.Drawn(), 200);
}

// A QK font of DejaVu Sans (made by the converter's batch import) and a BE font of body
// 1000 both come in through "All Files": each becomes a BE font of body 15000, its
// characters those of the source, scaled.
TEST_F(QuintraStart, ImportFontTakesAQkFontAndABeFontOfAnotherBody) {
  ScopedTempDir dir;
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string qk = dir / "dejavu.qk", small = dir / "small.qk", smallBe = dir / "small.be";
  {
    CZVXFormatConverter converter;
    ASSERT_EQ(converter.ConvertToBEQK(dejavu.c_str(), (std::string(KORRIN_BINARY_DIR) + "/share/tarsel/korrinotf.cha").c_str(),
                                      15000, 1, qk.c_str()),
              0);
    ASSERT_TRUE(velmora_fonts::MakeFont(small, 0, 5, 65, 1000));
    ASSERT_EQ(converter.ConvertQKtoBE(small.c_str(), 1000, smallBe.c_str()), 0);
  }
  const be_font::Font bodyThousand = be_font::Read(smallBe);
  ASSERT_EQ(bodyThousand.bodySize, 1000);
  const std::string fromQk = dir / "from_qk.be", fromBe = dir / "from_be.be";
  Driver d;
  for (const auto& road : {std::pair{qk, fromQk}, std::pair{smallBe, fromBe}}) {
    d.Then([&, from = road.first, to = road.second] {
      d.Answer_(ChooseFile(from));
      d.Answer_(ChooseFile(to));
      Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
    });
  }
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const be_font::Font a = be_font::Read(fromQk);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.bodySize, 15000);
  EXPECT_EQ(a.BadReads(), 0);
  EXPECT_GT(a.Drawn(), 500) << "DejaVu Sans's characters";
  const be_font::Font b = be_font::Read(fromBe);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.bodySize, 15000);
  EXPECT_EQ(b.numbers, bodyThousand.numbers);
  ASSERT_EQ(b.chars.size(), bodyThousand.chars.size());
  for (size_t i = 0; i < b.chars.size(); ++i) {
    const float top = bodyThousand.chars[i].top;
    EXPECT_NEAR(b.chars[i].top, 15.0f * top, 15.0f + 0.01f * 15.0f * top) << i;
  }
}

}  // namespace

// Whole fonts through Quintra's shipped start-up with the desktop's own dialogs: File>
// Import Font of TeX Gyre Heros (OpenType CFF), of a QK font made of DejaVu Sans and of a
// BE font of body 1000 makes BE fonts of body 15000 that Kerbol reads back.
#include <cstdint>
#include <cstring>
#include <algorithm>

#include "format_converter.h"
#include "kerbol.h"
#include "velmora_fonts.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

constexpr const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

// The character numbers and the body size of a BE font as Kerbol reads it back, each
// character read (a status other than 0 is kept).
struct BeFont {
  int status = -1, bodySize = 0, badReads = 0, drawn = 0;
  std::vector<int> numbers;
  std::vector<float> tops;  // the highest y of each character
};
BeFont ReadBack(const std::string& path) {
  BeFont f;
  KorrinFileAccessParam a;
  a.m_nContainerKind = 2;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = 42;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenExistingFont(&a, &h);
  f.status = a.m_nStatus;
  if (f.status != 0) return f;
  f.bodySize = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&a, &h, &index);
  {
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; w && i < static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount)); ++i) f.numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int n : f.numbers) {
    QKCharData g;
    a.m_nStatus = 0;
    Kerbol_GetCharKXY(&a, n, &g);
    if (a.m_nStatus != 0) ++f.badReads;
    if (g.PointCount() > 0) ++f.drawn;
    float top = 0;
    if (g.m_hY && g.PointCount() > 0) {
      HandleClass y(g.m_hY, 1);
      const auto* v = static_cast<const float*>(y.Lock());
      top = *std::max_element(v, v + g.PointCount());
    }
    f.tops.push_back(top);
  }
  Kerbol_CloseFont(&a);
  return f;
}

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
  const BeFont f = ReadBack(be);
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(f.bodySize, 15000);
  EXPECT_GT(f.numbers.size(), 200u);
  EXPECT_EQ(f.badReads, 0);
  EXPECT_GT(f.drawn, 200);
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
  const BeFont bodyThousand = ReadBack(smallBe);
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
  const BeFont a = ReadBack(fromQk);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.bodySize, 15000);
  EXPECT_EQ(a.badReads, 0);
  EXPECT_GT(a.drawn, 500) << "DejaVu Sans's characters";
  const BeFont b = ReadBack(fromBe);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.bodySize, 15000);
  EXPECT_EQ(b.numbers, bodyThousand.numbers);
  ASSERT_EQ(b.tops.size(), bodyThousand.tops.size());
  for (size_t i = 0; i < b.tops.size(); ++i)
    EXPECT_NEAR(b.tops[i], 15.0f * bodyThousand.tops[i], 15.0f + 0.01f * 15.0f * bodyThousand.tops[i]) << i;
}

}  // namespace

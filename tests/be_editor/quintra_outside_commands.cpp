// Whole fonts through Quintra's shipped start-up with the desktop's own dialogs: File>
// Import Font of TeX Gyre Heros (OpenType CFF) makes the BE font and opens it, and the
// fonts it makes are read back by Kerbol.
#include <cstdint>
#include <cstring>

#include "kerbol.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

constexpr const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

// The character numbers and the body size of a BE font as Kerbol reads it back, each
// character read (a status other than 0 is kept).
struct BeFont {
  int status = -1, bodySize = 0, badReads = 0, drawn = 0;
  std::vector<int> numbers;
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

}  // namespace

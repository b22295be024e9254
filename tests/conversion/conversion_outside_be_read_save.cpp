// A BE font read and saved without edits keeps every point: two TeX Gyre fonts imported
// into BE (whose import marks anchors that turn by less than 10 degrees as smooth), then
// every character read with the font-file functions, saved back into the same file, read
// again and compared kind by kind and coordinate by coordinate; and the kinds read are the
// kinds the import wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cff_import.h"
#include "conversion_test.h"
#include "file_access.h"
#include "glyph_header.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "qkbe_test.h"

namespace {

struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
};

Points points_of(QKCharData& g) {
  Points p;
  const int n = g.PointCount();
  if (n <= 0) return p;
  HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
  const auto* kinds = static_cast<short*>(k.Lock());
  const auto* xs = static_cast<float*>(x.Lock());
  const auto* ys = static_cast<float*>(y.Lock());
  p.k.assign(kinds, kinds + n);
  p.x.assign(xs, xs + n);
  p.y.assign(ys, ys + n);
  return p;
}

// The font file opened for update through the font-file functions.
struct OpenFont {
  explicit OpenFont(const std::string& path) {
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = 1;
    access.m_nUnit = 33;
    access.AllocIOBuffer();
    Kerbol_OpenFont(&access, &header);
  }
  ~OpenFont() { Kerbol_CloseFont(&access); }
  Points Read(int number) {
    std::memcpy(access.m_szCommand, "read ", 5);
    QKCharData g;
    Kerbol_GetCharKXY(&access, number, &g);
    Points p = points_of(g);
    g.FreeArrays();
    return p;
  }
  KorrinFileAccessParam access;
  QKFontHeader header{};
};

class BeReadSaveOutside : public ::testing::TestWithParam<const char*> {};

TEST_P(BeReadSaveOutside, ReadingAndSavingChangesNoPoint) {
  const char* font_file = GetParam();
  if (!std::ifstream(font_file).good()) GTEST_SKIP() << font_file << " is not installed";
  ScopedTempDir tmp;
  const std::string be = tmp / "font.be", kfm = tmp / "font.kfm";
  const std::string cha = DataFolder() + "korrinotf.cha";
  ASSERT_EQ(cff_to_qkbe_font(font_file, cha.c_str(), be.c_str(), kfm.c_str(), "be", 15000,
                             &qkbe_test::Log::proc),
            0);
  // The records as the import wrote them, decoded without any angle test.
  const qkbe_test::Font written = qkbe_test::read_font(be, false);
  ASSERT_EQ(written.status, 0);
  ASSERT_GT(written.chars.size(), 300u);

  int smooth = 0, kinds_changed_by_read = 0, points = 0;
  std::vector<Points> first;
  {
    OpenFont font(be);
    for (const qkbe_test::Char& c : written.chars) {
      Points p = font.Read(c.number);
      ASSERT_EQ(p.k.size(), c.k.size()) << c.number;
      for (size_t i = 0; i < p.k.size(); ++i) {
        kinds_changed_by_read += p.k[i] != c.k[i];
        smooth += c.k[i] == 15;
      }
      points += static_cast<int>(p.k.size());
      // Saved back as read, without an edit.
      QKCharData g;
      std::memcpy(font.access.m_szCommand, "read ", 5);
      Kerbol_GetCharKXY(&font.access, c.number, &g);
      Kerbol_SaveCharKXY(&font.access, c.number, &g);
      g.FreeArrays();
      first.push_back(std::move(p));
    }
    Kerbol_SaveFont(&font.access);
  }
  // The import's smooth anchors reach the record and come back as they are.
  EXPECT_GT(smooth, 1000);
  EXPECT_EQ(kinds_changed_by_read, 0) << "of " << points << " points";

  OpenFont font(be);
  int kinds_changed = 0, moved = 0;
  for (size_t j = 0; j < written.chars.size(); ++j) {
    const Points second = font.Read(written.chars[j].number);
    ASSERT_EQ(second.k.size(), first[j].k.size()) << written.chars[j].number;
    for (size_t i = 0; i < second.k.size(); ++i) {
      kinds_changed += second.k[i] != first[j].k[i];
      moved += second.x[i] != first[j].x[i] || second.y[i] != first[j].y[i];
    }
  }
  EXPECT_EQ(kinds_changed, 0) << "of " << points << " points";
  EXPECT_EQ(moved, 0) << "of " << points << " points";
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, BeReadSaveOutside,
    ::testing::Values("/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
                      "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"));

}  // namespace

// A BE font read and saved without edits keeps every point: two TeX Gyre fonts imported
// into BE (whose import marks anchors that turn by less than 10 degrees as smooth), every
// character read with the font-file functions, saved into a font of its own, read again
// and compared kind by kind and coordinate by coordinate; and the kinds read are the kinds
// the import wrote into the records.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "be_fonts.h"
#include "cff_import.h"
#include "conversion_test.h"
#include "qkbe_test.h"

namespace {

class BeReadSaveOutside : public ::testing::TestWithParam<const char*> {};

TEST_P(BeReadSaveOutside, ReadingAndSavingChangesNoPoint) {
  const char* font_file = GetParam();
  if (!std::ifstream(font_file).good()) GTEST_SKIP() << font_file << " is not installed";
  ScopedTempDir tmp;
  const std::string be = tmp / "font.be", saved = tmp / "saved.be", kfm = tmp / "font.kfm";
  const std::string cha = DataFolder() + "korrinotf.cha";
  ASSERT_EQ(cff_to_qkbe_font(font_file, cha.c_str(), be.c_str(), kfm.c_str(), "be", 15000,
                             &qkbe_test::Log::proc),
            0);
  // The records as the import wrote them, decoded without the font-file functions.
  const qkbe_test::Font written = qkbe_test::read_font(be, false);
  ASSERT_EQ(written.status, 0);
  ASSERT_GT(written.chars.size(), 300u);

  const be_fonts::Font first = be_fonts::Read(be);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.chars.size(), written.chars.size());
  int smooth = 0, kinds_changed_by_read = 0, points = 0;
  for (const qkbe_test::Char& c : written.chars) {
    const be_fonts::Char& r = first.chars.at(c.number);
    ASSERT_EQ(r.kinds.size(), c.k.size()) << c.number;
    for (size_t i = 0; i < c.k.size(); ++i) {
      kinds_changed_by_read += r.kinds[i] != c.k[i];
      smooth += c.k[i] == 15;
    }
    points += c.n();
  }
  // The import's smooth anchors reach the record and come back as they are.
  EXPECT_GT(smooth, 1000);
  EXPECT_EQ(kinds_changed_by_read, 0) << "of " << points << " points";

  // Saved as read, without an edit, and read again.
  ASSERT_TRUE(be_fonts::Make(saved, first.chars));
  const be_fonts::Font second = be_fonts::Read(saved);
  ASSERT_EQ(second.status, 0);
  ASSERT_EQ(second.chars.size(), first.chars.size());
  int kinds_changed = 0, moved = 0;
  for (const auto& [number, c] : first.chars) {
    const be_fonts::Char& d = second.chars.at(number);
    ASSERT_EQ(d.n(), c.n()) << number;
    for (int i = 0; i < c.n(); ++i) {
      kinds_changed += d.kinds[i] != c.kinds[i];
      moved += d.x[i] != c.x[i] || d.y[i] != c.y[i];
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

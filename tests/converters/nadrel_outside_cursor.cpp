// TeX Gyre Cursor through the customer format and back: every character whose number
// has an index entry comes back under it with its side bearings, a total width of 15000
// and its points within 2 units once moved by the left side bearing; numbers without an
// entry are left out and named.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "be_glyphs.h"
#include "nadrel_support.h"
#include "scoped_temp_dir.h"

using namespace nadrel_test;

namespace {

// The font's advance of 600 becomes the format's cell of 15000; each glyph starts at x 0
// with its left side bearing in the header (the frame of traced characters).
constexpr float kScale = 15000.0f / 600.0f;

TEST(NadrelCursor, RoundTripKeepsNumbersBearingsAndPoints) {
  std::string error;
  const auto& glyphs = be_glyphs::cursor(&error);
  if (glyphs.empty()) GTEST_SKIP() << error;
  ScopedTempDir dir;
  std::vector<BEChar> chars;
  for (const auto& g : glyphs) {
    BEChar c;
    c.number = static_cast<int>(chars.size()) + 1;  // 100, 200, ... have no index entry
    c.k = g.kinds;
    c.total = 15000;
    float xmin = 0;
    for (int i = 0; i < g.n(); ++i) xmin = i == 0 ? g.x[i] : std::min(xmin, g.x[i]);
    for (int i = 0; i < g.n(); ++i) {
      c.x.push_back(std::round((g.x[i] - xmin) * kScale));
      c.y.push_back(std::round(g.y[i] * kScale));
    }
    c.lsb = std::round(xmin * kScale);
    chars.push_back(std::move(c));
  }
  ASSERT_GT(chars.size(), 300u);
  const std::string be = dir / "cursor.be", out = dir / "cursor.256", back = dir / "back.be";
  ASSERT_EQ(write_be_font(be, chars), 0);
  ASSERT_EQ(WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ"), 0);
  int skipped = 0;
  for (const auto& l : nadrel::LastOutcome().lines)
    if (l.find("skipped: its number has no entry") != std::string::npos) ++skipped;
  EXPECT_EQ(skipped, static_cast<int>(chars.size()) / 100);
  int status = -1;
  ReadMarbecFile(&status, out.c_str(), back.c_str());
  ASSERT_EQ(status, 0) << nadrel::LastOutcome().first_error;

  const auto source = qkbe_test::read_font(be, false), font = qkbe_test::read_font(back, false);
  ASSERT_EQ(font.status, 0);
  std::map<int, const qkbe_test::Char*> by_number;
  for (const auto& c : font.chars) by_number[c.number] = &c;
  EXPECT_EQ(by_number.size(), chars.size() - static_cast<std::size_t>(skipped));
  int far_points = 0;
  for (const auto& s : source.chars) {
    SCOPED_TRACE(s.number);
    const auto it = by_number.find(s.number);
    if (nadrel::IndexEntryOf(s.number) < 0) {
      EXPECT_EQ(it, by_number.end());
      continue;
    }
    ASSERT_NE(it, by_number.end());
    const auto& b = *it->second;
    const auto& c = chars[static_cast<std::size_t>(s.number - 1)];
    EXPECT_EQ(b.h[8], 15000);
    if (s.n() == 0) {
      EXPECT_EQ(b.n(), 0);
      continue;
    }
    EXPECT_NEAR(b.h[9], c.lsb, 2);
    EXPECT_NEAR(b.h[10], s.h[10], 2);
    EXPECT_NEAR(b.h[11], 15000 - c.lsb - s.h[10], 2);
    // The same points (the closing points added again), anchors as corners.
    ASSERT_EQ(b.n(), s.n()) << [&] {
      std::string d;
      for (int i = 0; i < s.n(); ++i) d += " " + std::to_string(s.k[i]) + ":" + std::to_string(int(s.x[i])) + "," + std::to_string(int(s.y[i]));
      d += "\n";
      for (int i = 0; i < b.n(); ++i) d += " " + std::to_string(b.k[i]) + ":" + std::to_string(int(b.x[i] + b.h[9] - c.lsb)) + "," + std::to_string(int(b.y[i]));
      return d;
    }();
    for (int i = 0; i < s.n(); ++i) {
      EXPECT_EQ(b.k[i], s.k[i] == 15 ? 13 : s.k[i]) << i;
      const double dx = (b.x[i] + b.h[9]) - (s.x[i] + c.lsb), dy = b.y[i] - s.y[i];
      if (std::fabs(dx) > 2 || std::fabs(dy) > 2) ++far_points;
    }
  }
  EXPECT_EQ(far_points, 0);
}

}  // namespace

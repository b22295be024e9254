// QK fonts to BE fonts: numbers, headers and contours kept, empty fonts and characters,
// and a failed run that leaves an existing BE font alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"
#include "ustral.h"
#include "ustral_support.h"

namespace {

using qkbe_test::glyph_of;
using qkbe_test::read_font;

struct QKtoBEBuffers {
  std::vector<std::int16_t> qk_io = std::vector<std::int16_t>(1000000),
                            qk_points = std::vector<std::int16_t>(1000000),
                            be_io = std::vector<std::int16_t>(1000000),
                            be_points = std::vector<std::int16_t>(1000000);
  std::vector<float> x = std::vector<float>(30000), y = std::vector<float>(30000),
                     bx = std::vector<float>(30000), by = std::vector<float>(30000);
  std::vector<short> k = std::vector<short>(30000), bk = std::vector<short>(30000);
  std::vector<int> source = std::vector<int>(30000);
  std::vector<std::vector<char>> work = std::vector<std::vector<char>>(6, std::vector<char>(120000));
  int run(const std::string& qk, const std::string& be) {
    return QKtoBE(qk.c_str(), be.c_str(), qk_io.data(), qk_points.data(), x.data(), y.data(),
                  k.data(), be_io.data(), be_points.data(), work[0].data(), work[1].data(),
                  work[2].data(), work[3].data(), work[4].data(), work[5].data(), source.data(),
                  bx.data(), by.data(), bk.data());
  }
};

TEST(UstralQKtoBE, NumbersHeadersAndContoursAreKept) {
  ScopedTempDir dir;
  ScriptedUi ui;
  const std::string qk = dir / "f.qk", be = dir / "f.be";
  // A square, a ring of curve points around a square hole, and an empty character.
  auto square = glyph_of({{100, 0, 600, 0, 600, 500, 100, 500}}, 65, {{13, 13, 13, 13}});
  auto ring = glyph_of({qkbe_test::circle(1000, 1000, 800, 12), {800, 800, 800, 1200, 1200, 1200, 1200, 800}},
                       101, {std::vector<short>(12, 14), {13, 13, 13, 13}});
  qkbe_test::QKGlyph empty;
  qk_file_test::make_header(empty, 9499, 0, 0);
  empty.h[8] = empty.h[11] = 700;
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, {square, ring, empty}), 0);
  QKtoBEBuffers b;
  EXPECT_EQ(b.run(qk, be), 0);
  EXPECT_TRUE(ui.shown.empty());
  const auto source = read_font(qk, true), font = read_font(be, false);
  ASSERT_EQ(font.status, 0);
  ASSERT_EQ(font.chars.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& q = source.chars[i];
    const auto& c = font.chars[i];
    SCOPED_TRACE(q.number);
    EXPECT_EQ(c.number, q.number);
    for (int w = 8; w <= 15; ++w) EXPECT_NEAR(c.h[w], q.h[w], 1.0) << "header word " << w;
    EXPECT_EQ((char_geometry::get_pair(c.area.data()) - 2) / 6,
              (char_geometry::get_pair(q.area.data()) - 2) / 6);
  }
  EXPECT_EQ(font.chars[0].k, (std::vector<short>{12, 13, 13, 13, 13})) << "corners stay corners";
  EXPECT_EQ(font.chars[2].n(), 0) << "a character without contours has no points";
}

// A ring of seven curve points has no point at its left and right extremes: the Bezier
// pieces across them put control points past the QK extent, from which the BE record
// counts its x. The side bearings follow, so that the outline keeps its place against the
// origin and the advance.
TEST(UstralQKtoBE, ControlPointsPastTheQKExtentKeepTheOrigin) {
  ScopedTempDir dir;
  ScriptedUi ui;
  const std::string qk = dir / "f.qk", be = dir / "f.be";
  auto ring = glyph_of({qkbe_test::circle(1000, 1000, 800, 7)}, 66, {std::vector<short>(7, 14)}, 150, 120);
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, {ring}), 0);
  QKtoBEBuffers b;
  ASSERT_EQ(b.run(qk, be), 0);
  const auto source = read_font(qk, true), font = read_font(be, false);
  ASSERT_EQ(font.chars.size(), 1u);
  const auto& q = source.chars[0];
  const auto& c = font.chars[0];
  float lo = 1e9f, hi = -1e9f;
  for (float x : c.x) lo = std::min(lo, x), hi = std::max(hi, x);
  EXPECT_EQ(lo, 0.0f) << "a BE record counts x from its smallest point";
  const float width = hi - lo;
  EXPECT_GT(width, q.h[13] - q.h[12] + 20) << "no control point past the extent";
  // The left edge (xmin - left side bearing) and the total width stay.
  const float left_shift = q.h[9] - c.h[9];
  EXPECT_GT(left_shift, 10.0f);
  EXPECT_NEAR(c.h[8], q.h[8], 0.5);
  EXPECT_NEAR(c.h[10], width, 1.0);
  EXPECT_NEAR(c.h[9] + c.h[10] + c.h[11], q.h[9] + q.h[10] + q.h[11], 1.5);
  // Placed by its bearing at the QK character's left edge, the BE curve reaches to the
  // left of the QK ring's leftmost point, as the ring of radius 800 about x = 1000 does
  // (its leftmost points lie at x = 279, 79 units right of the circle's extreme).
  double curve_min = 1e9;
  for (const auto& poly : qkbe_test::be_polygons(c, 32))
    for (const auto& pt : poly) curve_min = std::min(curve_min, pt.first + (q.h[12] - q.h[9]) + c.h[9]);
  EXPECT_LT(curve_min, q.h[12] - 40);
  EXPECT_GT(curve_min, q.h[12] - 100);
}

TEST(UstralQKtoBE, AnEmptyFontGivesAnEmptyBEFont) {
  ScopedTempDir dir;
  ScriptedUi ui;
  const std::string qk = dir / "e.qk", be = dir / "e.be";
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, {}), 0);
  QKtoBEBuffers b;
  EXPECT_EQ(b.run(qk, be), 0);
  const auto font = read_font(be, false);
  EXPECT_EQ(font.status, 0);
  EXPECT_TRUE(font.chars.empty());
  EXPECT_EQ(record_file::diagnose_file(be.c_str(), "BE"), "");
}

TEST(UstralQKtoBE, FailuresLeaveTheOldBEFont) {
  ScopedTempDir dir;
  const std::string qk = dir / "f.qk", be = dir / "f.be";
  std::vector<qkbe_test::QKGlyph> glyphs;
  for (int i = 1; i <= 40; ++i)
    glyphs.push_back(glyph_of({{0, 0, 600, 0, 600, float(10 * i), 0, float(10 * i)}}, i, {{13, 13, 13, 13}}));
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, glyphs), 0);
  struct Case {
    const char* what;
    std::string qk;
    long writes_allowed;  // -1: no failing writes
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"missing QK font", dir / "none.qk", -1, 1001, "QK ->EPS: cannot open input qk file !"},
      {"write error", qk, 0, 8, "QK->BE: write error in the BE file - no BE file written !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(be) << "old BE font";
    ScriptedUi ui;
    QKtoBEBuffers b;
    record_file::fail_writes_after(c.writes_allowed);
    const int status = b.run(c.qk, be);
    record_file::fail_writes_after(-1);
    EXPECT_EQ(status, c.status);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_EQ(ustral_test::read_file(be), "old BE font");
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left";
  }
}

}  // namespace

// DejaVu Sans through the QK to BE export: Kerbol reads every character back under its
// number with the QK header's widths and extents and its contour count; the BE outlines
// follow the QK outlines as the display draws them (Shapely); the EPS files of the BE font
// render in Ghostscript like those of the QK font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "feylon.h"
#include "file_access.h"
#include "global_memory.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "ui_services.h"
#include "ustral_render.h"

using namespace ustral_render;

namespace {

using Polygons = std::vector<std::vector<std::pair<double, double>>>;

int run_qk_to_be(const std::string& qk, const std::string& be) {
  std::vector<std::int16_t> qk_io(1000000), qk_points(1000000), be_io(1000000), be_points(1000000);
  std::vector<float> x(30000), y(30000), bx(30000), by(30000);
  std::vector<short> k(30000), bk(30000);
  std::vector<int> source(30000);
  std::vector<std::vector<char>> w(6, std::vector<char>(120000));
  return QKtoBE(qk.c_str(), be.c_str(), qk_io.data(), qk_points.data(), x.data(), y.data(),
                k.data(), be_io.data(), be_points.data(), w[0].data(), w[1].data(), w[2].data(),
                w[3].data(), w[4].data(), w[5].data(), source.data(), bx.data(), by.data(),
                bk.data());
}

// The BE font of DejaVu Sans, made once a test program.
const std::string& dejavu_be(const ScopedTempDir& dir) {
  static std::string path;
  if (!path.empty()) return path;
  const std::string qk = dejavu_font(dir);
  path = qk.substr(0, qk.size() - 3) + ".be";
  ScriptedUi ui;
  if (run_qk_to_be(qk, path) != 0 || !ui.shown.empty()) path = "(QKtoBE failed)";
  return path;
}

using qkbe_test::qk_polygons;

void put(std::ofstream& out, const char* tag, const Polygons& polys, double dx = 0) {
  for (const auto& p : polys) {
    if (p.size() < 3) continue;  // a contour of one point (the display leaves it out)
    out << tag << " " << p.size();
    for (const auto& q : p) out << " " << q.first + dx << " " << q.second;
    out << "\n";
  }
}

TEST(UstralQKtoBEDejaVu, KerbolReadsEveryCharacterWithItsHeader) {
  ScopedTempDir dir;
  const std::string& be = dejavu_be(dir);
  const auto qk = qkbe_test::read_font(dejavu_font(dir), true);
  ASSERT_GT(qk.chars.size(), 1000u);
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", be.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 45;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenFont(&access, &header);
  ASSERT_EQ(access.m_nStatus, 0) << be;
  std::memcpy(access.m_szCommand, "read ", 5);
  for (const auto& q : qk.chars) {
    QKCharData g;
    Kerbol_GetCharKXY(&access, q.number, &g);
    ASSERT_EQ(g.m_header[3], q.number);
    for (int w = 8; w <= 11; ++w) EXPECT_NEAR(g.m_header[w], q.h[w], 0.5) << q.number << " word " << w;
    // The stored extents take in the control points too: they hold the QK extents.
    EXPECT_GE(g.m_header[13] - g.m_header[12], q.h[13] - q.h[12] - 1) << q.number;
    EXPECT_LE(g.m_header[14], q.h[14] + 1) << q.number;
    EXPECT_GE(g.m_header[15], q.h[15] - 1) << q.number;
    EXPECT_EQ(g.m_nContours, (char_geometry::get_pair(q.area.data()) - 2) / 6) << q.number;
    g.FreeArrays();
  }
  // The extents of the Bezier outline itself are those of the QK header.
  const auto bezier = qkbe_test::read_font(be, false);
  ASSERT_EQ(bezier.chars.size(), qk.chars.size());
  int far = 0;
  for (std::size_t i = 0; i < qk.chars.size(); ++i) {
    const auto& q = qk.chars[i];
    double box[4] = {1e9, 1e9, -1e9, -1e9};
    for (const auto& poly : qkbe_test::be_polygons(bezier.chars[i], 32))
      for (const auto& [x, y] : poly) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
    if (q.n() == 0) continue;
    const double d[3] = {(box[2] - box[0]) - (q.h[13] - q.h[12]), box[1] - q.h[14], box[3] - q.h[15]};
    for (double v : d)
      if (std::fabs(v) > 6) {
        ++far;
        break;
      }
  }
  // A few characters whose curves the approximation leaves by more (see the Shapely check).
  EXPECT_LE(far, static_cast<int>(qk.chars.size()) / 20) << far << " characters";
  Kerbol_CloseFont(&access);
}

class UstralQKtoBEShapely : public ::testing::TestWithParam<int> {};

// Within 5 units, the fitting tolerance, plus the flattening of the two outlines (the
// display's polygon of the QK curves and 32 samples a Bezier piece), and areas within
// 1 per cent: all but 15 per cent of the characters (on some 10 per cent the
// approximation parts from the display's curve by more, up to about 150 units, with
// areas that still agree).
TEST_P(UstralQKtoBEShapely, BEOutlinesFollowTheQKOutlines) {
  ScopedTempDir dir;
  const std::string& be = dejavu_be(dir);
  const auto qk = qkbe_test::read_font(dejavu_font(dir), true);
  const auto bezier = qkbe_test::read_font(be, false);
  ASSERT_EQ(bezier.chars.size(), qk.chars.size());
  constexpr int kShards = 3;
  const std::size_t a = qk.chars.size() * static_cast<std::size_t>(GetParam()) / kShards;
  const std::size_t b = qk.chars.size() * static_cast<std::size_t>(GetParam() + 1) / kShards;
  const std::string list = dir / "outlines.txt";
  std::ofstream out(list);
  for (std::size_t i = a; i < b; ++i) {
    const auto& q = qk.chars[i];
    const auto& c = bezier.chars[i];
    ASSERT_EQ(q.number, c.number);
    if (q.n() < 4) continue;
    out << "char " << q.number << "\n";
    put(out, "qk", qk_polygons(q));
    // A BE record holds its points from xmin = 0.
    put(out, "be", qkbe_test::be_polygons(c, 32), *std::min_element(q.x.begin(), q.x.end()));
  }
  out.close();
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_qkbe_shapely.py '" + list + "' 6.5 1.0 15";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
INSTANTIATE_TEST_SUITE_P(Shards, UstralQKtoBEShapely, ::testing::Values(0, 1, 2));

TEST(UstralQKtoBEDejaVu, EPSOfTheBEFontRendersLikeThatOfTheQKFont) {
  ScopedTempDir dir;
  const std::string& be = dejavu_be(dir);
  const std::string& qk = dejavu_font(dir);
  ScriptedUi ui;
  for (const char* name : {"a", "B", "g", "o", "eight", "percent", "Q", "at", "ampersand", "S"}) {
    const int n = glyph_of(name);
    ASSERT_GE(n, 0) << name;
    ASSERT_EQ(export_font(qk, 1, 0, n, 0, 1, dir / "q", Params(), 0), 0) << name;
    ASSERT_EQ(export_font(be, 1, 0, n, 0, 1, dir / "b", Params(), 1), 0) << name;
    const Grey q = gs_render(dir / "q.eps", 300, dir / "q.pgm");
    const Grey b = gs_render(dir / "b.eps", 300, dir / "b.pgm");
    ASSERT_GT(q.w, 0) << name;
    ASSERT_GT(b.w, 0) << name;
    EXPECT_EQ(far_differences(q, b, 1), 0) << name;
  }
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

}  // namespace

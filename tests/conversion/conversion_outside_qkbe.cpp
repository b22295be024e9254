// The QK/BE font converter on DejaVu Sans as a QK font at body 15000, in shards of glyphs:
// every character converts to BE; the widths add up; each BE outline (its cubics) lies
// within 30 units of the QK outline as the display draws it and their areas agree within
// 0.5 per cent (Shapely) for all but 1.5 per cent of the characters of a shard (none off
// by more than 1 per cent of its area): the conversion bends the curve as the display
// does, but the display solves its tangents in a way of its own, and the two part on a
// few round shapes (uni0EBD, uni10D9, uniF41D); BE back to QK keeps the bounds; QK to QK
// at body 1000 scales header and points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "feylon.h"
#include "global_memory.h"
#include "heptal.h"
#include "qkbe_font_converter.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "real_glyphs.h"
#include "char_geometry.h"
#include "section_geometry.h"

namespace {
using qkbe_test::Char;
using qkbe_test::Font;

constexpr int kShards = 6;
constexpr double kScale = 15000.0 / 2048.0;

// Every how many glyphs of the font the outline shards take: every third by default,
// every glyph with KORRIN_FULL_FONTS=1.
size_t sample_step() { return real_glyphs::sample_step(3); }

// The glyphs of one shard as QK glyphs at body 15000 (numbers from 1), every `step`-th.
std::vector<qk_file_test::QKGlyph> shard_glyphs(int shard, std::vector<std::string>* names,
                                                size_t step = 1) {
  const auto& font = real_glyphs::dejavu_sans();
  std::vector<qk_file_test::QKGlyph> out;
  const size_t per = (font.size() + kShards - 1) / kShards;
  for (size_t i = shard * per; i < font.size() && i < (shard + 1) * per; ++i) {
    if (i % step != 0) continue;
    const auto& src = font[i];
    qk_file_test::QKGlyph g;
    g.k = src.kinds;
    for (int p = 0; p < src.n(); ++p) {
      g.x.push_back(static_cast<float>(std::round(src.x[p] * kScale)));
      g.y.push_back(static_cast<float>(std::round(src.y[p] * kScale)));
    }
    qk_file_test::make_header(g, static_cast<int>(i) + 1);
    const float advance = static_cast<float>(std::round(src.advance * kScale));
    if (g.n() > 0) {
      g.h[9] = g.h[12];
      g.h[11] = advance - g.h[13];
      g.h[8] = advance;
    } else {
      g.h[8] = g.h[11] = advance;
      g.h[9] = g.h[10] = 0;
    }
    out.push_back(std::move(g));
    if (names) names->push_back(src.name);
  }
  return out;
}

using qkbe_test::qk_polygons;

// The same outline along the biarcs of the display's curve tangents, as the conversion
// evaluates it (the curve it fits).
std::vector<std::vector<std::pair<double, double>>> model_polygons(const Char& c) {
  std::vector<std::vector<std::pair<double, double>>> out;
  const int n = c.n();
  std::vector<float> w[6];
  for (auto& v : w) v.assign(static_cast<size_t>(n) + 4, 0.0f);
  for (int first = 1; first <= n;) {
    int last = first;
    while (last < n && c.k[last] != 12) ++last;
    if (last - first >= 2) {
      display_curve_tangents_(first, last, c.k.data(), c.x.data(), c.y.data(), w[0].data(),
                              w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data());
      std::vector<std::pair<double, double>> poly;
      for (int i = first; i < last; ++i)
        for (int s = 0; s < 16; ++s) {
          float px, py, dy, dx;
          display_point_tangent_directions_(i, first, last, s / 16.0f, c.k.data(), c.x.data(),
                                            c.y.data(), w[0].data(), w[1].data(), w[2].data(),
                                            w[3].data(), w[4].data(), w[5].data(), px, py, dy,
                                            dx);
          poly.emplace_back(px, py);
        }
      out.push_back(std::move(poly));
    }
    first = last + 1;
  }
  return out;
}

void put(std::ofstream& out, const char* tag,
         const std::vector<std::vector<std::pair<double, double>>>& polys, double dx) {
  for (const auto& p : polys) {
    out << tag << " " << p.size();
    for (const auto& q : p) out << " " << q.first + dx << " " << q.second;
    out << "\n";
  }
}

class QkbeDejaVu : public ::testing::TestWithParam<int> {};

TEST_P(QkbeDejaVu, QkToBeFollowsTheOutline) {
  std::string error;
  if (real_glyphs::dejavu_sans(&error).empty()) GTEST_SKIP() << error;
  const int shard = GetParam();
  ScopedTempDir tmp;
  std::vector<std::string> names;
  const auto glyphs = shard_glyphs(shard, &names, sample_step());
  const std::string qk = tmp / "dejavu.qk", be = tmp / "dejavu.be", back = tmp / "back.qk";
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, glyphs), 0);
  int status = -1;
  qkbe_test::Log::lines().clear();
  convert_qkbe_font(qk.c_str(), be.c_str(), "qk", "be", 15000, 1, status, &qkbe_test::Log::proc);
  ASSERT_EQ(status, 0);
  for (const auto& l : qkbe_test::Log::lines()) ADD_FAILURE() << l;
  const Font source = qkbe_test::read_font(qk, true), bezier = qkbe_test::read_font(be, false);
  ASSERT_EQ(bezier.status, 0);
  ASSERT_EQ(bezier.chars.size(), source.chars.size()) << "every character converts";

  const std::string list = tmp / "outlines.txt";
  std::ofstream out(list);
  for (size_t i = 0; i < source.chars.size(); ++i) {
    const Char& q = source.chars[i];
    const Char& b = bezier.chars[i];
    ASSERT_EQ(q.number, b.number);
    EXPECT_EQ(b.h[9] + b.h[10] + b.h[11], b.h[8]) << names[i];
    EXPECT_NEAR(b.h[8], q.h[8], 1.0) << names[i];
    if (q.n() < 4) continue;
    out << "char " << q.number << " " << names[i] << "\n";
    put(out, "qk", qk_polygons(q), q.h[9]);
    put(out, "jk", model_polygons(q), q.h[9]);
    put(out, "be", qkbe_test::be_polygons(b), b.h[9]);
  }
  out.close();
  if (const char* keep = std::getenv("KORRIN_KEEP_DUMPS"))
    std::system((std::string("cp '") + list + "' '" + keep + "/qkbe_" + std::to_string(shard) + ".txt'").c_str());
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_qkbe_shapely.py '" + list + "' 30 0.5 1.5";
  EXPECT_EQ(std::system(cmd.c_str()), 0);

  // back to QK: the outline as drawn keeps its bounds
  convert_qkbe_font(be.c_str(), back.c_str(), "be", "qk", 15000, 1, status, nullptr);
  ASSERT_EQ(status, 0);
  const Font again = qkbe_test::read_font(back, true);
  ASSERT_EQ(again.chars.size(), source.chars.size());
  auto bounds = [](const Char& c, double b[4]) {
    b[0] = b[2] = 1e9;
    b[1] = b[3] = -1e9;
    for (const auto& p : qk_polygons(c))
      for (const auto& v : p) {
        b[0] = std::min(b[0], v.first + c.h[9]);
        b[1] = std::max(b[1], v.first + c.h[9]);
        b[2] = std::min(b[2], v.second);
        b[3] = std::max(b[3], v.second);
      }
    return b[0] <= b[1];
  };
  int off = 0;
  for (size_t i = 0; i < source.chars.size(); ++i) {
    double q[4], a[4];
    if (!bounds(source.chars[i], q)) continue;
    ASSERT_TRUE(bounds(again.chars[i], a)) << names[i];
    bool same = true;
    for (int k = 0; k < 4; ++k) same = same && std::fabs(q[k] - a[k]) <= 30;
    if (!same && ++off <= 10)
      ADD_FAILURE() << names[i] << ": bounds " << q[0] << " " << q[1] << " " << q[2] << " " << q[3]
                    << " became " << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
  }
  EXPECT_EQ(off, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, QkbeDejaVu, ::testing::Range(0, kShards));

TEST(QkbeDejaVuQk, QkToQkAtBody1000) {
  std::string error;
  if (real_glyphs::dejavu_sans(&error).empty()) GTEST_SKIP() << error;
  ScopedTempDir tmp;
  const auto glyphs = shard_glyphs(0, nullptr);
  const std::string qk = tmp / "dejavu.qk", small = tmp / "small.qk";
  ASSERT_EQ(qkbe_test::write_qk_font(qk, 15000, glyphs), 0);
  int status = -1;
  convert_qkbe_font(qk.c_str(), small.c_str(), "qk", "qk", 1000, 1, status, nullptr);
  ASSERT_EQ(status, 0);
  const Font a = qkbe_test::read_font(qk, true), b = qkbe_test::read_font(small, true);
  ASSERT_EQ(a.chars.size(), b.chars.size());
  EXPECT_EQ(b.header[60], 1000);
  EXPECT_EQ(b.header[59], std::lround(a.header[59] / 15.0));
  EXPECT_EQ(b.header[62], std::lround(a.header[62] / 15.0));
  for (size_t i = 0; i < a.chars.size(); ++i) {
    ASSERT_EQ(a.chars[i].n(), b.chars[i].n());
    EXPECT_NEAR(b.chars[i].h[8], a.chars[i].h[8] / 15.0, 0.5 + 1e-3);
    for (int p = 0; p < a.chars[i].n(); ++p) {
      EXPECT_NEAR(b.chars[i].y[p], a.chars[i].y[p] / 15.0, 0.5 + 1e-3);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace

// The generators' outline conversions on real fonts, in shards of glyphs: every sixth glyph
// of DejaVu Sans (every glyph with KORRIN_FULL_FONTS=1) as QK glyphs goes to quadratic
// (TrueType) and cubic (Type 1) outlines, every glyph of TeX Gyre Heros as BE glyphs to
// quadratic outlines, at a tolerance of one font unit; every third Heros glyph takes the
// Type 1 road of BE glyphs (its own sections, prepared). Shapely: each result matches the
// source font's glyph by IoU of at least 0.995, or, where the reference itself misses that,
// by nearly the reference's IoU (the QK curve model of a QK glyph, fontTools' cu2qu for a
// BE glyph) while lying within the tolerance of the curve it was converted from along its
// whole length, the share of the area that the band of one tolerance takes being listed. A
// QK glyph's results lie within the tolerance of its QK curve model along their whole
// length (and match it by IoU of at least 0.985); every sample a result was fitted to lies
// within the tolerance of it; the Heros quadratics need at most 1.5 times the points of
// fontTools' cu2qu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "bezier_approximation.h"
#include "outline_toolbox.h"
#include "quadratic_outlines.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "section_fits.h"
#include "type1_charstrings.h"

namespace {

constexpr float kTolerance = 1.0f;

std::vector<int> contour_ends(const std::vector<short>& kinds) {
  std::vector<int> ends;
  for (std::size_t i = 1; i <= kinds.size(); ++i)
    if (i == kinds.size() || kinds[i] == 12) ends.push_back(int(i) - 1);
  return ends;
}

struct Result {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<int> src;
  int count = 0;
};

// Writes the converted contours (split at their start points) as "q" or "c" lines.
void put_contours(std::ofstream& out, char tag, const Result& r) {
  for (int i = 0; i < r.count;) {
    int j = i + 1;
    while (j < r.count && r.k[std::size_t(j)] != 12) ++j;
    out << tag << " " << j - i;
    for (int p = i; p < j; ++p)
      out << " " << r.x[std::size_t(p)] << " " << r.y[std::size_t(p)] << " "
          << (tag == 'q' ? (r.k[std::size_t(p)] == 14 ? 0 : 1) : r.k[std::size_t(p)]);
    out << "\n";
    i = j;
  }
}

// The samples of every curve run of a QK contour, as the converters sample them.
void put_qk_samples(std::ofstream& out, const std::vector<short>& k, const std::vector<float>& x,
                    const std::vector<float>& y, int first, int last, std::vector<float>* w) {
  std::vector<float> sx(600), sy(600), stx(600), sty(600);
  std::vector<int> src(600);
  for (int i = first + 1; i <= last; ++i) {
    if (k[std::size_t(i)] != 14) continue;
    const int v = i - 1;
    int u = i;
    while (u < last && k[std::size_t(u)] == 14) ++u;
    offset_curve_section_(v, u, first, last, k.data(), x.data(), y.data(), w[0].data(),
                          w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data());
    for (int s = v; s < u;) {
      const int c = std::min(u, s + 100), inner = 4, capacity = 600;
      int n = 0;
      ASSERT_EQ(offset_contour_section_(s, c, u, inner, k.data(), x.data(), y.data(), w[0].data(),
                                        w[1].data(), w[2].data(), w[3].data(), w[4].data(),
                                        w[5].data(), sx.data(), sy.data(), stx.data(), sty.data(),
                                        src.data(), n, capacity),
                0);
      out << "s " << n;
      for (int p = 0; p < n; ++p) out << " " << sx[std::size_t(p)] << " " << sy[std::size_t(p)];
      out << "\n";
      s = c;
    }
    i = u;
  }
}

// The QK contour as the QK curve model runs (samples at most half a unit apart, at least
// 16 a point step): "m" line.
void put_qk_model(std::ofstream& out, const std::vector<short>& k, const std::vector<float>& x,
                  const std::vector<float>& y, int first, int last, std::vector<float>* w) {
  std::vector<float> sx(600), sy(600), stx(600), sty(600);
  std::vector<int> src(600);
  std::vector<std::pair<float, float>> ring;
  for (int i = first; i <= last;) {
    if (k[std::size_t(i)] != 14 || i == first) {
      ring.emplace_back(x[std::size_t(i)], y[std::size_t(i)]);
      ++i;
      continue;
    }
    const int v = i - 1;
    int u = i;
    while (u < last && k[std::size_t(u)] == 14) ++u;
    offset_curve_section_(v, u, first, last, k.data(), x.data(), y.data(), w[0].data(),
                          w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data());
    for (int s = v; s < u; ++s) {
      const int c = s + 1, capacity = 600;
      const int inner = std::clamp(int(std::ceil(w[5][std::size_t(s)] / 0.5f)) - 1, 15, capacity - 2);
      int n = 0;
      ASSERT_EQ(offset_contour_section_(s, c, u, inner, k.data(), x.data(), y.data(), w[0].data(),
                                        w[1].data(), w[2].data(), w[3].data(), w[4].data(),
                                        w[5].data(), sx.data(), sy.data(), stx.data(), sty.data(),
                                        src.data(), n, capacity),
                0);
      for (int p = 1; p < n; ++p) ring.emplace_back(sx[std::size_t(p)], sy[std::size_t(p)]);
    }
    i = u + 1;
  }
  out << "m " << ring.size();
  for (const auto& p : ring) out << " " << p.first << " " << p.second << " 1";
  out << "\n";
}

// The samples of every cubic section of a BE glyph (16 a section, as the quadratic
// conversion takes them): "s" lines.
void put_be_samples(std::ofstream& out, const be_glyphs::Glyph& src) {
  for (int i = 1; i + 2 < src.n(); ++i) {
    if (src.kinds[std::size_t(i)] != 14 || src.kinds[std::size_t(i + 1)] != 14) continue;
    out << "s 16";
    const int at = i;  // the section's first point, counted from 1
    for (int s = 0; s <= 15; ++s) {
      float px, py;
      const float t = float(s) / 15;
      bezier_point_(src.x.data(), src.y.data(), at, t, px, py);
      out << " " << px << " " << py;
    }
    out << "\n";
    i += 2;
  }
}

// The file of outlines that check_generator_outlines.py compares with the font.
struct OutlineList {
  ScopedTempDir tmp;
  std::string path = tmp / "outlines.txt";
  std::ofstream out{path};
  explicit OutlineList(const char* font) { out << "font " << font << "\n"; }
  // The script's exit status; extra: its further arguments.
  int check(const char* extra = "") {
    out.close();
    // GENERATOR_OUTLINES_KEEP: a folder to keep the list in (to study a failure).
    if (const char* keep = std::getenv("GENERATOR_OUTLINES_KEEP")) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '-');
      std::system((std::string("cp '") + path + "' '" + keep + "/" + name + ".txt'").c_str());
    }
    return std::system((std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                        "/tests/conversion/check_generator_outlines.py '" + path + "' " +
                        std::to_string(kTolerance) + " 0.995 " + extra)
                           .c_str());
  }
};

constexpr int kDejaVuShards = 12;
class GeneratorOutlinesDejaVu : public ::testing::TestWithParam<int> {};

TEST_P(GeneratorOutlinesDejaVu, QuadraticAndCubicFollowTheFont) {
  std::string error;
  const auto& font = real_glyphs::dejavu_sans(&error);
  if (font.empty()) GTEST_SKIP() << error;
  OutlineList list(real_glyphs::font_path());
  std::ofstream& out = list.out;
  const std::size_t per = (font.size() + kDejaVuShards - 1) / kDejaVuShards;
  int converted = 0;
  // Every sixth glyph: each result is measured against its curve model along its whole
  // length, which costs more than the conversion itself.
  const std::size_t step = real_glyphs::sample_step(6);
  for (std::size_t g = GetParam() * per; g < font.size() && g < (GetParam() + 1) * per; ++g) {
    const auto& src = font[g];
    if (src.n() < 4 || g % step != 0) continue;
    const std::vector<int> ends = contour_ends(src.kinds);
    std::vector<float> w[6];
    for (auto& v : w) v.assign(std::size_t(src.n()) + 4, 0);
    out << "glyph " << src.name << "\n";
    for (auto conv : {panelry::SectionConverter::kQuadratics, panelry::SectionConverter::kBeziers}) {
      Result r;
      const int capacity = 20 * src.n() + 100;
      r.k.assign(std::size_t(capacity), 0);
      r.x.assign(std::size_t(capacity), 0);
      r.y.assign(std::size_t(capacity), 0);
      r.src.assign(std::size_t(capacity), 0);
      const int n = src.n(), contours = int(ends.size()), mode = 2;
      const float scale = 1;
      ASSERT_EQ(panelry::convert_section_points_(src.kinds.data(), src.x.data(), src.y.data(), n,
                                                 contours, ends.data(), w[0].data(), w[1].data(),
                                                 w[2].data(), w[3].data(), w[4].data(),
                                                 w[5].data(), scale, kTolerance, r.k.data(),
                                                 r.x.data(), r.y.data(), r.src.data(), r.count,
                                                 capacity, mode, conv),
                0)
          << src.name;
      put_contours(out, conv == panelry::SectionConverter::kQuadratics ? 'q' : 'c', r);
    }
    int first = 0;
    for (int last : ends) {
      // Contours of fewer than four points (no area) are dropped by the converters.
      if (last - first > 2) {
        put_qk_samples(out, src.kinds, src.x, src.y, first, last, w);
        put_qk_model(out, src.kinds, src.x, src.y, first, last, w);
      }
      first = last + 1;
    }
    ++converted;
  }
  ASSERT_GT(converted, 50);
  EXPECT_EQ(list.check(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, GeneratorOutlinesDejaVu, ::testing::Range(0, kDejaVuShards));

// Every glyph of TeX Gyre Heros as a BE glyph, and the list of outlines for the check.
class GeneratorOutlinesHeros : public ::testing::Test {
 protected:
  void SetUp() override {
    if (font.empty()) GTEST_SKIP() << error;
  }
  std::string error;
  const std::vector<be_glyphs::Glyph>& font = be_glyphs::heros(&error);
  OutlineList list{be_glyphs::font_path()};
};

TEST_F(GeneratorOutlinesHeros, QuadraticsFollowTheFontWithFewPoints) {
  std::ofstream& out = list.out;
  int converted = 0;
  for (const auto& src : font) {
    if (src.n() < 4) continue;
    const std::vector<int> ends = contour_ends(src.kinds);
    Result r;
    const int capacity = 20 * src.n() + 100;
    r.k.assign(std::size_t(capacity), 0);
    r.x.assign(std::size_t(capacity), 0);
    r.y.assign(std::size_t(capacity), 0);
    r.src.assign(std::size_t(capacity), 0);
    const int n = src.n(), contours = int(ends.size());
    const float scale = 1;
    int status = -1;
    convert_be_outline(src.kinds.data(), src.x.data(), src.y.data(), n, contours, ends.data(),
                       scale, kTolerance, r.k.data(), r.x.data(), r.y.data(), r.src.data(),
                       r.count, capacity, status);
    ASSERT_EQ(status, 0) << src.name;
    out << "glyph " << src.name << "\n";
    put_contours(out, 'q', r);
    put_be_samples(out, src);
    ++converted;
  }
  ASSERT_GT(converted, 100);
  EXPECT_EQ(list.check("1.5"), 0);
}

// The cubic road of BE glyphs: a QB character goes into a Type 1 font as its own Bezier
// sections, copied and rounded by the outline preparation (nothing is fitted). Every third
// glyph of TeX Gyre Heros (every glyph with KORRIN_FULL_FONTS=1) prepared at scale 1 must
// match the font by IoU and pass through the samples of the glyph's sections.
TEST_F(GeneratorOutlinesHeros, PreparedBeziersFollowTheFont) {
  std::ofstream& out = list.out;
  int converted = 0;
  const std::size_t step = real_glyphs::sample_step();
  for (std::size_t g = 0; g < font.size(); ++g) {
    const auto& src = font[g];
    if (src.n() < 4 || g % step != 0) continue;
    std::unique_ptr<CharacterRecord, void (*)(CharacterRecord*)> in(new_character_record(4, src.n() + 4),
                                                                      free_character_record),
        prepared(new_character_record(4, 4), free_character_record);
    ASSERT_TRUE(in && prepared);
    ASSERT_EQ(grow_point_arrays(in->points, std::uint32_t(src.n())), 0);
    in->points.count = src.n();
    for (std::size_t i = 0; i < std::size_t(src.n()); ++i) {
      in->points.kind[i] = src.kinds[i];
      in->points.x[i] = src.x[i];
      in->points.y[i] = src.y[i];
    }
    in->advance = float(src.advance);
    delete in->hints;
    in->hints = nullptr;
    ASSERT_EQ(prepare_qb_outline(*in, 1.0f, *prepared), 0) << src.name;
    Result r;
    r.count = prepared->points.count;
    r.k.assign(prepared->points.kind.begin(), prepared->points.kind.begin() + r.count);
    r.x.assign(prepared->points.x.begin(), prepared->points.x.begin() + r.count);
    r.y.assign(prepared->points.y.begin(), prepared->points.y.begin() + r.count);
    out << "glyph " << src.name << "\n";
    put_contours(out, 'c', r);
    put_be_samples(out, src);
    ++converted;
  }
  ASSERT_GT(converted, 100);
  EXPECT_EQ(list.check(), 0);
}

}  // namespace

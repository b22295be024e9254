// The outline byte form on a real font: every glyph of TeX Gyre Heros (its cubic outlines
// as BE points) encodes and decodes back to the same points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "be_glyphs.h"
#include "hint_stems_test.h"

using namespace hint_test;

TEST(HintByteFormHeros, EveryGlyphDecodesToThePointsItWasEncodedFrom) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  int checked = 0;
  for (const be_glyphs::Glyph& g : glyphs) {
    const int n = g.n();
    if (n < 2) continue;
    Owned r(new_character_record(1, n));
    grow_point_arrays(r->points, static_cast<std::uint32_t>(n));
    r->points.count = n;
    for (int i = 0; i < n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      r->points.kind[k] = g.kinds[k];
      // Scaled to 1000 units as the counter pass sees a 15000-unit character.
      r->points.x[k] = g.x[k] * 0.9f;
      r->points.y[k] = g.y[k] * 0.9f;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    std::vector<std::int16_t> kinds(un);
    std::vector<float> x(un), y(un);
    std::vector<std::uint16_t> flags(un);
    std::vector<std::int32_t> links(un), rx(un), ry(un);
    HintPairList h, v;
    convert_fogl_zones(*r, kinds, x, y, flags, links, 1, h, v);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(intbs2extbs(x, y, flags, links, n, bytes, -4, n > 251, rx, ry), 0) << g.name;
    const int length = bytes[0] | (bytes[1] << 8);
    ASSERT_EQ(static_cast<std::size_t>(length + (length & 1)), bytes.size()) << g.name;
    std::vector<HintPoint> recs(un);
    ExtbsDecoderState s;
    ASSERT_EQ(decode_extbs_points(bytes, recs, s, n, 4, length), 0) << g.name;
    for (std::size_t i = 0; i < un; ++i) {
      const bool closing = i + 1 == un || g.kinds[i + 1] == 12;
      const int kind = closing ? -1 : g.kinds[i] == 12 ? 12 : g.kinds[i] == 14 ? 14 : 13;
      ASSERT_EQ(recs[i].kind, kind) << g.name << " point " << i;
      ASSERT_EQ(recs[i].x, rx[i]) << g.name << " point " << i;
      ASSERT_EQ(recs[i].y, ry[i]) << g.name << " point " << i;
    }
    ++checked;
  }
  EXPECT_GT(checked, 500);
}

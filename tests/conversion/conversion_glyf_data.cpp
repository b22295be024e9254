// The glyf decoder the imports and the metrics library share: simple-glyph points with
// their flag repeats and coordinate forms, the two ways of meeting a repeat that runs past
// the last point, data that ends early, and component records of every argument and
// transform form.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "byte_reader.h"
#include "glyf_data.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// A simple glyph of one contour ending at point `end`, no instructions, then `body`.
Bytes simple_glyph(int end, const Bytes& body) {
  // A ten-byte header with a contour count of 1, the contour's last point as a big-endian word,
  // and an instruction length of 0. The body therefore starts at byte 14, and an end of 2 means
  // three points.
  Bytes g = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(end >> 8), static_cast<std::uint8_t>(end), 0, 0};
  g.insert(g.end(), body.begin(), body.end());
  return g;
}

// The two flags hold the value read_simple_points should return in each mode, true meaning that
// the points were read. The expected x and y are absolute positions, summed from the deltas in the
// data.
struct SimpleCase {
  const char* what;
  Bytes glyph;
  bool refused;  // with RepeatOverrun::kRefuse
  bool clipped;  // with RepeatOverrun::kClip
  std::vector<std::int64_t> x, y;
};

TEST(GlyfData, SimpleGlyphPoints) {
  // Flags: 1 on-curve, 2/4 short x/y, 8 repeat, 16/32 positive short or same.
  const SimpleCase cases[] = {
      {"one flag repeated, short positive x, y unchanged",
       simple_glyph(2, {0x3B, 2, 10, 20, 30}), true, true, {10, 30, 60}, {0, 0, 0}},
      {"short negative and word coordinates",
       simple_glyph(1, {0x01, 0x07, 0x01, 0x00, 5, 0xFF, 0xFE, 0x02, 0x00}), true, true, {256, 251}, {-2, -4}},
      {"a repeat past the last point", simple_glyph(2, {0x3B, 5, 10, 20, 30}), false, true, {10, 30, 60}, {0, 0, 0}},
      {"x data ending early", simple_glyph(2, {0x3B, 2, 10, 20}), false, false, {}, {}},
      {"flags ending early", simple_glyph(2, {0x31, 0x31}), false, false, {}, {}},
      {"instructions past the data", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1}, false, false, {}, {}},
  };
  for (const SimpleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const byteio::ByteReader glyph(c.glyph.data(), c.glyph.size());
    std::vector<int> ends;
    // Succeeds for all the cases, even the one whose instructions run past the data. That length
    // is followed only when the points are read, so the failure is expected there.
    ASSERT_TRUE(glyf_data::read_contour_ends(glyph, 1, &ends));
    for (const auto overrun : {glyf_data::RepeatOverrun::kRefuse, glyf_data::RepeatOverrun::kClip}) {
      const bool expected = overrun == glyf_data::RepeatOverrun::kRefuse ? c.refused : c.clipped;
      glyf_data::SimplePoints points;
      ASSERT_EQ(glyf_data::read_simple_points(glyph, ends, overrun, &points), expected);
      if (!expected) continue;
      EXPECT_EQ(points.x, c.x);
      EXPECT_EQ(points.y, c.y);
      ASSERT_EQ(points.flags.size(), c.x.size());
      for (std::uint8_t f : points.flags) EXPECT_TRUE(f & glyf_data::kOnCurvePoint);
    }
  }
}

// Contour ends must rise strictly, so both 7, 3 and 3, 3 are refused. The word for the instruction
// length must also be present after the last end: for two contours the data needs 10 + 4 + 2
// bytes, and 14 are too few. A contour count of 0 is refused as well.
TEST(GlyfData, ContourEnds) {
  const Bytes rising = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 7, 0, 0};
  const Bytes falling = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 3, 0, 0};
  const Bytes repeated = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 0};
  const Bytes no_instruction_length = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 7};
  std::vector<int> ends;
  EXPECT_TRUE(glyf_data::read_contour_ends(byteio::ByteReader(rising.data(), rising.size()), 2, &ends));
  EXPECT_EQ(ends, (std::vector<int>{3, 7}));
  for (const Bytes* bad : {&falling, &repeated, &no_instruction_length})
    EXPECT_FALSE(glyf_data::read_contour_ends(byteio::ByteReader(bad->data(), bad->size()), 2, &ends));
  EXPECT_FALSE(glyf_data::read_contour_ends(byteio::ByteReader(rising.data(), rising.size()), 0, &ends));
}

struct ComponentCase {
  const char* what;
  Bytes record;
  glyf_data::Component expected;
};

TEST(GlyfData, ComponentRecords) {
  using glyf_data::Component;
  // The expected fields are flags, glyph, two arguments and the transform. Flag 2 makes the
  // arguments signed offsets, so 0xFD reads as -3 with it and as 253 without. Flag 1 widens them
  // to words. A single scale fills both xx and yy. Scales have 14 fraction bits, so 0x2000 is one
  // half and 0xC000, read as signed, is minus one.
  const ComponentCase cases[] = {
      {"signed byte offsets, no transform", {0x00, 0x02, 0x00, 0x07, 0xFD, 0x05}, Component{2, 7, -3, 5}},
      {"unsigned byte point numbers", {0x00, 0x00, 0x00, 0x07, 0xFD, 0x05}, Component{0, 7, 253, 5}},
      {"word offsets and one scale",
       {0x00, 0x0B, 0x01, 0x00, 0xFF, 0xFE, 0x01, 0x00, 0x20, 0x00},
       Component{0x0B, 256, -2, 256, 0x2000, 0, 0, 0x2000}},
      {"x and y scales", {0x00, 0x42, 0x00, 0x01, 1, 2, 0x40, 0x00, 0xC0, 0x00}, Component{0x42, 1, 1, 2, 0x4000, 0, 0, -0x4000}},
      {"two by two", {0x00, 0x82, 0x00, 0x01, 1, 2, 0, 1, 0, 2, 0, 3, 0, 4}, Component{0x82, 1, 1, 2, 1, 2, 3, 4}},
  };
  for (const ComponentCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes glyph(glyf_data::kHeaderBytes, 0);
    glyph.insert(glyph.end(), c.record.begin(), c.record.end());
    std::uint64_t at = glyf_data::kHeaderBytes;
    Component read;
    ASSERT_TRUE(glyf_data::read_component(byteio::ByteReader(glyph.data(), glyph.size()), &at, &read));
    // The position must land exactly on the end of the record, since the next component of a glyph
    // would be read from there.
    EXPECT_EQ(at, glyph.size());
    EXPECT_EQ(read.flags, c.expected.flags);
    EXPECT_EQ(read.glyph, c.expected.glyph);
    EXPECT_EQ(read.arg1, c.expected.arg1);
    EXPECT_EQ(read.arg2, c.expected.arg2);
    EXPECT_EQ(read.xx, c.expected.xx);
    EXPECT_EQ(read.xy, c.expected.xy);
    EXPECT_EQ(read.yx, c.expected.yx);
    EXPECT_EQ(read.yy, c.expected.yy);
    // One byte short: refused, the position kept.
    glyph.pop_back();
    // Set back to the start of the record, because the successful read moved it to the end.
    at = glyf_data::kHeaderBytes;
    EXPECT_FALSE(glyf_data::read_component(byteio::ByteReader(glyph.data(), glyph.size()), &at, &read));
    EXPECT_EQ(at, glyf_data::kHeaderBytes);
  }
}
}  // namespace

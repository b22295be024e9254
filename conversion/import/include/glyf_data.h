// The glyph data of a glyf table, decoded in one place for every reader of TrueType
// outlines: the contour ends, flags and coordinates of a simple glyph and the component
// records of a composite. What the points become (float arrays for the imports, the
// metrics library's outline record) is left to the reader; so are its statuses. Every read
// is checked against the glyph's own bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "byte_reader.h"

namespace glyf_data {

// Bytes of the glyph header (contour count and box) before the glyph's own data.
constexpr std::uint64_t kHeaderBytes = 10;

// The contour ends of a simple glyph of `contours` (above 0) contours, with room for the
// instruction length behind them; false when they do not fit or do not rise.
bool read_contour_ends(const byteio::ByteReader& glyph, int contours, std::vector<int>* ends);

// What a flag repeat running past the glyph's last point does: refuse the glyph, or drop
// the repeats beyond the last point and read on.
enum class RepeatOverrun { kRefuse, kClip };

// The points of a simple glyph (contour ends as read_contour_ends gave them): one flag and
// one absolute x and y a point, in point order. False when the data ends too early.
struct SimplePoints {
  std::vector<std::uint8_t> flags;
  std::vector<std::int64_t> x, y;
};
bool read_simple_points(const byteio::ByteReader& glyph, const std::vector<int>& ends, RepeatOverrun overrun,
                        SimplePoints* points);

// Flag bits of a simple glyph's points.
constexpr std::uint8_t kOnCurvePoint = 1;

// Flag bits of a component record.
enum ComponentFlags : std::uint16_t {
  kArgsAreWords = 1,
  kArgsAreXY = 2,
  kHaveScale = 8,
  kMoreComponents = 0x20,
  kHaveXYScale = 0x40,
  kHaveTwoByTwo = 0x80,
  kUseMyMetrics = 0x200,
};

// One component record: its glyph, the two arguments (offsets or point numbers) and the
// transform as F2Dot14 values (the identity when the record holds none).
struct Component {
  std::uint16_t flags = 0;
  std::uint16_t glyph = 0;
  std::int32_t arg1 = 0, arg2 = 0;
  std::int16_t xx = 0x4000, xy = 0, yx = 0, yy = 0x4000;
};

// Reads the component record at *at and moves *at behind it; false when it does not fit.
bool read_component(const byteio::ByteReader& glyph, std::uint64_t* at, Component* component);

}  // namespace glyf_data

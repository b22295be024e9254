// Simple-glyph points and component records of glyf data, every read inside the glyph.
#include "glyf_data.h"

namespace glyf_data {

// Reads the last point index of each contour from the words behind the glyph header. The two extra
// bytes in the length check cover the instruction length word, which read_simple_points reads
// next. After a false return the vector may hold only part of the list.
bool read_contour_ends(const byteio::ByteReader& glyph, int contours, std::vector<int>* ends) {
  ends->clear();
  if (contours <= 0 || !glyph.has(kHeaderBytes, 2ull * static_cast<unsigned>(contours) + 2)) return false;
  ends->resize(static_cast<std::size_t>(contours));
  int previous = -1;
  for (int c = 0; c < contours; ++c) {
    const int end = glyph.u16(kHeaderBytes + 2ull * static_cast<unsigned>(c));
    // Starting from -1 lets the first contour end at point 0. Ends of 3 and 3 are refused, and
    // because the ends rise, the last one gives the point count.
    if (end <= previous) return false;  // end indices must rise
    (*ends)[static_cast<std::size_t>(c)] = end;
    previous = end;
  }
  return true;
}

bool read_simple_points(const byteio::ByteReader& glyph, const std::vector<int>& ends, RepeatOverrun overrun,
                        SimplePoints* points) {
  if (ends.empty()) return false;
  const int n = ends.back() + 1;
  // Flags, x and y values are packed one after another with no stored offsets, so this position
  // has to pass through each stream in turn.
  std::uint64_t at = kHeaderBytes + 2ull * ends.size();
  if (!glyph.has(at, 2)) return false;
  at += 2ull + glyph.u16(at);  // behind the instructions
  if (!glyph.has(0, at)) return false;
  std::vector<std::uint8_t>& flags = points->flags;
  flags.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n;) {
    if (!glyph.has(at, 1)) return false;
    const std::uint8_t f = glyph.u8(at++);
    flags[static_cast<std::size_t>(i++)] = f;
    if (f & 8) {
      if (!glyph.has(at, 1)) return false;
      int repeat = glyph.u8(at++);
      // With 10 points, 8 of them read and a repeat of 5, the run is either refused or cut to 2;
      // uncut it would write behind the vector.
      if (repeat > n - i) {
        if (overrun == RepeatOverrun::kRefuse) return false;
        repeat = n - i;
      }
      while (repeat-- > 0) flags[static_cast<std::size_t>(i++)] = f;
    }
  }
  points->x.assign(static_cast<std::size_t>(n), 0);
  points->y.assign(static_cast<std::size_t>(n), 0);
  for (int axis = 0; axis < 2; ++axis) {
    const std::uint8_t short_bit = axis == 0 ? 2 : 4, same_bit = axis == 0 ? 16 : 32;
    std::vector<std::int64_t>& out = axis == 0 ? points->x : points->y;
    std::int64_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint8_t f = flags[static_cast<std::size_t>(i)];
      // For a one-byte step the second bit is the sign: flags 2 and 16 with byte 5 add 5, flag 2
      // alone subtracts 5. Without the short bit, it means the coordinate is unchanged and takes
      // no bytes.
      if (f & short_bit) {
        if (!glyph.has(at, 1)) return false;
        const int d = glyph.u8(at++);
        v += (f & same_bit) ? d : -d;
      } else if (!(f & same_bit)) {
        if (!glyph.has(at, 2)) return false;
        v += glyph.s16(at);
        at += 2;
      }
      out[static_cast<std::size_t>(i)] = v;
    }
  }
  return true;
}

// Moves the caller's position on only when the whole record was read, so successive calls step
// through the records.
bool read_component(const byteio::ByteReader& glyph, std::uint64_t* at, Component* c) {
  *c = Component();
  std::uint64_t p = *at;
  if (!glyph.has(p, 4)) return false;
  c->flags = glyph.u16(p);
  c->glyph = glyph.u16(p + 2);
  p += 4;
  if (c->flags & kArgsAreWords) {
    if (!glyph.has(p, 4)) return false;
    c->arg1 = glyph.s16(p);
    c->arg2 = glyph.s16(p + 2);
    p += 4;
  } else {
    if (!glyph.has(p, 2)) return false;
    const bool xy = c->flags & kArgsAreXY;
    // Byte 0xFE is the offset -2, or point number 254.
    c->arg1 = xy ? static_cast<std::int8_t>(glyph.u8(p)) : glyph.u8(p);
    c->arg2 = xy ? static_cast<std::int8_t>(glyph.u8(p + 1)) : glyph.u8(p + 1);
    p += 2;
  }
  if (c->flags & kHaveScale) {
    if (!glyph.has(p, 2)) return false;
    c->xx = c->yy = glyph.s16(p);
    p += 2;
  } else if (c->flags & kHaveXYScale) {
    if (!glyph.has(p, 4)) return false;
    c->xx = glyph.s16(p);
    c->yy = glyph.s16(p + 2);
    p += 4;
  } else if (c->flags & kHaveTwoByTwo) {
    if (!glyph.has(p, 8)) return false;
    c->xx = glyph.s16(p);
    c->xy = glyph.s16(p + 2);
    c->yx = glyph.s16(p + 4);
    c->yy = glyph.s16(p + 6);
    p += 8;
  }
  *at = p;
  return true;
}

}  // namespace glyf_data

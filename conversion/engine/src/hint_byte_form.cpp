// The outline byte form of a character for the stem and counter finder: flat point
// arrays with flag words and zone links, their encoding and the decoding into hint point
// records.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine_hint_stems.h"

namespace {

// Turns outlines into a compact byte form and back. Point arrays with flags and links are filled
// from a character record, rounded and written as differences between points, and later read back
// into hint point records. A point is a flags byte, the x and y differences that are not zero, and
// an optional mark byte with a link; a 0xFF byte stands before each contour. Writer and reader
// must agree on the flag bits and on the link width.
constexpr std::uint16_t kControl = 0x8000;
constexpr std::uint16_t kOnCurve = 0x4000;

// A contour start is recognised by the absence of both kind bits, so merging marks into a start
// must leave these two bits clear.
bool is_start_flag(std::uint16_t f) { return (f & (kControl | kOnCurve)) == 0; }

// Halves move away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int round_away(float v) {
  const double r = std::floor(std::fabs(static_cast<double>(v)) + 0.5);
  return static_cast<int>(v < 0 ? -r : r);
}

void put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

void convert_fogl_zones(const CharacterRecord& r, std::span<std::int16_t> kinds, std::span<float> x,
                        std::span<float> y, std::span<std::uint16_t> flags, std::span<std::int32_t> links,
                        int build_pairs, HintPairList& horizontal, HintPairList& vertical) {
  // The shortest array sets the limit, so no index below can leave any of them.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(r.points.count, 0)), kinds.size(), x.size(),
                                  y.size(), flags.size(), links.size(), r.points.kind.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t k = r.points.kind[i];
    kinds[i] = k;
    x[i] = r.points.x[i];
    y[i] = r.points.y[i];
    links[i] = -1;
    // Kind 12, like every kind not named here, gets 0 and is therefore read as a contour start.
    flags[i] = (k == 13 || k == 15) ? kOnCurve : k == 14 ? kControl : 0;
  }
  // The counts are reset before the early return, so the caller gets empty lists when no pairs are
  // wanted or the record has no hints.
  horizontal.count = vertical.count = 0;
  if (build_pairs == 0 || !r.hints) return;
  const HintTable& t = *r.hints;
  auto valid_point = [&](int p) { return p >= 0 && static_cast<std::size_t>(p) < n; };
  const HintList& held = t.Kind(3);
  for (int e = 0; e < held.count; ++e) {
    const std::int16_t* w = held.Entry(e);
    // Entries that name a control point or a point outside the arrays are skipped without a
    // message.
    if (!valid_point(w[0]) || kinds[static_cast<std::size_t>(w[0])] == 14) continue;
    if (w[1] < 0 || w[1] > 3) {
      std::printf("UNKNOWN FOGL INDEX %d\n", w[1]);
      continue;
    }
    horizontal.Add(static_cast<std::uint16_t>(w[0]), kZoneLink[w[1]]);
  }
  const HintList& extrema = t.Kind(8);
  for (int e = 0; e < extrema.count; ++e) {
    const std::int16_t* w = extrema.Entry(e);
    if (!valid_point(w[0])) continue;
    std::size_t p = static_cast<std::size_t>(w[0]);
    if (kinds[p] == 14) continue;
    if (kinds[p] == 12) {
      // A mark on a contour start belongs to the contour's closing point.
      std::size_t q = p + 1;
      while (q < n && kinds[q] != 12) ++q;
      // For kinds 12, 13, 13, 12 a mark on point 0 moves to point 2, the last one before the next
      // start.
      p = q - 1;
    }
    // The low byte 0x48 later becomes the point's mark byte: 0x08 makes the writer add a link, and
    // 0x40 makes the reader store it.
    flags[p] |= 0x4048;
    if (w[1] < 0 || w[1] > 3) {
      std::printf("UNKNOWN FOGL INDEX %d\n", w[1]);
      continue;
    }
    links[p] = kZoneLink[w[1]];
  }
  // In these lists the second word of an entry is passed first, so an entry {7, 3} is added as the
  // pair 3, 7.
  for (int k : {4, 9, 11}) {
    const HintList& l = t.Kind(k);
    for (int e = 0; e < l.count; ++e)
      horizontal.Add(static_cast<std::uint16_t>(l.Entry(e)[1]), static_cast<std::uint16_t>(l.Entry(e)[0]));
  }
  for (int k : {5, 10, 12}) {
    const HintList& l = t.Kind(k);
    for (int e = 0; e < l.count; ++e)
      vertical.Add(static_cast<std::uint16_t>(l.Entry(e)[1]), static_cast<std::uint16_t>(l.Entry(e)[0]));
  }
}

// Besides returning the flags it turns dx and dy into magnitudes, which the caller then writes.
// For an unmarked on-curve point with dx = -300 and dy = 0 the result is 0x16 (negative x, wide x,
// zero y) and dx becomes 300.
int encode_point_flags(int flag_word, int& dx, int& dy) {
  int f = 0;
  if (is_start_flag(static_cast<std::uint16_t>(flag_word))) f |= 0xFF00;
  if (flag_word & kControl) f |= 0x80;
  if (flag_word & 0xFF) f |= 0x40;
  if (dx == 0) f |= 0x01;
  if (dy == 0) f |= 0x02;
  if (dx < 0) f |= 0x10, dx = -dx;
  if (dy < 0) f |= 0x20, dy = -dy;
  // The width is tested after the sign is removed; otherwise a large negative difference would be
  // written in one byte.
  if (dx >= 256) f |= 0x04;
  if (dy >= 256) f |= 0x08;
  return f;
}

// A zero difference takes no byte at all, so the flags alone tell the reader how many bytes
// follow. With flags 0x16 and dx = 300 the output is 16 2C 01.
std::size_t write_point_bytes(int flags, int extra, int dx, int dy, std::int32_t link, int two_byte_links,
                              std::vector<std::uint8_t>& b, int link_limit, int& status) {
  if (flags & 0xFF00) b.push_back(0xFF);
  b.push_back(static_cast<std::uint8_t>(flags & 0xFF));
  auto field = [&](int v, int zero_bit, int wide_bit) {
    if (flags & zero_bit) return;
    if (flags & wide_bit) put16(b, v);
    else b.push_back(static_cast<std::uint8_t>(v));
  };
  field(dx, 0x01, 0x04);
  field(dy, 0x02, 0x08);
  if (flags & 0x40) {
    b.push_back(static_cast<std::uint8_t>(extra));
    if (extra & 0x08) {
      // Small links are stored less one, so 0 has no coded form and stops the encoding with status
      // 15.
      if (link == 0) {
        status = 15;
        return b.size();
      }
      std::uint32_t v = static_cast<std::uint16_t>(link);
      // With a limit of 100, link 5 is stored as 4, while values from the limit upwards are stored
      // unchanged.
      if (v < static_cast<std::uint16_t>(link_limit)) v -= 1;
      if (two_byte_links) put16(b, static_cast<int>(v));
      else b.push_back(static_cast<std::uint8_t>(v));
    }
  }
  return b.size();
}

// Rounds the points into rx and ry, writes them to b and returns 0, or 11, 13 or 15 on refusal.
// The flags and links passed in are changed along the way, because marks move from closing points
// to starts.
int intbs2extbs(std::span<const float> x, std::span<const float> y, std::span<std::uint16_t> flags,
                std::span<std::int32_t> links, int point_count, std::vector<std::uint8_t>& b, int link_limit,
                int two_byte_links, std::span<std::int32_t> rx, std::span<std::int32_t> ry) {
  const int n = std::max(0, std::min({point_count, static_cast<int>(x.size()), static_cast<int>(y.size()),
                                      static_cast<int>(flags.size()), static_cast<int>(links.size()),
                                      static_cast<int>(rx.size()), static_cast<int>(ry.size())}));
  b.clear();
  auto fail = [&](int status) {
    std::printf("intbs2extbs: returning bad status %d\n", status);
    return status;
  };
  auto at = [](auto& s, int i) -> auto& { return s[static_cast<std::size_t>(i)]; };
  // Each contour's start carries the marks of its closing point.
  for (int s = 0; s < n;) {
    int e = s + 1;
    while (e < n && !is_start_flag(at(flags, e))) ++e;
    const int last = e - 1;
    if (last > s) {
      // The closing point itself is not written, so its marks would be lost without this step. The
      // mask keeps its kind bits out of the start, which must still read as a start.
      at(flags, s) = static_cast<std::uint16_t>(at(flags, s) | (at(flags, last) & 0x3FFF));
      // The start takes over the closing point's link unless it has a positive one of its own; two
      // different positive links are refused with status 13.
      if (at(links, s) < 1) at(links, s) = at(links, last);
      else if (at(links, last) >= 1 && at(links, last) != at(links, s)) return fail(13);
    }
    s = e;
  }
  for (int i = 1; i < n; ++i)
    if (at(flags, i) & 0x1F00) return fail(11);
  int xmin = 0;
  for (int i = 0; i < n; ++i) {
    at(rx, i) = round_away(at(x, i));
    at(ry, i) = round_away(at(y, i));
    if (i == 0 || at(rx, i) < xmin) xmin = at(rx, i);
  }
  // Only x is shifted, so that the smallest becomes 0: 120, 80, 200 turn into 40, 0, 120. The y
  // values keep their origin.
  for (int i = 0; i < n; ++i) at(rx, i) -= xmin;
  // Two bytes are reserved for the length, which is known only at the end.
  b.push_back(0);
  b.push_back(0);
  int status = 0;
  auto write = [&](int i, int dx, int dy, bool start) {
    int f = encode_point_flags(at(flags, i), dx, dy);
    // The first point opens a contour whatever its own flags say.
    if (start) f |= 0xFF00;
    write_point_bytes(f, at(flags, i) & 0xFF, dx, dy, at(links, i), two_byte_links, b, link_limit, status);
  };
  if (n > 0) write(0, at(rx, 0), at(ry, 0), true);
  for (int j = 1; j + 1 < n && status == 0; ++j) {
    // A point followed by a start is a closing point and is left out; the loop limit leaves out
    // the very last one. A start is measured from the closing point before it, while the reader
    // adds that difference to the previous start, so the two points must coincide.
    if (is_start_flag(at(flags, j + 1))) continue;
    write(j, at(rx, j) - at(rx, j - 1), at(ry, j) - at(ry, j - 1), false);
  }
  if (status != 0) return fail(status);
  const std::size_t length = b.size();
  // The stored length includes its own two bytes but not the filler byte added below. A length
  // above 65535 is stored as 0.
  const int stored = length <= 0xFFFF ? static_cast<int>(length) : 0;
  b[0] = static_cast<std::uint8_t>(stored & 0xFF);
  b[1] = static_cast<std::uint8_t>((stored >> 8) & 0xFF);
  if (length & 1) b.push_back(0);
  return 0;
}

// The position names the last byte already used, so a value begins one further on. A zero field
// succeeds without moving it. For the bytes 16 2C 01 the x field gives -300 and moves the position
// by 2; a value that runs past the limit returns false.
bool read_delta_field(std::span<const std::uint8_t> bytes, int zero_bit, int wide_bit, int sign_bit,
                      int flags_position, int& position, int& value, int length) {
  const int limit = std::min(length, static_cast<int>(bytes.size()));
  if (flags_position < 0 || flags_position >= limit) return false;
  const int f = bytes[static_cast<std::size_t>(flags_position)];
  value = 0;
  if (f & zero_bit) return true;
  if (f & wide_bit) {
    if (position + 2 >= limit) return false;
    value = bytes[static_cast<std::size_t>(position + 1)] | (bytes[static_cast<std::size_t>(position + 2)] << 8);
    position += 2;
  } else {
    if (position + 1 >= limit) return false;
    value = bytes[static_cast<std::size_t>(position + 1)];
    position += 1;
  }
  if (f & sign_bit) value = -value;
  return true;
}

// Expects s.flags_position on a flags byte, past any 0xFF before it, and continues from the
// coordinates held in s. Returns 1 when data ends inside a point or the records run out; records
// filled until then remain.
int decode_extbs_points(std::span<const std::uint8_t> bytes, std::span<HintPoint> records, ExtbsDecoderState& s,
                        int point_count, int allowance, int length) {
  const int limit = std::min(length, static_cast<int>(bytes.size()));
  // The link width is not in the data. This sum must lead to the same choice as the writer's
  // two_byte_links, or everything after the first link is misread.
  const bool two_byte_links = point_count + allowance >= 256;
  std::size_t r = 0;
  // Finds the record slot for the next point; false when the records are full.
  auto next_record = [&]() -> HintPoint* { return r < records.size() ? &records[r++] : nullptr; };
  auto byte_at = [&](int p) { return bytes[static_cast<std::size_t>(p)]; };
  // Reads the deltas at the flags byte s.flags_position; false on damaged data.
  auto read_point = [&](HintPoint& rec, int& dx, int& dy) {
    s.position = s.flags_position;
    if (!read_delta_field(bytes, 0x01, 0x04, 0x10, s.flags_position, s.position, dx, limit)) return false;
    if (!read_delta_field(bytes, 0x02, 0x08, 0x20, s.flags_position, s.position, dy, limit)) return false;
    const int f = byte_at(s.flags_position);
    if (f & 0x40) {
      if (s.position + 1 >= limit) return false;
      const int extra = byte_at(++s.position);
      if (extra & 0x08) {
        const int width = two_byte_links ? 2 : 1;
        if (s.position + width >= limit) return false;
        int link = byte_at(s.position + 1);
        if (two_byte_links) link |= byte_at(s.position + 2) << 8;
        // The link bytes are skipped even when the link is not stored, since the next flags byte
        // lies behind them.
        if (extra & 0x40) rec.link = static_cast<std::uint16_t>(link);
        s.position += width;
      }
    }
    return true;
  };
  auto set_point = [&](HintPoint& rec, int kind, int x, int y) {
    rec.kind = static_cast<std::int16_t>(kind);
    // The differences are taken before last_x and last_y move on to the new point.
    rec.dx = static_cast<std::int16_t>(x - s.last_x);
    rec.dy = static_cast<std::int16_t>(y - s.last_y);
    rec.x = static_cast<std::int16_t>(x);
    rec.y = static_cast<std::int16_t>(y);
    s.last_x = x;
    s.last_y = y;
  };
  while (s.flags_position < limit) {
    HintPoint* start = next_record();
    if (!start) return 1;
    int dx = 0, dy = 0;
    if (!read_point(*start, dx, dy)) return 1;
    // The first start is absolute; later ones are relative to the previous start. After a start at
    // 10, 20 the differences 30, -5 give 40, 15.
    const int sx = s.first_contour ? dx : s.start_x + dx;
    const int sy = s.first_contour ? dy : s.start_y + dy;
    s.first_contour = 0;
    set_point(*start, 12, sx, sy);
    s.start_x = sx;
    s.start_y = sy;
    bool closed_by_segment = false;
    HintPoint* last = start;
    for (;;) {
      const int p = s.position + 1;
      // A flags byte inside a contour cannot be 0xFF, because the writer never sets the zero bit
      // and the wide bit of one direction together. The value is therefore free to mark the next
      // contour.
      if (p >= limit || byte_at(p) == 0xFF) break;
      s.flags_position = p;
      if (byte_at(p) & 0x80) {
        // A Bezier segment: two control points and the end point (the contour's start
        // when it is not in the data).
        for (int k = 0; k < 3; ++k) {
          HintPoint* rec = next_record();
          if (!rec) return 1;
          const int q = k == 0 ? p : s.position + 1;
          // A missing end point means that the curve returns to the contour's start, whose
          // coordinates are filled in instead.
          if (k == 2 && (q >= limit || byte_at(q) == 0xFF)) {
            set_point(*rec, 13, s.start_x, s.start_y);
            closed_by_segment = true;
            last = rec;
            break;
          }
          s.flags_position = q;
          if (!read_point(*rec, dx, dy)) return 1;
          set_point(*rec, k < 2 ? 14 : 13, s.last_x + dx, s.last_y + dy);
          last = rec;
        }
        if (closed_by_segment) break;
        continue;
      }
      HintPoint* rec = next_record();
      if (!rec) return 1;
      if (!read_point(*rec, dx, dy)) return 1;
      set_point(*rec, 13, s.last_x + dx, s.last_y + dy);
      last = rec;
    }
    // Either way the contour ends with one record of kind -1 at its start position: the filled-in
    // curve end is relabelled, or an extra record is added.
    if (closed_by_segment) {
      last->kind = -1;
    } else {
      HintPoint* end = next_record();
      if (!end) return 1;
      end->kind = -1;
      end->x = static_cast<std::int16_t>(s.start_x);
      end->y = static_cast<std::int16_t>(s.start_y);
      s.last_x = s.start_x;
      s.last_y = s.start_y;
    }
    // The next contour's flags byte follows its 0xFF.
    s.flags_position = s.position + 2;
    if (s.position + 1 >= limit) break;
  }
  return 0;
}

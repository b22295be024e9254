// Builds the suite's "BS" and "QS" outline files byte by byte, in either byte order, from
// glyph descriptions: header with zones, index, glyph data with edge blocks and points.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace suitetest {

// The big flag picks the byte order of the multi-byte calls. put16 and put32 overwrite bytes that
// must already be there, which lets the builders write a zero length first and fill it in once the
// block is complete.
struct Writer {
  bool big = false;
  std::vector<std::uint8_t> b;
  void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  // Higher bits are dropped, so a negative number cast to unsigned comes out in two's complement:
  // -400 is 0xFE70, stored as 70 FE when big is false.
  void u16(std::uint32_t v) {
    if (big) u8(v >> 8), u8(v & 0xFF);
    else u8(v & 0xFF), u8((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(v >> (8 * (big ? 3 - i : i)));
  }
  void put16(std::size_t at, std::uint32_t v) {
    if (big) b[at] = static_cast<std::uint8_t>(v >> 8), b[at + 1] = static_cast<std::uint8_t>(v);
    else b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (big ? 3 - i : i)));
  }
};

// One point of a "BS" glyph: position, off-curve, an optional hint byte with reference.
struct BsPoint {
  int x, y;
  bool off = false;
  int hint = -1;   // hint byte, -1 none
  int ref = 0;     // the reference after a hint byte with bit 8
};

// An edge: point index, kind bits, an optional reference.
struct EdgeSpec {
  int point;
  int kind = 0;
  int ref = -1;
};

struct GroupSpec {
  int contours = 1;  // negative: no edges
  std::vector<EdgeSpec> x, y;
};

struct Component {
  int code, x = 0, y = 0, sx = 0, sy = 0, t = 0;
};

// Fill contours for a "BS" glyph or qs for a "QS" one, not both, because stored_points adds the
// two up. raw_stream counts just when raw is true, and it adds nothing to the point count, so
// header_points has to give that.
struct Glyph {
  int code = 65;
  int flags = 0;
  int advance = 500, lsb = 0, width = 0, ymin = 0, ymax = 0;
  int header_points = -1;                   // -1: the stored points
  std::vector<GroupSpec> groups;
  std::vector<std::vector<BsPoint>> contours;
  std::vector<Component> components;        // a composite when not empty
  std::vector<std::uint8_t> raw_stream;     // "BS" point stream given byte by byte
  bool raw = false;
  // "QS": points with kinds 12 to 15 (x, y, kind, hint).
  struct QsPoint {
    int x, y, kind, hint = 0, ref = 0;
  };
  std::vector<std::vector<QsPoint>> qs;
};

struct File {
  bool qs = false;
  bool big = false;
  int em = 2048;
  int zone_refs[3] = {1400, 1000, -400};  // header words 58 to 60
  std::vector<int> yzones = {10, 20, 30};
  std::vector<int> xzones = {};
  std::vector<Glyph> glyphs;

  int stored_points(const Glyph& g) const {
    int n = 0;
    for (const auto& c : g.contours) n += static_cast<int>(c.size());
    for (const auto& c : g.qs) n += static_cast<int>(c.size());
    return n;
  }
  // Tells whether a "BS" reference fits one byte. With the default three y zones and no x zones
  // the sum is 7 + n, so 248 points still give one byte and 249 give two. The header's count is
  // used, so setting header_points can change the width of the references as well.
  bool one_byte(const Glyph& g) const {
    const int n = g.header_points >= 0 ? g.header_points : stored_points(g);
    return std::max<int>(4 + static_cast<int>(yzones.size()), static_cast<int>(xzones.size())) + n < 256;
  }

  void glyph_header(Writer& w, const Glyph& g) const {
    const int n = g.header_points >= 0 ? g.header_points : stored_points(g);
    for (int v : {g.flags | (qs && !g.components.empty() ? 4 : 0), n, g.advance, g.lsb, g.width, g.ymin, g.ymax})
      w.u16(static_cast<std::uint32_t>(v));
  }

  void edges(Writer& w, const std::vector<EdgeSpec>& es, bool one, int n) const {
    if (qs) w.u16(static_cast<std::uint32_t>(es.size()));
    else w.u8(static_cast<unsigned>(es.size()));
    for (const EdgeSpec& e : es) {
      const bool has_ref = e.ref >= 0;
      // Bit 15 announces a reference, bits 13 and 14 hold the kind and the low 13 bits the point.
      // Point 5 of kind 2 with a reference gives 0x8000 | 0x4000 | 5 = 0xC005.
      w.u16(static_cast<std::uint32_t>((has_ref ? 0x8000 : 0) | (e.kind & 3) << 13 | (e.point & 0x1FFF)));
      if (has_ref) {
        if (!qs && one) w.u8(static_cast<unsigned>(e.ref));
        else w.u16(static_cast<std::uint32_t>(e.ref));
      }
    }
    (void)n;
  }

  std::vector<std::uint8_t> bs_glyph(const Glyph& g) const {
    Writer w{big, {}};
    glyph_header(w, g);
    const bool one = one_byte(g);
    const std::size_t block = w.b.size();
    w.u16(0);
    for (const GroupSpec& gr : g.groups) {
      w.u8(static_cast<unsigned>(static_cast<std::int8_t>(gr.contours)));
      if (gr.contours > 0) edges(w, gr.x, one, 0), edges(w, gr.y, one, 0);
    }
    if (!g.groups.empty()) w.u8(0);
    // The length includes its own two bytes, so a glyph without groups gets 2.
    w.put16(block, static_cast<std::uint32_t>(w.b.size() - block));
    if (!g.components.empty()) {
      // The length counts itself and 12 bytes for each component. A glyph with points has a bare 2
      // in this place, an empty component block, and that is what tells the two kinds apart.
      w.u16(static_cast<std::uint32_t>(2 + 12 * g.components.size()));
      for (const Component& c : g.components)
        for (int v : {c.code, c.x, c.y, c.sx, c.sy, c.t}) w.u16(static_cast<std::uint32_t>(v));
      return w.b;
    }
    w.u16(2);
    const std::size_t len = w.b.size();
    w.u16(0);
    if (g.raw) {
      w.b.insert(w.b.end(), g.raw_stream.begin(), g.raw_stream.end());
    } else {
      int px = 0, py = 0;
      // A contour needs at least one point, since front() is called on it below.
      for (const auto& c : g.contours) {
        // 255 cannot be mistaken for a point's flag byte: bits 1 and 4 exclude each other there,
        // as do 2 and 8.
        w.u8(255);
        for (const BsPoint& p : c) {
          // Distances are stored as magnitudes with the sign in the flag. A step of (300, -20) to
          // an on-curve point without a hint gives flag 4 | 32 = 36, then 300 as a word and 20 as
          // a byte; a zero distance takes no bytes.
          const int dx = p.x - px, dy = p.y - py;
          int flag = p.off ? 128 : 0;
          if (dx == 0) flag |= 1;
          else if (std::abs(dx) > 255) flag |= 4;
          if (dx < 0) flag |= 16;
          if (dy == 0) flag |= 2;
          else if (std::abs(dy) > 255) flag |= 8;
          if (dy < 0) flag |= 32;
          if (p.hint >= 0) flag |= 64;
          w.u8(static_cast<unsigned>(flag));
          if (dx) (flag & 4) ? w.u16(static_cast<std::uint32_t>(std::abs(dx))) : w.u8(static_cast<unsigned>(std::abs(dx)));
          if (dy) (flag & 8) ? w.u16(static_cast<std::uint32_t>(std::abs(dy))) : w.u8(static_cast<unsigned>(std::abs(dy)));
          if (p.hint >= 0) {
            w.u8(static_cast<unsigned>(p.hint));
            if (p.hint & 8) one ? w.u8(static_cast<unsigned>(p.ref)) : w.u16(static_cast<std::uint32_t>(p.ref));
            if (p.hint & 128) w.u8(0);
          }
          px = p.x, py = p.y;
        }
        // The reader's closing point repeats the first point: deltas go on from there.
        px = c.front().x, py = c.front().y;
      }
    }
    w.put16(len, static_cast<std::uint32_t>(w.b.size() - len));
    return w.b;
  }

  std::vector<std::uint8_t> qs_glyph(const Glyph& g) const {
    Writer w{big, {}};
    w.u16(18);
    w.u16(0);
    glyph_header(w, g);
    const std::size_t block = w.b.size();
    w.u16(0);
    for (const GroupSpec& gr : g.groups) {
      w.u16(static_cast<std::uint32_t>(static_cast<std::int16_t>(gr.contours)));
      // A count of 0 still has edge lists here, while bs_glyph writes them just for positive
      // counts and uses a 0 byte to close its groups.
      if (gr.contours >= 0) edges(w, gr.x, false, 0), edges(w, gr.y, false, 0);
    }
    w.put16(block, static_cast<std::uint32_t>(w.b.size() - block));
    const std::size_t dir = w.b.size();
    w.u16(0);
    std::uint32_t offset = 0;
    for (const auto& c : g.qs) {
      w.u32(offset);
      for (int v : {0, 0, 0, static_cast<int>(c.size())}) w.u16(static_cast<std::uint32_t>(v));
      // Must match the bytes written in the point loop below: 6 for a point and 2 more for each of
      // the hint bits 8 and 128. Two points, one of them with bit 8, put the next contour at 14.
      // Offsets count from the first point, behind the four-byte length.
      for (const auto& p : c) offset += 6 + ((p.hint & 8) ? 2 : 0) + ((p.hint & 128) ? 2 : 0);
    }
    for (const Component& c : g.components) {
      // This value stands where a contour has its offset and marks the entry as a component.
      w.u32(0xFFFFFFFFu);
      for (int v : {c.code, c.x, c.y, c.sx, c.sy, c.t}) w.u16(static_cast<std::uint32_t>(v));
    }
    w.put16(dir, static_cast<std::uint32_t>(w.b.size() - dir));
    const std::size_t pts = w.b.size();
    w.u32(0);
    for (const auto& c : g.qs)
      for (const auto& p : c) {
        // Kinds 12 to 15 become 0 to 3 in the top two bits, so kind 13 gives 0x4000; the hint
        // takes the low byte.
        w.u16(static_cast<std::uint32_t>((p.kind - 12) << 14 | (p.hint & 0xFF)));
        w.u16(static_cast<std::uint32_t>(p.x));
        w.u16(static_cast<std::uint32_t>(p.y));
        if (p.hint & 8) w.u16(static_cast<std::uint32_t>(p.ref));
        if (p.hint & 128) w.u16(0);
      }
    w.put32(pts, static_cast<std::uint32_t>(w.b.size() - pts));
    return w.b;
  }

  std::vector<std::uint8_t> Build() const {
    Writer w{big, {}};
    w.b.assign(100, 0);
    w.put32(0, 0x12345678);
    // Both bytes are equal, so the word reads the same in either byte order.
    w.b[4] = big ? 0 : 1, w.b[5] = big ? 0 : 1;  // 257 or 0
    w.b[98] = qs ? 'Q' : 'B', w.b[99] = 'S';
    // Header words from byte 100: count at 112, em at 114, the zones.
    std::vector<int> words(60, 0);
    // Word n lands at byte 2n of the file, as index 0 is word 50 at byte 100. Long zone lists grow
    // the header past its 60 words.
    auto word = [&](int n, int v) {
      if (n - 50 >= static_cast<int>(words.size())) words.resize(n - 49, 0);
      words[n - 50] = v;
    };
    word(56, static_cast<int>(glyphs.size()));
    word(57, em);
    for (int i = 0; i < 3; ++i) word(58 + i, zone_refs[i]);
    word(74, static_cast<int>(yzones.size()));
    for (std::size_t i = 0; i < yzones.size(); ++i) word(75 + static_cast<int>(i), yzones[i]);
    const int xat = 75 + static_cast<int>(yzones.size());
    word(xat, static_cast<int>(xzones.size()));
    for (std::size_t i = 0; i < xzones.size(); ++i) word(xat + 1 + static_cast<int>(i), xzones[i]);
    for (int v : words) w.u16(static_cast<std::uint32_t>(v));
    const std::size_t index = w.b.size();
    w.put16(6, static_cast<std::uint32_t>(index));
    const int record = qs ? 10 : 8, first = qs ? 6 : 4;
    // The size includes this field itself, and for "QS" the extra word after it, besides the
    // records.
    w.u32(static_cast<std::uint32_t>(first + record * glyphs.size()));
    if (qs) w.u16(0);
    const std::size_t records = w.b.size();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      w.u16(static_cast<std::uint32_t>(glyphs[i].code));
      w.u32(0);
      w.u16(0);
      if (qs) w.u16(0);
    }
    // The records were written with offset 0 and are filled in here, two bytes into each, behind
    // the code. Padding keeps glyph starts even, since a "BS" glyph can have an odd length.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      while (w.b.size() % 2) w.u8(0);
      w.put32(records + record * i + 2, static_cast<std::uint32_t>(w.b.size()));
      const auto g = qs ? qs_glyph(glyphs[i]) : bs_glyph(glyphs[i]);
      w.b.insert(w.b.end(), g.begin(), g.end());
    }
    w.b.resize(w.b.size() + 16, 0);
    return w.b;
  }
};
}  // namespace suitetest

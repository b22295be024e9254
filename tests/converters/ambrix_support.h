// Helpers of the scan converter's tests: images (rows from the top), a small TIFF writer
// driven by a list of tags, PBM files, the scan lines an image must give after trimming,
// and the SC characters read back through the SC font access.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ambrix.h"
#include "file_access.h"
#include "global_memory.h"
#include "gorsel.h"
#include "heptal.h"
#include "record_file.h"

namespace ambrix_test {

// A black-and-white image, row 0 at the top.
struct Image {
  int w = 0, h = 0;
  // One byte per pixel, row after row, so pixel (x, row) sits at row * w + x; non-zero is black.
  std::vector<std::uint8_t> p;
  Image() = default;
  Image(int width, int height) : w(width), h(height), p(static_cast<std::size_t>(width) * height, 0) {}
  // Does no range check: the caller keeps x below w and row below h, unlike set(), which ignores
  // points outside.
  bool at(int x, int row) const { return p[static_cast<std::size_t>(row) * w + x] != 0; }
  void set(int x, int row, bool on = true) {
    if (x >= 0 && row >= 0 && x < w && row < h) p[static_cast<std::size_t>(row) * w + x] = on;
  }
  // Both corners are inclusive, so rect(2, 2, 2, 2) sets one pixel; parts outside the image are
  // dropped by set().
  void rect(int x0, int r0, int x1, int r1) {
    for (int r = r0; r <= r1; ++r)
      for (int x = x0; x <= x1; ++x) set(x, r);
  }
  // Compares size and stored bytes. This works as a pixel comparison because set() stores only 0
  // or 1.
  bool operator==(const Image&) const = default;
};

// Rows packed MSB first, padded to whole bytes; black as 1 bits unless `black_is_zero`.
inline std::vector<std::uint8_t> pack_rows(const Image& im, bool black_is_zero, std::uint8_t padding = 0) {
  // Rounds up to whole bytes: a width of 10 gives 2 bytes a row, with 6 padding bits.
  const int per_row = (im.w + 7) / 8;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(per_row) * im.h, 0);
  for (int r = 0; r < im.h; ++r)
    for (int x = 0; x < per_row * 8; ++x) {
      // Comparing with `black_is_zero` inverts the pixels when it is true. Bits past the width
      // come from the same bit position of `padding` and are not inverted, so a caller can fill
      // them with ones.
      bool bit = x < im.w ? (im.at(x, r) != black_is_zero) : ((padding >> (7 - x % 8)) & 1);
      if (bit) out[static_cast<std::size_t>(r) * per_row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  return out;
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_pbm(const std::string& path, const Image& im) {
  std::string head = "P4\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n";
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  // PBM's P4 form stores black as 1, hence no inversion here.
  const auto rows = pack_rows(im, false);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  write_file(path, bytes);
}

// A binary PBM (as Pillow writes it); an empty image when the file is not one.
inline Image read_pbm(const std::string& path) {
  const auto bytes = read_file(path);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string magic;
  int w = 0, h = 0;
  in >> magic;
  // Comments.
  auto skip = [&] {
    in >> std::ws;
    // Comment lines may stand before the width and before the height, so skip() runs ahead of both
    // numbers.
    while (in.peek() == '#') {
      std::string line;
      std::getline(in, line);
      in >> std::ws;
    }
  };
  skip();
  in >> w;
  skip();
  in >> h;
  if (magic != "P4" || w <= 0 || h <= 0) return {};
  // Exactly one whitespace byte parts the height from the pixels. Skipping whitespace with std::ws
  // here would also swallow pixel bytes that happen to equal a space or newline.
  in.get();
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  Image im(w, h);
  const int per_row = (w + 7) / 8;
  // A file cut short gives the empty image; extra bytes after the last row are ignored.
  if (bytes.size() < at + static_cast<std::size_t>(per_row) * h) return {};
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      im.set(x, r, (bytes[at + static_cast<std::size_t>(r) * per_row + x / 8] >> (7 - x % 8)) & 1);
  return im;
}

// --- a small TIFF writer -------------------------------------------------------------

struct Tag {
  // Field types as in TIFF: 3 is SHORT, 4 is LONG, 5 is RATIONAL.
  std::uint16_t tag = 0, type = 3;
  // Kept apart from values.size(), so a directory entry can state a count that differs from what
  // is stored.
  std::uint32_t count = 1;
  std::vector<std::uint32_t> values;   // RATIONAL: numerator, denominator pairs
};

// The description of a file, turned into bytes by tiff_bytes(). Fields are written as given
// without checks, so a test can start from basic_tiff() and make single fields inconsistent.
struct Tiff {
  // Sets the byte order of the numbers written; `order` changes only the two header bytes, so the
  // two can disagree.
  bool big = false;
  std::string order;               // byte-order bytes ("II"/"MM" from `big` when empty)
  int version = 42;
  // Changes only the pointer in the header; the directory itself is still written at the end of
  // the file.
  long directory_offset = -1;      // -1: where the writer puts it
  std::vector<std::uint8_t> data;  // image data, at offset 8
  std::vector<Tag> tags;

  // The pointer leads into `tags` and may dangle once set() adds a tag or remove() drops one.
  Tag* find(std::uint16_t t) {
    for (Tag& x : tags)
      if (x.tag == t) return &x;
    return nullptr;
  }
  // Replaces a tag in place or appends it; the directory keeps this order and is not sorted.
  // Without an explicit count it is derived from the values: {300, 1} as RATIONAL counts 1, as
  // LONG 2.
  void set(std::uint16_t t, std::uint16_t type, std::vector<std::uint32_t> v, long count = -1) {
    Tag tg{t, type, static_cast<std::uint32_t>(count >= 0 ? count : (type == 5 ? v.size() / 2 : v.size())), v};
    if (Tag* x = find(t)) *x = tg; else tags.push_back(tg);
  }
  void remove(std::uint16_t t) {
    std::erase_if(tags, [&](const Tag& x) { return x.tag == t; });
  }
};

// An uncompressed 1-bit min-is-white TIFF of the image, one strip at offset 8.
inline Tiff basic_tiff(const Image& im, int dpi = 300) {
  Tiff t;
  t.data = pack_rows(im, false);
  t.set(256, 3, {static_cast<std::uint32_t>(im.w)});
  t.set(257, 3, {static_cast<std::uint32_t>(im.h)});
  t.set(258, 3, {1});
  t.set(259, 3, {1});
  // 0 means min-is-white, which matches the rows packed with black as 1.
  t.set(262, 3, {0});
  // The header takes 8 bytes and tiff_bytes() puts the data straight after it.
  t.set(273, 4, {8});
  t.set(278, 3, {static_cast<std::uint32_t>(im.h)});
  t.set(279, 4, {static_cast<std::uint32_t>(t.data.size())});
  t.set(282, 5, {static_cast<std::uint32_t>(dpi), 1});
  t.set(283, 5, {static_cast<std::uint32_t>(dpi), 1});
  t.set(296, 3, {2});
  return t;
}

// Lays out header, image data, oversized values and then the directory. The values go first
// because the directory entries need their offsets.
inline std::vector<std::uint8_t> tiff_bytes(const Tiff& t) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::vector<std::uint8_t>& o, std::uint32_t v) {
    if (t.big) { o.push_back(static_cast<std::uint8_t>(v >> 8)); o.push_back(static_cast<std::uint8_t>(v)); }
    else { o.push_back(static_cast<std::uint8_t>(v)); o.push_back(static_cast<std::uint8_t>(v >> 8)); }
  };
  auto put32 = [&](std::vector<std::uint8_t>& o, std::uint32_t v) {
    if (t.big) { put16(o, v >> 16); put16(o, v & 0xFFFF); }
    else { put16(o, v & 0xFFFF); put16(o, v >> 16); }
  };
  const std::string order = t.order.empty() ? (t.big ? "MM" : "II") : t.order;
  out.push_back(static_cast<std::uint8_t>(order[0]));
  out.push_back(static_cast<std::uint8_t>(order[1]));
  put16(out, static_cast<std::uint32_t>(t.version));
  put32(out, 0);  // directory offset, filled below
  out.insert(out.end(), t.data.begin(), t.data.end());
  // Values that do not fit an entry.
  std::vector<std::uint32_t> fields;
  // Runs parallel to `fields` and t.tags; an empty element means the value lies elsewhere and
  // `fields` holds its offset.
  std::vector<std::vector<std::uint8_t>> inline_fields;
  for (const Tag& g : t.tags) {
    std::vector<std::uint8_t> v;
    for (std::uint32_t x : g.values) (g.type == 3 ? put16(v, x) : put32(v, x));
    if (v.size() <= 4) {
      // Short values are left-justified in the entry: a single SHORT 1 in big-endian order becomes
      // 00 01 00 00.
      v.resize(4, 0);
      inline_fields.push_back(v);
      fields.push_back(0);
    } else {
      // TIFF wants values and directories at even offsets.
      if (out.size() % 2) out.push_back(0);
      fields.push_back(static_cast<std::uint32_t>(out.size()));
      out.insert(out.end(), v.begin(), v.end());
      inline_fields.push_back({});
    }
  }
  if (out.size() % 2) out.push_back(0);
  const std::uint32_t dir = t.directory_offset >= 0 ? static_cast<std::uint32_t>(t.directory_offset)
                                                    : static_cast<std::uint32_t>(out.size());
  std::vector<std::uint8_t> d;
  put16(d, static_cast<std::uint32_t>(t.tags.size()));
  for (std::size_t i = 0; i < t.tags.size(); ++i) {
    put16(d, t.tags[i].tag);
    put16(d, t.tags[i].type);
    put32(d, t.tags[i].count);
    if (!inline_fields[i].empty()) d.insert(d.end(), inline_fields[i].begin(), inline_fields[i].end());
    else put32(d, fields[i]);
  }
  // A zero offset ends the chain: there is no second directory.
  put32(d, 0);
  out.insert(out.end(), d.begin(), d.end());
  std::vector<std::uint8_t> off;
  put32(off, dir);
  std::copy(off.begin(), off.end(), out.begin() + 4);
  return out;
}

// --- expected scan lines -------------------------------------------------------------

struct Character {
  bool found = false;
  int header[16] = {};          // h0 .. h15 (8 .. 15: T, L, W, R, first, last, lowest, highest)
  // Per column, the positions where the colour changes, counted from the bottom: first black,
  // first white after it, and so on.
  std::vector<std::vector<int>> lines;
  bool operator==(const Character& o) const {
    // Words 0 to 6 are left out because expected() does not fill them.
    for (int i = 7; i < 16; ++i)
      if (header[i] != o.header[i]) return false;
    return found == o.found && lines == o.lines;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Character& c) {
  os << (c.found ? "character" : "no character") << " T L W R first last low high =";
  for (int i = 8; i < 16; ++i) os << ' ' << c.header[i];
  os << ", " << c.lines.size() << " lines";
  return os;
}

// The character an image must give: its non-empty columns, positions counted from the
// bottom, the lowest black pixel moved to position 1.
inline Character expected(const Image& im) {
  Character c;
  c.found = true;
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(im.w));
  int lowest = 32000, highest = 0, first = 0, last = 0;
  for (int x = 0; x < im.w; ++x) {
    bool on = false;
    // Runs one position past the top, which counts as white, to close a run touching the edge: a
    // fully black column of height 3 gives 1, 4.
    for (int pos = 1; pos <= im.h + 1; ++pos) {
      const bool v = pos <= im.h && im.at(x, im.h - pos);
      if (v != on) columns[static_cast<std::size_t>(x)].push_back(pos);
      if (v) highest = std::max(highest, pos);
      on = v;
    }
    if (!columns[static_cast<std::size_t>(x)].empty()) {
      // A column starts out white, so its first change is its lowest black pixel.
      lowest = std::min(lowest, columns[static_cast<std::size_t>(x)][0]);
      if (!first) first = x + 1;
      last = x + 1;
    }
  }
  int* h = c.header;
  h[7] = 0;
  // `first` is counted from 1, so 0 means no black pixel was found. A blank image is expected as
  // one empty line of width 1.
  if (!first) {
    h[8] = im.w; h[9] = 0; h[10] = 1; h[11] = im.w - 1;
    h[12] = h[13] = h[14] = h[15] = 1;
    c.lines = {{}};
    h[7] = 1;
    return c;
  }
  h[8] = im.w;
  // Left side, width and right side add up to the image width: for 10 columns with black in x = 2
  // to 6, first is 3 and last 7, giving 2, 5 and 3.
  h[9] = first - 1;
  h[10] = last - first + 1;
  h[11] = im.w - last;
  h[12] = 1;
  h[13] = last - first + 1;
  h[14] = lowest;
  h[15] = highest;
  for (int x = first - 1; x < last; ++x) {
    std::vector<int> line = columns[static_cast<std::size_t>(x)];
    for (int& v : line) v -= lowest - 1;
    // A blank column between black ones stays as an empty line and still counts as 1 in h[7].
    h[7] += line.empty() ? 1 : static_cast<int>(line.size());
    c.lines.push_back(line);
  }
  return c;
}

// --- reading back ---------------------------------------------------------------------

struct ScFont {
  // File name, command, unit and buffer are set up before the open call, which fills `header`.
  explicit ScFont(const std::string& path) {
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = record_file::kOpenReadOnly;
    access.m_nUnit = 18;
    access.AllocIOBuffer();
    Gorsel_OpenFont(&access, header);
  }
  ~ScFont() { Gorsel_CloseFont(&access); }
  std::vector<int> numbers() {
    std::vector<int> out;
    HGLOBAL index = nullptr;
    Gorsel_GetRecIndex(&access, header, &index);
    if (!index) return out;
    {
      // The inner block ends the life of `h` before the index is freed below.
      HandleClass h(index, 1);
      const auto* w = static_cast<const std::int16_t*>(h.Lock());
      // Index entries are three words long with the number first, read as unsigned so that numbers
      // above 32767 stay positive.
      for (int i = 0; i < header[58]; ++i) out.push_back(static_cast<std::uint16_t>(w[3 * i]));
    }
    GlobalFree(index);
    return out;
  }
  Character get(int number) {
    Character c;
    SCCharData holder;
    std::memcpy(access.m_szCommand, "read ", 5);
    Gorsel_GetChar(&access, number, &holder);
    // Missing data or another character's number gives a Character with `found` false.
    if (!holder.m_hRuns || !holder.m_hLines || static_cast<std::uint16_t>(holder.m_header[3]) != number) return c;
    c.found = true;
    for (int i = 0; i < 16; ++i) c.header[i] = holder.m_header[i];
    HandleClass rv(holder.m_hRuns, 1), lv(holder.m_hLines, 1);
    const auto* runs = static_cast<const std::int16_t*>(rv.Lock());
    const auto* table = static_cast<const std::int32_t*>(lv.Lock());
    // table[1] holds the line count and table[i + 1] the start of line i, counted from 1, hence
    // runs[w - 1]. The value 32000 ends a line, so a blank line has it at once.
    for (int i = 1; i <= table[1]; ++i) {
      std::vector<int> line;
      for (int w = table[i + 1]; runs[w - 1] != 32000; ++w) line.push_back(runs[w - 1]);
      c.lines.push_back(line);
    }
    return c;
  }
  KorrinFileAccessParam access;
  SCFontHeader header = {};
};

}  // namespace ambrix_test

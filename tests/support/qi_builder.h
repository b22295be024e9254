// Builds QI files byte by byte from their fields, independently of the QI library, so
// that tests can make fixtures in either byte order, with any directory order, extra
// entries or damage.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qitest {

// Lays out a whole QI file in memory. File::Build asks Chunks for the bytes of every chunk, then
// places them in file_order and writes a header and directory that point at them. Chunks in turn
// calls Record::Build for each record and notes its offset and size in QKDR while joining the
// records into QKDT. Numbers pass through Bytes, which alone applies the byte order, so the same
// big flag has to reach every level. Nothing is checked for consistency, which lets a test
// describe a damaged file as easily as a sound one.
struct Bytes {
  bool big = false;
  std::vector<std::uint8_t> b;
  // Keeps the low 16 bits of v: 0x1234 becomes 12 34 when big, otherwise 34 12. Signed fields are
  // cast to an unsigned type by the callers and so keep their two's complement bits.
  void u16(std::uint32_t v) {
    if (big) b.push_back(v >> 8), b.push_back(v & 0xFF);
    else b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * (big ? 3 - i : i))));
  }
  void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
  // Overwrites four bytes already in the buffer and does not grow it, so at + 4 must not exceed
  // its size.
  void put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (big ? 3 - i : i)));
  }
};

// Contour counts are not compared with the number of points, so the two must be kept in step by
// hand when a sound record is wanted.
struct Record {
  std::uint32_t key = 1;
  std::int16_t tw = 0, lsb = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0, scale = 1;
  struct Contour { std::int16_t sense, level, colour, count; };
  std::vector<Contour> contours;
  std::vector<std::pair<std::int16_t, std::int16_t>> points;  // coded X, Y
  int length_delta = 0;  // added to the record length in the header block (damage)
  // Hint records: type, then the entries' 16-bit values (the size word counts the head).
  std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> hints;

  std::vector<std::uint8_t> Build(bool big, int key_width = 4) const {
    Bytes r{big, {}};
    if (key_width == 4) r.u32(key); else r.u16(key);
    std::size_t hint_bytes = 0;
    for (const auto& h : hints) hint_bytes += 4 + 2 * h.second.size();
    // The 24 bytes after the key are this length (4), a zero word (2), the point count (4) and
    // seven words (14). Each of the three blocks that follow begins with its own 4-byte length,
    // counted in that length. With a 4-byte key, one contour, four points and no hints: 28 + 16 +
    // 20 + 4 = 68.
    const std::uint32_t len = static_cast<std::uint32_t>(key_width + 24 + (4 + 12 * contours.size()) +
                                                         (4 + 4 * points.size()) + 4 + hint_bytes);
    // Only the stored number shifts by length_delta; the bytes and the size in the QKDR entry stay
    // true, so the two then disagree.
    r.u32(len + length_delta);
    r.u16(0);
    r.u32(static_cast<std::uint32_t>(points.size()));
    for (std::int16_t v : {tw, lsb, xmin, xmax, ymin, ymax, scale}) r.u16(static_cast<std::uint16_t>(v));
    r.u32(static_cast<std::uint32_t>(4 + 12 * contours.size()));
    // Running index of each contour's first point: counts of 5 and 5 give 0 and 5.
    std::uint32_t first = 0;
    for (const Contour& c : contours) {
      r.u32(first);
      for (std::int16_t v : {c.sense, c.level, c.colour, c.count}) r.u16(static_cast<std::uint16_t>(v));
      first += static_cast<std::uint16_t>(c.count);
    }
    r.u32(static_cast<std::uint32_t>(4 + 4 * points.size()));
    for (auto [X, Y] : points) r.u16(static_cast<std::uint16_t>(X)), r.u16(static_cast<std::uint16_t>(Y));
    r.u32(static_cast<std::uint32_t>(4 + hint_bytes));
    for (const auto& [type, values] : hints) {
      r.u16(type);
      r.u16(static_cast<std::uint32_t>(4 + 2 * values.size()));
      for (std::uint16_t v : values) r.u16(v);
    }
    return r.b;
  }
};

struct File {
  bool big = false;
  int key_width = 4;
  std::string name = std::string(80, ' ');
  std::int16_t created[3] = {1, 1, 124}, changed[3] = {1, 1, 124};
  std::int32_t em = 15000, cap = 10000, xh = 7000, dist = 3750;
  std::int16_t angle = 0, value2 = 0;
  std::int32_t box[4] = {0, 0, 0, 0};
  // Copied as it stands, so the bytes must already be in the file's byte order.
  std::vector<std::uint8_t> scal;  // raw, filled with the defaults when empty
  std::vector<std::pair<int, std::vector<std::uint8_t>>> finf;  // id, value bytes (raw)
  std::vector<std::pair<std::int16_t, std::int16_t>> fort;
  std::vector<std::pair<std::int16_t, std::int16_t>> fogl = {{10000, 0}, {7000, 0}, {0, 0}, {-3750, 0}};
  std::vector<Record> records;
  std::uint32_t directory_padding = 0;  // zero bytes after the counted entries
  std::uint32_t data_gap = 0;           // free bytes between QKDR and QKDT
  int fohd_length = 132;
  // Chunks in the order they are laid out in the file, and the directory order.
  std::vector<std::string> file_order = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "QKDR", "QKDT"};
  // Copied from file_order when the object is made; changing file_order afterwards leaves the
  // directory order alone.
  std::vector<std::string> directory = file_order;
  // The chunk itself still takes its place in the file.
  std::vector<std::string> drop;  // tags left out of the directory
  bool extra_entry = false;       // an unknown "XTRA" entry in the directory

  std::map<std::string, std::vector<std::uint8_t>> Chunks() const {
    std::map<std::string, std::vector<std::uint8_t>> c;
    Bytes w{big, {}};
    w.u16(259), w.u16(key_width), w.u16(2), w.u16(key_width + 24);
    c["FDBL"] = w.b;
    w.b.clear();
    // Longer names are cut, shorter ones are not padded: fewer than 80 characters would move every
    // later field forward.
    w.text(name.substr(0, 80));
    for (auto v : created) w.u16(static_cast<std::uint16_t>(v));
    for (auto v : changed) w.u16(static_cast<std::uint16_t>(v));
    for (auto v : {em, cap, xh, dist}) w.u32(static_cast<std::uint32_t>(v));
    w.u16(static_cast<std::uint16_t>(angle)), w.u16(static_cast<std::uint16_t>(value2));
    for (auto v : box) w.u32(static_cast<std::uint32_t>(v));
    w.u32(static_cast<std::uint32_t>(records.size()));
    // The fields above fill exactly 132 bytes with an 80-character name. A smaller fohd_length
    // cuts from the end, first the record count; a larger one adds zeros.
    w.b.resize(fohd_length, 0);
    c["FOHD"] = w.b;
    w.b.clear();
    if (scal.empty()) {
      w.u16(0), w.u16(0), w.u16(15000), w.u16(15000), w.u16(0), w.u16(0), w.u16(0), w.u16(0);
      c["SCAL"] = w.b;
    } else {
      c["SCAL"] = scal;
    }
    w.b.clear();
    for (auto& [id, v] : finf) {
      // Size of the entry with its 4-byte head, the value rounded up to a multiple of four: 5
      // value bytes give 4 + 8 = 12, with 3 zeros added below.
      const std::size_t n = 4 + (v.size() + 3) / 4 * 4;
      w.u16(id), w.u16(static_cast<std::uint32_t>(n));
      w.b.insert(w.b.end(), v.begin(), v.end());
      w.b.resize(w.b.size() + (n - 4 - v.size()), 0);
    }
    c["FINF"] = w.b;
    w.b.clear();
    for (auto [a, b] : fort) w.u16(static_cast<std::uint16_t>(a)), w.u16(static_cast<std::uint16_t>(b));
    c["FORT"] = w.b;
    w.b.clear();
    for (auto [a, b] : fogl) w.u16(static_cast<std::uint16_t>(a)), w.u16(static_cast<std::uint16_t>(b));
    c["FOGL"] = w.b;
    std::vector<std::uint8_t> data;
    Bytes dir{big, {}};
    for (const Record& r : records) {
      const auto bytes = r.Build(big, key_width);
      if (key_width == 4) dir.u32(r.key); else dir.u16(r.key);
      // Offset from the start of QKDT, not of the file, taken before the record is appended.
      // Entries keep the order of records, unsorted and with repeated keys left in.
      dir.u32(static_cast<std::uint32_t>(data.size()));
      dir.u32(static_cast<std::uint32_t>(bytes.size()));
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // Without records the directory still holds one entry, all zeros.
    if (records.empty()) dir.b.resize(key_width + 8, 0);
    dir.b.resize(dir.b.size() + directory_padding, 0);
    c["QKDR"] = dir.b;
    c["QKDT"] = data;
    return c;
  }

  std::vector<std::uint8_t> Build() const {
    auto c = Chunks();
    std::vector<std::string> dir;
    for (auto& t : directory)
      if (std::find(drop.begin(), drop.end(), t) == drop.end()) dir.push_back(t);
    // Goes in second place, so at least one tag must be left after the drops.
    if (extra_entry) dir.insert(dir.begin() + 1, "XTRA");
    // 16 fixed bytes, then 12 per entry (tag, offset, size): eight entries give 112. Tags must
    // therefore be four characters long.
    const std::uint32_t hlen = 16 + 12 * static_cast<std::uint32_t>(dir.size());
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> at;
    std::uint32_t pos = hlen;
    for (auto& t : file_order) {
      // The gap lies before QKDT wherever file_order puts it, and belongs to no chunk's size.
      if (t == "QKDT") pos += data_gap;
      at[t] = {pos, static_cast<std::uint32_t>(c[t].size())};
      pos += static_cast<std::uint32_t>(c[t].size());
    }
    at["XTRA"] = {0, 0};
    Bytes h{big, {}};
    h.text("QI");
    h.u16(big ? 258 : 257);
    h.u32(0);
    // After the layout loop pos is the length of the whole file.
    h.u32(pos);
    h.u32(hlen - 16);
    for (auto& t : dir) {
      h.text(t);
      // A directory tag that file_order lacks gets offset 0 and size 0, since the map creates a
      // zero pair for it.
      h.u32(at[t].first);
      h.u32(at[t].second);
    }
    std::vector<std::uint8_t> out = h.b;
    // Zeros fill the data gap as well; the chunks are then copied over the rest.
    out.resize(pos, 0);
    for (auto& t : file_order)
    if (!c[t].empty()) std::memcpy(out.data() + at[t].first, c[t].data(), c[t].size());
    return out;
  }
};

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// A file that cannot be opened gives an empty vector.
inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream i(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
}
// Reads low byte first whatever the file's order, and needs four bytes from at onward. The top
// byte is made unsigned before its shift, so values of 0x80 and above do not run into the sign bit
// of an int.
inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
}  // namespace qitest

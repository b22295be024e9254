// QI character blocks: the record in the file's record coding with its hint part.
#include "engine_qi_data.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Status codes handed back to callers, with 0 as success. unpack_qi_block and pack_qi_character
// pass them on unchanged, so a new value here must not clash with what qi::PackRecord and the
// qifile calls return.
constexpr int kNoMemory = 17;
constexpr int kBadRecord = 61;
constexpr int kCapacity = 30;

// From 259 on, a list's stored length includes the 4 bytes of its own kind and length words.
// Writer and reader both ask this function, so the two directions stay in step.
bool hints_counted_with_words(const QI_FILE& f) { return f.fdbl[0] >= 259; }

// Counts 4 bytes for the part's own size word, then 4 bytes of list head plus the entries for each
// non-empty list. One list of 3 entries of 6 bytes gives 4 + 18 + 4 = 26; a null or empty table
// gives 4.
std::size_t hint_part_size(const HintTable* t) {
  std::size_t size = 4;
  if (!t) return size;
  for (const HintList& l : t->lists)
    if (l.count > 0) size += static_cast<std::size_t>(l.count) * l.entry_bytes + 4;
  return size;
}

// The buffer is not bounds-checked: size has to be hint_part_size of this same table, and both
// functions must skip the same empty lists.
void pack_qi_hints(const HintTable* t, const QI_FILE& f, std::uint8_t* p, std::size_t size) {
  f.Put32(p, static_cast<std::uint32_t>(size));
  std::size_t at = 4;
  if (!t) return;
  for (const HintList& l : t->lists) {
    if (l.count <= 0) continue;
    const std::size_t bytes = static_cast<std::size_t>(l.count) * l.entry_bytes;
    f.Put16(p + at, l.kind);
    f.Put16(p + at + 2, static_cast<std::uint32_t>(bytes + (hints_counted_with_words(f) ? 4 : 0)));
    at += 4;
    for (std::size_t w = 0; w < bytes / 2; ++w, at += 2) f.Put16(p + at, static_cast<std::uint16_t>(l.entries[w]));
  }
}

// Replaces the record's hints with the size bytes at p. Old lists are emptied first, so kinds
// absent from the block end with count 0, while their storage is kept for reuse.
int unpack_qi_hints(const QI_FILE& f, const std::uint8_t* p, std::uint32_t size, CharacterRecord& r) {
  if (size <= 4) {
    if (r.hints) clear_hint_table(*r.hints);
    return 0;
  }
  if (!r.hints && !(r.hints = new_hint_table())) return kNoMemory;
  clear_hint_table(*r.hints);
  std::uint32_t at = 4;
  // at never passes size, because every advance is checked against size - at first; that keeps the
  // unsigned subtractions from wrapping.
  while (at < size) {
    if (size - at < 4) return kBadRecord;
    const int kind = f.Get16(p + at);
    std::uint32_t length = f.Get16(p + at + 2);
    at += 4;
    if (hints_counted_with_words(f)) {
      if (length < 4) return kBadRecord;
      length -= 4;
    }
    if (length > size - at) return kBadRecord;
    if (kind < 1 || kind > kHintKinds) {  // no kind of this engine: passed over
      at += length;
      continue;
    }
    HintList& l = r.hints->Kind(kind);
    if (length % l.entry_bytes != 0) return kBadRecord;
    const std::uint32_t n = length / l.entry_bytes;
    // The count is kept in a signed 16-bit field, so 32767 entries is the most a list can hold.
    if (n > 0x7FFF) return kBadRecord;
    if (l.capacity < n) {
      try {
        l.entries.assign(static_cast<std::size_t>(n) * l.Words(), 0);
      } catch (const std::bad_alloc&) {
        return kNoMemory;
      }
      l.capacity = static_cast<std::uint16_t>(n);
    }
    for (std::uint32_t w = 0; w < length / 2; ++w) l.entries[w] = static_cast<std::int16_t>(f.Get16(p + at + 2 * w));
    l.count = static_cast<std::int16_t>(n);
    at += length;
  }
  return 0;
}

}  // namespace

// The result holds pointers into f and owns nothing, so a record carrying it depends on the
// QI_FILE staying alive.
TypefacePairLists qi_pair_lists(QI_FILE& f) { return TypefacePairLists{&f.fort, &f.fogl}; }

// Finds the whole divisor that brings the largest measure into signed 16-bit range after rounding.
// 32767 gives 1; 40000 gives 1 + floor(40000.5 / 32768) = 2, and is then stored as 20000. Infinite
// and NaN values are ignored.
int qi_coordinate_scale(const CharacterRecord& r) {
  const double values[8] = {r.advance, std::fabs(r.lsb), std::fabs(r.xmin), std::fabs(r.xmax),
                            std::fabs(r.ymin), std::fabs(r.ymax), std::fabs(r.xmax - r.xmin + 2),
                            std::fabs(r.ymax - r.ymin + 2)};
  double m = 0;
  for (double v : values)
    if (std::isfinite(v)) m = std::max(m, v);
  return 1 + static_cast<int>(std::floor((m + 0.5) / 32768));
}

// The block is a header of block_size bytes, then contour, point and hint parts, each starting
// with a 4-byte size that counts itself. All sizes are checked before anything is written to r;
// later failures can leave r partly changed.
int unpack_qi_block(const QI_FILE& f, const std::uint8_t* b, std::uint32_t length, CharacterRecord& r) {
  const int kw = f.key_width;
  const std::uint32_t hb = static_cast<std::uint32_t>(f.block_size);
  if (!b || length < hb + 12 || f.Get32(b + kw) != length) return kBadRecord;
  const std::uint32_t cb = f.Get32(b + hb);
  // The 8 bytes held back are the size words of the two parts that follow, so reading the next
  // size stays inside the block. The point check below holds back 4 for the same reason.
  if (cb < 4 || (cb - 4) % 12 != 0 || cb > length - hb - 8) return kBadRecord;
  const std::uint32_t pb = f.Get32(b + hb + cb);
  if (pb < 4 || (pb - 4) % 4 != 0 || pb > length - hb - cb - 4) return kBadRecord;
  const std::uint32_t tb = f.Get32(b + hb + cb + pb);
  // The hint part has to end exactly at the block's end; neither a gap nor trailing bytes are
  // accepted.
  if (tb < 4 || tb != length - hb - cb - pb) return kBadRecord;
  const std::uint32_t n = (pb - 4) / 4, c = (cb - 4) / 12;
  if (f.Get32(b + kw + 6) != n) return kBadRecord;
  auto word = [&](int at) { return static_cast<double>(static_cast<std::int16_t>(f.Get16(b + kw + at))); };
  // The multiplier that undoes the scaling of the stored 16-bit values. Everything is multiplied
  // out here, which is why coord_scale becomes 1 below.
  const double s = word(22);
  if (s < 1) return kBadRecord;
  r.number = kw == 4 ? f.Get32(b) : f.Get16(b);
  r.header_points = static_cast<std::int32_t>(n);
  r.advance = static_cast<float>(word(10) * s);
  r.lsb = static_cast<float>(word(12) * s);
  const double sxmin = word(14), symin = word(18);
  r.xmin = 0;
  r.xmax = static_cast<float>((word(16) - sxmin) * s);
  r.width = r.xmax;
  r.ymin = static_cast<float>(symin * s);
  r.ymax = static_cast<float>(word(20) * s);
  r.rsb = r.advance - r.lsb - r.width;
  r.coord_scale = 1;
  if (grow_contour_arrays(r.contours, c) != 0 || grow_point_arrays(r.points, n) != 0) return kNoMemory;
  // Both counts stay 0 until their arrays are filled, so a contour refused midway does not leave a
  // count covering unread entries.
  r.contours.count = 0;
  r.points.count = 0;
  const std::uint8_t* cp = b + hb + 4;
  for (std::uint32_t j = 0; j < c; ++j) {
    const std::uint8_t* q = cp + 12 * j;
    // 64-bit values keep first + count from wrapping before the comparison with n. First 4 with
    // count 4 gives last point 7.
    const std::uint64_t first = f.Get32(q);
    const std::uint64_t count = f.Get16(q + 10);
    if (count == 0 || first + count > n) return kBadRecord;
    r.contours.last_point[j] = static_cast<std::int32_t>(first + count - 1);
    r.contours.direction[j] = static_cast<std::int16_t>(f.Get16(q + 4));
    r.contours.nesting[j] = static_cast<std::int16_t>(f.Get16(q + 6));
    r.contours.colour[j] = static_cast<std::int16_t>(f.Get16(q + 8));
  }
  r.contours.count = static_cast<int>(c);
  const std::uint8_t* pp = b + hb + cb + 4;
  for (std::uint32_t i = 0; i < n; ++i) {
    const int X = static_cast<std::int16_t>(f.Get16(pp + 4 * i));
    const int Y = static_cast<std::int16_t>(f.Get16(pp + 4 * i + 2));
    // The signs of the two words carry the point kind and their magnitudes the position. Positions
    // are stored from 1 up, since a 0 could not hold a sign. With Y = 3, symin = -200 and s = 1, y
    // becomes 3 - 200 - 1 = -198.
    r.points.kind[i] = static_cast<std::int16_t>(X < 0 ? (Y < 0 ? 13 : 12) : (Y < 0 ? 15 : 14));
    r.points.x[i] = static_cast<float>((std::abs(X) + sxmin - 1) * s);
    r.points.y[i] = static_cast<float>((std::abs(Y) + symin - 1) * s);
  }
  r.points.count = static_cast<int>(n);
  return unpack_qi_hints(f, b + hb + cb + pb, tb, r);
}

// Expects the block to be in f.block already. The record is tied to this file's pair lists, which
// its hint references index; packing it back into the same file then needs no reindexing.
int unpack_qi_character(QI_FILE& f, CharacterRecord& r) {
  const int st = unpack_qi_block(f, f.block.header, f.block.length, r);
  r.pair_lists = qi_pair_lists(f);
  return st;
}

int pack_qi_character(CharacterRecord& r, QI_FILE& f) {
  const int n = r.points.count, c = r.contours.count;
  if (n < 0 || c < 0 || static_cast<std::uint32_t>(n) > r.points.capacity ||
      static_cast<std::uint32_t>(c) > r.contours.capacity)
    return kCapacity;
  // Hints whose references index other pair lists are re-added to the file's lists.
  const TypefacePairLists own = qi_pair_lists(f);
  HintTable* packed = r.hints;
  HintTable* copy = nullptr;
  if (hint_part_size(r.hints) > 4 && !(r.pair_lists == own)) {
    copy = new_hint_table();
    if (!copy) return kNoMemory;
    // The guard that frees the copy is only built further down, so this failure path deletes it by
    // hand.
    if (copy_hint_table_reindexed(r, *copy, own) != 0) {
      delete copy;
      return kNoMemory;
    }
    packed = copy;
  }
  struct Free {
    HintTable* t;
    ~Free() { delete t; }
  } free_copy{copy};
  // Header, contours and points in the file's record coding.
  std::vector<std::int16_t> area;
  try {
    area.assign(2 + 6 * static_cast<std::size_t>(c), 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // The area length is split over two words in base 2048: 500 contours give 3002, stored as 1 and
  // 954.
  const long alen = 2 + 6L * c;
  if (alen > 2047L * 2048) return kCapacity;
  area[0] = static_cast<std::int16_t>(alen / 2048);
  area[1] = static_cast<std::int16_t>(alen % 2048);
  int previous = -1;
  for (int j = 0; j < c; ++j) {
    const int last = r.contours.last_point[static_cast<std::size_t>(j)];
    // Last points must rise strictly and stay below n, which also rules out empty contours. The
    // difference is the contour's point count and has to fit 16 unsigned bits.
    if (last <= previous || last >= n || last - previous > 0xFFFF) return kCapacity;
    std::int16_t* w = area.data() + 2 + 6 * j;
    w[2] = r.contours.direction[static_cast<std::size_t>(j)];
    w[3] = r.contours.nesting[static_cast<std::size_t>(j)];
    w[4] = r.contours.colour[static_cast<std::size_t>(j)];
    w[5] = static_cast<std::int16_t>(static_cast<std::uint16_t>(last - previous));
    previous = last;
  }
  r.header_points = n;
  float h[17] = {};
  h[2] = 3;
  h[3] = static_cast<float>(r.number);
  h[5] = 12;
  h[7] = static_cast<float>(n);
  h[8] = r.advance, h[9] = r.lsb, h[10] = r.width, h[11] = r.rsb;
  h[12] = r.xmin, h[13] = r.xmax, h[14] = r.ymin, h[15] = r.ymax;
  h[16] = 1;
  if (int st = qi::PackRecord(f, r.number, h, area.data(), static_cast<int>(area.size()), r.points.kind.data(),
                              r.points.x.data(), r.points.y.data(), static_cast<int>(r.points.capacity), f.record))
    return st;
  // The x limits are read back from the header so that the record agrees with it after packing.
  r.xmin = h[12];
  r.xmax = h[13];
  // The hint part takes the place of the empty one the coding ends with.
  const std::size_t hs = hint_part_size(packed);
  std::vector<std::uint8_t>& rec = f.record;
  try {
    rec.resize(rec.size() - 4 + hs);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (rec.size() > 0xFFFFFFFFull) return kCapacity;
  pack_qi_hints(packed, f, rec.data() + rec.size() - hs, hs);
  // The block length in the header has to be rewritten after the hint part changes the size;
  // unpack_qi_block refuses a block whose stored length differs from its real one.
  f.Put32(rec.data() + f.key_width, static_cast<std::uint32_t>(rec.size()));
  return 0;
}

// Operations 1, 2 and 7 read, 6 deletes, and 3, 4 and 5 write; any other value returns 0 without
// touching anything.
int qi_character_io(int op, QI_FILE* file, CharacterRecord& r, long& number) {
  if (op < 1 || op > 7) return 0;
  if (!file || !file->fp) return qi::kNotFound;
  QI_FILE& f = *file;
  switch (op) {
    case 1: case 2: case 7: {
      if (int st = qifile_read_block(file, op, number)) return st;
      return unpack_qi_character(f, r);
    }
    case 6: {
      if (f.open_type == 4) return qi::kReadOnly;
      int st = 0;
      float h[17] = {};
      qifile_char_op(qi::kDelete, file, number, h, nullptr, 0, nullptr, nullptr, nullptr, 0, st);
      return st;
    }
    default: {
      if (f.open_type == 4) return qi::kReadOnly;
      if (op == 4) {
        // Operation 4 only adds: a number that can already be read is refused. The probe is a
        // copy, so the lookup cannot alter the caller's number.
        long probe = number;
        if (qifile_read_block(file, 1, probe) == 0) return qi::kPresent;
      }
      r.number = static_cast<std::uint32_t>(number);
      // Packing fills f.record and must come before the store call, which receives no record bytes
      // of its own.
      if (int st = pack_qi_character(r, f)) return st;
      return qifile_store_block(file, op, number);
    }
  }
}

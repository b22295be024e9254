// The TIFF reader: header and first image directory, the tags the converter knows with
// their defaults and checks, rows of uncompressed images and the byte stream of
// compressed ones. Every read goes through the file layer in pieces of at most 65535
// bytes.
#include <algorithm>
#include <new>

#include "ambrix_internal.h"
#include "byte_reader.h"
#include "zio.h"

namespace ambrix {
namespace {


// Reads exactly n bytes (in pieces); 115 when fewer can be read.
short read_exact(int file, std::uint8_t* buffer, long n) {
  while (n > 0) {
    // zioread takes its length as 16 bits, so longer reads are split into pieces.
    const auto ask = static_cast<std::uint16_t>(std::min<long>(n, kPiece));
    std::uint16_t got = 0;
    // A read of 0 bytes has to count as an error, or the loop would never end on a file that is
    // too short.
    if (zioread(file, buffer, ask, got) != 0 || got == 0) return kReadError;
    buffer += got;
    n -= got;
  }
  return kOk;
}

// Reads up to n bytes; the number read in got (short only at the end of the file).
short read_some(int file, std::uint8_t* buffer, long n, long& got) {
  got = 0;
  while (n > 0) {
    const auto ask = static_cast<std::uint16_t>(std::min<long>(n, kPiece));
    std::uint16_t part = 0;
    const short s = zioread(file, buffer, ask, part);
    // The end of the file is a normal result here: the caller compares got with what it asked for.
    // read_exact, in contrast, treats it as a failure.
    if (s == zio::kEndOfFile) return kOk;
    if (s != 0) return kReadError;
    buffer += part;
    n -= part;
    got += part;
  }
  return kOk;
}

long file_length(int file) {
  long length = 0;
  if (zioflen(file, length) != 0) return -1;
  return length;
}
}  // namespace

// Finds the largest equal share of n elements of s bytes that fits into one piece and can be
// allocated, trying at most m shares. 20,000 elements of 4 bytes are 80,000 bytes, so with pieces
// of 65,535 bytes the first try is 2 shares of 10,000; if memory is short, 3 shares of 6,666
// follow. A per_piece of 0 tells the caller that nothing was allocated.
std::vector<std::uint8_t> alloc_piece(long n, long m, long s, long& per_piece) {
  per_piece = 0;
  std::vector<std::uint8_t> out;
  if (n <= 0 || s <= 0) return out;  // no data: nothing to divide
  long pieces = (n * s + kPiece - 1) / kPiece;
  for (; pieces <= m; ++pieces) {
    const long elements = n / pieces;
    if (elements <= 0) break;
    try {
      out.assign(static_cast<std::size_t>(elements * s), 0);
      per_piece = elements;
      return out;
    } catch (const std::bad_alloc&) {
      out.clear();
    }
  }
  return out;
}

// Leaves the raw directory entries in state.entries for readtifp, which has to be called with the
// same byte order. Only the first directory is read; the link to a following one is ignored.
short readtifh(int file, int& big_endian) {
  std::uint8_t head[8];
  if (read_exact(file, head, 8) != 0) return failed("readtifh", kReadError);
  if (head[0] != head[1]) return failed("readtifh", kDefective);
  if (head[0] == 'I')
    big_endian = 0;
  else if (head[0] == 'M')
    big_endian = 1;
  else
    return failed("readtifh", kBadByteOrder);
  if (byteio::load_u16(head + 2, !big_endian) != 42) return failed("readtifh", kBadVersion);
  const std::uint32_t offset = byteio::load_u32(head + 4, !big_endian);
  // Offsets 0 to 7 would place the directory inside the header itself.
  if (offset < 8) return failed("readtifh", kBadDirectoryOffset);
  if (const short s = zioseek(file, static_cast<long>(offset))) return failed("readtifh", s);
  std::uint8_t count_bytes[2];
  if (read_exact(file, count_bytes, 2) != 0) return failed("readtifh", kReadError);
  const std::uint16_t count = byteio::load_u16(count_bytes, !big_endian);
  if (count < 3) return failed("readtifh", kTooFewTags);
  std::vector<std::uint8_t> raw;
  try {
    raw.assign(static_cast<std::size_t>(count) * 12, 0);
    state.entries.assign(count, TiffEntry());
  } catch (const std::bad_alloc&) {
    return failed("readtifh", kNoMemory);
  }
  if (read_exact(file, raw.data(), static_cast<long>(raw.size())) != 0) return failed("readtifh", kReadError);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = raw.data() + 12 * i;
    TiffEntry& t = state.entries[i];
    // An entry takes 12 bytes: tag and type with 2 bytes each, then count and value with 4 bytes
    // each. The value field holds either the data itself, when it fits into 4 bytes, or its file
    // offset.
    t.tag = byteio::load_u16(e, !big_endian);
    t.type = byteio::load_u16(e + 2, !big_endian);
    t.count = byteio::load_u32(e + 4, !big_endian);
    const std::uint8_t* v = e + 8;
    // Little-endian SHORT values already arrive with the first one in the low half. The big-endian
    // branch below produces the same layout, so bytes 00 01 00 02 become 0x00020001 and later code
    // need not know the byte order of inline values.
    if (!big_endian)
      t.value = byteio::load_u32(v, true);
    else if (t.type == 3 && t.count <= 2)
      // SHORT values: the first in the low half, the second in the high half.
      t.value = std::uint32_t{byteio::load_u16(v, false)} | std::uint32_t{byteio::load_u16(v + 2, false)} << 16;
    else
      t.value = byteio::load_u32(v, false);
  }
  return kOk;
}

// Returns the single value of an entry. The caller chooses the status for a wrong count, because
// that differs from tag to tag; a type other than SHORT or LONG gives kBadFieldType. The count is
// checked first, and on an error the result is 0.
std::uint32_t analyset(short& status, std::uint32_t count, std::uint16_t type, std::uint32_t value,
                       short count_status) {
  status = kOk;
  if (count != 1) {
    status = count_status;
    return 0;
  }
  if (type == 3) return value & 0xFFFF;
  if (type == 4) return value;
  status = kBadFieldType;
  return 0;
}

// One value of either type and two SHORT values sit in the entry itself; for anything longer,
// value is a file offset. A count of 0 succeeds and leaves the list empty, which readtifp later
// refuses for the strip offsets.
short readinto(int file, std::vector<std::uint32_t>& out, std::uint32_t count, std::uint16_t type,
               std::uint32_t value, int big_endian) {
  out.clear();
  if (count == 0) return kOk;
  if (count == 1) {
    short s = kOk;
    const std::uint32_t v = analyset(s, 1, type, value, kDefective);
    if (s) return s;
    out.push_back(v);
    return kOk;
  }
  if (type != 3 && type != 4) return kBadFieldType;
  if (count == 2 && type == 3) {
    out.push_back(value & 0xFFFF);
    out.push_back(value >> 16);
    return kOk;
  }
  // SHORT arrays take two bytes an element, LONG arrays four.
  const long element = type == 3 ? 2 : 4;
  const long bytes = static_cast<long>(count) * element;
  // The comparison comes before the allocation, so a damaged count is refused without claiming
  // memory for it: 1,000,000 LONG values need 4,000,000 bytes and cannot come from a file of
  // 500,000.
  const long length = file_length(file);
  if (length < 0) return kReadError;
  if (bytes > length) return kReadError;  // more values than the file holds
  std::vector<std::uint8_t> raw;
  try {
    raw.assign(static_cast<std::size_t>(bytes), 0);
    out.assign(count, 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (const short s = zioseek(file, static_cast<long>(value))) return s;
  if (read_exact(file, raw.data(), bytes) != 0) return kReadError;
  for (std::uint32_t i = 0; i < count; ++i)
    out[i] = element == 2 ? byteio::load_u16(raw.data() + 2 * i, !big_endian) : byteio::load_u32(raw.data() + 4 * i, !big_endian);
  return kOk;
}

short read_rationals(int file, const TiffEntry& entry, int big_endian, std::vector<double>& out) {
  out.clear();
  // Ten values of 8 bytes fill the 80-byte buffer below exactly, so this limit has to change
  // together with it.
  if (entry.count > 10) return kBadRational;
  if (entry.count == 0) return kOk;
  std::uint8_t raw[80];
  if (zioseek(file, static_cast<long>(entry.value)) != 0) return kReadError;
  if (read_exact(file, raw, 8L * entry.count) != 0) return kReadError;
  for (std::uint32_t i = 0; i < entry.count; ++i) {
    const std::uint32_t n = byteio::load_u32(raw + 8 * i, !big_endian), d = byteio::load_u32(raw + 8 * i + 4, !big_endian);
    // A zero denominator would put an infinity or a NaN into the resolution or position.
    if (d == 0) return kBadRational;
    out.push_back(static_cast<double>(n) / static_cast<double>(d));
  }
  return kOk;
}

short readtifp(int file, int big_endian) {
  TiffParameters& p = state.params;
  // Starts from the defaults, so tags absent from this file do not keep values of the file read
  // before.
  p = TiffParameters();
  p.big_endian = big_endian;
  for (const TiffEntry& e : state.entries) {
    short s = kOk;
    // Writes its status into the s of this pass, which is tested once after the switch. It must
    // therefore be called at most once per entry, or a later success would hide an error.
    auto single = [&](short count_status) { return analyset(s, e.count, e.type, e.value, count_status); };
    switch (e.tag) {
      case 256: p.width = single(kDefective); break;
      case 257: p.length = single(kDefective); break;
      case 258: p.bits_per_sample = static_cast<std::uint16_t>(single(kColour)); break;
      case 259: p.compression = static_cast<std::uint16_t>(single(kColour)); break;
      case 262: p.photometric = static_cast<std::uint16_t>(single(kDefective)); break;
      case 263: p.thresholding = static_cast<std::uint16_t>(single(kDefective)); break;
      case 266: p.fill_order = static_cast<std::uint16_t>(single(kDefective)); break;
      case 274: p.orientation = static_cast<std::uint16_t>(single(kDefective)); break;
      case 277: p.samples_per_pixel = static_cast<std::uint16_t>(single(kDefective)); break;
      case 278: p.rows_per_strip = single(kDefective); break;
      case 280: p.min_sample = static_cast<std::uint16_t>(single(kColour)); break;
      case 281: p.max_sample = static_cast<std::uint16_t>(single(kColour)); break;
      case 296: p.resolution_unit = static_cast<std::uint16_t>(single(kDefective)); break;
      case 273:
        s = readinto(file, p.strip_offsets, e.count, e.type, e.value, big_endian);
        // The count from the entry is kept beside the list, since the checks of the strip layout
        // and compressed_size work with these two counts.
        p.strip_count = e.count;
        break;
      case 279:
        s = readinto(file, p.strip_byte_counts, e.count, e.type, e.value, big_endian);
        p.byte_count_count = e.count;
        break;
      case 282: case 283: case 286: case 287: {
        if (e.type != 5) {
          s = kDefective;
          break;
        }
        std::vector<double> values;
        s = read_rationals(file, e, big_endian, values);
        // An entry with a count of 0 leaves the default in place; of several values the first is
        // taken.
        if (s || values.empty()) break;
        double& target = e.tag == 282 ? p.x_resolution : e.tag == 283 ? p.y_resolution
                         : e.tag == 286 ? p.x_position : p.y_position;
        target = values[0];
        break;
      }
      default: break;
    }
    if (s) return failed("readtifp", s);
  }
  // Validation.
  if (p.samples_per_pixel != 1 || p.photometric > 1) return failed("readtifp", kColour);
  // A maximum above 1 is brought back to the opposite of the minimum instead of being refused:
  // minimum 0 with maximum 255 becomes 0 and 1. Minimum and maximum still have to differ, which is
  // checked further down.
  if (p.max_sample > 1) p.max_sample = p.min_sample == 1 ? 0 : 1;
  if (p.bits_per_sample != 1 || p.thresholding > 3 || p.min_sample > 1 || p.max_sample > 1)
    return failed("readtifp", kHalftone);
  if (p.fill_order != 1) return failed("readtifp", kBadFillOrder);
  if (p.resolution_unit < 2 || p.resolution_unit > 3) p.resolution_unit = 2;
  if (p.orientation != 1) return failed("readtifp", kBadOrientation);
  if (p.strip_offsets.empty() || p.width == 0 || p.length == 0) return failed("readtifp", kDefective);
  if (!((p.min_sample == 0 && p.max_sample == 1) || (p.min_sample == 1 && p.max_sample == 0)))
    return failed("readtifp", kDefective);
  // Strip layout.
  p.scattered = false;
  // Strips count as scattered when at least one does not begin where the one before it ends.
  // Offsets 8 and 1,008 with 1,000 bytes in the first strip are one block; a second offset of
  // 1,010 is not. The sum is formed in 64 bits because two 32-bit values can exceed 32 bits.
  // Without a byte count for each strip the layout is taken as one block.
  if (p.strip_count >= 2 && p.byte_count_count == p.strip_count) {
    for (std::size_t i = 1; i < p.strip_offsets.size(); ++i)
      if (std::uint64_t{p.strip_offsets[i]} !=
          std::uint64_t{p.strip_offsets[i - 1]} + p.strip_byte_counts[i - 1])
        p.scattered = true;
  }
  return kOk;
}

short readtifz(int file, long byte_count, std::uint8_t* buffer, long first_row) {
  const TiffParameters& p = state.params;
  // Rows are padded to whole bytes: a width of 1,728 takes 216 bytes, a width of 1,730 takes 217.
  const long per_row = (static_cast<long>(p.width) + 7) / 8;
  long start = first_row * per_row;
  if (!p.scattered) {
    if (const short s = zioseek(file, static_cast<long>(p.strip_offsets[0]) + start)) return failed("readtifz", s);
    if (read_exact(file, buffer, byte_count) != 0) return failed("readtifz", kReadError);
    return kOk;
  }
  long joined = 0;
  for (std::size_t i = 0; i < p.strip_offsets.size() && byte_count > 0; ++i) {
    const long size = static_cast<long>(p.strip_byte_counts[i]);
    // joined is the number of image bytes in the strips before this one. With strips of 1,000
    // bytes, start 1,500 and 800 bytes wanted, the second strip gives 500 bytes from its offset
    // 500 on and the third gives the remaining 300 from its beginning.
    if (start < joined + size) {
      const long inside = start - joined;
      const long n = std::min(size - inside, byte_count);
      if (const short s = zioseek(file, static_cast<long>(p.strip_offsets[i]) + inside)) return failed("readtifz", s);
      if (read_exact(file, buffer, n) != 0) return failed("readtifz", kReadError);
      buffer += n;
      byte_count -= n;
      start += n;
    }
    joined += size;
  }
  // The strips end before the rows do.
  if (byte_count > 0) return failed("readtifz", kReadError);
  return kOk;
}

short compressed_size(int file, long& size) {
  const TiffParameters& p = state.params;
  size = 0;
  // With several byte counts the size is their sum. With none or a single one, only one strip is
  // accepted and everything from its offset to the end of the file is taken, which is an upper
  // bound: a file of 50,000 bytes with its strip at 8 gives 49,992.
  if (p.byte_count_count != 0 && p.byte_count_count != 1) {
    if (p.byte_count_count != p.strip_count) return failed("compressed_size", kDefective);
    for (std::uint32_t c : p.strip_byte_counts) size += static_cast<long>(c);
  } else {
    if (p.strip_count != 1) return failed("compressed_size", kDefective);
    const long length = file_length(file);
    if (length < 0) return failed("compressed_size", kReadError);
    size = length - static_cast<long>(p.strip_offsets[0]);
  }
  // No image data at all.
  if (size <= 0) return failed("compressed_size", kDefective);
  return kOk;
}

// Compressed bytes: with block layout from the file position on; with scattered strips
// strip after strip (the reader keeps the strip it is in).
short readtif(int file, long byte_count, std::uint8_t* buffer, long& position, long& got) {
  const TiffParameters& p = state.params;
  got = 0;
  if (!p.scattered) {
    if (const short s = zioseek(file, position)) return failed("readtif", s);
    long n = 0;
    if (read_some(file, buffer, byte_count, n) != 0) return failed("readtif", kReadError);
    position += n;
    got = n;
    return kOk;
  }
  // The strip holding the position.
  std::size_t i = 0;
  // The position is an absolute file offset, and the strip is found from it anew on each call.
  // When no strip contains it, the loop below does not run and the call returns kOk with got at 0.
  for (; i < p.strip_offsets.size(); ++i) {
    const long o = static_cast<long>(p.strip_offsets[i]), size = static_cast<long>(p.strip_byte_counts[i]);
    if (position >= o && position < o + size) break;
  }
  while (i < p.strip_offsets.size() && byte_count > 0) {
    const long o = static_cast<long>(p.strip_offsets[i]), size = static_cast<long>(p.strip_byte_counts[i]);
    const long n = std::min(o + size - position, byte_count);
    if (n > 0) {
      if (const short s = zioseek(file, position)) return failed("readtif", s);
      long part = 0;
      if (read_some(file, buffer, n, part) != 0) return failed("readtif", kReadError);
      buffer += part;
      got += part;
      byte_count -= part;
      position += part;
      if (part < n) return kOk;  // the file ends inside the strip
    }
    // The position moves on even when the request is already met. After a strip from 1,000 to
    // 1,999 it would otherwise stay at 2,000, which need not lie in any strip, and the next call
    // could not find its place.
    if (byte_count > 0 || position >= o + size) {
      ++i;
      if (i < p.strip_offsets.size()) position = static_cast<long>(p.strip_offsets[i]);
    }
  }
  return kOk;
}

// Fills the buffer for the first time; getByt_tfvw_cv continues from the same record. The
// parameters must already have passed readtifp, which guarantees that there is a first strip
// offset.
short inby_tfvw_cv(long buffer_size, int file, long data_size) {
  auto& r = state.bytes;
  r.file = file;
  r.remaining = data_size;
  r.position = static_cast<long>(state.params.strip_offsets[0]);
  r.size = r.used = 0;
  try {
    r.buffer.assign(static_cast<std::size_t>(buffer_size), 0);
  } catch (const std::bad_alloc&) {
    return failed("inby_tfvw_cv", kNoMemory);
  }
  const long ask = std::min(buffer_size, data_size);
  long got = 0;
  if (const short s = readtif(file, ask, r.buffer.data(), r.position, got)) return s;
  r.size = got;
  // Reduced by what was asked for rather than by what arrived, so the remainder shrinks with each
  // fill even when the file ends early.
  r.remaining -= ask;
  return kOk;
}

short getByt_tfvw_cv(std::uint8_t& byte) {
  auto& r = state.bytes;
  if (r.used >= r.size) {
    // The data ends before the image does.
    if (r.remaining <= 0) return failed("getByt_tfvw_cv", kReadError);
    const long ask = std::min(static_cast<long>(r.buffer.size()), r.remaining);
    long got = 0;
    // readtif has already reported its own error, so the status is passed up without a second
    // report.
    if (const short s = readtif(r.file, ask, r.buffer.data(), r.position, got)) return s;
    r.remaining -= ask;
    r.size = got;
    r.used = 0;
    // Data should remain according to the size, but the file or its strips have ended; going on
    // would hand out old buffer contents.
    if (got == 0) return failed("getByt_tfvw_cv", kReadError);
  }
  byte = r.buffer[static_cast<std::size_t>(r.used++)];
  return kOk;
}

}  // namespace ambrix

// The two conversions: a BE font into a customer file and a customer file into a BE
// font, with the BE font handled through the record-file routines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "nadrel_state.h"
#include "record_file.h"
#include "whole_file.h"

using nadrel::format;
using nadrel::print;
using nadrel::state;
namespace fs = std::filesystem;

namespace {

// Converts fonts in both directions, with one set of shared records in the library state holding
// the BE buffers, the blocks of the customer file and the outcome. WriteMarbecFile steps through
// the BE font, has each character encoded into the data block, and creates the output once all of
// them went through. ReadMarbecFile loads the whole customer file, walks its index and has each
// character decoded, with WriteBEFromMarbec storing the results in a working copy of the font.
// Both clear the outcome first and prepare the BE areas before opening the font, because the
// record routines work in those buffers.
int be_command(int command, const std::string& path) {
  auto& be = state.be;
  int length = static_cast<int>(be.buffer.size()), status = 0;
  rws_(command, be.unit, path.c_str(), be.buffer.data(), length, &be.mode, status,
       static_cast<int>(path.size()));
  return status;
}

// The work areas of the BE font side (3 MB) are made on the first conversion and kept
// for the next one; each conversion starts from cleared areas.
void prepare_be() {
  auto& be = state.be;
  be.mode = ' ';
  // A write failure of an earlier conversion would otherwise make ReadMarbecFile give up its new
  // result.
  be.write_failed = false;
  auto cleared = [](std::vector<std::int16_t>& v, std::size_t words) {
    // Resizing only on a different size keeps the memory of earlier conversions. The first resize
    // can throw std::bad_alloc, which both conversions catch.
    if (v.size() != words) v.resize(words);
    std::memset(v.data(), 0, words * sizeof(std::int16_t));
  };
  cleared(be.buffer, nadrel::kBufferWords);
  cleared(be.area, nadrel::kAreaWords);
  cleared(be.point_words, 2 * nadrel::kPointCapacity + 2);
}

void reset_outcome() { state.outcome = nadrel::Outcome(); }

// The first index entry from i on that is not 0, or kIndexEntries. An index is mostly
// empty: blocks of 64 entries are passed over with one comparison each.
int next_entry(const std::uint8_t* index, int i) {
  constexpr int kBlock = 64;
  static const std::uint8_t zeros[4 * kBlock] = {};
  while (i < nadrel::kIndexEntries) {
    // Whole blocks are compared only at multiples of 64, so an empty index of 32,768 entries takes
    // 512 comparisons. Zero bytes mean zero in either byte order, so nothing has to be converted
    // for this test.
    if (i % kBlock == 0 && i + kBlock <= nadrel::kIndexEntries &&
        std::memcmp(index + 4 * i, zeros, sizeof zeros) == 0) {
      i += kBlock;
      continue;
    }
    if (byteio::load_u32be(index + 4 * i) != 0) return i;
    ++i;
  }
  return nadrel::kIndexEntries;
}

// The text of a zero-padded 256-byte name field.
std::string name_field(const std::uint8_t* p) {
  // A name that fills its field has no closing zero, so the length is limited to 256 as well.
  std::size_t n = 0;
  while (n < 256 && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

int WriteMarbecFile(const char* be_path, const char* customer_path, const char* typeface_name,
                    const char* maker_name) {
  reset_outcome();
  int result = 0;
  const std::string be = be_path ? be_path : "", out = customer_path ? customer_path : "";
  // 1. The blocks.
  auto& file = state.file;
  try {
    file.header.assign(nadrel::kHeaderBytes, 0);
    file.index.assign(nadrel::kIndexEntries, 0);
    file.data.clear();
    // Reserved up front, so that appending characters does not move the block until it exceeds
    // this size.
    file.data.reserve(nadrel::kDataBlockBytes);
    prepare_be();
  } catch (const std::bad_alloc&) {
    print("malloc failed", false, true);
    state.outcome.status = 5;
    return 5;
  }

  // 2. The BE font, read only.
  const int opened = be_command(record_file::kOpenReadOnly, be);
  if (opened != 0) {
    print(format(" error opening inputfile %s status %d", be.c_str(), opened), false, true);
    result = 7;
  } else {
    // 3. Its characters.
    auto& b = state.be;
    std::vector<short> kinds(nadrel::kPointCapacity);
    std::vector<float> x(nadrel::kPointCapacity), y(nadrel::kPointCapacity);
    // Declared outside the loop because each "next " request is given the number left by the one
    // before; -1 stands for no character yet.
    int number = -1;
    for (;;) {
      float header[17] = {};
      int spare = 0, length = static_cast<int>(b.buffer.size()), area_capacity = nadrel::kAreaWords;
      int words = static_cast<int>(b.point_words.size()), capacity = nadrel::kPointCapacity, st = 0;
      rwbbe_("next ", b.unit, number, &b.mode, "be", spare, b.buffer.data(), length, header,
             b.area.data(), area_capacity, b.point_words.data(), words, kinds.data(), x.data(),
             y.data(), capacity, st, 5, 1, 2);
      // Running out of characters is the normal end and leaves the result at 0, so a font without
      // characters still gives a file with an empty index.
      if (st == record_file::kNotFound) break;
      if (st != 0) {
        print(format(" error during read a character  %d", st), false, true);
        result = 6;
        break;
      }
      header[3] = static_cast<float>(number);
      // The point count comes from the font as a float and is used to index arrays of 30,000
      // points, so it is forced into that range and written back for the encoder.
      const int n = std::clamp(static_cast<int>(header[7]), 0, nadrel::kPointCapacity);
      header[7] = static_cast<float>(n);
      // The encoder accepts kinds 12, 14 and 15 and expects a Bezier segment as 14, 14, 15, so
      // anchors of kind 13 are renamed before the call.
      for (int i = 0; i < n; ++i)
        if (kinds[static_cast<std::size_t>(i)] == 13) kinds[static_cast<std::size_t>(i)] = 15;
      int es = 0;
      EncodeMarbecChar(b.area.data(), header, kinds.data(), x.data(), y.data(), &es);
      // A character left out is not counted and does not stop the run. Any other status ends the
      // loop, and the result then prevents the output file from being created.
      if (es == nadrel::kSkipped) continue;
      if (es != 0) {
        result = es;
        break;
      }
      ++state.outcome.converted;
    }
    // 4. Closing.
    be_command(record_file::kClose, be);
  }

  // 5. The file, only when everything was read and encoded.
  if (result == 0) {
    std::uint8_t* h = file.header.data();
    const std::uint32_t numbers[6] = {8192, 8192, 1, 1, 100, 3};
    for (int i = 0; i < 6; ++i) nadrel::put32(h + 4 * i, numbers[i]);
    // The header block was zeroed above and at most 255 of 256 bytes are copied, so each name
    // keeps a closing zero. The fields begin at 24 and 280, and the second one ends at 536, the
    // header size.
    std::strncpy(reinterpret_cast<char*>(h + 24), typeface_name ? typeface_name : "", 255);
    std::strncpy(reinterpret_cast<char*>(h + 280), maker_name ? maker_name : "", 255);
    std::vector<std::uint8_t> index(4 * nadrel::kIndexEntries);
    for (int i = 0; i < nadrel::kIndexEntries; ++i)
      nadrel::put32(&index[4 * static_cast<std::size_t>(i)], file.index[static_cast<std::size_t>(i)]);
    whole_file::Replacement part(out);
    if (!part.ok()) {
      print("can not creat output file", false, true);
      result = 10;
    } else {
      // Order matters, since readers expect the data behind the header and index, at 131,608. The
      // chain stops at the first failed write, and commit is tried only after all three succeeded.
      const bool ok = part.write(h, file.header.size()) && part.write(index.data(), index.size()) &&
                      part.write(file.data.data(), file.data.size());
      if (!ok || !part.commit()) {
        if (ok) print("can not creat output file", false, true);
        else print(format("error writing output file %s", out.c_str()), false, true);
        result = 10;
      }
    }
  }
  // Swapping with an empty vector gives the memory back, which clear would not do; the data block
  // alone reserves 40,000,000 bytes.
  std::vector<std::uint8_t>().swap(file.header);
  std::vector<std::uint32_t>().swap(file.index);
  std::vector<std::uint8_t>().swap(file.data);
  state.outcome.status = result;
  return result;
}

// Builds the character in its own lists first, because closing contours can add points. The
// caller's arrays and count stay untouched when the character turns out to have too many points,
// and are replaced before the header and record are made.
void WriteBEFromMarbec(int number, int* point_count, short* kinds, float* x, float* y,
                       int capacity, int* status) {
  *status = 0;
  int n = std::max(0, *point_count);
  // 2. Whole coordinates; every contour closed on its start point.
  std::vector<short> k;
  std::vector<float> px, py;
  k.reserve(static_cast<std::size_t>(n) + 16);
  px.reserve(k.capacity());
  py.reserve(k.capacity());
  for (int s = 0; s < n;) {
    int e = s + 1;
    while (e < n && kinds[e] != 12) ++e;
    for (int i = s; i < e; ++i) {
      // The first point of each contour is stored as kind 12 whatever the data say, so the output
      // always begins with a contour start.
      k.push_back(i == s ? 12 : kinds[i]);
      // Rounding comes before the closing test below: an end at 100.4 and a start at 99.8 both
      // become 100 and count as the same coordinate.
      px.push_back(std::round(x[i]));
      py.push_back(std::round(y[i]));
    }
    // Index of this contour's first point in the new lists. It can be larger than s, because
    // earlier contours may have gained a closing point.
    const std::size_t first = k.size() - static_cast<std::size_t>(e - s);
    // A contour ends on an anchor: also a last control point that lies on the start
    // point gets the closing anchor after it.
    if (px.back() != px[first] || py.back() != py[first] || (k.back() == 14 && e - s > 1)) {
      k.push_back(13);
      px.push_back(px[first]);
      py.push_back(py[first]);
    }
    s = e;
  }
  n = static_cast<int>(k.size());
  // Tested after closing, as the added points count too. The smaller limit applies, since the
  // result is copied back into the caller's arrays.
  if (n > std::min(capacity, nadrel::kPointCapacity)) {
    print(format("character %d skipped: it has more than 30,000 points", number), true, true);
    *status = nadrel::kSkipped;
    return;
  }
  // 3. A 15,000-unit em, in the whole units a BE record holds (so that the bearings
  // below add up to the cell exactly).
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    px[u] = static_cast<float>(std::round((px[u] - 12288.0) * 15000.0 / 8192.0));
    py[u] = static_cast<float>(std::round((20479.0 - py[u]) * 15000.0 / 8192.0));
  }
  std::copy(k.begin(), k.end(), kinds);
  std::copy(px.begin(), px.end(), x);
  std::copy(py.begin(), py.end(), y);
  *point_count = n;
  // 1., 4. Header.
  float h[17] = {};
  h[2] = 3;
  h[3] = static_cast<float>(number);
  h[5] = 12;
  h[6] = 1;
  // The point count after closing. WriteMarbecFile takes the count from this same header field
  // when it reads a font.
  h[7] = static_cast<float>(n);
  h[16] = 1.0f;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  coord_extent_(kinds, x, n, xmin, xmax);
  coord_extent_(kinds, y, n, ymin, ymax);
  // Left bearing, width and right bearing have to add up to the cell of 15,000: with xmin 1,000
  // and xmax 9,000 they are 1,000, 8,000 and 6,000.
  h[9] = xmin;
  h[10] = xmax - xmin;
  h[11] = 15000.0f - xmax;
  h[8] = 15000.0f;  // h9 + h10 + h11
  h[12] = xmin;
  h[13] = xmax;
  h[14] = ymin;
  h[15] = ymax;
  // 5. Contour headers and the record.
  auto& be = state.be;
  int st = 0;
  // Builds the contour area in the shared record, from which the write below takes it, so it has
  // to run for each character before its record is written.
  fkhqk_(kinds, x, y, n, be.area.data(), nadrel::kAreaWords, st);
  if (st != 0) {
    print(format("character %d skipped: too many contours", number), true, true);
    *status = nadrel::kSkipped;
    return;
  }
  int spare = 0, length = static_cast<int>(be.buffer.size()), area_capacity = nadrel::kAreaWords;
  int words = static_cast<int>(be.point_words.size()), cap = nadrel::kPointCapacity;
  rwbbe_("write", be.unit, number, &be.mode, "be", spare, be.buffer.data(), length, h,
         be.area.data(), area_capacity, be.point_words.data(), words, kinds, x, y, cap, st, 5, 1,
         2);
  if (st != 0) {
    print(format("error writing character to output file %d", st), false, true);
    // Kept apart from the status, which alone could not be told from a decoder status.
    // ReadMarbecFile turns it into status 8 and then discards the working copy.
    be.write_failed = true;
    *status = st;
    return;
  }
  print(format(" written: character %d", number));
  ++state.outcome.converted;
}

void ReadMarbecFile(int* status_out, const char* customer_path, const char* be_path) {
  reset_outcome();
  int status = 0;
  // Every way out goes through here, so the outcome and the caller's status agree; the caller may
  // pass no status pointer. A customer buffer above 1 MB is released, a smaller one is kept for
  // the next conversion.
  auto finish = [&] {
    state.outcome.status = status;
    if (status_out) *status_out = status;
    constexpr std::size_t kKeptBytes = std::size_t{1} << 20;
    if (state.customer.capacity() > kKeptBytes) std::vector<std::uint8_t>().swap(state.customer);
  };
  const std::string in = customer_path ? customer_path : "", be = be_path ? be_path : "";

  // 2., 3. The customer file, whole, before the BE font is touched.
  struct stat sb {};
  // Only a missing file is decided here. Any other failure of stat falls through to the permission
  // and open checks, which have statuses of their own.
  if (::stat(in.c_str(), &sb) != 0 && errno == ENOENT) {
    print("file does not exist " + in, true, true);
    status = 1;
    return finish();
  }
  if (::access(in.c_str(), R_OK) != 0) {
    print("no read permission " + in, true, true);
    status = 2;
    return finish();
  }
  const int fd = ::open(in.c_str(), O_RDONLY);
  if (fd < 0) {
    print("cannot open file " + in, true, true);
    status = 3;
    return finish();
  }
  // The size is taken again from the open descriptor, so it belongs to the file that is read and
  // not to one that may have replaced it under the same name.
  if (::fstat(fd, &sb) != 0 || sb.st_size < 0) {
    ::close(fd);
    print("cannot stat file " + in, true, true);
    status = 4;
    return finish();
  }
  std::vector<std::uint8_t>& bytes = state.customer;  // every byte is read below
  try {
    bytes.resize(static_cast<std::size_t>(sb.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    print("malloc failed", true, true);
    status = 5;
    return finish();
  } catch (const std::length_error&) {
    ::close(fd);
    print("malloc failed", true, true);
    status = 5;
    return finish();
  }
  const long size = static_cast<long>(bytes.size());
  for (long offset = 0; offset < size;) {
    const long remain = size - offset;
    const long piece = std::min(remain, 4096L);
    const ssize_t r = ::read(fd, bytes.data() + offset, static_cast<std::size_t>(piece));
    // A read interrupted by a signal is repeated at the same offset. A read of 0 bytes is an
    // error, since the size promised more data and the loop could not advance.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ::close(fd);
      print("Read error on ka file", false, true);
      print(format("offset = %ld, remain = %ld,readsize = %ld", offset, remain, piece));
      status = 6;
      return finish();
    }
    offset += r;
  }
  ::close(fd);
  print(format("size of file is %ld", size));
  // From here on the header and index are read without further length checks, which this test
  // makes possible. An empty file also ends here, as the read loop does nothing for it.
  if (size < nadrel::kDataOffset) {
    print(format("%s is too short for a Marbec file (%ld bytes, header and index take %d)",
                 in.c_str(), size, nadrel::kDataOffset),
          true, true);
    status = 9;
    return finish();
  }
  const std::uint8_t* data = bytes.data();
  // The header numbers are reported but not compared with the expected values, so a file with
  // other values is still converted.
  print(format("Height is %d", static_cast<int>(byteio::load_u32be(data))));
  print(format("Width is %d", static_cast<int>(byteio::load_u32be(data + 4))));
  print(format("Version is %d", static_cast<int>(byteio::load_u32be(data + 8))));
  print(format("Revision is %d", static_cast<int>(byteio::load_u32be(data + 12))));
  print(format("Maker is %d", static_cast<int>(byteio::load_u32be(data + 16))));
  print(format("Coding is %d", static_cast<int>(byteio::load_u32be(data + 20))));
  print("Typeface Name is " + name_field(data + 24));
  print("Maker Name Name is " + name_field(data + 280));

  // 1. The BE font: a working copy beside it (or a new font) that replaces it at the end.
  try {
    prepare_be();
  } catch (const std::bad_alloc&) {
    print("malloc failed", true, true);
    status = 5;
    return finish();
  }
  std::error_code ec;
  // With the error code argument this call does not throw; if the check itself fails, the font
  // counts as missing.
  const bool existed = fs::exists(be, ec);
  // The font is updated in a copy beside it, which replaces it when whole.
  whole_file::Replacement replacement(be, existed);
  const std::string part = replacement.path();
  // An empty path means there is no working file to open, so the reason is chosen from whether the
  // font existed, and the record routines are not asked to open it.
  int opened = part.empty() ? (existed ? record_file::kNoAccess : record_file::kFileMissing) : 0;
  if (opened == 0 && existed) {
    opened = be_command(record_file::kOpen, part);
  } else if (opened == 0) {
    opened = be_command(record_file::kCreate, part);
    if (opened == 0) new_file_header_(state.be.buffer.data(), "output", "be", 6, 2);
  }
  if (opened != 0) {
    print(format(" error opening %s status %d", be.c_str(), opened), false, true);
    be_command(record_file::kClose, part);
    status = 7;
    return finish();
  }

  // 4. The index and the characters.
  long previous = 0;
  const std::uint8_t* index = data + nadrel::kHeaderBytes;
  for (int i = next_entry(index, 0); i < nadrel::kIndexEntries; i = next_entry(index, i + 1)) {
    const std::uint32_t entry = byteio::load_u32be(index + 4 * i);
    const long offset = static_cast<long>(entry);
    // Offsets must not decrease, but equal ones pass, so two entries may share the same path data.
    // A bad entry ends the scan with the status still 0, and the characters converted before it
    // are kept.
    if (offset >= size || (entry & 0x80000000u) || offset < previous ||
        offset < nadrel::kDataOffset) {
      print(format("index entry %d: offset %ld %s - the scan stops", i, offset,
                   offset < previous ? "is below the one before" : "lies outside the path data"),
            true, true);
      break;
    }
    previous = offset;
    print(format("Char found at Offset %d is %ld", i, offset));
    // A row takes 128 entries, but its cells 1 to 99 use only the first 99. Entry 130 is row 1,
    // cell 3, character 103; entry 227 has remainder 99 and belongs to no character. The offset
    // was checked before this, so the order test covers such entries too.
    if (i % 128 > 98) continue;
    int st = 0;
    DecodeMarbecChar(data + offset, data + size, nadrel::CharacterOfEntry(i), &st);
    if (st == nadrel::kSkipped) continue;
    if (st == nadrel::kEndOfData) break;  // the data of the last character end the file
    // Decoder errors stop the scan with their own status. The characters stored up to then still
    // reach the font, because below only a failed write, flush, close or commit prevents that.
    if (st != 0) {
      status = state.be.write_failed ? 8 : st;
      break;
    }
  }

  // 5. Header, closing, and the font put in place.
  const bool failed = state.be.write_failed;
  // After a failed write the copy is thrown away, so flushing it would serve no purpose. It is
  // closed in both cases, and before commit puts the file in place.
  const int saved = failed ? 0 : be_command(record_file::kFlush, part);
  const int closed = be_command(record_file::kClose, part);
  if (!failed && (saved != 0 || closed != 0)) {
    print(format(" error updating output file %d", saved != 0 ? saved : closed), false, true);
    status = 8;
  }
  // The tests are in this order so that commit is not even tried after a failure. An earlier
  // status is kept; 8 is set here only when the commit itself was the first thing to go wrong.
  if (failed || status == 8 || !replacement.commit()) {
    replacement.discard();
    if (status == 0) {
      print(format(" error updating output file %s", be.c_str()), false, true);
      status = 8;
    }
  }
  finish();
}

// Record input and output, byte order and the small word routines of the record engine.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "record_file_internal.h"

namespace record_file::detail {

// Slot r of `dirty` stands for record r, so slot 0 stays unused. Growing the list keeps the marks
// already set. With 2048-word records, positions 2048 to 2049 mark records 1 and 2. An empty range
// (to_pos below from_pos) marks nothing.
void UnitState::mark(i64 from_pos, i64 to_pos) {
  if (to_pos < from_pos) return;
  const int first = record_of(std::max<i64>(from_pos, 1));
  const int last = record_of(std::max<i64>(to_pos, 1));
  if (dirty.size() <= static_cast<std::size_t>(last)) dirty.resize(last + 1, 0);
  std::fill(dirty.begin() + first, dirty.begin() + last + 1, 1);
}

// Infinities and NaN give 0. Other values are cut toward zero, clamped to the 32-bit range and
// reduced to their low 16 bits: 40000.7 becomes 40000 and is stored as -25536, while 3e9 clamps to
// 2147483647 and is stored as -1.
i16 float_to_word(float v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  const double clamped = std::clamp(t, -2147483648.0, 2147483647.0);
  return static_cast<i16>(static_cast<std::uint16_t>(static_cast<std::int64_t>(clamped)));
}

namespace {
constexpr bool kBigEndianHost = std::endian::native == std::endian::big;

// The index counts from the start of the file, not of a record, so only words of record 1 can
// match.
bool is_text_word(i64 index) { return index >= kFirstTextWord && index <= kLastTextWord; }
}  // namespace

void words_to_disk(const i16* words, i64 first_index, std::size_t n, bool swapped,
                   unsigned char* out) {
  // Bytes are exchanged when exactly one of the two holds: a big-endian host or a swapped file.
  // When both hold, memory order already matches the disk.
  const bool swap = kBigEndianHost != swapped;
  for (std::size_t i = 0; i < n; ++i) {
    const auto w = static_cast<std::uint16_t>(words[i]);
    unsigned char b[2];
    std::memcpy(b, &w, 2);
    if (swap && !is_text_word(first_index + static_cast<i64>(i))) std::swap(b[0], b[1]);
    out[2 * i] = b[0];
    out[2 * i + 1] = b[1];
  }
}

void disk_to_words(const unsigned char* in, i64 first_index, std::size_t n, bool swapped,
                   i16* words) {
  const bool swap = kBigEndianHost != swapped;
  // (Unswapped, text and numbers alike keep their bytes.)
  if (!swap) {
    if (n) std::memmove(words, in, 2 * n);
    return;
  }
  // Runs of words that are all text or all numbers, each copied in one loop.
  std::size_t i = 0;
  // A read of 60 words from index 0 with swapping takes three runs: 0 to 2 swapped, 3 to 49
  // copied, 50 to 59 swapped. Past the text words a single run reaches n.
  while (i < n) {
    const i64 at = first_index + static_cast<i64>(i);
    const bool text = is_text_word(at);
    // Run ends are relative to `words`, hence the subtraction of first_index below.
    i64 run_end = static_cast<i64>(n);  // up to the next change, in words from first_index
    if (text)
      run_end = std::min<i64>(run_end, kLastTextWord + 1 - first_index);
    else if (at < kFirstTextWord)
      run_end = std::min<i64>(run_end, kFirstTextWord - first_index);
    const auto end = static_cast<std::size_t>(run_end);
    if (swap && !text) {
      for (; i < end; ++i) {
        std::uint16_t w;
        std::memcpy(&w, in + 2 * i, 2);
        words[i] = static_cast<i16>(static_cast<std::uint16_t>((w >> 8) | (w << 8)));
      }
    } else {
      for (; i < end; ++i) {
        std::uint16_t w;
        std::memcpy(&w, in + 2 * i, 2);
        words[i] = static_cast<i16>(w);
      }
    }
  }
}

int read_bytes(const Store& s, i64 offset, std::size_t n, unsigned char* out, bool zero_fill) {
  if (s.bytes) {
    const std::size_t size = s.bytes->size();
    if (offset < 0) return 1;
    const std::size_t at = static_cast<std::size_t>(offset);
    // Testing `at` against the size first keeps the unsigned `size - at` from wrapping when the
    // read starts beyond the end.
    const std::size_t done = at >= size ? 0 : std::min(n, size - at);
    if (done < n && !zero_fill) return 1;
    if (done) std::memcpy(out, s.bytes->data() + at, done);
    if (done < n) std::memset(out + done, 0, n - done);
    // Only bytes really present are counted, not the zeros filled in.
    record_io.bytes_read += done;
    return 0;
  }
  std::size_t done = 0;
  while (done < n) {
    // A read may return fewer bytes than asked, so the loop goes on from `done`; an interrupted
    // call is simply repeated.
    const ssize_t r = ::pread(s.fd, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if (r == 0) {
      if (!zero_fill) return 1;
      std::memset(out + done, 0, n - done);
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  record_io.bytes_read += done;
  return 0;
}

int write_bytes(const Store& s, i64 offset, const unsigned char* in, std::size_t n) {
  // The journal must have the old bytes before they are overwritten; if it refuses, the write
  // fails with the file untouched.
  if (s.journal && offset >= 0 && s.journal->before_write(static_cast<std::uint64_t>(offset), n) != 0) return 1;
  if (record_writes_left == 0) return 1;
  // The budget counts calls, not bytes or records. Once at 0 it stays there, so every later write
  // fails too until it is set again.
  if (record_writes_left > 0) --record_writes_left;
  if (s.bytes) {
    if (offset < 0) return 1;
    const std::size_t at = static_cast<std::size_t>(offset);
    // A write past the end leaves zeros between, as on the disk.
    if (s.bytes->size() < at + n) s.bytes->resize(at + n, 0);
    if (n) std::memcpy(s.bytes->data() + at, in, n);
  } else {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t r = ::pwrite(s.fd, in + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return 1;
      }
      // Zero progress counts as failure, as retrying could loop forever. Bytes written by earlier
      // rounds stay in the file.
      if (r == 0) return 1;
      done += static_cast<std::size_t>(r);
    }
  }
  record_io.bytes_written += n;
  // Part of a record counts as a whole one: one byte more than a record adds 2.
  record_io.records_written += (n + kRecordBytes - 1) / kRecordBytes;
  record_io.write_calls += 1;
  return 0;
}

// Gives -1 when the size cannot be had, so callers must tell that apart from an empty file's 0.
i64 file_size(const Store& s) {
  if (s.bytes) return static_cast<i64>(s.bytes->size());
  struct stat st {};
  if (::fstat(s.fd, &st) != 0) return -1;
  return static_cast<i64>(st.st_size);
}

}  // namespace record_file::detail

namespace record_file {
IoCounters io_counters() { return detail::record_io; }
void reset_io_counters() { detail::record_io = IoCounters{}; }
void set_flush_writes_all(bool on) { detail::record_flush_all = on; }
// With n = 2 two more writes pass and the third fails; 0 fails the very next one, and any negative
// number lifts the limit.
void fail_writes_after(long n) { detail::record_writes_left = n < 0 ? -1 : n; }
void allow_unprotected_saves(int unit, bool on) {
  if (unit < 1 || unit > kMaxUnit) return;
  detail::UnitState& u = detail::record_units[unit];
  // Kept in the unit as well as handed to the journal, since the unit may have no journal at this
  // moment.
  u.unprotected_ok = on;
  if (u.journal) u.journal->allow_unprotected(on);
}
}  // namespace record_file

using namespace record_file;
using namespace record_file::detail;

namespace {
// An upper-case letter means a swapped file, matching what mode_letter produces; a null mode
// counts as unswapped.
bool swapped_mode(const char* mode) { return mode && (mode[0] == 'S' || mode[0] == 'B'); }
}  // namespace

void read_record_(std::FILE* file, int& record, int& n, std::int16_t* words, const char* mode,
                  int& status) {
  status = 0;
  if (!file || !words || record < 1 || n < 0 || n > kRecordWords) {
    status = 1;
    return;
  }
  unsigned char raw[kRecordBytes];
  const i64 first = static_cast<i64>(record - 1) * kRecordWords;
  // Reads the first n words of the record through the descriptor, so the stream's own position
  // does not move. A record cut short by the end of the file is an error, and `words` is then left
  // unchanged because the bytes land in `raw` first.
  if (read_bytes(Store::disk(fileno(file)), first * 2, static_cast<std::size_t>(n) * 2, raw) != 0) {
    status = 1;
    return;
  }
  disk_to_words(raw, first, static_cast<std::size_t>(n), swapped_mode(mode), words);
}

// Always writes a full record, so `words` must hold kRecordWords words. They are converted in a
// separate buffer and the caller's words keep their order.
void write_record_(std::FILE* file, int& record, std::int16_t* words, const char* mode,
                   int& status) {
  status = 0;
  if (!file || !words || record < 1) {
    status = 1;
    return;
  }
  unsigned char raw[kRecordBytes];
  const i64 first = static_cast<i64>(record - 1) * kRecordWords;
  words_to_disk(words, first, kRecordWords, swapped_mode(mode), raw);
  if (write_bytes(Store::disk(fileno(file)), first * 2, raw, kRecordBytes) != 0) status = 1;
}

// Swaps every word, text included, unlike disk_to_words. A second call restores the words: 55
// (0x0037) becomes 14080 (0x3700) and back.
void swap_bytes_(int& n, std::int16_t* words) {
  for (int i = 0; i < n; ++i) {
    const auto w = static_cast<std::uint16_t>(words[i]);
    words[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((w >> 8) | (w << 8)));
  }
}

// The sign of n picks the direction. A negative n copies -n words from the last to the first (-3
// copies indexes 2, 1, 0), which overlapping areas need when `to` lies above `from`; a positive n
// suits `to` below `from`.
void copy_words_(const std::int16_t* from, int& n, std::int16_t* to) {
  if (n > 0) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  } else if (n < 0) {
    for (int i = -n - 1; i >= 0; --i) to[i] = from[i];
  }
}

void sort_ints_(int* values, int& n) {
  if (n > 1) std::sort(values, values + n);
}

void current_date_(int& day, int& month, int& year) {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  day = local.tm_mday;
  month = local.tm_mon;
  // tm_year counts from 1900, so 124 gives 2024.
  year = local.tm_year + 1900;
}

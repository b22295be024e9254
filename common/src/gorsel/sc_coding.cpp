// The run coding of SC characters: scan lines packed into a byte stream with repeat
// counts for identical lines.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "sc_internal.h"
#include "sc_records.h"

namespace {

using sc_internal::command_word;
using sc_internal::packs;
using sc_records::kMaxLines;
using sc_records::kMaxPosition;
using sc_records::kMaxValue;
using sc_records::kTerminator;

void put_pair(std::int16_t* words, long long v) {
  const long long high = (v - 1) / 2048;
  words[0] = static_cast<std::int16_t>(high);
  words[1] = static_cast<std::int16_t>(v - 2048 * high);
}

long long get_pair(const std::int16_t* words) { return 2048LL * words[0] + words[1]; }

// --- packing ---------------------------------------------------------------------

class Packer {
 public:
  Packer(std::int16_t* packed, int capacity) : m_packed(packed), m_capacity(capacity) {}

  // Appends one value of the stream; false when the packed words are full.
  bool value(int v) {
    if (v < 128) return byte(v);
    return byte(128 + v / 128) && byte(v % 128);
  }
  // Words used, the two length words included.
  long long words() const { return m_word + (m_half ? 1 : 0); }

 private:
  bool byte(int b) {
    if (!m_half) {
      if (m_word >= m_capacity) return false;
      m_packed[m_word] = static_cast<std::int16_t>(static_cast<std::uint16_t>(b << 8));
      m_half = true;
    } else {
      const auto high = static_cast<std::uint16_t>(m_packed[m_word]);
      m_packed[m_word] = static_cast<std::int16_t>(static_cast<std::uint16_t>(high | b));
      ++m_word;
      m_half = false;
    }
    return true;
  }

  std::int16_t* m_packed;
  long long m_capacity;
  long long m_word = 2;  // 0-based index of the word being filled (after the length pair)
  bool m_half = false;   // its high half holds a byte
};

// Length of the line starting at run word `start` (1-based), its terminator excluded;
// -1 when its positions are not representable: no terminator within the run capacity,
// an odd number of positions, a position outside 1 .. 31999, positions not strictly
// increasing, or a difference beyond the largest value of the stream.
long long line_length(const std::int16_t* runs, long long start, long long capacity) {
  long long i = start;
  int previous = 1;
  for (; i <= capacity; ++i) {
    const int v = runs[i - 1];
    if (v == kTerminator) break;
    if (v < 1 || v > kMaxPosition) return -1;
    const long long d = v - previous;
    if (i == start ? d < 0 : d < 1) return -1;
    if (d > kMaxValue) return -1;
    previous = v;
  }
  if (i > capacity) return -1;
  const long long length = i - start;
  if (length % 2 != 0) return -1;
  return length;
}

bool same_line(const std::int16_t* runs, long long a, long long b, long long length,
               long long capacity) {
  if (b + length > capacity) return false;  // the comparison stops at the run capacity
  return std::memcmp(runs + a - 1, runs + b - 1,
                     static_cast<std::size_t>(length + 1) * sizeof(std::int16_t)) == 0;
}

void pack(bool repeats, std::int16_t* packed, int packed_capacity, float* h,
          std::int16_t* contour_area, int contour_capacity, const std::int16_t* runs,
          int run_capacity, const std::int32_t* lines, int& status) {
  // The header: standard blocks (the record routine stores 17 header words), metrics
  // within one word (SC characters are never scaled).
  const double k = std::trunc(static_cast<double>(h[2]));
  if (k != 3 || std::trunc(static_cast<double>(h[5])) != 12) {
    status = 21;
    return;
  }
  for (int i = 8; i <= 15; ++i) {
    if (!(std::fabs(h[i]) <= 32767)) {
      status = 21;
      return;
    }
  }
  if (std::trunc(static_cast<double>(h[16])) >= 2) {  // a scale no reader takes
    status = 21;
    return;
  }
  if (packed_capacity < 2 || contour_capacity < 2) {
    status = 17;
    return;
  }
  const long long count = lines[1];
  if (count < 0 || count > kMaxLines) {
    status = 17;
    return;
  }

  Packer out(packed, packed_capacity);
  long long i = 1;
  while (i <= count) {
    const long long start = lines[i + 1];
    if (start < 1 || start > run_capacity) {
      status = 21;
      return;
    }
    const long long length = line_length(runs, start, run_capacity);
    if (length < 0) {
      status = 21;
      return;
    }
    long long same = 0;
    if (repeats) {
      while (i + same + 1 <= count) {
        const long long other = lines[i + same + 2];
        if (other < 1 || other > run_capacity ||
            !same_line(runs, start, other, length, run_capacity))
          break;
        ++same;
      }
    }
    bool room = true;
    int previous = 1;
    for (long long w = start; w < start + length && room; ++w) {
      room = out.value(runs[w - 1] - previous);
      previous = runs[w - 1];
    }
    if (room && (length == 0 || same > 0)) room = out.value(static_cast<int>(same));
    if (room) room = out.value(0);
    if (!room) {
      status = 17;
      return;
    }
    i += same + 1;
  }

  const long long j = out.words();
  put_pair(packed, j);
  contour_area[0] = 0;
  contour_area[1] = 2;
  // Entry length: block 2, block 1 (3 words), the two words of the total length pair,
  // the empty contour area and the packed words.
  std::int16_t pair[2];
  put_pair(pair, 12 + 3 + 4 + j);
  h[0] = pair[0];
  h[1] = pair[1];
}

// --- unpacking -------------------------------------------------------------------

class Unpacker {
 public:
  Unpacker(const std::int16_t* packed, long long words)
      : m_packed(packed), m_bytes(2 * (words - 2)) {}

  bool done() const {
    return m_pos >= m_bytes || (m_pos == m_bytes - 1 && byte(m_pos) == 0);
  }
  // The next value; false when the stream ends inside it or it is not a valid value.
  bool value(int& v) {
    if (m_pos >= m_bytes) return false;
    const int first = byte(m_pos++);
    if (first < 128) {
      v = first;
      return true;
    }
    if (m_pos >= m_bytes) return false;
    const int second = byte(m_pos++);
    if (second >= 128) return false;
    v = (first - 128) * 128 + second;
    return true;
  }

 private:
  int byte(long long i) const {
    const auto w = static_cast<std::uint16_t>(m_packed[2 + i / 2]);
    return i % 2 == 0 ? w >> 8 : w & 0xFF;
  }

  const std::int16_t* m_packed;
  long long m_bytes;
  long long m_pos = 0;
};

class RunWriter {
 public:
  RunWriter(std::int16_t* runs, long long capacity, std::int32_t* lines)
      : m_runs(runs), m_capacity(capacity), m_lines(lines) {}

  // Opens a new line at the next free run word; status 17 when the table is full.
  bool open_line() {
    if (m_count >= kMaxLines) return false;
    ++m_count;
    m_lines[m_count + 1] = static_cast<std::int32_t>(m_next);
    return true;
  }
  bool store(int v) {
    if (m_next > m_capacity) return false;
    m_runs[m_next - 1] = static_cast<std::int16_t>(v);
    ++m_next;
    return true;
  }
  void replace_last(int v) { m_runs[m_next - 2] = static_cast<std::int16_t>(v); }
  long long next() const { return m_next; }
  // r copies of the run words from .. next - 1, each a line of its own.
  bool copy_line(long long from, long long r) {
    const long long length = m_next - from;
    for (long long c = 0; c < r; ++c) {
      if (!open_line()) return false;
      if (m_next + length - 1 > m_capacity) return false;
      std::memcpy(m_runs + m_next - 1, m_runs + from - 1,
                  static_cast<std::size_t>(length) * sizeof(std::int16_t));
      m_next += length;
    }
    return true;
  }
  void finish() {
    m_lines[0] = static_cast<std::int32_t>(m_next - 1);
    m_lines[1] = static_cast<std::int32_t>(m_count);
  }

 private:
  std::int16_t* m_runs;
  long long m_capacity;
  std::int32_t* m_lines;
  long long m_next = 1;
  long long m_count = 0;
};

void unpack(const std::int16_t* packed, int packed_capacity, const float* h, std::int16_t* runs,
            int run_capacity, std::int32_t* lines, int& status) {
  const double k = std::trunc(static_cast<double>(h[2]));
  if (!(k >= 0 && k <= 3)) {
    status = 3;
    return;
  }
  if (std::trunc(static_cast<double>(h[static_cast<int>(k) + 13])) >= 2) {
    status = 21;
    return;
  }
  if (packed_capacity < 2) {
    status = 3;
    return;
  }
  const long long length = get_pair(packed);
  if (length < 2 || length > packed_capacity) {
    status = 3;
    return;
  }

  Unpacker in(packed, length);
  RunWriter out(runs, run_capacity, lines);
  out.finish();
  while (!in.done()) {
    int first = 0, v = 0;
    if (!in.value(first)) {
      status = 3;
      break;
    }
    const long long start = out.next();
    if (!out.open_line()) {
      status = 17;
      break;
    }
    if (!out.store(1 + first)) {
      status = 17;
      break;
    }
    if (!in.value(v)) {
      status = 3;
      break;
    }
    if (v == 0) {
      // An empty line, and `first` empty lines after it.
      out.replace_last(kTerminator);
      bool ok = true;
      for (int r = 0; r < first && ok; ++r) ok = out.open_line() && out.store(kTerminator);
      if (!ok) {
        status = 17;
        break;
      }
      continue;
    }
    long long acc = 1 + first;
    long long values = 1;
    int last = v;
    bool ok = true;
    for (;;) {
      // acc is now a position of the line: it must lie below the terminator.
      if (values > 1 && acc > kMaxPosition) {
        status = 3;
        ok = false;
        break;
      }
      acc += v;
      ++values;
      last = v;
      if (!out.store(acc > kMaxPosition ? kTerminator : static_cast<int>(acc))) {
        status = 17;
        ok = false;
        break;
      }
      if (!in.value(v)) {
        status = 3;
        ok = false;
        break;
      }
      if (v == 0) break;
    }
    if (!ok) break;
    if (values % 2 != 0) {
      // The last value is the number of identical lines that follow.
      out.replace_last(kTerminator);
      if (!out.copy_line(start, last)) {
        status = 17;
        break;
      }
    } else {
      if (acc > kMaxPosition) {
        status = 3;
        break;
      }
      if (!out.store(kTerminator)) {
        status = 17;
        break;
      }
    }
  }
  out.finish();
}

}  // namespace

void code_runs_sc_(const char* command, std::int16_t* packed, const int& packed_capacity,
                   float* header, std::int16_t* contour_area, const int& contour_capacity,
                   std::int16_t* runs, const int& run_capacity, std::int32_t* lines, int& status,
                   int command_length) {
  status = 0;
  const std::string c = command_word(command, command_length);
  if (packs(c))
    pack(c != "WWRF", packed, packed_capacity, header, contour_area, contour_capacity, runs,
         run_capacity, lines, status);
  else
    unpack(packed, packed_capacity, header, runs, run_capacity, lines, status);
}

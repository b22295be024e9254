// Helpers for tests of the record-file engine: temporary folders, characters made of
// word areas, and a small wrapper round one open unit.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "record_file.h"

namespace record_test {

// A folder made with mkdtemp, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char tmpl[] = "/tmp/korrin-record-XXXXXX";
    const char* p = ::mkdtemp(tmpl);
    path_ = p ? p : "/tmp";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder in its own destructor while the other object still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
inline void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A length split into its two words as the writing layers do.
inline void split_length(int n, std::int16_t& high, std::int16_t& low) {
  // Dividing n - 1 keeps the low word of a positive length in 1..2048: 2048 becomes (0, 2048) and
  // 2049 becomes (1, 1).
  high = static_cast<std::int16_t>((n - 1) / 2048);
  low = static_cast<std::int16_t>(n - 2048 * high);
}

// A character as the engine takes it: 17 header floats and two word areas.
struct Glyph {
  float h[17] = {};
  std::vector<std::int16_t> contour;
  std::vector<std::int16_t> points;
  bool operator==(const Glyph& o) const {
    // The headers are compared bit by bit, so 0 and -0 count as different.
    return std::memcmp(h, o.h, sizeof h) == 0 && contour == o.contour && points == o.points;
  }
};

// Character `number` with `npoints` points whose words depend on `seed`.
inline Glyph make_glyph(int number, int npoints, int seed = 0) {
  Glyph g;
  // Both areas start with their own length in two words, then take six words per contour or two
  // per point: 120 points give 3 contours, cl = 20 and pl = 242.
  const int contours = 1 + npoints / 50;
  const int cl = 2 + 6 * contours;
  const int pl = 2 + 2 * npoints;
  g.contour.assign(cl, 0);
  split_length(cl, g.contour[0], g.contour[1]);
  for (int i = 2; i < cl; ++i) g.contour[i] = static_cast<std::int16_t>((i * 7 + seed) % 300);
  g.points.assign(pl, 0);
  split_length(pl, g.points[0], g.points[1]);
  // With a seed and number that are not negative the words run from -2000 to 1999, so negative
  // values are covered too.
  for (int i = 2; i < pl; ++i)
    g.points[i] = static_cast<std::int16_t>(((i * 37 + seed * 11 + number) % 4000) - 2000);
  std::int16_t hi, lo;
  // The record length counts the 17 header floats as one word each: 17 + 20 + 242 = 279 for 120
  // points, split into (0, 279).
  split_length(17 + cl + pl, hi, lo);
  g.h[0] = hi;
  g.h[1] = lo;
  g.h[2] = 3;
  g.h[3] = static_cast<float>(number);
  g.h[4] = 11;
  g.h[5] = 12;
  g.h[6] = 12;
  g.h[7] = static_cast<float>(npoints);
  for (int i = 8; i < 17; ++i) g.h[i] = static_cast<float>((i * 13 + seed) % 700);
  return g;
}

// One unit of the engine with its own buffer.
class Unit {
 public:
  explicit Unit(int unit, int buffer_words = record_file::kStandardBufferWords)
      : unit_(unit), buffer_(buffer_words, 0) {}
  ~Unit() { close(); }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  int file_command(int command, const std::string& name = {}) {
    // Starts nonzero so that a call that never sets the status is not taken for success.
    int status = -1;
    int length = static_cast<int>(buffer_.size());
    rws_(command, unit_, name.c_str(), buffer_.data(), length, &mode_, status,
         static_cast<int>(name.size()));
    return status;
  }
  // Creates the file with a new header of the given kind.
  int create(const std::string& path, const std::string& kind = "QK") {
    mode_ = ' ';
    const int status = file_command(record_file::kCreate, path);
    // The header is built in buffer_ only after the create succeeded; no flush() follows here.
    if (status == 0)
      new_file_header_(buffer_.data(), path.c_str(), kind.c_str(), static_cast<int>(path.size()),
                       static_cast<int>(kind.size()));
    return status;
  }
  int open(const std::string& path, bool force_b = false, bool read_only = false) {
    mode_ = force_b ? 'b' : ' ';
    return file_command(read_only ? record_file::kOpenReadOnly : record_file::kOpen, path);
  }
  int flush() { return file_command(record_file::kFlush); }
  int close() { return file_command(record_file::kClose); }

  int command(const std::string& cmd, int& number, Glyph& g, int contour_capacity = 20000,
              int point_capacity = 200000) {
    int status = -1;
    int length = static_cast<int>(buffer_.size());
    // The areas must really hold the capacities passed below. They are only ever enlarged here; a
    // longer area keeps its size.
    if (g.contour.size() < static_cast<std::size_t>(contour_capacity))
      g.contour.resize(contour_capacity, 0);
    if (g.points.size() < static_cast<std::size_t>(point_capacity))
      g.points.resize(point_capacity, 0);
    rwb_(cmd.c_str(), unit_, number, &mode_, buffer_.data(), length, g.h, g.contour.data(),
         contour_capacity, g.points.data(), point_capacity, status,
         static_cast<int>(cmd.size()));
    // Runs whatever the status is, cutting the enlarged areas back to the lengths in their first
    // two words.
    trim(g);
    return status;
  }
  // Writing takes a copy so that the caller's glyph keeps its areas as they were.
  int write(const std::string& cmd, const Glyph& g, int number) {
    Glyph copy = g;
    // Unlike in command(), the capacities are the exact sizes of the glyph's areas, and nothing is
    // enlarged or trimmed.
    int contour_capacity = static_cast<int>(copy.contour.size());
    int point_capacity = static_cast<int>(copy.points.size());
    int status = -1;
    int length = static_cast<int>(buffer_.size());
    rwb_(cmd.c_str(), unit_, number, &mode_, buffer_.data(), length, copy.h, copy.contour.data(),
         contour_capacity, copy.points.data(), point_capacity, status,
         static_cast<int>(cmd.size()));
    // The number was passed by value, so a change made by the call reaches the caller only through
    // last_number().
    last_number_ = number;
    return status;
  }
  int read(int number, Glyph& g) { return command("READ", number, g); }

  // Index operation on the header in the buffer.
  int index(int op, int& number, int& record, int& word, int shift = 0) {
    int status = -1;
    record_index_op_(op, number, record, word, buffer_.data(), shift, status);
    return status;
  }
  long end_of_data() {
    int n = 0, r = 0, w = 0;
    index(record_file::kGetEnd, n, r, w);
    // Joins record and word, both counted from 1, into one position: record 3, word 5 gives 4101.
    return (r - 1) * 2048L + w;
  }
  long position_of(int number) {
    int r = 0, w = 0;
    if (index(record_file::kFind, number, r, w) != 0) return -1;
    return (r - 1) * 2048L + w;
  }
  // Read as unsigned so that a length above 32767 does not come out negative: a stored -25536
  // means 40000.
  int header_length() const { return static_cast<std::uint16_t>(buffer_[0]); }

  std::vector<std::int16_t>& buffer() { return buffer_; }
  char mode() const { return mode_; }
  int unit() const { return unit_; }
  int last_number() const { return last_number_; }

  static void trim(Glyph& g) {
    auto cut = [](std::vector<std::int16_t>& a) {
      if (a.size() < 2) return;
      // The inverse of split_length(). A length below 2 or beyond the area leaves it uncut, so an
      // area still all zero after command() keeps its full capacity.
      const long n = a[0] * 2048L + a[1];
      if (n >= 2 && static_cast<std::size_t>(n) <= a.size()) a.resize(n);
    };
    cut(g.contour);
    cut(g.points);
  }

 private:
  int unit_;
  std::vector<std::int16_t> buffer_;
  // Set by create() and open(), then handed by pointer to each later rws_ and rwb_ call on this
  // unit.
  char mode_ = ' ';
  int last_number_ = 0;
};

}  // namespace record_test

// A QK font file for tests of the QK record switch: a unit of the record engine with
// its buffer, and glyphs written and read through rwbqk_.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "qk_records.h"
#include "record_file.h"

namespace qk_file_test {

// A glyph as rwbqk_ takes it: 17 header floats, kinds, x, y.
struct QKGlyph {
  float h[17] = {};
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;  // contour area written or read
  int n() const { return static_cast<int>(k.size()); }
};

// Header floats of a point list: bearings around the extents, point count, scale 1.
inline void make_header(QKGlyph& g, int number, float lsb = 40, float rsb = 60) {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < g.n(); ++i) {
    if (g.k[i] < 0) continue;
    if (i == 0 || g.x[i] < xmin) xmin = g.x[i];
    if (i == 0 || g.x[i] > xmax) xmax = g.x[i];
    if (i == 0 || g.y[i] < ymin) ymin = g.y[i];
    if (i == 0 || g.y[i] > ymax) ymax = g.y[i];
  }
  std::fill(g.h, g.h + 17, 0.0f);
  g.h[2] = 3;
  g.h[3] = static_cast<float>(number);
  g.h[5] = 12;
  g.h[7] = static_cast<float>(g.n());
  g.h[8] = lsb + (xmax - xmin) + rsb;
  g.h[9] = lsb;
  g.h[10] = xmax - xmin;
  g.h[11] = rsb;
  g.h[12] = xmin;
  g.h[13] = xmax;
  g.h[14] = ymin;
  g.h[15] = ymax;
  g.h[16] = 1;
}

class QKFile {
 public:
  explicit QKFile(int unit, int buffer_words = record_file::kStandardBufferWords)
      : unit_(unit), buffer_(buffer_words, 0) {}
  ~QKFile() { file_command(record_file::kClose); }
  QKFile(const QKFile&) = delete;
  QKFile& operator=(const QKFile&) = delete;

  int file_command(int command, const std::string& name = {}) {
    int status = -1, length = static_cast<int>(buffer_.size());
    rws_(command, unit_, name.c_str(), buffer_.data(), length, &mode_, status,
         static_cast<int>(name.size()));
    return status;
  }
  int create(const std::string& path) {
    mode_ = ' ';
    const int status = file_command(record_file::kCreate, path);
    if (status == 0)
      new_file_header_(buffer_.data(), path.c_str(), "QK", static_cast<int>(path.size()), 2);
    return status;
  }
  int open(const std::string& path, bool force_b = false) {
    mode_ = force_b ? 'b' : ' ';
    return file_command(record_file::kOpen, path);
  }
  int flush() { return file_command(record_file::kFlush); }
  int close() { return file_command(record_file::kClose); }

  // Writes a copy of the glyph (the switch leaves the header in stored form); the
  // stored header and contour area are kept in `stored` when given.
  int write(const QKGlyph& g, int number, const std::string& command = "WRITE",
            QKGlyph* stored = nullptr) {
    QKGlyph c = g;
    c.area.assign(6 * 12000 + 2, 0);
    std::vector<std::int16_t> words(2 * g.n() + 10, 0);
    int status = -1, length = static_cast<int>(buffer_.size());
    int area_cap = static_cast<int>(c.area.size()), word_cap = static_cast<int>(words.size());
    int point_cap = g.n();
    rwbqk_(command.c_str(), unit_, number, &mode_, "QK", buffer_.data(), length, c.h,
           c.area.data(), area_cap, words.data(), word_cap, c.k.data(), c.x.data(), c.y.data(),
           point_cap, status, static_cast<int>(command.size()), 1, 2);
    if (stored) *stored = c;
    return status;
  }
  int read(int& number, QKGlyph& g, const std::string& command = "READ",
           int point_capacity = 100000) {
    g.area.assign(6 * 12000 + 2, 0);
    std::vector<std::int16_t> words(2 * point_capacity + 2, 0);
    g.k.assign(point_capacity, 0);
    g.x.assign(point_capacity, 0);
    g.y.assign(point_capacity, 0);
    int status = -1, length = static_cast<int>(buffer_.size());
    int area_cap = static_cast<int>(g.area.size()), word_cap = static_cast<int>(words.size());
    rwbqk_(command.c_str(), unit_, number, &mode_, "QK", buffer_.data(), length, g.h,
           g.area.data(), area_cap, words.data(), word_cap, g.k.data(), g.x.data(), g.y.data(),
           point_capacity, status, static_cast<int>(command.size()), 1, 2);
    const int n = status == 0 ? static_cast<int>(g.h[7]) : 0;
    g.k.resize(n);
    g.x.resize(n);
    g.y.resize(n);
    return status;
  }
  std::int16_t* buffer() { return buffer_.data(); }
  char mode() const { return mode_; }

 private:
  int unit_;
  char mode_ = ' ';
  std::vector<std::int16_t> buffer_;
};

}  // namespace qk_file_test

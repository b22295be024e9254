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
    std::copy(g.h, g.h + 17, head_);
    k_.assign(g.k.begin(), g.k.end());
    x_.assign(g.x.begin(), g.x.end());
    y_.assign(g.y.begin(), g.y.end());
    std::vector<std::int16_t> words(2 * g.n() + 10, 0);
    int status = -1, length = static_cast<int>(buffer_.size());
    int area_cap = static_cast<int>(area_.size()), word_cap = static_cast<int>(words.size());
    int point_cap = g.n();
    rwbqk_(command.c_str(), unit_, number, &mode_, "QK", buffer_.data(), length, head_,
           area_.data(), area_cap, words.data(), word_cap, k_.data(), x_.data(), y_.data(),
           point_cap, status, static_cast<int>(command.size()), 1, 2);
    if (stored) {
      std::copy(head_, head_ + 17, stored->h);
      stored->k = k_;
      stored->x = x_;
      stored->y = y_;
      keep_area(stored->area);
    }
    clear_area();
    return status;
  }
  int read(int& number, QKGlyph& g, const std::string& command = "READ",
           int point_capacity = 100000) {
    const std::size_t points = static_cast<std::size_t>(std::max(point_capacity, 0));
    if (k_.size() < points) {
      k_.resize(points, 0);
      x_.resize(points, 0);
      y_.resize(points, 0);
    }
    if (words_.size() < 2 * points + 2) words_.resize(2 * points + 2, 0);
    int status = -1, length = static_cast<int>(buffer_.size());
    int area_cap = static_cast<int>(area_.size()), word_cap = static_cast<int>(2 * points + 2);
    rwbqk_(command.c_str(), unit_, number, &mode_, "QK", buffer_.data(), length, g.h,
           area_.data(), area_cap, words_.data(), word_cap, k_.data(), x_.data(), y_.data(),
           point_capacity, status, static_cast<int>(command.size()), 1, 2);
    const int n = status == 0 ? static_cast<int>(g.h[7]) : 0;
    const std::size_t used = static_cast<std::size_t>(std::clamp(n, 0, point_capacity));
    g.k.assign(k_.begin(), k_.begin() + used);
    g.x.assign(x_.begin(), x_.begin() + used);
    g.y.assign(y_.begin(), y_.begin() + used);
    keep_area(g.area);
    clear_area();
    // the next call starts from zeroed storage again, as a fresh one would
    const std::size_t dirty = std::min(points, std::max(used, last_points_));
    std::fill(k_.begin(), k_.begin() + dirty, 0);
    std::fill(x_.begin(), x_.begin() + dirty, 0.0f);
    std::fill(y_.begin(), y_.begin() + dirty, 0.0f);
    std::fill(words_.begin(), words_.begin() + std::min(words_.size(), 2 * dirty + 10), 0);
    last_points_ = used;
    return status;
  }
  std::int16_t* buffer() { return buffer_.data(); }
  char mode() const { return mode_; }

 private:
  // The contour area as it stands after a call: its used words (the length pair first),
  // the whole array when the pair is out of range.
  void keep_area(std::vector<std::int16_t>& out) {
    const int length = 2048 * area_[0] + area_[1];
    const std::size_t used = length >= 2 && static_cast<std::size_t>(length) <= area_.size()
                                 ? static_cast<std::size_t>(length)
                                 : area_.size();
    out.assign(area_.begin(), area_.begin() + used);
    area_used_ = used;
  }
  void clear_area() { std::fill(area_.begin(), area_.begin() + area_used_, 0); }

  int unit_;
  char mode_ = ' ';
  std::vector<std::int16_t> buffer_;
  // Work storage of the glyph calls, made once: a glyph file of thousands of glyphs
  // would otherwise fill a fresh area of 72002 words and 100000 points for each.
  float head_[17] = {};
  std::vector<std::int16_t> area_ = std::vector<std::int16_t>(6 * 12000 + 2, 0);
  std::size_t area_used_ = 0;
  std::vector<short> k_;
  std::vector<float> x_, y_;
  std::vector<std::int16_t> words_;
  std::size_t last_points_ = 0;
};

}  // namespace qk_file_test

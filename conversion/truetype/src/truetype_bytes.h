// Big-endian writing of table images.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "glyph_map.h"
#include "truetype_subtables.h"

namespace truetype_bytes {

class Writer {
 public:
  void u8(std::uint8_t v) { b_.push_back(v); }
  void u16(std::uint16_t v) {
    b_.push_back(static_cast<std::uint8_t>(v >> 8));
    b_.push_back(static_cast<std::uint8_t>(v));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v >> 16));
    u16(static_cast<std::uint16_t>(v));
  }
  // A run of words (a glyph table of up to 65535 entries) in one growth of the image.
  void u16s(const std::uint16_t* v, std::size_t n) {
    const std::size_t at = b_.size();
    b_.resize(at + 2 * n);
    std::uint8_t* out = b_.data() + at;
    for (std::size_t i = 0; i < n; ++i) {
      out[2 * i] = static_cast<std::uint8_t>(v[i] >> 8);
      out[2 * i + 1] = static_cast<std::uint8_t>(v[i]);
    }
  }
  void bytes(const std::uint8_t* p, std::size_t n) { b_.insert(b_.end(), p, p + n); }
  std::size_t size() const { return b_.size(); }
  std::vector<std::uint8_t>& data() { return b_; }
  // The image in a block of sfnt_malloc, its length rounded up to 4 with zeros.
  int release(std::uint8_t*& image, std::uint32_t& length, std::size_t extra_zeros = 0) {
    const std::size_t n = b_.size() + extra_zeros;
    const std::size_t padded = (n + 3) & ~std::size_t(3);
    image = sfnt_malloc(padded);
    if (!image) {
      length = 0;
      return kTrueTypeNoMemory;
    }
    if (!b_.empty()) std::memcpy(image, b_.data(), b_.size());
    std::memset(image + b_.size(), 0, padded - b_.size());
    length = static_cast<std::uint32_t>(n);
    return 0;
  }

 private:
  std::vector<std::uint8_t> b_;
};

inline void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

}  // namespace truetype_bytes

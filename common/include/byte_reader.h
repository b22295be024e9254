// The one reader of binary font data: big-endian (and, where a format stores them so,
// little-endian) integers and tags at offsets in a span of bytes. ByteReader checks every
// read against the span: a read past the end gives 0 and marks the reader bad, so a
// damaged table is noticed once, after the walk, rather than at every read. The loads at
// a pointer are for data whose range the caller has checked already.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace byteio {

inline std::uint16_t load_u16be(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t load_u32be(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline std::uint16_t load_u16le(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t load_u32le(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::int16_t load_s16be(const std::uint8_t* p) { return static_cast<std::int16_t>(load_u16be(p)); }
inline std::int16_t load_s16le(const std::uint8_t* p) { return static_cast<std::int16_t>(load_u16le(p)); }
// Loads in the byte order a file names (little non-zero: the lowest byte first).
inline std::uint16_t load_u16(const std::uint8_t* p, bool little) { return little ? load_u16le(p) : load_u16be(p); }
inline std::uint32_t load_u32(const std::uint8_t* p, bool little) { return little ? load_u32le(p) : load_u32be(p); }

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(data ? size : 0) {}
  explicit ByteReader(std::span<const std::uint8_t> s) : ByteReader(s.data(), s.size()) {}

  std::uint64_t size() const { return size_; }
  const std::uint8_t* data() const { return data_; }
  // The bytes at..at+count lie in the span.
  bool has(std::uint64_t at, std::uint64_t count) const { return at <= size_ && count <= size_ - at; }
  // A read fell outside the span.
  bool bad() const { return bad_; }

  std::uint8_t u8(std::uint64_t at) const { return has(at, 1) ? data_[at] : fail<std::uint8_t>(); }
  std::uint16_t u16(std::uint64_t at) const { return has(at, 2) ? load_u16be(data_ + at) : fail<std::uint16_t>(); }
  std::int16_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::uint64_t at) const { return has(at, 4) ? load_u32be(data_ + at) : fail<std::uint32_t>(); }
  std::int32_t s32(std::uint64_t at) const { return static_cast<std::int32_t>(u32(at)); }
  // A four-character table tag, first character highest.
  std::uint32_t tag(std::uint64_t at) const { return u32(at); }
  std::uint16_t u16le(std::uint64_t at) const { return has(at, 2) ? load_u16le(data_ + at) : fail<std::uint16_t>(); }
  std::uint32_t u32le(std::uint64_t at) const { return has(at, 4) ? load_u32le(data_ + at) : fail<std::uint32_t>(); }
  // The part at..at+count: an empty reader, and this one marked bad, when it does not fit.
  ByteReader part(std::uint64_t at, std::uint64_t count) const {
    if (!has(at, count)) {
      bad_ = true;
      return ByteReader();
    }
    return ByteReader(data_ + at, count);
  }

 private:
  template <class T>
  T fail() const {
    bad_ = true;
    return T{0};
  }
  const std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
  mutable bool bad_ = false;
};

}  // namespace byteio

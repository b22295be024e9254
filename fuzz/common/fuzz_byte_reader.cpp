// Fuzz target: the checked byte reader. The input is read as a table of offsets into
// itself: every read of the reader and of its parts must give the bytes a plain bounds
// check gives (0 and the reader marked bad past the end), and never touch a byte
// outside the span; then the input is walked as an sfnt table directory.
#include <cstdint>
#include <cstdlib>

#include "byte_reader.h"

namespace {
// The reference: the bytes at..at+n as a big- or little-endian number, or none.
bool Reference(const std::uint8_t* d, std::size_t size, std::uint64_t at, int n, bool little, std::uint32_t& v) {
  if (at > size || static_cast<std::uint64_t>(n) > size - at) return false;
  v = 0;
  for (int i = 0; i < n; ++i) v = little ? v | std::uint32_t{d[at + i]} << (8 * i) : v << 8 | d[at + i];
  return true;
}

void Check(const byteio::ByteReader& r, const std::uint8_t* d, std::size_t size, std::uint64_t at) {
  std::uint32_t v = 0;
  const bool wasBad = r.bad();
  bool anyOut = false;
  auto expect = [&](std::uint32_t got, int n, bool little) {
    const bool in = Reference(d, size, at, n, little, v);
    anyOut = anyOut || !in;
    if (got != (in ? v : 0)) std::abort();
  };
  expect(r.u8(at), 1, false);
  expect(r.u16(at), 2, false);
  expect(r.u32(at), 4, false);
  expect(r.tag(at), 4, false);
  expect(r.u16le(at), 2, true);
  expect(r.u32le(at), 4, true);
  if (static_cast<std::uint16_t>(r.s16(at)) != r.u16(at)) std::abort();
  if (r.bad() != (wasBad || anyOut)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  const byteio::ByteReader whole(data, size);
  if (whole.size() != size || whole.bad()) std::abort();
  // Offsets from the input's own words, and the edges of the span.
  for (std::uint64_t at : {std::uint64_t{0}, std::uint64_t{size}, std::uint64_t{size} - 1, std::uint64_t{size} + 3,
                           ~std::uint64_t{0}, ~std::uint64_t{0} - 2})
    Check(byteio::ByteReader(data, size), data, size, at);
  for (std::size_t i = 0; i + 4 <= size && i < 256; i += 4) {
    const std::uint64_t at = byteio::load_u16be(data + i), count = byteio::load_u16be(data + i + 2);
    Check(byteio::ByteReader(data, size), data, size, at);
    const byteio::ByteReader probe(data, size);
    const byteio::ByteReader part = probe.part(at, count);
    const bool fits = at <= size && count <= size - at;
    if (probe.bad() == fits || part.size() != (fits ? count : 0)) std::abort();
    if (fits) Check(part, data + at, count, count ? data[at] % (count + 2) : 0);
  }
  // An sfnt directory: tag, checksum, offset and length of each table, each part read.
  const byteio::ByteReader sfnt(data, size);
  const std::uint16_t tables = sfnt.u16(4);
  std::uint64_t sum = 0;
  for (std::uint32_t t = 0; t < tables && !sfnt.bad(); ++t) {
    const std::uint64_t rec = 12 + 16ull * t;
    const byteio::ByteReader table = sfnt.part(sfnt.u32(rec + 8), sfnt.u32(rec + 12));
    sum += sfnt.tag(rec) + table.u32(0) + table.u16(table.size() - 2);
  }
  volatile std::uint64_t sink = sum;  // keeps the reads from being dropped
  (void)sink;
  return 0;
}

// The "QKCharacter" clipboard data: written from the selected contours of a character,
// read back with every count checked against the block's size (the data may come from
// another program).
#include "character_clipboard.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "corvex_selection.h"
#include "heptal.h"

namespace velmora {

// The points are taken apart in the machine's own order, which must be the format's.
static_assert(std::endian::native == std::endian::little);

int WriteSelectedContours(CArchive& ar, QKCharData& glyph) {
  const int contours = glyph.m_nContours;
  std::vector<int> selected;
  for (int c = 0; c < contours; ++c)
    if (Corvex_IsContourSelected(&glyph, c)) selected.push_back(c);
  ar << static_cast<std::int32_t>(selected.size());
  if (selected.empty()) return 0;
  const int n = glyph.PointCount();
  LockedArray<std::int16_t> heads(glyph.m_hContours);
  LockedArray<std::int16_t> kinds(glyph.m_hKinds);
  LockedArray<float> xs(glyph.m_hX);
  LockedArray<float> ys(glyph.m_hY);
  const float lsb = static_cast<float>(LeftSideBearing(glyph));
  // Six header words a contour; the point count is the sixth.
  std::size_t next = 0;
  int first = 0;
  for (int c = 0; c < contours; ++c) {
    const int word = 6 * c + 5;
    const int count = word < heads.room() ? static_cast<std::uint16_t>(heads[word]) : 0;
    if (next < selected.size() && selected[next] == c) {
      ++next;
      const int last = std::min({first + count, n, xs.room(), ys.room(), kinds.room()});
      ar << static_cast<std::int32_t>(last > first ? last - first : 0);
      for (int i = first; i < last; ++i) ar << (xs[i] + lsb) << ys[i] << static_cast<short>(kinds[i]);
    }
    first += count;
  }
  return static_cast<int>(selected.size());
}

bool ReadClipboardContours(CArchive& ar, std::uint64_t size, std::vector<ClipboardContour>& out) {
  out.clear();
  constexpr std::uint64_t kPointBytes = 4 + 4 + 2;
  try {
    if (size < 4) return false;
    std::uint64_t left = size - 4;
    std::int32_t n = 0;
    ar >> n;
    // Every contour takes at least its four-byte count.
    if (n < 0 || static_cast<std::uint64_t>(n) * 4 > left) return false;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t c = 0; c < n; ++c) {
      std::int32_t m = 0;
      ar >> m;
      left -= 4;
      if (m < 0 || static_cast<std::uint64_t>(m) * kPointBytes > left) {
        out.clear();
        return false;
      }
      left -= static_cast<std::uint64_t>(m) * kPointBytes;
      ClipboardContour& contour = out.emplace_back();
      contour.x.resize(static_cast<std::size_t>(m));
      contour.y.resize(static_cast<std::size_t>(m));
      contour.kinds.resize(static_cast<std::size_t>(m));
      // The points in one read, then taken apart (little-endian, unpadded).
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(m) * kPointBytes);
      if (m > 0 && ar.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) {
        out.clear();
        return false;
      }
      const std::uint8_t* p = bytes.data();
      for (std::int32_t i = 0; i < m; ++i, p += kPointBytes) {
        std::memcpy(&contour.x[i], p, 4);
        std::memcpy(&contour.y[i], p + 4, 4);
        std::memcpy(&contour.kinds[i], p + 8, 2);
      }
      // The contours still to come need their counts too.
      if (static_cast<std::uint64_t>(n - c - 1) * 4 > left) {
        out.clear();
        return false;
      }
    }
  } catch (const CException&) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace velmora

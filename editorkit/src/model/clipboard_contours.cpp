// The "QKCharacter" clipboard data: written from the selected contours of a character,
// read back with every count checked against the block's size (the data may come from
// another program).
#include "clipboard_contours.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "corvex_selection.h"
#include "heptal.h"

namespace editorkit {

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

bool IsBEContour(const ClipboardContour& c) {
  const std::size_t m = c.kinds.size();
  if (m < 2 || c.x.size() != m || c.y.size() != m || c.kinds[0] != 12) return false;
  for (std::size_t i = 0; i < m; ++i)
    if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i])) return false;
  std::size_t i = 1;
  while (i < m) {
    const short k = c.kinds[i];
    if (k == 14) {
      // A cubic: two control points and the anchor they lead to.
      if (i + 2 >= m || c.kinds[i + 1] != 14 || (c.kinds[i + 2] != 13 && c.kinds[i + 2] != 15)) return false;
      i += 3;
    } else if (k == 13 || k == 15) {
      ++i;
    } else {
      return false;
    }
  }
  return c.x[m - 1] == c.x[0] && c.y[m - 1] == c.y[0];
}

}  // namespace editorkit

// ------------------------------------------------------------------ the desktop clipboard

#include "afx_clipboard.h"
#include "afx_memfile.h"
#include "afx_win.h"
#include "ui_services.h"

namespace editorkit {

bool ReadClipboardBytes(const void* data, std::size_t size, std::vector<ClipboardContour>& out) {
  out.clear();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  if (size > 0) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  bool ok = false;
  {
    CSharedFile file;
    file.SetHandle(block, FALSE, FALSE);
    CArchive ar(&file, CArchive::load, 4096);
    ok = ReadClipboardContours(ar, file.GetLength(), out);
    ar.Close();
    file.Detach();
  }
  GlobalFree(block);
  return ok;
}

void PutContoursOnClipboard(CWnd* owner, UINT format, UINT openFailed, const std::function<void(CArchive&)>& write) {
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
  HGLOBAL block = nullptr;
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
    write(ar);
    ar.Flush();
    ar.Close();
    block = file.Detach();
  } catch (const CException&) {
    block = nullptr;
  }
  if (!block) return;
  if (!OpenClipboard(owner)) {
    AfxMessageBox(openFailed, MB_OK);
    GlobalFree(block);
    return;
  }
  // The clipboard holds what was copied now: an earlier copy of another kind (the other
  // editor's characters, a character window's contours) is not pasted in its stead.
  EmptyClipboard();
  SetClipboardData(format, block);
  CloseClipboard();
}

void ReadContoursFromClipboard(CWnd* owner, UINT format, UINT openFailed, UINT noData,
                               const std::function<void(CArchive&)>& read) {
  if (!OpenClipboard(owner)) {
    AfxMessageBox(openFailed, MB_OK);
    return;
  }
  HGLOBAL h = GetClipboardData(format);
  if (!h) {
    AfxMessageBox(noData, MB_OK);
    CloseClipboard();
    return;
  }
  CSharedFile file;
  file.SetHandle(h, FALSE, FALSE);
  try {
    CArchive ar(&file, CArchive::load, 4096);
    read(ar);
    ar.Close();
  } catch (const CException&) {
  }
  file.Detach();
  CloseClipboard();
}

}  // namespace editorkit

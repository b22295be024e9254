// Quintra's "QKCharacter" clipboard block from outside (any program may put bytes under
// its type): read through an archive on a shared memory block, each contour checked as a
// closed BE contour; a contour that passes joins a character whole, one that fails is
// not a run of anchors with control points in pairs closing on its start. The contours that
// join one by one and those that join in one append give the same character.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clipboard_contours.h"
#include "corvex_point_edits.h"
#include "glyph_header.h"
#include "heptal.h"

namespace {
// The rule, said plainly: a start, then anchors each with none or two control points
// before it, the last anchor on the start.
bool Closed(const editorkit::ClipboardContour& c) {
  const std::size_t m = c.kinds.size();
  if (m < 2 || c.kinds[0] != 12) return false;
  int controls = 0;
  for (std::size_t i = 1; i < m; ++i) {
    if (!(c.x[i] == c.x[i]) || !(c.y[i] == c.y[i]) || c.x[i] - c.x[i] != 0 || c.y[i] - c.y[i] != 0) return false;
    if (c.kinds[i] == 14) {
      if (++controls > 2) return false;
    } else if (c.kinds[i] == 13 || c.kinds[i] == 15) {
      if (controls == 1) return false;
      controls = 0;
    } else {
      return false;
    }
  }
  if (c.x[0] - c.x[0] != 0 || c.y[0] - c.y[0] != 0) return false;
  return controls == 0 && c.x[m - 1] == c.x[0] && c.y[m - 1] == c.y[0];
}

template <typename T>
bool SameWords(HGLOBAL a, HGLOBAL b, int n) {
  if (n <= 0) return true;
  if (!a || !b) return false;
  HandleClass ha(a, 1), hb(b, 1);
  return std::memcmp(ha.Lock(), hb.Lock(), static_cast<std::size_t>(n) * sizeof(T)) == 0;
}

bool SameGlyph(QKCharData& a, QKCharData& b) {
  const int n = a.PointCount();
  if (n != b.PointCount() || a.m_nContours != b.m_nContours || a.AreaLength() != b.AreaLength()) return false;
  if (std::memcmp(a.m_header, b.m_header, sizeof a.m_header) != 0) return false;
  return SameWords<float>(a.m_hX, b.m_hX, n) && SameWords<float>(a.m_hY, b.m_hY, n) &&
         SameWords<std::int16_t>(a.m_hKinds, b.m_hKinds, n) &&
         SameWords<std::int16_t>(a.m_hContours, b.m_hContours, 6 * a.m_nContours);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<editorkit::ClipboardContour> contours;
  const bool ok = editorkit::ReadClipboardBytes(data, size, contours);
  if (!ok) {
    if (!contours.empty()) std::abort();
    return 0;
  }
  // A character as the editor holds it: an empty contour area.
  QKCharData glyph;
  std::int16_t empty[2] = {0, 2};
  Jorrel_UpdateContourHeader(&glyph, empty);
  QKCharData together;
  Jorrel_UpdateContourHeader(&together, empty);
  std::vector<CorvexContourPoints> taken;
  std::size_t points = 0;
  for (editorkit::ClipboardContour& c : contours) {
    const bool be = editorkit::IsBEContour(c);
    if (be != Closed(c)) std::abort();
    if (!be || points + c.kinds.size() > 65535) continue;
    const int before = glyph.PointCount();
    Corvex_AddContour(&glyph, c.kinds.data(), c.x.data(), c.y.data(), static_cast<int>(c.kinds.size()));
    if (glyph.PointCount() != before + static_cast<int>(c.kinds.size())) std::abort();
    points += c.kinds.size();
    taken.push_back({c.kinds.data(), c.x.data(), c.y.data(), static_cast<int>(c.kinds.size())});
  }
  // The same contours in one append leave the same character.
  const int added = Corvex_AddContours(&together, taken.data(), static_cast<int>(taken.size()));
  if (added != static_cast<int>(taken.size()) || !SameGlyph(glyph, together)) std::abort();
  glyph.FreeArrays();
  together.FreeArrays();
  return 0;
}

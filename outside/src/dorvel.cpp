// SC display: every run of a scan character as one line along its pixel column.
#include "dorvel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "heptal.h"
#include "sc_records.h"

namespace {
// Walks the runs of the character placed as the header describes; keepColumn(x) is asked
// with the placed x of each pixel column when the scan is not rotated (a column it
// refuses is skipped whole), emit(run) gets every run kept.
template <class Keep, class Emit>
void WalkRuns(SCCharData* ch, float xOffset, float yOffset, float xScale, float yScale, float scBody, float rotation,
              float targetBody, float xShift, Keep keepColumn, Emit emit) {
  if (!ch || !ch->m_hRuns || !ch->m_hLines) return;
  const int runRoom = static_cast<int>(GlobalSize(ch->m_hRuns) / 2);
  const int lineRoom = static_cast<int>(GlobalSize(ch->m_hLines) / 4);
  HandleClass hr(ch->m_hRuns, 1), hl(ch->m_hLines, 1);
  const auto* R = static_cast<const std::int16_t*>(hr.Lock());
  const auto* I = static_cast<const std::int32_t*>(hl.Lock());
  if (lineRoom < 2) return;
  const int lines = std::min<int>(I[1], lineRoom - 2);
  // The run words in use (line table entry 1): a line is not followed past them.
  const int words = I[0] > 0 && I[0] < runRoom ? I[0] : runRoom;
  const float body = scBody > 0 ? scBody : 1.0f;
  const float s = targetBody > 0 ? targetBody / body : 1.0f;
  const float a = rotation * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
  auto place = [&](float x, float y, float& px, float& py) {
    const float u = x * s * xScale, v = y * s * yScale;
    px = u * ca - v * sa + xOffset + xShift;
    py = u * sa + v * ca + yOffset;
  };
  // Scan line l is pixel column l of the character (from its x minimum, counted from 1);
  // along it pixel c lies at c - 2 .. c - 1 above its y minimum (counted from 1), so the
  // pair (a, b), pixels a + 1 to b, covers a - 1 .. b - 1 for a y minimum of 1.
  const float x0 = static_cast<float>(std::max<int>(ch->m_header[12], 1) - 1);
  const float y0 = static_cast<float>(std::max<int>(ch->m_header[14], 1) - 2);
  for (int l = 0; l < lines; ++l) {
    if (I[2 + l] <= 0) continue;  // no start (counted from 1)
    int p = I[2 + l] - 1;
    const float x = x0 + static_cast<float>(l) + 0.5f;
    if (rotation == 0.0f && !keepColumn(x * s * xScale + xOffset + xShift)) continue;
    int end = -1;  // pairs rise along a line; a pair that does not ends a damaged line
    while (p + 1 < words && R[p] != sc_records::kTerminator && R[p + 1] != sc_records::kTerminator &&
           R[p] >= end && R[p + 1] > R[p]) {
      end = R[p + 1];
      dorvel::Run r{};
      place(x, y0 + static_cast<float>(R[p]), r.x1, r.y1);
      place(x, y0 + static_cast<float>(R[p + 1]), r.x2, r.y2);
      emit(r);
      p += 2;
    }
  }
}
}  // namespace

std::vector<dorvel::Run> dorvel::PlacedRuns(SCCharData* ch, float xOffset, float yOffset, float xScale, float yScale,
                                            float scBody, float rotation, float targetBody, float xShift) {
  std::vector<Run> out;
  WalkRuns(ch, xOffset, yOffset, xScale, yScale, scBody, rotation, targetBody, xShift, [](float) { return true; },
           [&](const Run& r) { out.push_back(r); });
  return out;
}

void Dorvel::DisplaySCCharacter(CDC* dc, SCCharData* ch, COLORREF color, float xOffset, float yOffset, float xScale,
                                float yScale, float scBody, float rotation, float targetBody, float xShift) {
  if (!dc) return;
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  // Columns that lie wholly left or right of the clip rectangle are not drawn (a scan
  // holds up to a million runs; a zoomed view shows few of its columns).
  const bool clipped = m_clip.m_right > m_clip.m_left;
  WalkRuns(
      ch, xOffset, yOffset, xScale, yScale, scBody, rotation, targetBody, xShift,
      [&](float x) {
        const int d = xPos(x);
        return !clipped || (d >= m_clip.m_left - 1 && d <= m_clip.m_right + 1);
      },
      [&](const dorvel::Run& r) { DrawClipLine(dc, r.x1, r.y1, r.x2, r.y2); });
  dc->SelectObject(old);
}

void Dorvel_DisplayCharacter(CDC* dc, SCCharData* ch, COLORREF color, float xOffset, float yOffset, float xScale,
                             float yScale, float scBody, float rotation, float targetBody) {
  if (!dc) return;
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  for (const auto& r : dorvel::PlacedRuns(ch, xOffset, yOffset, xScale, yScale, scBody, rotation, targetBody, 0.0f)) {
    dc->MoveTo(static_cast<int>(std::trunc(r.x1)), static_cast<int>(std::trunc(r.y1)));
    dc->LineTo(static_cast<int>(std::trunc(r.x2)), static_cast<int>(std::trunc(r.y2)));
  }
  dc->SelectObject(old);
}

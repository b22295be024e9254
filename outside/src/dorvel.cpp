// SC display: every run of a scan character as one line along its pixel column.
#include "dorvel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "heptal.h"
#include "sc_records.h"

std::vector<dorvel::Run> dorvel::PlacedRuns(SCCharData* ch, float xOffset, float yOffset, float xScale, float yScale,
                                            float scBody, float rotation, float targetBody, float xShift) {
  std::vector<Run> out;
  if (!ch || !ch->m_hRuns || !ch->m_hLines) return out;
  const int runRoom = static_cast<int>(GlobalSize(ch->m_hRuns) / 2);
  const int lineRoom = static_cast<int>(GlobalSize(ch->m_hLines) / 4);
  HandleClass hr(ch->m_hRuns, 1), hl(ch->m_hLines, 1);
  const auto* R = static_cast<const std::int16_t*>(hr.Lock());
  const auto* I = static_cast<const std::int32_t*>(hl.Lock());
  if (lineRoom < 2) return out;
  const int lines = std::min<int>(I[1], lineRoom - 2);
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
    int p = I[2 + l] - 1;  // counted from 1
    if (p < 0) continue;
    const float x = x0 + static_cast<float>(l) + 0.5f;
    while (p + 1 < runRoom && R[p] != sc_records::kTerminator && R[p + 1] != sc_records::kTerminator) {
      Run r{};
      place(x, y0 + static_cast<float>(R[p]), r.x1, r.y1);
      place(x, y0 + static_cast<float>(R[p + 1]), r.x2, r.y2);
      out.push_back(r);
      p += 2;
    }
  }
  return out;
}

void Dorvel::DisplaySCCharacter(CDC* dc, SCCharData* ch, COLORREF color, float xOffset, float yOffset, float xScale,
                                float yScale, float scBody, float rotation, float targetBody, float xShift) {
  if (!dc) return;
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  for (const auto& r : dorvel::PlacedRuns(ch, xOffset, yOffset, xScale, yScale, scBody, rotation, targetBody, xShift))
    DrawClipLine(dc, r.x1, r.y1, r.x2, r.y2);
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

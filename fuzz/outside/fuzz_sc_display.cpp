// Fuzz target: the SC display on any contents of a holder's blocks. The input fills the
// 19 header words, then the line table (32-bit entries), then run words; the rest of
// both blocks stays 0. The runs are placed (with a scale, a rotation and a shift taken
// from the header words) and drawn through a screen transform and in device units.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dorvel.h"
#include "heptal.h"
#include "sc_char_data.h"

namespace {
struct ScreenDisplay : Dorvel {
  ScreenDisplay() {
    m_live.zoom = m_live.drawZoom = 2000;
    m_live.originX = 100, m_live.originY = -50;
    m_clip = CClipRegion(CRect(0, 800, 1000, 0));
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One holder for the process: its 2 MB of runs made for every input cost more than the
  // display. The display only reads the blocks, so clearing what the last input wrote
  // leaves them as fresh ones.
  // The line block holds the 64 entries the input can fill: the display walks as many
  // lines as the table's count says, up to the room of the block (which it takes from
  // the block's size), and in a block of 15,002 entries the lines past the input's were
  // all empty, walked four times for every input. A count past the room still meets the
  // bound.
  static SCCharData ch;
  static std::size_t lineBytesUsed = 0, runBytesUsed = 0;
  constexpr std::size_t kTableBytes = 64 * 4;
  if (!ch.m_hRuns) {
    GetMemory(&ch.m_hRuns, SCCharData::kRunBytes);
    GetMemory(&ch.m_hLines, kTableBytes);
  }
  std::memset(ch.m_header, 0, sizeof ch.m_header);
  const std::size_t headerBytes = sizeof ch.m_header;
  std::memcpy(ch.m_header, data, std::min(size, headerBytes));
  if (size <= headerBytes) return 0;
  data += headerBytes, size -= headerBytes;
  {
    // The line table takes at most its first 64 entries from the input, the run words
    // the rest.
    const std::size_t tableBytes = std::min<std::size_t>(size, kTableBytes);
    const std::size_t runBytes = std::min(size - tableBytes, SCCharData::kRunBytes);
    HandleClass lines(ch.m_hLines, 1), runs(ch.m_hRuns, 1);
    auto* lineBlock = static_cast<std::uint8_t*>(lines.Lock());
    auto* runBlock = static_cast<std::uint8_t*>(runs.Lock());
    std::memset(lineBlock, 0, lineBytesUsed);
    std::memset(runBlock, 0, runBytesUsed);
    std::memcpy(lineBlock, data, tableBytes);
    std::memcpy(runBlock, data + tableBytes, runBytes);
    lineBytesUsed = tableBytes, runBytesUsed = runBytes;
  }
  const float rotation = static_cast<float>(ch.m_header[0] % 360);
  const float scale = 0.5f + static_cast<float>(static_cast<std::uint8_t>(ch.m_header[1])) / 64.0f;
  CDC dc;  // draws nothing
  ScreenDisplay display;
  display.DisplaySCCharacter(&dc, &ch, 0, 10, -20, scale, 1.0f, 1000, rotation, 15000, 3.0f);
  display.DisplaySCCharacter(&dc, &ch, 0, 0, 0, 1.0f, scale, 0, 0, 15000, -7.0f);
  Dorvel_DisplayCharacter(&dc, &ch, 0, 0, 0, 1, 1, 1000, rotation, 1000);
  (void)dorvel::PlacedRuns(&ch, 0, 0, 1, 1, 1000, 0, 15000, 0);
  return 0;
}

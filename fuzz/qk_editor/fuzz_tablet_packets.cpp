// Tablet packets from outside (buttons, x, y, pressure, 32 bits each): read through
// the tablet interface by a digitizer in every calibration step, with reference frames
// taken from the packets themselves. Positions that do not fit are refused; the points
// kept stay where the packets put them.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "velmora_tablet_digitizer.h"
#include "wintab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  CTabletDigitizer digitizer(nullptr);  // no tablet: the mouse's digitizer
  for (size_t at = 0; at + sizeof(PACKET) <= size; at += sizeof(PACKET)) {
    PACKET p;
    std::memcpy(&p, data + at, sizeof p);
    const int step = static_cast<int>(p.pkNormalPressure % 3);
    const CPoint mapped = CTabletDigitizer::MapPacket(p.pkX, p.pkY, digitizer.m_ptLSB, digitizer.m_ptRSB);
    if (HIWORD(p.pkButtons) == TBN_DOWN) {
      if (step == 2) digitizer.m_ptLSB = CPoint(static_cast<int>(p.pkX), static_cast<int>(p.pkY));
      else if (step == 1) digitizer.m_ptRSB = CPoint(static_cast<int>(p.pkX), static_cast<int>(p.pkY));
      else if (mapped.x != INT32_MIN) {
        const int n = digitizer.m_nCount;
        digitizer.AddPoint(static_cast<float>(mapped.x), static_cast<float>(mapped.y), n == 0 ? 12 : 13);
        if (digitizer.m_nCount != n + 1) std::abort();
        if (digitizer.X(n) != static_cast<float>(mapped.x)) std::abort();
        if (LOWORD(p.pkButtons) == 3 && digitizer.IsContourClosed(1.0e9f)) {
          if (digitizer.X(digitizer.m_nCount - 1) != digitizer.X(0)) std::abort();
          digitizer.ResetPoints();
        }
      }
    }
  }
  return 0;
}

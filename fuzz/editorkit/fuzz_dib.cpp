// BMP files from outside: the bitmap reader, and what it accepts drawn and written.
#include <cstdint>

#include "dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  CDib dib;
  if (!dib.ReadBytes(data, size)) return 0;
  for (int y = 0; y < dib.Height() && y < 4; ++y)
    for (int x = 0; x < dib.Width() && x < 4; ++x) (void)dib.PixelColor(x, y);
  CRecordDC dc(64, 64);
  dib.Stretch(&dc, 0, 0, 16, 16, SRCAND);
  const RECT whole{0, 0, dib.Width(), dib.Height()};
  dib.Paint(&dc, whole, whole);
  CDib again;
  const std::vector<std::uint8_t> bytes = dib.FileBytes();
  (void)again.ReadBytes(bytes.data(), bytes.size());
  return 0;
}

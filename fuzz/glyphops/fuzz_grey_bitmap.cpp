// Fuzz target: the grey bitmap of a decoded QK character record.
//   byte 0:    pixels per em, 1 + byte % 200;
//   byte 1:    the units per em of the record (mod 4: 1000, 1024, 2048 or the bitmap's
//              own 14999), the coordinates scaled from them to the bitmap's em;
//   byte 2:    pixel rows added to (or, signed, taken from) the height that holds the
//              glyph from its lowest point to its highest (at least one row);
//   byte 3:    cell rows added to (signed) the baseline offset that puts the glyph's
//              lowest point into the bottom pixel row: placements that cut the outline
//              off at the bottom or the top of the bitmap;
//   the rest:  a record as the record routine hands it over, decoded with the QK coding
//              (qk_record_decode.h).
// Glyphs of more than kPointCap points are left out, as in the glyph operations' target.
// Every buffer of the bitmap is made once with a fixed size and the sizes are handed
// over: a bitmap larger than the pixel buffer, or an outline whose crossings the
// crossing area cannot hold, is refused. The crossing area is a fifth of the renderer's
// own: with its full size, outlines of thousands of columns by tens of thousands of rows
// took a tenth of a second a run under the sanitizers; with a fifth the target keeps
// near a thousand runs a second (one core), and every width of the column index is met.
// The heights go up to the largest the renderer takes, so outlines taller than its rows
// can hold are met. The renderer changes the points it is given (close points
// merged, flat curve points made corners), so they are copied into its buffers for each
// run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "grey_bitmap.h"
#include "qk_record_decode.h"

namespace {

constexpr int kPointCap = 160;
constexpr int kPointRoom = kPointCap + 4;     // the point arrays hold n + 4 entries
constexpr int kMaxRows = 32767;               // pixel rows at most (as the renderer takes)
constexpr std::size_t kPixelBytes = 1 << 18;  // levels of the bitmap
constexpr std::size_t kCellBytes = 1 << 19;   // the cell bits of that many levels
constexpr int kCrossingEntries = 20000;       // crossings (the renderer's own area holds 100000)
constexpr int kColumnEntries = 15002;         // 15000 columns, as the renderer's own index
constexpr float kEm = 14999.0f;  // font units of the bitmap's em

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::vector<short> k;
  std::vector<float> x, y;
  if (!qk_record_decode::decode(data + 4, size - 4, kPointCap, k, x, y)) return 0;
  const int perEm = 1 + data[0] % 200;
  static const float kUnits[4] = {1000.0f, 1024.0f, 2048.0f, kEm};
  const float scale = kEm / kUnits[data[1] % 4];
  if (scale != 1.0f)
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] *= scale;
      y[i] *= scale;
    }

  static fuzz_support::Area<float> header(17), xs(kPointRoom), ys(kPointRoom), sx(kPointRoom),
      sy(kPointRoom), pc(kPointRoom), ps(kPointRoom), pg(kPointRoom), pc0(kPointRoom), ps0(kPointRoom),
      pds(kPointRoom);
  static fuzz_support::Area<short> kinds(kPointRoom);
  static fuzz_support::Area<std::int16_t> area(2 + 6 * (kPointRoom + 1)), crossings(kCrossingEntries),
      parity(kColumnEntries);
  static fuzz_support::Area<std::int32_t> index(kColumnEntries);
  static fuzz_support::Area<std::uint8_t> pixels(kPixelBytes), bits(kCellBytes);
  std::uint8_t red[16], green[16], blue[16];

  int n = int(k.size());
  std::copy(k.begin(), k.end(), kinds.zeroed());
  std::copy(x.begin(), x.end(), xs.zeroed());
  std::copy(y.begin(), y.end(), ys.zeroed());
  float* h = header.zeroed();
  h[7] = float(n);

  // The height and baseline offset that hold the glyph, as the reference bitmaps place it,
  // then moved by bytes 2 and 3 (worked out in double and kept to kMaxRows whatever the
  // coordinates: the renderer meets huge and non-finite ones as they come).
  const double px = double(kEm) / perEm;
  const double ymin = *std::min_element(y.begin(), y.end());
  const double ymax = *std::max_element(y.begin(), y.end());
  double below = ymin < 0 ? std::ceil(-ymin / px) + 1 : 1;
  if (!(below <= kMaxRows)) below = kMaxRows;
  double fit = std::ceil(std::max(0.0, ymax) / px) + below + 2;
  if (!(fit <= kMaxRows)) fit = kMaxRows;
  const int height = std::clamp(int(fit) + std::int8_t(data[2]), 1, kMaxRows);
  int baseline = 4 * int(below) - 1 + std::int8_t(data[3]);

  int width = perEm, rows = height;
  const int status = OutlineToGreyBitmapSized(
      h, area.zeroed(), n, kinds.data(), xs.data(), ys.data(), width, rows, pixels.data(), kPixelBytes,
      pc.zeroed(), ps.zeroed(), pg.zeroed(), pc0.zeroed(), ps0.zeroed(), pds.zeroed(), bits.data(),
      kCellBytes, crossings.data(), kCrossingEntries, parity.data(), index.data(), kColumnEntries,
      sx.zeroed(), sy.zeroed(), red, green, blue, baseline);
  // A bitmap it makes fits the buffers, in the 16 levels.
  if (status == 0 && width > 0) {
    if (rows != height || width % 4 != 0 || std::size_t(width) * std::size_t(rows) > kPixelBytes)
      __builtin_trap();
    const std::uint8_t* p = pixels.data();
    if (std::any_of(p, p + std::size_t(width) * std::size_t(rows), [](std::uint8_t v) { return v > 15; }))
      __builtin_trap();
  }
  return 0;
}

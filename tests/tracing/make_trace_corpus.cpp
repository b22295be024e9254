// Writes the seed SC fonts of the tracing fuzz target: make_trace_corpus <folder>.
#include <string>

#include "sc_scans.h"

// Each font is written even when an earlier one failed; the exit code is 2 without a folder
// argument, 1 if some write failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  using sc_scans::Bitmap;
  using sc_scans::Glyph;
  Glyph square{65, Bitmap(8, 8), 10, 1};
  square.bitmap.rect(2, 2, 5, 5);
  Glyph ring{66, Bitmap(12, 12), 14, 1};
  ring.bitmap.rect(2, 2, 9, 9);
  ring.bitmap.rect(4, 4, 7, 7, false);
  Glyph corners{67, Bitmap(10, 10), 12, 0};
  corners.bitmap.rect(1, 1, 3, 3);
  // Bounds are inclusive, so this square meets the first only diagonally, pixel (3, 3) against (4,
  // 4).
  corners.bitmap.rect(4, 4, 6, 6);
  corners.bitmap.set(8, 1);
  Glyph slanted{68, Bitmap(16, 16), 18, 0};
  // Integer halving shifts the four-pixel bar right every second row: columns 1 to 4 at y = 1, 8
  // to 11 at y = 14.
  for (int y = 1; y < 15; ++y) slanted.bitmap.rect(y / 2 + 1, y, y / 2 + 4, y);
  bool ok = sc_scans::write_sc_font(dir + "/shapes.sc", {square, ring, corners, slanted});
  auto glyphs = sc_scans::render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24, "ag8");
  if (!glyphs.empty()) sc_scans::add_noise(glyphs[0].bitmap, 7, 2, 3);
  // The write stands left of && so that an earlier failure cannot skip it.
  ok = sc_scans::write_sc_font(dir + "/dejavu_small.sc", glyphs) && ok;
  sc_scans::FontWords zero;
  zero.zero_resolution = true;
  ok = sc_scans::write_sc_font(dir + "/no_resolution.sc", {square}, zero) && ok;
  return ok ? 0 : 1;
}

// The cursors of the character editor's tools (32 x 32 pictures): the magnifiers of the
// zoom, the hand of Move screen, the empty cursor and the digitizer's cross-hair.
#include <cstdlib>
#include <string>

#include "afx_input.h"
#include "editor_cursors.h"

namespace {
// A 32 x 32 cursor picture: an outline shape drawn by a function of the pixel.
platform::CursorResource MakeCursor(const char* name, int hotX, int hotY, char (*pixel)(int x, int y)) {
  platform::CursorResource c;
  c.name = name;
  c.hotX = hotX, c.hotY = hotY;
  for (int y = 0; y < 32; ++y) {
    std::string row(32, ' ');
    if (pixel)
      for (int x = 0; x < 32; ++x) row[static_cast<size_t>(x)] = pixel(x, y);
    c.rows.push_back(row);
  }
  return c;
}

// A magnifier: a ring with a handle, and a minus or a plus inside.
char Magnifier(int x, int y, bool plus) {
  const int dx = x - 12, dy = y - 12, r2 = dx * dx + dy * dy;
  if (r2 >= 81 && r2 <= 121) return 'X';
  if (r2 > 64 && r2 < 144) return '.';
  if (x >= 19 && y >= 19 && x <= 29 && y <= 29 && std::abs((x - 19) - (y - 19)) <= 1) return 'X';
  if (y == 12 && x >= 8 && x <= 16) return 'X';
  if (plus && x == 12 && y >= 8 && y <= 16) return 'X';
  return ' ';
}
}  // namespace

void editorkit::RegisterEditorCursors() {
  platform::RegisterCursor(MakeCursor("ZOOMOUT", 12, 12, [](int x, int y) { return Magnifier(x, y, false); }));
  platform::RegisterCursor(MakeCursor("ZOOMIN", 12, 12, [](int x, int y) { return Magnifier(x, y, true); }));
  platform::RegisterCursor(MakeCursor("MOVEHAND", 15, 15, [](int x, int y) -> char {
    // An open hand: a palm and four fingers.
    if (x >= 8 && x <= 22 && y >= 14 && y <= 26) return (x == 8 || x == 22 || y == 26) ? 'X' : '.';
    for (int f = 0; f < 4; ++f) {
      const int l = 8 + f * 4;
      if (x >= l && x <= l + 2 && y >= 4 + (f == 0 || f == 3 ? 3 : 0) && y < 14) return (x == l || x == l + 2) ? 'X' : '.';
    }
    if (x >= 2 && x <= 8 && y >= 16 && y <= 18) return y == 17 ? '.' : 'X';
    return ' ';
  }));
  platform::RegisterCursor(MakeCursor("EMPTYCURSOR", 0, 0, nullptr));
  platform::RegisterCursor(MakeCursor("DIGITIZERCURSOR", 15, 15, [](int x, int y) -> char {
    // A cross-hair with a small square around the hot spot.
    if ((x == 15 && (y < 12 || y > 18)) || (y == 15 && (x < 12 || x > 18))) return 'X';
    if ((x == 12 || x == 18) && y >= 12 && y <= 18) return 'X';
    if ((y == 12 || y == 18) && x >= 12 && x <= 18) return 'X';
    return ' ';
  }));
}

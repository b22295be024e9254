// Writes the font of the valgrind road: DejaVu Sans as a QK font (its first letters
// under the numbers of the suite's layout table), at the path given.
#include "velmora_dejavu_font.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_road_font <font.qk>\n");
    return 2;
  }
  std::remove(argv[1]);
  return velmora_test::MakeDejaVuFont(argv[1], 2048, 80).empty() ? 1 : 0;
}

// Writes the fonts of the key road into the folder given: keys.be (a BE font of
// characters 65 to 84) and keys.qk (a QK font of the same numbers).
#include <cstdio>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "velmora_fonts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_key_road_fonts <folder>\n");
    return 2;
  }
  const std::string be = std::string(argv[1]) + "/keys.be", qk = std::string(argv[1]) + "/keys.qk";
  std::remove(be.c_str());
  std::remove(qk.c_str());
  std::vector<int> numbers;
  for (int n = 65; n < 85; ++n) numbers.push_back(n);
  if (!be_fonts::Make(be, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}})) return 1;
  return velmora_fonts::MakeFont(qk, 0, 20, 65, 1000) ? 0 : 1;
}

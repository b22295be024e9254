// The two kerning sources of the TrueType run on arbitrary bytes: a kerning metrics file
// (AFM or TFM, through a small layout table) and the kerning block of a spacing file with
// its word index and pair words (through a small glyph map). Neither reads outside its
// data, whatever its counts and positions say.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "fuzz_support.h"
#include "glyph_map.h"
#include "kern_tables.h"
#include "sfnt_font.h"
#include "tt_run.h"

namespace {

struct Files {
  std::string folder, metrics, cha;
  Files() {
    std::string name_path = fuzz_support::temp_base() + "/fuzz_kern_XXXXXX";
    char* name = name_path.data();
    folder = ::mkdtemp(name) ? name : "/tmp";
    metrics = folder + "/m.afm";
    cha = folder + "/k.cha";
    if (std::FILE* f = std::fopen(cha.c_str(), "wb")) {
      std::fputs("Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum;QDNum\n101;A;x0041;65\n122;V;x0056;86\n"
                 "301;a;x0061;97\nEndtable;;\n",
                 f);
      std::fclose(f);
    }
    // The readers' lines on the standard output are not wanted here.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  }
  ~Files() {
    std::remove(metrics.c_str());
    std::remove(cha.c_str());
    ::rmdir(folder.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Files files;
  if (size < 1) return 0;
  const std::uint8_t* body = data + 1;
  const std::size_t n = size - 1;
  if (data[0] < 128) {
    if (std::FILE* f = std::fopen(files.metrics.c_str(), "wb")) {
      std::fwrite(body, 1, n, f);
      std::fclose(f);
    }
    std::int32_t left[8], right[8], values[8];
    int count = 0, units = 0, status = 0;
    afmtfmgetkern(files.cha.c_str(), data[0] & 1 ? "QDNum" : "UNINum", data[0] & 2 ? 2 : 1, files.metrics.c_str(), left,
                  right, values, 8, count, units, status);
    if (count < 0 || count > 8) std::abort();
    return 0;
  }
  // The block: the first half of the words the index, the rest the pairs.
  KerningBlock block;
  const std::size_t words = n / 2;
  for (std::size_t i = 0; i < words; ++i) {
    const std::int16_t w = byteio::load_s16be(body + 2 * i);
    (i < words / 2 ? block.index : block.pairs).push_back(w);
  }
  block.pair_count = static_cast<float>(data[0] & 7);
  GlyphMap* map = nullptr;
  if (new_glyph_map(map, 4) != 0) return 0;
  for (int k = 0; k < 4; ++k) {
    map->records[std::size_t(k)].char_number = k + 1;
    map->records[std::size_t(k)].glyph_index = k + 3;
  }
  map->count = 4;
  SfntFont* font = nullptr;
  if (new_sfnt_font(&font, "fuzz.ttf") == 0) build_kern_table(0, data[0] & 3, 1.5f, *map, font, block);
  free_sfnt_font(&font);
  free_glyph_map(map);
  return 0;
}

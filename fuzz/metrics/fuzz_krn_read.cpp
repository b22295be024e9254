// Fuzz target: read any bytes as a kern pair file over a fixed small layout (glyphs A, V,
// T, o, period with Unicode values and names) and a fixed class definition file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"

namespace {
std::string class_path;
const char* names[11] = {nullptr, "A", "V", "T", "o", "period", nullptr, nullptr, nullptr, nullptr, nullptr};
int unicode[11] = {0, 65, 86, 84, 111, 46, 0, 0, 0, 0, 0};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Both files in the process's scratch folder, removed when it ends.
  class_path = fuzz_support::scratch_path("classes.txt");
  std::FILE* f = std::fopen(class_path.c_str(), "wb");
  if (f) {
    std::fputs("@UC = [A V T];\n@LC = [o period];\n", f);
    std::fclose(f);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  static const std::string path = fuzz_support::scratch_path("pairs.krn");
  if (!fuzz_support::write_file(path, data, size)) return 0;
  std::vector<std::int16_t> needed(11);
  KernContext c{};
  c.max_glyph = 10, c.slots = 11, c.glyph_count = 11, c.needed = needed.data();
  NameList* list = name_list_new(5);
  for (int g = 1; g <= 5; ++g) name_list_add(list, g, names[g]);
  KernPairList* pairs = nullptr;
  kern_subst_reset();
  krn_read(&c, unicode, const_cast<char**>(names), list, path.c_str(), class_path.c_str(), &pairs);
  kern_pairs_free(pairs);
  kern_subst_free();
  name_list_free(list);
  return 0;
}

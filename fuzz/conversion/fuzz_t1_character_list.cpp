// Fuzz target: the character list of the Type 1 run (read_t1_character_list): the layout
// table with its KorrinNum, KorrinComp, code and PSName columns or, when the table cannot
// be used, the text of five-field records, and the .notdef row placed last. The first
// byte picks the code column; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "type1_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const columns[] = {"PSNum", "ANNum", "QDNum", "UNINum", "KorrinNum", ""};
  static const std::string path = fuzz_support::scratch_path("list.cha");
  if (!fuzz_support::write_file(path, data + 1, size - 1)) return 0;
  t1::CharacterList list;
  const int status = t1::read_t1_character_list(path.c_str(), columns[data[0] % 6], list);
  if (status == 0) {
    const int n = list.Size();
    if (n < 1 || n > 10000 || list.name.back() != ".notdef") __builtin_trap();
    if (int(list.code.size()) != n || int(list.comp1.size()) != n || int(list.comp2.size()) != n) __builtin_trap();
  }
  return 0;
}

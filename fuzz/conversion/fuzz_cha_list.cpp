// Layout files and group strings from outside: the layout reader with its queries (over
// the suite's name table and over Quintra's), the export check and the dump; the group
// parser.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "cha_list.h"
#include "cha_table.h"

namespace {
int quiet(int, char*) { return 0; }

// The queries over every column of a table read with the given name table: each
// column's kind is the one its code has there.
void Query(const CHALIST& t, const ChaKeyNames& keys) {
  for (int i = 0; i < chalist_key_count(t); ++i) {
    const int code = t.pChaColomn[i].code;
    const int kind = chalist_value_kind_in(keys, code);
    if (kind != t.pChaColomn[i].kind) std::abort();
    (void)chalist_find_key(t, t.pChaColomn[i].name);
    (void)chalist_count_values(t, code);
    (void)chalist_max_value(t, code);
    std::int16_t count = 0;
    std::int32_t out32[4];
    std::int16_t out16[4];
    const char* texts[4];
    void* out = kind == CHA_SHORT ? static_cast<void*>(out16) : kind == CHA_STRING ? static_cast<void*>(texts) : out32;
    for (std::int32_t r = 0; r < chalist_entry_count(t) && r < 8; ++r) {
      chalist_lookup(t, 0, code, &r, &count, out, 4);
      if (count > 0) chalist_lookup(t, code, 0, kind == CHA_STRING ? static_cast<const void*>(texts[0]) : out, &count, out32, 4);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string path_path = fuzz_support::temp_base() + "/fuzz-cha-XXXXXX";
  char* path = path_path.data();
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  CHALIST t;
  chalist_init(&t);
  if (chalist_read(path, &t) == 0) {
    Query(t, chalist_standard_keys());
    std::string dump_path = fuzz_support::temp_base() + "/fuzz-cha-dump-XXXXXX";
    char* dump = dump_path.data();
    const int dfd = ::mkstemp(dump);
    if (dfd >= 0) {
      ::close(dfd);
      chalist_dump(dump, "fuzz", t);
      std::remove(dump);
    }
  }
  chalist_free(&t);
  // Quintra's names: its unknown code holds texts.
  if (read_cha_table(path, &t) == 0) Query(t, cha_table_keys());
  chalist_free(&t);
  chalist_check(path, "KorrinNum", quiet, 12);
  chalist_check(path, "PSName", quiet, 12);
  unsigned char map[256];
  chalist_translation_table(path, "ANNumLat1", "QDNumLat1", map);
  std::remove(path);

  const std::string text(reinterpret_cast<const char*>(data), size);
  if (char* n = chargroups_normalize(text.c_str())) std::free(n);
  CharGroups g;
  chargroups_init(&g, 0, 65535);
  chargroups_parse(&g, text.c_str(), 0);
  chargroups_free(&g);
  return 0;
}

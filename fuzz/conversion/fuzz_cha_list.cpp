// Layout files and group strings from outside: the layout reader and the group parser.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cha_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  char path[] = "/tmp/fuzz-cha-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  CHALIST t;
  chalist_init(&t);
  if (chalist_read(path, &t) == 0) {
    for (int i = 0; i < chalist_key_count(t); ++i) (void)chalist_find_key(t, t.pChaColomn[i].name);
  }
  chalist_free(&t);
  std::remove(path);

  const std::string text(reinterpret_cast<const char*>(data), size);
  if (char* n = chargroups_normalize(text.c_str())) std::free(n);
  CharGroups g;
  chargroups_init(&g, 0, 65535);
  chargroups_parse(&g, text.c_str(), 0);
  chargroups_free(&g);
  return 0;
}

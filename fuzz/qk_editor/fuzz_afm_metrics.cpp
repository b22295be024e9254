// AFM and text metrics files from outside, read as Batch>Metrics reads them: the entries
// come out sorted, one a number, never more than the text could hold; the first byte
// chooses the form.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "velmora_batch_metrics.h"

namespace {
CHALIST* Layout() {
  static CHALIST table;
  static bool done = false;
  if (!done) {
    done = true;
    chalist_init(&table);
    char path[] = "/tmp/korrin_fuzz_cha_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
      const char text[] = "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum\n101;A;65\n102;B;66\n"
                          "103;C;67\n104;Dup;68\n105;Dup;69\nEndtable;;\n";
      if (write(fd, text, sizeof text - 1) == static_cast<ssize_t>(sizeof text - 1)) chalist_read(path, &table);
      close(fd);
      unlink(path);
    }
  }
  return &table;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool afm = data[0] & 1;
  AFMMetricsTable table;
  const int status = ParseAFMCharMetrics(&table, reinterpret_cast<const char*>(data + 1), size - 1, afm, Layout());
  if (status != 0 && status != 102 && status != 103 && status != 104) std::abort();
  if (table.count < 0 || static_cast<size_t>(table.count) > size) std::abort();
  for (int i = 1; i < table.count; ++i)
    if (table.entries[i - 1].number >= table.entries[i].number) std::abort();
  int l, r, t;
  if (table.count > 0 && !FindAFMCharMetrics(&table, table.entries[table.count / 2].number, &l, &r, &t)) std::abort();
  FreeAFMCharMetrics(&table);
  return 0;
}

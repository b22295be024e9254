// Run files of Data Management from outside: a parse either gives complete runs whose
// groups and targets hold only numbers of 1 or more, or an error message; the list is
// freed in either case.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "velmora_batch_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  BatchRunList* list = nullptr;
  std::string message;
  const int status = ParseBatchRunText(reinterpret_cast<const char*>(data), size, "fuzz.txt", list, message);
  if (status == 0) {
    if (!list || list->count < 1 || !message.empty() || list->count != static_cast<int>(list->runs.size())) std::abort();
    for (const BatchRun& r : list->runs) {
      if (r.sourcefile.empty() || (r.selection != 1 && r.selection != 3)) std::abort();
      for (const auto& [from, to] : r.chargroups)
        if (from < 1 || to < 1) std::abort();
      for (int t : r.targets)
        if (t < 1) std::abort();
    }
  } else if (message.empty()) {
    std::abort();
  }
  FreeBatchRunFile(list);
  return 0;
}

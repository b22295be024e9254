// Fuzz target: read any bytes as a kerning class definition file and look tokens up.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "class_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  // The process id keeps fuzzing processes running side by side off each other's input file.
  const std::string path = "/tmp/fuzz_class_file_" + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Starts empty since the read's result is ignored: a list left untouched gives no loop passes.
  ClassList list{0, nullptr};
  read_class_file(path.c_str(), &list);
  for (int i = 0; i < list.count; ++i) {
    int count = 0;
    const char* name = nullptr;
    class_lookup(&list, list.classes[i].name, &count, 0, &name);
    // The index is the count left by the lookup above: a count of 3 asks for index 3, just past 0
    // to 2.
    class_lookup(&list, list.classes[i].name, &count, count, &name);
  }
  int count = 0;
  const char* name = nullptr;
  class_lookup(&list, "@A", &count, 0, &name);
  free_class_list(&list);
  std::remove(path.c_str());
  return 0;
}

// Texts from outside, read as the proof text (a file or the edited text) and as the text
// of Functions>Set Text: as character numbers, as characters numbered through a layout
// table, and with the "[n]" numbers of Set Text. The first byte chooses the reading;
// nothing is read beyond the text and no entry is written beyond its room.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cha_list.h"
#include "velmora_merge_text_dialogs.h"
#include "printing_dialogs.h"

namespace {
// A small layout table with both key columns, read once.
const CHALIST& Table() {
  static CHALIST table = [] {
    CHALIST t;
    chalist_init(&t);
    char path[] = "/tmp/fuzz_proof_text_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) std::abort();
    const std::string text =
        "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum;ANNumLat1\n101;65;65\n102;66;66\n1201;196;196\n"
        "510;48;48\n3000;10;10\nEndtable;;\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::close(fd);
    if (chalist_read(path, &t) != 0) std::abort();
    ::unlink(path);
    return t;
  }();
  return table;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  const std::vector<char> text(data + 1, data + size);
  const int length = static_cast<int>(text.size());
  constexpr int kRoom = 256;
  std::vector<std::int32_t> entries(kRoom + 1, -7);
  int count = 0;
  if (mode == 0) {
    if (editorkit::ProofNumbersFromText(text.data(), length, entries.data(), kRoom, count))
      for (int i = 0; i < count; ++i)
        if (entries[static_cast<size_t>(i)] < -1 || entries[static_cast<size_t>(i)] > 99999) std::abort();
  } else if (mode == 1) {
    static const editorkit::ProofCharMap map = editorkit::MakeProofCharMap(Table());
    editorkit::ProofEntriesFromProperText(text.data(), length, map, entries.data(), kRoom, count);
  } else {
    std::vector<std::uint16_t> numbers;
    std::string missing;
    const bool ok = velmora::TranslateSetText(std::string(text.begin(), text.end()), Table(),
                                              [](int n) { return n % 2 == 0 || n == 101; }, numbers, missing);
    if (numbers.size() > text.size() || (ok && !missing.empty()) || (!ok && missing.empty())) std::abort();
  }
  if (count > kRoom || entries[kRoom] != -7) std::abort();
  return 0;
}

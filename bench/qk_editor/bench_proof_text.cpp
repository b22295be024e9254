// The proof text of the font view: 31,999 characters of proper text numbered through
// the standard layout table (read, its column indexed once, every character mapped);
// the aim is under 20 ms. And the same length as a list of character numbers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cha_list.h"
#include "printing_dialogs.h"

namespace {
std::string ProperText() {
  std::string text;
  const std::string line = "The quick brown fox jumps over the lazy dog 0123456789 \xc4\xd6\xdc\xe4\xf6\xfc\r\n";
  while (text.size() < 31999) text += line;
  text.resize(31999);
  return text;
}

void BM_ProofProperText(benchmark::State& state) {
  const std::string cha = std::string(KORRIN_SOURCE_DIR) + "/conversion/data/quintra.cha";
  const std::string text = ProperText();
  std::vector<std::int32_t> entries(editorkit::kProofEntryRoom);
  for (auto _ : state) {
    CHALIST table;
    chalist_init(&table);
    if (chalist_read(cha.c_str(), &table) != 0) {
      state.SkipWithError("quintra.cha cannot be read");
      return;
    }
    const editorkit::ProofCharMap map = editorkit::MakeProofCharMap(table);
    chalist_free(&table);
    int count = 0;
    editorkit::ProofEntriesFromProperText(text.data(), static_cast<int>(text.size()), map, entries.data(),
                                        editorkit::kProofEntryRoom, count);
    benchmark::DoNotOptimize(count);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProofProperText)->Unit(benchmark::kMillisecond);

void BM_ProofNumbers(benchmark::State& state) {
  std::string text;
  while (text.size() < 31990) text += "101,102, 2501\r\n";
  std::vector<std::int32_t> entries(editorkit::kProofEntryRoom);
  for (auto _ : state) {
    int count = 0;
    benchmark::DoNotOptimize(editorkit::ProofNumbersFromText(text.data(), static_cast<int>(text.size()), entries.data(),
                                                           editorkit::kProofEntryRoom, count));
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ProofNumbers)->Unit(benchmark::kMillisecond);
}  // namespace

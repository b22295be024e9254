// The export road's four layout checks on korrinotf.cha grown to 5,000 rows (the
// duplicate check looks at every row), and the font information of a QK font of 5,000
// characters (UpdateFontData reads its header and twelve reference characters).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx_win.h"
#include "cha_list.h"
#include "kfm_info.h"
#include "qk_records.h"
#include "record_file.h"

namespace {
std::string TempDir() {
  char dir[] = "/tmp/bench-fontinfo-XXXXXX";
  return ::mkdtemp(dir) ? dir : "/tmp";
}

// Writes a copy of the layout table with rows added before its last "Endtable". That word must be
// present: without it, or with an unreadable source file, rfind gives npos and insert throws
// std::out_of_range.
std::string GrownTable(const std::string& dir) {
  std::ifstream in(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/korrinotf.cha");
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  const size_t end = text.rfind("Endtable");
  std::string rows;
  int count = 0;
  for (const char* p = text.c_str(); *p; ++p)
    if (*p == '\n') ++count;
  // Takes 19 of the line breaks as not belonging to rows. A table with 300 line breaks counts as
  // 281 rows and gets 4719 more, ending at 5019 line breaks; one that already has 5019 or more
  // gets none.
  for (int i = 0; i < 5000 - (count - 19); ++i)
    rows += std::to_string(20000 + i) + ";glyph" + std::to_string(i) + ";x" + std::to_string(0xE000 + i) +
            ";;;;;;" + std::to_string(1000 + i) + ";\n";
  text.insert(end, rows);
  const std::string path = dir + "/grown.cha";
  // The unnamed stream is destroyed at the end of this statement, so the file is written out and
  // closed before its path is returned.
  std::ofstream(path) << text;
  return path;
}

// Callback for the checks that drops what it is given and returns 0, so no printing enters the
// time.
int quiet(int, char*) { return 0; }

void BM_ExportChecks5000Rows(benchmark::State& state) {
  const std::string dir = TempDir();
  const std::string path = GrownTable(dir);
  for (auto _ : state) {
    // The four results are joined with OR, so each check feeds the value kept from the optimizer.
    int status = chalist_check(path.c_str(), "PSNum", quiet, 1);
    status |= chalist_check(path.c_str(), "PSNum", quiet, 2);
    status |= chalist_check(path.c_str(), "KorrinNum", quiet, 2);
    status |= chalist_check(path.c_str(), "PSName", quiet, 12);
    benchmark::DoNotOptimize(status);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportChecks5000Rows)->Unit(benchmark::kMillisecond);

// Makes a QK font with characters 1 to 5000 through the record file calls. The loop ends at the
// first status other than 0, and written tells the caller how many characters went in; if the
// create fails, it stays 0.
std::string FontOf5000(const std::string& dir, int& written) {
  const std::string path = dir + "/big.qk";
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int command = record_file::kCreate, unit = 43, length = static_cast<int>(buffer.size()), status = -1;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  new_file_header_(buffer.data(), path.c_str(), "QK", static_cast<int>(path.size()), 2);
  buffer[60] = 15000;
  written = 0;
  for (int number = 1; number <= 5000 && status == 0; ++number) {
    float h[17] = {};
    short k[5] = {12, 13, 13, 13, 13};
    // A closed box whose fifth point repeats the first. Its top edge is the character's number, so
    // character 1 reaches from -100 to 1 and character 5000 from -100 to 5000.
    float x[5] = {0, 500, 500, 0, 0}, y[5] = {-100, -100, static_cast<float>(number % 9000), static_cast<float>(number % 9000), -100};
    // The header values must agree with the box: h[7] is its 5 points, h[8] = 600 is the sum of
    // 50, 500 and 50 in h[9] to h[11], and h[12] to h[15] are its limits 0, 500, -100 and the top.
    h[2] = 3, h[3] = static_cast<float>(number), h[5] = 12, h[7] = 5, h[8] = 600, h[9] = 50, h[10] = 500, h[11] = 50;
    h[13] = 500, h[14] = -100, h[15] = y[2], h[16] = 1;
    std::vector<std::int16_t> area(2 + 6 * 100, 0), words(20, 0);
    int areaCap = static_cast<int>(area.size()), wordCap = 20, pointCap = 5;
    // The closing 3, 1 and 2 are the lengths of "NEW", of the one-character mode and of "QK". The
    // capacities have to match the arrays: 602 area words, 20 words, 5 points.
    rwbqk_("NEW", unit, number, &mode, "QK", buffer.data(), length, h, area.data(), areaCap, words.data(), wordCap, k, x,
           y, pointCap, status, 3, 1, 2);
    if (status == 0) ++written;
  }
  // The flush comes before the close, while the unit is still open.
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
  return path;
}

void BM_UpdateFontData5000Chars(benchmark::State& state) {
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string dir = TempDir();
  int written = 0;
  const std::string font = FontOf5000(dir, written);
  // Shows 5000 when the whole font was written; a smaller value means the timing is for a smaller
  // font.
  state.counters["characters"] = written;
  KFMMFCInfo info;
  for (auto _ : state) {
    // Each pass updates a new copy, so no pass starts from fields filled by the one before.
    KFMMFCInfo copy = info;
    copy.UpdateFontData(font.c_str(), "");
    benchmark::DoNotOptimize(copy.FontInfo.Ascender);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateFontData5000Chars)->Unit(benchmark::kMillisecond);
}  // namespace

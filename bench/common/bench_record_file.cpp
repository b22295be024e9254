// Saving a font one character at a time, as the editors do (each save flushed at once),
// then reading every character back. Counters: bytes the engine wrote, per save and in
// all, and the size of the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "record_file.h"

namespace {

// Each pass of the timed loop saves this many characters, numbered 0 to 2999. The mean, the
// quantiles and the last-1000 figure below are all taken over these saves, so changing the number
// changes what the counters compare.
constexpr int kCharacters = 3000;
constexpr int kPoints = 300;

// One character in the form rwb_ takes it: 17 header floats and two word arrays, each of which
// carries its own size in its first two words.
struct Character {
  float h[17] = {};
  std::vector<std::int16_t> contour, points;
};

// Writes a size as two 16-bit words with n = 2048 * hi + lo. Taking n - 1 before the division
// keeps lo in 1 to 2048 for any n from 1 up: 602 gives 0 and 602, 2048 gives 0 and 2048, 2049
// gives 1 and 1.
void split(int n, std::int16_t& hi, std::int16_t& lo) {
  hi = static_cast<std::int16_t>((n - 1) / 2048);
  lo = static_cast<std::int16_t>(n - 2048 * hi);
}

Character make_character(int number) {
  Character c;
  c.contour.assign(2 + 6 * 4, 7);
  split(static_cast<int>(c.contour.size()), c.contour[0], c.contour[1]);
  c.points.resize(2 + 2 * kPoints);
  split(static_cast<int>(c.points.size()), c.points[0], c.points[1]);
  // Starts at 2 to keep the size words. The remainder stays below 3000 and so fits 16 bits, and
  // adding the number makes the words differ from one character to the next.
  for (std::size_t i = 2; i < c.points.size(); ++i)
    c.points[i] = static_cast<std::int16_t>((i * 31 + number) % 3000);
  std::int16_t hi, lo;
  // The whole record is 17 header values, 26 contour words and 602 point words, 645 in all, so
  // h[0] becomes 0 and h[1] becomes 645.
  split(static_cast<int>(17 + c.contour.size() + c.points.size()), hi, lo);
  c.h[0] = hi;
  c.h[1] = lo;
  c.h[3] = static_cast<float>(number);
  c.h[7] = kPoints;
  return c;
}

// Runs one benchmark: makes a new file, saves all characters with a flush after each, reads them
// back and closes. The results are declared outside the loop and replaced in each pass, so the
// counters describe the last pass only.
void save_and_read(benchmark::State& state, bool write_all) {
  char tmpl[] = "/tmp/korrin-bench-record-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  const std::string path = dir + "/bench.qk";
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
  std::vector<Character> chars;
  for (int i = 0; i < kCharacters; ++i) chars.push_back(make_character(i));
  std::vector<double> per_save;
  double save_seconds = 0, read_seconds = 0;
  std::uint64_t total = 0;
  char final_mode = ' ';
  // This setting belongs to the record_file module, not to the open file, so it outlives this
  // function; it is put back to false after the loop for whatever runs next.
  record_file::set_flush_writes_all(write_all);
  for (auto _ : state) {
    int unit = 90, length = static_cast<int>(buffer.size()), status = 0;
    char mode = ' ';
    int command = record_file::kCreate;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
         static_cast<int>(path.size()));
    new_file_header_(buffer.data(), path.c_str(), "QK", static_cast<int>(path.size()), 2);
    command = record_file::kFlush;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
    // The new header is flushed before the counters are set to zero, so the cost of creating the
    // file does not enter the first save or the total.
    record_file::reset_io_counters();
    per_save.clear();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCharacters; ++i) {
      const auto before = record_file::io_counters().bytes_written;
      // rwb_ gets writable pointers, so it works on a copy and the prepared characters stay as
      // they were. The copying is part of the measured save time.
      Character c = chars[i];
      int number = i, ccap = static_cast<int>(c.contour.size()),
          pcap = static_cast<int>(c.points.size());
      // The last argument is the length of the command word: 5 for WRITE here, 4 for READ below.
      rwb_("WRITE", unit, number, &mode, buffer.data(), length, c.h, c.contour.data(), ccap,
           c.points.data(), pcap, status, 5);
      if (status != 0) state.SkipWithError("write failed");
      rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
      if (status != 0) state.SkipWithError("flush failed");
      // One entry per character, covering both the write and the flush after it.
      per_save.push_back(static_cast<double>(record_file::io_counters().bytes_written - before));
    }
    auto t1 = std::chrono::steady_clock::now();
    // Taken before the reading starts, so bytes_written and the mean count the saves alone.
    total = record_file::io_counters().bytes_written;
    Character r = chars[0];
    // One roomy character serves all the reads; its vector sizes are passed as the capacities, far
    // above the 26 and 602 words stored.
    r.contour.resize(4096);
    r.points.resize(65536);
    for (int i = 0; i < kCharacters; ++i) {
      int number = i, ccap = static_cast<int>(r.contour.size()),
          pcap = static_cast<int>(r.points.size());
      rwb_("READ", unit, number, &mode, buffer.data(), length, r.h, r.contour.data(), ccap,
           r.points.data(), pcap, status, 4);
      if (status != 0) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(r.points[2]);
    }
    auto t2 = std::chrono::steady_clock::now();
    save_seconds = std::chrono::duration<double>(t1 - t0).count();
    read_seconds = std::chrono::duration<double>(t2 - t1).count();
    // Kept before the close, which is handed the same mode variable.
    final_mode = mode;
    command = record_file::kClose;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
  }
  record_file::set_flush_writes_all(false);
  // The size is read after the close and before the folder is removed.
  const auto file_bytes = std::filesystem::file_size(path);
  std::filesystem::remove_all(dir);
  // Copied while per_save is still in the order of saving; after the sort below, the tail would be
  // the largest saves instead of the latest. The min keeps the start inside the vector if there
  // are fewer than 1000 entries.
  std::vector<double> last(per_save.end() - std::min<std::size_t>(per_save.size(), 1000),
                           per_save.end());
  // Saves that rewrite more than a few records: the index outgrowing its room (all data
  // moves one record, once every 682 characters) and the one save that outgrows the
  // buffer (the file is flushed whole and goes on in mode b).
  const auto big = std::count_if(per_save.begin(), per_save.end(),
                                 [](double b) { return b > 8.0 * record_file::kRecordBytes; });
  // The median, the 99th percentile and the maximum are picked by position and need this order:
  // with 3000 saves they are entries 1500, 2970 and 2999.
  std::sort(per_save.begin(), per_save.end());
  state.counters["saves_over_8_records"] = static_cast<double>(big);
  state.counters["save_bytes_mean"] = static_cast<double>(total) / kCharacters;
  state.counters["save_s"] = save_seconds;
  state.counters["read_s"] = read_seconds;
  state.counters["bytes_written"] = static_cast<double>(total);
  state.counters["file_bytes"] = static_cast<double>(file_bytes);
  state.counters["save_bytes_median"] = per_save[per_save.size() / 2];
  state.counters["save_bytes_p99"] = per_save[per_save.size() * 99 / 100];
  state.counters["save_bytes_max"] = per_save.back();
  state.counters["save_bytes_max_last1000"] = *std::max_element(last.begin(), last.end());
  state.counters["mode_b"] = final_mode == 'b' ? 1 : 0;
}

void BM_SaveEachCharacterThenReadAll(benchmark::State& state) { save_and_read(state, false); }
// The same with every flush writing all its records: the cost that the tracking of
// changed records saves.
void BM_SaveEachCharacterFullFlush(benchmark::State& state) { save_and_read(state, true); }

// One iteration is enough, as it already holds 3000 saves and 3000 reads.
BENCHMARK(BM_SaveEachCharacterThenReadAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveEachCharacterFullFlush)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

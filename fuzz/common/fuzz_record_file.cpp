// Fuzz target: a record file of arbitrary bytes opened in both buffer modes, every
// character walked and read, one written, one deleted, flushed and closed. The file is
// held in memory: every road of the engine is the same for it as for a file on the disk,
// without the system calls of a file for each input.
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "record_file.h"

namespace {

using fuzz_support::Area;

struct Areas {
  float header[17] = {};
  Area<std::int16_t> contour{4096};
  Area<std::int16_t> points{65536};
  void clear() {
    std::fill(header, header + 17, 0.0f);
    contour.zeroed();
    points.zeroed();
  }
};

// Made once: the runs clear them.
Area<std::int16_t>& io_buffer() {
  static Area<std::int16_t> buffer(64 * 2048);
  return buffer;
}
Areas& read_areas() {
  static Areas a;
  return a;
}
Areas& write_areas() {
  static Areas a;
  return a;
}

void run(const std::string& path, int buffer_words, bool force_b) {
  std::int16_t* buffer = io_buffer().zeroed();
  int unit = 7, length = buffer_words, status = -1;
  char mode = force_b ? 'b' : ' ';
  int command = record_file::kOpen;
  rws_(command, unit, path.c_str(), buffer, length, &mode, status,
       static_cast<int>(path.size()));
  if (status != 0) return;
  Areas& a = read_areas();
  a.clear();
  int ccap = a.contour.isize(), pcap = a.points.isize();
  std::vector<int> seen;
  int number = -1;
  for (int step = 0; step < 3000; ++step) {
    rwb_("NEXT", unit, number, &mode, buffer, length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 4);
    if (status == 18 || (status != 0 && status != 3 && status != 17)) break;
    seen.push_back(number);
  }
  for (int n : seen) {
    int k = n;
    rwb_("READ", unit, k, &mode, buffer, length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 4);
  }
  // A small character written, the same again (unchanged), then one deleted.
  Areas& w = write_areas();
  w.clear();
  w.contour[0] = 0, w.contour[1] = 8;
  w.points[0] = 0, w.points[1] = 10;
  for (int i = 2; i < 10; ++i) w.points[i] = static_cast<std::int16_t>(i * 100);
  w.header[0] = 0, w.header[1] = 35, w.header[3] = 5, w.header[7] = 4;
  for (const char* cmd : {"WRITE", "WRITE", "APP"}) {
    int n = 5;
    float h[17];
    std::copy(w.header, w.header + 17, h);
    rwb_(cmd, unit, n, &mode, buffer, length, h, w.contour.data(), ccap, w.points.data(),
         pcap, status, static_cast<int>(std::string(cmd).size()));
  }
  if (!seen.empty()) {
    int n = seen.front();
    rwb_("DEL", unit, n, &mode, buffer, length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 3);
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer, length, &mode, status, 0);
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer, length, &mode, status, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-input.qk";
  // Whole file in memory, header only, and a buffer small enough to fill up.
  const struct {
    int words;
    bool force_b;
  } passes[] = {{64 * 2048, false}, {64 * 2048, true}, {3 * 2048 + 100, false}};
  for (const auto& p : passes) {
    record_file::put_memory_file(path, data, size);
    run(path, p.words, p.force_b);
  }
  return 0;
}

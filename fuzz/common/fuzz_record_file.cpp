// Fuzz target: a record file of arbitrary bytes opened in both buffer modes, every
// character walked and read, one written, one deleted, flushed and closed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "record_file.h"

namespace {

const std::string& input_path() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/korrin-fuzz-record-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    static std::string folder = dir ? dir : "";
    std::atexit([] {
      if (folder.empty()) return;
      ::unlink((folder + "/input.qk").c_str());
      ::rmdir(folder.c_str());
    });
    return std::string(dir ? dir : "/tmp") + "/input.qk";
  }();
  return path;
}

struct Areas {
  float header[17] = {};
  std::vector<std::int16_t> contour = std::vector<std::int16_t>(4096);
  std::vector<std::int16_t> points = std::vector<std::int16_t>(65536);
};

void run(const std::string& path, int buffer_words, bool force_b) {
  std::vector<std::int16_t> buffer(buffer_words);
  int unit = 7, length = buffer_words, status = -1;
  char mode = force_b ? 'b' : ' ';
  int command = record_file::kOpen;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(path.size()));
  if (status != 0) return;
  Areas a;
  int ccap = static_cast<int>(a.contour.size()), pcap = static_cast<int>(a.points.size());
  std::vector<int> seen;
  int number = -1;
  for (int step = 0; step < 3000; ++step) {
    rwb_("NEXT", unit, number, &mode, buffer.data(), length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 4);
    if (status == 18 || (status != 0 && status != 3 && status != 17)) break;
    seen.push_back(number);
  }
  for (int n : seen) {
    int k = n;
    rwb_("READ", unit, k, &mode, buffer.data(), length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 4);
  }
  // A small character written, the same again (unchanged), then one deleted.
  Areas w;
  w.contour[0] = 0, w.contour[1] = 8;
  w.points[0] = 0, w.points[1] = 10;
  for (int i = 2; i < 10; ++i) w.points[i] = static_cast<std::int16_t>(i * 100);
  w.header[0] = 0, w.header[1] = 35, w.header[3] = 5, w.header[7] = 4;
  for (const char* cmd : {"WRITE", "WRITE", "APP"}) {
    int n = 5;
    float h[17];
    std::copy(w.header, w.header + 17, h);
    rwb_(cmd, unit, n, &mode, buffer.data(), length, h, w.contour.data(), ccap, w.points.data(),
         pcap, status, static_cast<int>(std::string(cmd).size()));
  }
  if (!seen.empty()) {
    int n = seen.front();
    rwb_("DEL", unit, n, &mode, buffer.data(), length, a.header, a.contour.data(), ccap,
         a.points.data(), pcap, status, 3);
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = input_path();
  // Whole file in memory, header only, and a buffer small enough to fill up.
  const struct {
    int words;
    bool force_b;
  } passes[] = {{64 * 2048, false}, {64 * 2048, true}, {3 * 2048 + 100, false}};
  for (const auto& p : passes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    run(path, p.words, p.force_b);
  }
  return 0;
}

// 3000 characters into a QI typeface in disk mode and in memory mode, then every one
// read back through Lodrix_GetCharKXY: time and bytes written for each mode.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "file_access.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qk_char_data.h"

namespace {
constexpr int kChars = 3000;

// Bytes this process has passed to write calls so far.
long long bytes_written() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

struct Glyph {
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> area = std::vector<std::int16_t>(2000, 0);
  float h[17] = {};
};

// A glyph of two contours with 20 to 60 points, different for every number.
Glyph make_glyph(int number) {
  Glyph g;
  for (int c = 0; c < 2; ++c) {
    const int n = 10 + (number * 7 + c * 13) % 20;
    const double r = c ? 1500 : 4000;
    for (int i = 0; i < n; ++i) {
      const double a = (c ? -1 : 1) * 6.283185307179586 * i / n;
      g.kinds.push_back(i == 0 ? 12 : (i % 4 ? 14 : 13));
      g.x.push_back(static_cast<float>(std::lround(5000 + r * std::cos(a) + number % 97)));
      g.y.push_back(static_cast<float>(std::lround(5000 + r * std::sin(a))));
    }
    g.kinds.push_back(13);
    g.x.push_back(g.x[g.x.size() - n]);
    g.y.push_back(g.y[g.y.size() - n]);
  }
  const int n = static_cast<int>(g.kinds.size());
  g.h[2] = 3, g.h[5] = 12, g.h[7] = static_cast<float>(n), g.h[8] = 11000, g.h[9] = 1000;
  g.h[12] = 1000 + number % 97, g.h[13] = 9000 + number % 97, g.h[14] = 1000, g.h[15] = 9000, g.h[16] = 1;
  int cap = static_cast<int>(g.area.size()), st = 0;
  fkhqk_(g.kinds.data(), g.x.data(), g.y.data(), n, g.area.data(), cap, st);
  return g;
}

const std::vector<Glyph>& glyphs() {
  static const std::vector<Glyph> all = [] {
    std::vector<Glyph> v;
    for (int k = 1; k <= kChars; ++k) v.push_back(make_glyph(k));
    return v;
  }();
  return all;
}

std::string scratch() {
  char tmpl[] = "/tmp/bench_qi_XXXXXX";
  return mkdtemp(tmpl);
}

void write_and_read(benchmark::State& state, long memory) {
  const std::string dir = scratch();
  const std::string path = dir + "/bench.qi";
  long long written = 0, file_size = 0;
  for (auto _ : state) {
    std::filesystem::remove(path);
    const long long before = bytes_written();
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kCreate, f, path.c_str(), memory, st);
    if (st) {
      state.SkipWithError("create failed");
      break;
    }
    for (int k = 1; k <= kChars; ++k) {
      Glyph g = glyphs()[k - 1];
      long number = k;
      qifile_char_op(qi::kWrite, f, number, g.h, g.area.data(), static_cast<int>(g.area.size()),
                     g.kinds.data(), g.x.data(), g.y.data(), static_cast<int>(g.kinds.size()), st);
      if (st) state.SkipWithError("write failed");
    }
    qifile_command(qi::kSave, f, "", 0, st);
    qifile_command(qi::kClose, f, "", 0, st);
    written = bytes_written() - before;
    file_size = static_cast<long long>(std::filesystem::file_size(path));

    KorrinFileAccessParam param;
    param.m_nContainerKind = KorrinFileAccessParam::kQIFile;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nCommandCode = 4;
    param.AllocIOBuffer();
    QKFontHeader header{};
    Lodrix_OpenFont(&param, &header);
    long long points = 0;
    for (int k = 1; k <= kChars; ++k) {
      QKCharData c;
      Lodrix_GetCharKXY(&param, k, &c);
      points += c.PointCount();
    }
    Lodrix_CloseFont(&param);
    benchmark::DoNotOptimize(points);
  }
  state.counters["bytes_written"] = static_cast<double>(written);
  state.counters["file_bytes"] = static_cast<double>(file_size);
  std::filesystem::remove_all(dir);
}

void BM_QiDiskMode(benchmark::State& state) { write_and_read(state, 0); }
void BM_QiMemoryMode(benchmark::State& state) { write_and_read(state, 8L << 20); }

// The glyph as the editor holds it, for Lodrix_SaveCharKXY.
void load_char(const Glyph& g, QKCharData& c) {
  const int n = static_cast<int>(g.kinds.size());
  GetMemory(&c.m_hX, n * sizeof(float));
  GetMemory(&c.m_hY, n * sizeof(float));
  GetMemory(&c.m_hKinds, n * sizeof(short));
  GetMemory(&c.m_hSelect, n * sizeof(int));
  {
    HandleClass x(c.m_hX, 1), y(c.m_hY, 1), kk(c.m_hKinds, 1);
    std::memcpy(x.Lock(), g.x.data(), n * sizeof(float));
    std::memcpy(y.Lock(), g.y.data(), n * sizeof(float));
    std::memcpy(kk.Lock(), g.kinds.data(), n * sizeof(short));
  }
  Jorrel_UpdateCharHeader(&c, g.h);
  Jorrel_UpdateContourHeader(&c, g.area.data());
}

// The editor's road: every character saved through Lodrix_SaveCharKXY, which saves the
// file after each write.
void BM_QiLodrixSavePerCharacter(benchmark::State& state) {
  const std::string dir = scratch();
  const std::string path = dir + "/bench.qi";
  long long written = 0;
  for (auto _ : state) {
    std::filesystem::remove(path);
    const long long before = bytes_written();
    KorrinFileAccessParam param;
    param.m_nContainerKind = KorrinFileAccessParam::kQIFile;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nCommandCode = 2;
    param.AllocIOBuffer();
    QKFontHeader header{};
    Lodrix_OpenFont(&param, &header);
    for (int k = 1; k <= kChars; ++k) {
      QKCharData c;
      load_char(glyphs()[k - 1], c);
      Lodrix_SaveCharKXY(&param, k, &c);
    }
    Lodrix_CloseFont(&param);
    written = bytes_written() - before;
  }
  state.counters["bytes_written"] = static_cast<double>(written);
  std::filesystem::remove_all(dir);
}

// A QI typeface of `count` characters written in disk mode and saved.
void make_typeface(const std::string& path, int count) {
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  for (int k = 1; k <= count; ++k) {
    Glyph g = glyphs()[(k - 1) % kChars];
    long number = k;
    qifile_char_op(qi::kWrite, f, number, g.h, g.area.data(), static_cast<int>(g.area.size()),
                   g.kinds.data(), g.x.data(), g.y.data(), static_cast<int>(g.kinds.size()), st);
  }
  qifile_command(qi::kSave, f, "", 0, st);
  qifile_command(qi::kClose, f, "", 0, st);
}

void open_for_update(KorrinFileAccessParam& param, const std::string& path) {
  param.m_nContainerKind = KorrinFileAccessParam::kQIFile;
  std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
  param.m_nCommandCode = 1;
  param.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenFont(&param, &header);
}

// A typeface of N characters opened for update, then characters saved one at a time
// through Lodrix_SaveCharKXY (each save writes the file): the bytes written per save
// beside the length of the record saved, which stay flat as N grows.
void BM_QiSaveOneCharacter(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool same_size = state.range(1) == 0;
  const std::string dir = scratch();
  const std::string path = dir + "/bench.qi";
  make_typeface(path, count);
  KorrinFileAccessParam param;
  open_for_update(param, path);
  long long written = 0, saves = 0, records = 0;
  int k = 0;
  for (auto _ : state) {
    // Characters of the typeface rewritten in turn, each with another glyph than the
    // one it holds, so that every save writes: its own glyph with a point moved (a
    // record of the same size, written in its place), or any other glyph (larger
    // records go behind the data, smaller ones in their place through a copy).
    const int number = 1 + ((k / 2) * 7919) % count;
    Glyph g = same_size ? glyphs()[(number - 1) % kChars] : glyphs()[(number * 37 + 1 + k % 2) % kChars];
    if (same_size) g.y[1] += static_cast<float>(1 + k % 2);
    ++k;
    QKCharData c;
    load_char(g, c);
    const long long before = bytes_written();
    Lodrix_SaveCharKXY(&param, number, &c);
    written += bytes_written() - before;
    ++saves;
    // Header block, contour block of two contours, point block, trailer.
    records += 28 + (4 + 12 * 2) + (4 + 4 * static_cast<long long>(g.kinds.size())) + 4;
  }
  Lodrix_CloseFont(&param);
  state.counters["chars"] = count;
  state.counters["bytes_per_save"] = saves ? static_cast<double>(written) / saves : 0;
  state.counters["bytes_per_save_per_record"] = records ? static_cast<double>(written) / records : 0;
  std::filesystem::remove_all(dir);
}

// New characters saved one at a time into a typeface of N characters (100 of them, so
// that the typeface stays near its size): a new directory entry needs room in front of
// the data, made by moving the record that lies first to the data's end, which changes
// every record offset, so about one save in (record length / 12) writes the whole
// directory. Bytes written per save.
void BM_QiSaveNewCharacter(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string dir = scratch();
  const std::string path = dir + "/bench.qi";
  make_typeface(path, count);
  KorrinFileAccessParam param;
  open_for_update(param, path);
  long long written = 0, saves = 0;
  int number = count;
  for (auto _ : state) {
    QKCharData c;
    load_char(glyphs()[number % kChars], c);
    ++number;
    const long long before = bytes_written();
    Lodrix_SaveCharKXY_New(1, &param, number, &c, nullptr, nullptr);
    written += bytes_written() - before;
    ++saves;
  }
  Lodrix_CloseFont(&param);
  state.counters["chars"] = count;
  state.counters["bytes_per_save"] = saves ? static_cast<double>(written) / saves : 0;
  std::filesystem::remove_all(dir);
}
}  // namespace

// Second argument: 0 records of the same size, 1 any glyphs.
BENCHMARK(BM_QiSaveOneCharacter)
    ->ArgsProduct({{100, 1000, 3000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QiSaveNewCharacter)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QiDiskMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QiMemoryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QiLodrixSavePerCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);

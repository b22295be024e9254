// The BE point coding and the SC run coding: one glyph of 300 points encoded and decoded,
// one scan of 2000 lines packed and unpacked (a third of the lines repeat the one before).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "be_records.h"
#include "sc_records.h"

namespace {

// Times two codings as round trips over synthetic data built before the timed loops. be_glyph
// fills parallel arrays, one kind, x and y a point; BM_BeEncodeDecode writes them to 16-bit words,
// reads those into separate arrays and hands the result to autofindsa_. BM_ScPackUnpack does the
// same for scan runs and their line table. In both, the read takes the words the write has just
// left, so the calls must keep their order.
struct BeGlyph {
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
};

// Ten contours of 30 points: anchors and control points round a circle each.
BeGlyph be_glyph() {
  BeGlyph g;
  for (int c = 0; c < 10; ++c) {
    for (int i = 0; i < 30; ++i) {
      // i % 29 gives point 29 the angle of point 0, so each contour ends on its starting
      // coordinates. Centres 1000 apart with radius 400 keep the circles from touching.
      const double a = (i % 29) * 6.2831853 / 29;
      g.kinds.push_back(i == 0 ? 12 : i % 3 == 0 ? 15 : i == 29 ? 13 : 14);
      g.x.push_back(static_cast<float>(std::round(1000 * c + 400 * std::cos(a))));
      g.y.push_back(static_cast<float>(std::round(400 * std::sin(a))));
    }
  }
  g.area.assign(2 + 6 * 10, 0);
  g.area[1] = 62;
  return g;
}

void BM_BeEncodeDecode(benchmark::State& state) {
  BeGlyph g = be_glyph();
  const int n = static_cast<int>(g.kinds.size());
  std::vector<std::int16_t> points(2 + 2 * n);
  std::vector<short> kinds(n);
  std::vector<float> x(n), y(n);
  const int pcap = static_cast<int>(points.size()), ccap = static_cast<int>(g.area.size());
  for (auto _ : state) {
    float h[17] = {0, 0, 3, 65, 0, 12, 0, static_cast<float>(n), 11000, 100, 10800, 100};
    int status = 0;
    rwbbe_pack_("write", points.data(), pcap, h, g.area.data(), ccap, g.kinds.data(), g.x.data(),
                g.y.data(), n, status, 5);
    // The trailing blank pads the command to the 5 characters announced by the last argument.
    rwbbe_pack_("read ", points.data(), pcap, h, g.area.data(), ccap, kinds.data(), x.data(),
                y.data(), n, status, 5);
    autofindsa_(kinds.data(), x.data(), y.data(), g.area.data());
    benchmark::DoNotOptimize(kinds.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BeEncodeDecode);

void BM_ScPackUnpack(benchmark::State& state) {
  std::vector<std::int16_t> runs(sc_records::kRunWords);
  std::vector<std::int32_t> table(sc_records::kLineTableEntries);
  int next = 1;
  for (int line = 0; line < 2000; ++line) {
    table[2 + table[1]++] = next;
    const int shift = line % 3 == 2 ? (line - 1) % 50 : line % 50;  // every third repeats
    for (int r = 0; r < 4; ++r) {
      runs[next++ - 1] = static_cast<std::int16_t>(1 + shift + 300 * r);
      runs[next++ - 1] = static_cast<std::int16_t>(150 + shift + 300 * r);
    }
    runs[next++ - 1] = sc_records::kTerminator;
  }
  table[0] = next - 1;
  std::vector<std::int16_t> packed(sc_records::kPackedWords), out(sc_records::kRunWords);
  std::vector<std::int32_t> out_table(sc_records::kLineTableEntries);
  std::int16_t area[8] = {};
  for (auto _ : state) {
    float h[17] = {0, 0, 3, 65, 0, 12, 0, 0, 1300, 0, 1300, 0, 1, 1300, 1, 2000, 1};
    int status = 0;
    code_runs_sc_("write", packed.data(), sc_records::kPackedWords, h, area, 8, runs.data(),
                  sc_records::kRunWords, table.data(), status, 5);
    code_runs_sc_("read ", packed.data(), sc_records::kPackedWords, h, area, 8, out.data(),
                  sc_records::kRunWords, out_table.data(), status, 5);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
  // The packed length is split over two words in base 2048: 3 and 5 stand for 6149.
  state.counters["packed_words"] = 2048 * packed[0] + packed[1];
  state.counters["run_words"] = table[0];
}
BENCHMARK(BM_ScPackUnpack);

}  // namespace

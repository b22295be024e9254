// Hand-made scan lines for the tracer's stages: a character given as columns of pairs.
#pragma once
#include <cstdint>
#include <vector>

#include "sc_scans.h"
#include "tracer.h"

using Lines = std::vector<std::vector<int>>;

struct ScanBlock {
  std::vector<std::int16_t> runs = std::vector<std::int16_t>(1 << 16);
  std::vector<std::int32_t> starts = std::vector<std::int32_t>(tracer::kLineIndexEntries);
  std::vector<std::int32_t> counts = std::vector<std::int32_t>(tracer::kLineIndexEntries);
  SCScanBlock block;

  // Lines of pairs (a, b): black pixels a + 1 .. b.
  explicit ScanBlock(const Lines& lines) {
    int w = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      starts[i] = w;
      for (int v : lines[i]) runs[w++] = static_cast<std::int16_t>(v);
      runs[w++] = 32000;
    }
    finish(w, static_cast<int>(lines.size()));
  }
  // A bitmap as the test helper writes it into an SC font (pixel y is pixel y + 2).
  explicit ScanBlock(const sc_scans::Bitmap& b) {
    std::vector<std::int16_t> r;
    std::vector<std::int32_t> table;
    sc_scans::scan_lines(b, r, table);
    if (r.size() + 8 > runs.size()) runs.resize(r.size() + 8);
    for (std::size_t i = 0; i < r.size(); ++i) runs[i] = r[i];
    for (int i = 0; i < table[1]; ++i) starts[i] = table[i + 2] - 1;
    finish(table[0], table[1]);
  }
  void finish(int words, int lines) {
    block.runs = runs.data();
    block.line_starts = starts.data();
    block.line_counts = counts.data();
    block.run_words = words;
    block.lines = lines;
    block.run_capacity = static_cast<int>(runs.size());
    block.line_capacity = tracer::kLineIndexEntries;
  }
};

// One contour of the vector memory: its points (start, then each vector end).
struct TracedContour {
  std::vector<std::pair<int, int>> points;
  int area = 0;  // signed, square quarter pixels
};

inline std::vector<TracedContour> traced_contours() {
  std::vector<TracedContour> out;
  VfMem* vf = current_vf_mem();
  if (!vf) return out;
  int first = 0;
  for (int k = 0; k < vf->kveanz; ++k) {
    const VeContourRecord& r = vf->records[k];
    TracedContour c;
    int x = r.start_x, y = r.start_y;
    long a = 0;
    c.points.push_back({x, y});
    for (int i = 0; i < r.count; ++i) {
      const int dx = vf->dx[first + i], dy = vf->dy[first + i];
      a += static_cast<long>(y - r.start_y + dy / 2) * dx;
      x += dx;
      y += dy;
      c.points.push_back({x, y});
    }
    c.area = static_cast<int>(a);
    first += r.count;
    out.push_back(c);
  }
  return out;
}

// A vector memory of one contour given by its vectors, loaded into the vertex list.
struct LoadedContour {
  int capacity = 0;
  LoadedContour(int sx, int sy, const std::vector<std::pair<int, int>>& vectors) {
    getVfMem(static_cast<int>(vectors.size()) + 8, 4);
    VfMem* vf = current_vf_mem();
    vf->kveanz = 1;
    vf->ivetot = static_cast<int>(vectors.size());
    vf->records[0] = VeContourRecord{static_cast<int>(vectors.size()) + 1, static_cast<int>(vectors.size()),
                                     sx, sy, 0, 0, 0, 0};
    for (std::size_t i = 0; i < vectors.size(); ++i) {
      vf->dx[i] = static_cast<std::int16_t>(vectors[i].first);
      vf->dy[i] = static_cast<std::int16_t>(vectors[i].second);
    }
    invemem(capacity, 0);
    velist(0, length, height, width);
  }
  ~LoadedContour() {
    clvemem();
    clelmem();
    fin_rotbuf();
    clrVfMem();
  }
  double length = 0, height = 0, width = 0;
};


// The benchmarks' 600-dpi page of glyphs and potrace on it: the peer the tracing is
// timed against (potrace -z black -t 2).
#pragma once
#include <cstdio>
#include <unistd.h>

#include <potracelib.h>

#include <vector>

#include "sc_scans.h"

namespace glyph_page {
// The glyphs set on an A4 page at 600 dpi (4961 x 7016 pixels), ten to a row.
inline sc_scans::Bitmap page_of(const std::vector<sc_scans::Glyph>& glyphs) {
  sc_scans::Bitmap p(4961, 7016);
  int x = 100, y = 7016 - 900;
  int col = 0;
  for (const auto& g : glyphs) {
    for (int gy = 0; gy < g.bitmap.h; ++gy)
      for (int gx = 0; gx < g.bitmap.w; ++gx)
        if (g.bitmap.at(gx, gy)) p.set(x + gx, y + gy);
    x += 470;
    if (++col == 10) {
      col = 0;
      x = 100;
      y -= 950;
    }
  }
  return p;
}

// A page as potrace's bitmap, and one trace of it.
class Potrace {
 public:
  explicit Potrace(const sc_scans::Bitmap& p) {
    constexpr int kBits = 8 * sizeof(potrace_word);
    const int dy = (p.w + kBits - 1) / kBits;
    m_map.assign(static_cast<std::size_t>(dy) * p.h, 0);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.at(x, y))
          m_map[static_cast<std::size_t>(y) * dy + x / kBits] |= potrace_word{1} << (kBits - 1 - x % kBits);
    m_bitmap.w = p.w;
    m_bitmap.h = p.h;
    m_bitmap.dy = dy;
    m_bitmap.map = m_map.data();
    m_param = potrace_param_default();
    m_param->turdsize = 2;
    m_param->turnpolicy = POTRACE_TURNPOLICY_BLACK;
  }
  ~Potrace() { potrace_param_free(m_param); }
  Potrace(const Potrace&) = delete;
  Potrace& operator=(const Potrace&) = delete;
  // True when potrace traced the page.
  bool Trace() const {
    potrace_state_t* st = potrace_trace(m_param, &m_bitmap);
    const bool ok = st && st->status == POTRACE_STATUS_OK;
    potrace_state_free(st);
    return ok;
  }

 private:
  std::vector<potrace_word> m_map;
  potrace_bitmap_t m_bitmap{};
  potrace_param_t* m_param = nullptr;
};

// Standard output sent to /dev/null while it lives (the tracer's progress lines).
struct Quiet {
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    if (std::FILE* f = std::fopen("/dev/null", "w")) {
      dup2(fileno(f), 1);
      std::fclose(f);
    }
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  int saved;
};
}  // namespace glyph_page

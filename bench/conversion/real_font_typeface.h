// What the generator benchmarks over real fonts share: a QI typeface made of the glyphs of
// an installed font at body 15000 (each glyph a character of its own, in font order), and
// the processor time of the calling thread.
#pragma once
#include <ctime>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine_qi_data.h"
#include "engine_records.h"
#include "qi_file.h"
#include "real_glyphs.h"
#include "save_journal.h"

namespace real_font_typeface {

// Processor time of the calling thread: a run and its peer are each timed by their own
// processor time, which a machine busy with other work disturbs less than the clock.
inline double processor_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

constexpr double kBody = 15000;

// The glyph's points at the typeface's body, contours begun by their start points.
inline void character(CharacterRecord& r, const real_glyphs::Glyph& g, double scale, long number) {
  const int n = g.n();
  int contours = 0;
  for (int i = 0; i < n; ++i) contours += g.kinds[std::size_t(i)] == 12;
  size_character_arrays(r, contours, n);
  int c = 0;
  for (int i = 0; i < n; ++i) {
    r.points.kind[std::size_t(i)] = g.kinds[std::size_t(i)];
    r.points.x[std::size_t(i)] = float(std::lround(g.x[std::size_t(i)] * scale));
    r.points.y[std::size_t(i)] = float(std::lround(g.y[std::size_t(i)] * scale));
    if (i + 1 == n || g.kinds[std::size_t(i + 1)] == 12) r.contours.last_point[std::size_t(c++)] = i;
  }
  r.number = static_cast<std::uint32_t>(number);
  r.advance = float(std::lround(g.advance * scale));
  r.lsb = float(std::lround(g.lsb * scale));
}

// Writes `qi_path` from the glyphs with points of the font (numbered 1, 2, ...); calls
// `listed(number)` for each character written. The number of characters, 0 on a failure.
template <typename Listed>
long make_typeface(const std::string& qi_path, const char* font, double units_per_em, Listed listed) {
  const auto& glyphs = real_glyphs::of_font(font);
  const double scale = kBody / units_per_em;
  const save_journal::UnsyncedScope unsynced;  // a scratch typeface
  QI_FILE* qi = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, qi, qi_path.c_str(), 0, st);
  long n = 0;
  for (const auto& g : glyphs) {
    if (g.n() == 0 || st != 0) continue;
    CharacterRecord r;
    long number = ++n;
    character(r, g, scale, number);
    st = qi_character_io(4, qi, r, number);
    listed(n);
  }
  qifile_command(qi::kSave, qi, qi_path.c_str(), 0, st);
  qifile_command(qi::kClose, qi, qi_path.c_str(), 0, st);
  return st == 0 ? n : 0;
}

}  // namespace real_font_typeface

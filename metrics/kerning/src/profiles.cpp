// Glyph profiles of the kerning run: the vertical zones of the font, its slant, and per
// glyph the distances of the ink from the glyph's edges on 100 levels, limited in slope.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "font_source.h"
#include "kern_context.h"
#include "type1_font.h"

namespace {
std::int32_t div_trunc(std::int64_t a, std::int64_t b) { return b ? static_cast<std::int32_t>(a / b) : 0; }

// The font-unit y min and y max of a rendered glyph.
bool glyph_extent(KernContext* c, int glyph, std::int32_t* bottom, std::int32_t* top) {
  // On failure the outputs stay unset; callers keep the default they assigned beforehand.
  if (glyph < 0) return false;
  GlyphImage* im = nullptr;
  if (kern_render(c, glyph, &im) || !im) return false;
  *bottom = im->fu[6];
  *top = im->fu[7];
  return true;
}
}  // namespace

// Every render uses the same work buffer, so an image must be used up before the next call.
int kern_render(KernContext* c, int glyph, GlyphImage** image) {
  *image = nullptr;
  std::uint32_t needed = 0;
  return render_glyph(c->source, glyph, c->request, c->work, static_cast<std::size_t>(c->work_size), &needed, c->cache,
                      c->cache_size, image);
}

// Must run before slant_measure and glyph_profile, which read the divisors, zone levels and
// descender set here.
int kern_zones(KernContext* c) {
  FontSource* s = c->source;
  const std::int32_t u = s->metric[0] >= 1 ? s->metric[0] : 1000;
  const std::int32_t limit = c->kana ? u : u * 17 / 24;
  std::int32_t cap, xh, desc;
  KernMetrics& m = c->metrics;
  if (c->kana) {
    desc = 0;
    if (s->kind == kSourceType1 && s->type1) {
      const double* bb = s->type1->FontBBox;
      desc = static_cast<std::int32_t>(-bb[1]);
      const double height = bb[3] - bb[1];
      // A box taller than the em is centred on it: y from -200 to 1000 with an em of 1000 gives
      // 200 - 100 = 100.
      if (height > u) desc -= static_cast<std::int32_t>((height - u) / 2);
    }
    cap = xh = u;
  } else {
    std::int32_t b, t;
    cap = s->metric[1];
    if (cap == 0) {
      cap = u * 2 / 3;
      // Adding bottom and top cancels an equal overshoot on both sides: -14 and 714 give 700.
      if (glyph_extent(c, c->zones.round_capital, &b, &t)) cap = b + t;
    }
    desc = s->metric[3];
    if (desc == 0) {
      desc = u / 4;
      if (glyph_extent(c, c->refs->descender, &b, &t)) desc = -b;
    }
    cap = std::min(cap, limit);
    // cap must already be clamped here: together the two then fit the em, which keeps the levels
    // derived from them within the 100 available.
    desc = std::min(desc, u - cap);
    xh = s->metric[2];
    if (xh == 0) {
      xh = cap;
      if (glyph_extent(c, c->zones.round_lower, &b, &t)) xh = b + t;
    }
    xh = std::min(xh, limit);
    // Stored back in the source, so that a later call finds nonzero values and need not render the
    // reference glyphs again.
    s->metric[1] = static_cast<std::uint16_t>(cap);
    s->metric[2] = static_cast<std::uint16_t>(xh);
    s->metric[3] = static_cast<std::uint16_t>(desc);
  }
  m.units_per_em = u;
  m.profile_units = kProfileUnits;
  m.levels = m.levels2 = kProfileLevels;
  // Both divisors are font units per profile unit or per level, in 16.16. With an em of 1000 a
  // level is 10 font units, stored as 655360; a value times 65536 over the divisor converts it.
  m.unit_divisor = div_trunc(static_cast<std::int64_t>(u) * 65536, kProfileUnits);
  m.level_divisor = div_trunc(static_cast<std::int64_t>(u) * 65536, kProfileLevels);
  m.zero = 0;
  if (c->kana) {
    m.baseline = 0, m.x_height = 99, m.cap = 99;
  } else {
    // With an em of 1000, desc 250, xh 450 and cap 700, the levels are 25, 70 and 95. The limit of
    // 99 is the last valid index.
    m.baseline = desc * 100 / u;
    m.x_height = std::min((xh + desc) * 100 / u, 99);
    m.cap = std::min((cap + desc) * 100 / u, 99);
  }
  // The same example gives low = 25 + 7 + 2 = 34, x thirds at 40 and 55, and capital thirds at 48
  // and 71.
  m.low = m.baseline + (cap / 10) * 100 / u + 2;
  m.x_third = m.baseline + (m.x_height - m.baseline) / 3;
  m.x_two_thirds = m.baseline + 2 * (m.x_height - m.baseline) / 3;
  m.cap_third = m.baseline + (m.cap - m.baseline) / 3;
  m.cap_two_thirds = m.baseline + 2 * (m.cap - m.baseline) / 3;
  c->descender = desc;
  c->cap_height = div_trunc(static_cast<std::int64_t>(cap) * kProfileUnits, c->units_per_em);
  return 0;
}

// Two sweeps, upward then downward, cap each distance at its neighbour's plus a step, so a hollow
// gets no deeper than the slope allows. d is the slant per level, a the normal slope and s the
// steeper one used near the baseline, x-height and cap height.
void profile_limit_slope(const KernMetrics* m, std::int32_t* dist, const GlyphProfile* p, std::int32_t a,
                         std::int32_t s, std::int32_t d) {
  const std::int32_t h = m->low - m->baseline;
  // The ratio of the divisors is the profile units per level, so a slope of 65536 allows one level
  // height sideways per level.
  const std::int32_t n = div_trunc(static_cast<std::int64_t>(m->level_divisor) * a / 65536, m->unit_divisor);
  const std::int32_t steep = div_trunc(static_cast<std::int64_t>(m->level_divisor) * s / 65536, m->unit_divisor);
  const bool letter = p->lower || p->capital;
  auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
  for (int l = std::max(p->lowest + 1, m->baseline + 1); l < kProfileLevels; ++l) {
    std::int32_t step = d + n;
    if (within(l, m->baseline - h - 1, m->low + 3) && (within(p->lowest, m->baseline - h - 1, m->low) || letter))
      step = d + steep;
    const std::int32_t limit = dist[l - 1] + step;
    // If the level below has 100 and the step is 90, a distance of 500 becomes 190. Above the ink
    // the limit is always taken, which extends the profile from its last inked level.
    if (dist[l] > limit || l > p->highest) dist[l] = limit;
  }
  for (int l = std::min(p->highest - 1, m->cap - 1); l >= 0; --l) {
    // Going down, the slant counts the other way, so d is subtracted.
    std::int32_t step = n - d;
    if (within(l, m->cap - h - 3, m->cap + h + 1) && (within(p->highest, m->cap - h, m->cap + h + 1) || p->capital))
      step = steep - d;
    else if ((within(l, m->x_height - h - 3, m->x_height + h + 1) && within(p->highest, m->x_height - h, m->x_height + h + 1)) ||
             p->lower)
      step = steep - d;
    if (l + 1 >= kProfileLevels) continue;
    const std::int32_t limit = dist[l + 1] + step;
    if (dist[l] > limit || l < p->lowest) dist[l] = limit;
  }
}

// Uses up the image: its runs are scaled in place and its row offsets reversed, so the same image
// cannot be passed twice. The new profile belongs to c->profiles and replaces the old one.
int glyph_profile(int glyph, int smooth, KernContext* c, GlyphImage* im) {
  const KernMetrics& m = c->metrics;
  const std::int32_t upp = kProfileUnits / (c->request->x_size ? c->request->x_size : 1000);
  const std::int32_t d3 = m.unit_divisor ? m.unit_divisor : 1, d4 = m.level_divisor ? m.level_divisor : 1;
  auto* p = static_cast<GlyphProfile*>(std::calloc(1, sizeof(GlyphProfile)));
  if (!p) return 5000;
  const std::int32_t left_edge = div_trunc((static_cast<std::int64_t>(im->fu[4]) - 1) * 65536, d3);
  const std::int32_t right_edge = div_trunc((static_cast<std::int64_t>(im->fu[5]) + 1) * 65536, d3);
  // Run values to profile units; the rows from the lowest up.
  const std::int32_t rows = im->row_count;
  // Columns count from 1, so column 1 becomes distance 0. Each row needs its own offset, or its
  // runs would be scaled twice.
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t off = im->row_offsets[r];
    if (off < 0 || off >= im->value_count) continue;
    for (std::int32_t i = off; i < im->value_count && im->runs[i] != 32000 && im->runs[i] != 32323; ++i)
      im->runs[i] = static_cast<std::int16_t>((im->runs[i] - 1) * upp);
  }
  // Only the row entries are reversed; the end offset and the 0 after them stay where they are.
  std::reverse(im->row_offsets, im->row_offsets + std::max<std::int32_t>(rows, 0));
  p->lsb = div_trunc(static_cast<std::int64_t>(im->fu[1]) * 65536, d3);
  p->rsb = div_trunc(static_cast<std::int64_t>(im->fu[3]) * 65536, d3);
  p->advance = div_trunc(static_cast<std::int64_t>(im->advance) * 65536, d3);
  p->left_edge = left_edge, p->right_edge = right_edge;
  // Start values that no inked level has yet changed; a glyph without ink keeps lowest 100 and
  // highest 0.
  p->lowest = 100, p->highest = 0;
  const std::int32_t desc = c->descender;
  // With desc 250 and an em of 1000, a ymin of -14 gives 23.6, cut to level 23.
  const std::int32_t b = div_trunc((static_cast<std::int64_t>(im->fu[6]) + desc) * 65536, d4);
  const std::int32_t t = div_trunc((static_cast<std::int64_t>(im->fu[7]) + desc) * 65536, d4);
  for (int l = 0; l < kProfileLevels; ++l) {
    // Levels without ink count as open across the full width. Row l - b serves level l, so the
    // raster must have one row per level.
    p->left[l] = p->right[l] = right_edge - left_edge;
    if (l < b || l > t || l - b >= rows) continue;
    const std::int32_t off = im->row_offsets[l - b];
    if (off < 0 || off >= im->value_count || im->runs[off] == 32000 || im->runs[off] == 32323) continue;
    // Only the outer edges matter: the first run's start and the last run's end. Edges of -10 and
    // 610 with runs from 40 to 560 give left 30 and right 620 - 560 = 60.
    std::int32_t last_end = im->runs[off];
    for (std::int32_t i = off; i + 1 < im->value_count && im->runs[i] != 32000 && im->runs[i + 1] != 32000; i += 2)
      last_end = im->runs[i + 1];
    p->highest = l;
    if (p->lowest == 100) p->lowest = l;
    p->left[l] = im->runs[off] + left_edge;
    p->right[l] = (right_edge - left_edge) - last_end;
  }
  p->capital = c->capital[glyph], p->lower = c->lower[glyph], p->symbol = p->symbol2 = c->symbol[glyph];
  std::free(c->profiles[glyph]);
  c->profiles[glyph] = p;
  if (glyph == c->refs->flat_top || !smooth) return 0;
  std::int32_t a = c->zones.slope_normal, s = c->zones.slope_steep;
  // Glyphs that miss the lower or the upper third get a slope of at most about 0.2. With thirds at
  // 40 and 55, one on levels 45 to 50 qualifies.
  if (!c->kana && (p->highest < m.x_two_thirds || p->lowest > m.x_third)) a = std::min(a, 13107), s = std::min(s, 13107);
  const std::int32_t d = m.slant[2] - m.slant[1];
  profile_limit_slope(&m, p->left, p, a, s, d);
  // A slant that widens the left distance going up narrows the right one, hence the opposite sign.
  profile_limit_slope(&m, p->right, p, a, s, -d);
  return 0;
}

// Measures the slope on a raw, temporary profile and fills the slant of all levels. A glyph that
// cannot be measured gives slope 0, an upright font.
double slant_measure(int g, KernContext* c) {
  KernMetrics& m = c->metrics;
  double slope = 0;
  GlyphImage* im = nullptr;
  if (g >= 0 && g < c->slots && kern_render(c, g, &im) == 0 && im) {
    // glyph_profile frees whatever is in the slot, so the existing profile is taken out first and
    // put back afterwards.
    GlyphProfile* saved = c->profiles[g];
    c->profiles[g] = nullptr;
    if (glyph_profile(g, 0, c, im) == 0 && c->profiles[g]) {
      const GlyphProfile* p = c->profiles[g];
      const int hi = m.cap_two_thirds, lo = m.cap_third;
      const std::int32_t left = p->left[hi] - p->left[lo];
      const std::int32_t right = p->right[lo] - p->right[hi];
      // Only nearly parallel sides count as a slanted stem. Between levels 48 and 71, left 460 and
      // right 450 give 460 / 2300 = 0.2.
      if (std::abs(left - right) <= 20 && hi > lo) {
        slope = static_cast<double>(left) / ((hi - lo) * 100.0);
        if (slope < -0.2 || slope >= 0.85) slope = 0;
      }
      std::free(c->profiles[g]);
    }
    c->profiles[g] = saved;
  }
  for (int l = 0; l < kProfileLevels; ++l) m.slant[l] = static_cast<std::int32_t>((l - m.baseline) * 100 * slope);
  return slope;
}

// The order matters: the round letters are chosen before kern_zones measures them, and the slant
// is known before any profile is smoothed.
int kern_profiles(KernContext* c) {
  KernZones& z = c->zones;
  // Each round letter stands in for the other when only one exists; both may still be negative.
  z.round_capital = c->refs->round_capital >= 0 ? c->refs->round_capital : c->refs->round_lower;
  z.round_lower = c->refs->round_lower >= 0 ? c->refs->round_lower : c->refs->round_capital;
  z.slope_normal = 58982;
  z.slope_steep = 327680;
  z.quarter_space = 1000;
  z.tracking[0] = z.tracking[1] = 0;
  z.min_gap[0] = z.min_gap[1] = 0;
  z.weight = 0;
  if (int st = kern_zones(c)) return st;
  slant_measure(c->refs->stem, c);
  if (c->kana) {
    z.slope_normal = z.slope_steep = 32768;
    z.min_gap[0] = z.min_gap[1] = kProfileUnits / 20;
  }
  // The references need profiles even when no pair contains them, because kern_pair_values
  // measures its gaps on them.
  if (z.round_capital >= 0 && z.round_capital < c->slots) c->needed[z.round_capital] = 1;
  if (z.round_lower >= 0 && z.round_lower < c->slots) c->needed[z.round_lower] = 1;
  const bool shift = c->source->kind == kSourceTrueType || c->source->kind == kSourceQI;
  for (int g = 0; g <= c->max_glyph && g < c->slots; ++g) {
    if (!c->needed[g]) continue;
    GlyphImage* im = nullptr;
    if (kern_render(c, g, &im) || !im) continue;
    if (shift) {
      // The last column must be computed before the first is reset: 5 to 40 becomes 1 to 36. The
      // same holds for fu[5] and fu[4].
      im->last_column = static_cast<std::int16_t>(im->last_column - im->first_column + 1);
      im->first_column = 1;
      im->fu[5] = static_cast<std::int16_t>(im->fu[5] - im->fu[4]);
      im->fu[4] = 0;
    }
    im->width = im->last_column;
    im->rsb = static_cast<std::int16_t>(im->advance - (im->lsb + im->last_column));
    if (c->source->kind == kSourceType1) {
      im->fu[2] = im->width, im->fu[3] = im->rsb, im->fu[4] = im->first_column, im->fu[5] = im->last_column;
    }
    if (g == c->refs->space) {
      // The space gets no profile; it only supplies a quarter of its advance, in profile units, as
      // the extra room around symbols.
      z.quarter_space = im->advance * kProfileUnits / (c->request->x_size ? c->request->x_size : 1000) / 4;
      continue;
    }
    if (int st = glyph_profile(g, 1, c, im)) return st;
  }
  return 0;
}

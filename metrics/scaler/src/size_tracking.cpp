// The tracking step of the kerning run: every glyph profile moved by the size tracking.
#include "kern_context.h"

std::int32_t apply_size_tracking(KernContext* c, std::int32_t point_size, std::int32_t percent) {
  std::int32_t weight = 0;
  const std::int32_t t = size_track(percent, point_size, c->reference_size, c->cap_height, c->kana, &weight);
  c->zones.weight = weight;
  for (int g = 0; c->profiles && g <= c->max_glyph && g < c->slots; ++g) {
    GlyphProfile* p = c->profiles[g];
    if (!p) continue;
    p->lsb += t;
    p->rsb += t;
    p->advance += 2 * t;
  }
  if (!c->kana) {
    c->zones.tracking[0] = c->zones.tracking[1] = t;
  } else {
    // Kana: the tracking that a 12 pt reference size gives.
    std::int32_t unused = 0;
    const std::int32_t k = size_track(percent, point_size, 786432, c->cap_height, 1, &unused);
    c->zones.tracking[0] = c->zones.tracking[1] = k;
  }
  return static_cast<std::int32_t>(static_cast<std::int64_t>(t) * c->units_per_em / kProfileUnits);
}

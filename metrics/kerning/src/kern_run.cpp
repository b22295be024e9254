// The kerning run: the context with the source font, the glyph table and the kern pair
// file, the profiles, the tracking and the values, scaled by the percentage and limited.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cha_list.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "parse_helpers.h"

namespace {
// The image cache of a run: large enough for every glyph of a big font at the kerning
// request; a full cache starts again.
constexpr std::int32_t kKernCacheSize = 24 * 1024 * 1024;

// Maps the result of chalist_read to the statuses of the run, the same way as kern_glyph_table
// does.
int layout_status(int read) { return read == 1 ? 4010 : read == 2 ? 5000 : 4060; }

std::int32_t round_away(double v) { return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }
}  // namespace

KernRefGlyphs* kern_refs_new() {
  auto* r = static_cast<KernRefGlyphs*>(std::malloc(sizeof(KernRefGlyphs)));
  if (r) *r = KernRefGlyphs{};
  return r;
}

// Index n is filled as well, hence n + 1 entries. Returns 5000 and leaves a null table when memory
// runs out.
int sqrt_table_init(std::int32_t** table, int n) {
  *table = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(std::int32_t)));
  if (!*table) return 5000;
  for (int i = 0; i <= n; ++i) (*table)[i] = fixed_sqrt(i * 655360);
  return 0;
}

void sqrt_table_free(std::int32_t** table) {
  std::free(*table);
  *table = nullptr;
}

// Returns the highest glyph index, -1 if no glyph is found, or an error status as a negative
// number, such as -4060. The source must be open and the request and cache set up, since glyphs
// may be rendered here.
int cha_max_glyph(const char* layout_path, KernContext* c) {
  CHALIST cha;
  chalist_init(&cha);
  if (int read = chalist_read(layout_path, &cha)) {
    chalist_free(&cha);
    return -layout_status(read);
  }
  const int korrin = chalist_find_key(cha, "KorrinNum");
  int result = -1;
  if (korrin < 0) {
    chalist_free(&cha);
    return -4060;
  }
  if (c->source->kind == kSourceQI) {
    // Searches downwards from the highest Korrin number, so numbers at the end that cannot be
    // rendered add no slots.
    for (std::int32_t k = chalist_max_value(cha, korrin); k >= 0; --k) {
      GlyphImage* im = nullptr;
      if (kern_render(c, k, &im) == 0) {
        result = k;
        break;
      }
    }
  } else {
    result = c->glyph_count - 1;
  }
  chalist_free(&cha);
  return result;
}

// Expects a zeroed context. On an error it returns at once and leaves what was allocated for
// kern_context_free to release.
int kern_context_init(KernContext* c, const char* layout_path, const char* source_path, std::int32_t reference_size,
                      int* max_glyph) {
  c->reference_size = reference_size;
  c->profile_units = kProfileUnits;
  c->request = static_cast<GlyphRequest*>(std::calloc(1, sizeof(GlyphRequest)));
  if (!c->request) return 5000;
  *c->request = GlyphRequest{};
  c->request->x_size = 1000, c->request->y_size = 100;
  c->request->rotation_sin = 0, c->request->rotation_cos = 16384;
  c->request->flags = 3 | kNoCentre;
  c->request->dropout = 1;
  if (sqrt_table_init(&c->sqrt_table, kSqrtEntries)) return 5000;
  c->work_size = kKernWorkSize;
  c->work = static_cast<unsigned char*>(std::malloc(kKernWorkSize));
  c->cache = static_cast<GlyphImageCache*>(std::malloc(kKernCacheSize));
  c->source = static_cast<FontSource*>(std::calloc(1, sizeof(FontSource)));
  c->source_path = source_path ? strdup(source_path) : nullptr;
  if (!c->work || !c->cache || !c->source || (source_path && !c->source_path)) return 5000;
  // The cache must be ready before cha_max_glyph renders its first glyph.
  cache_reset(c->cache, kKernCacheSize);
  c->cache_size = kKernCacheSize;
  *c->source = FontSource{};
  if (int st = open_font_source(source_path, 1, c->source)) return st;
  c->units_per_em = c->source->metric[0] >= 1 ? c->source->metric[0] : 1000;
  c->glyph_count = c->source->char_count;
  if (c->source->kind == kSourceType1) c->source->by_charstring_index = 1;
  const int top = cha_max_glyph(layout_path, c);
  // Values below -1 are negated statuses; -1 itself means that no glyph was found and becomes
  // 4060.
  if (top < -1) return -top;
  if (top < 0) return 4060;
  c->max_glyph = top;
  *max_glyph = top;
  // Glyph indices run from 0 to max_glyph, so the arrays below need one slot more than that.
  c->slots = top + 1;
  c->refs = kern_refs_new();
  if (!c->refs) return 5000;
  const std::size_t n = static_cast<std::size_t>(c->slots);
  c->left_class = static_cast<unsigned char*>(std::calloc(n, 1));
  c->right_class = static_cast<unsigned char*>(std::calloc(n, 1));
  c->capital = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  c->lower = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  c->symbol = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  c->needed = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  c->profiles = static_cast<GlyphProfile**>(std::calloc(n, sizeof(GlyphProfile*)));
  c->codes = static_cast<std::uint16_t*>(std::calloc(n, sizeof(std::uint16_t)));
  if (!c->left_class || !c->right_class || !c->capital || !c->lower || !c->symbol || !c->needed || !c->profiles ||
      !c->codes)
    return 5000;
  return 0;
}

// Accepts null and a context whose setup stopped halfway. The struct itself belongs to the caller.
void kern_context_free(KernContext* c) {
  if (!c) return;
  if (c->source) {
    close_font_source(c->source);
    std::free(c->source);
  }
  // The single profiles go first, while the pointer array and the slot count are still there.
  if (c->profiles)
    for (int g = 0; g < c->slots; ++g) std::free(c->profiles[g]);
  for (void* p : {static_cast<void*>(c->request), static_cast<void*>(c->source_path), static_cast<void*>(c->work),
                  static_cast<void*>(c->cache), static_cast<void*>(c->refs), static_cast<void*>(c->capital),
                  static_cast<void*>(c->lower), static_cast<void*>(c->symbol), static_cast<void*>(c->needed),
                  static_cast<void*>(c->left_class), static_cast<void*>(c->right_class), static_cast<void*>(c->profiles),
                  static_cast<void*>(c->codes)})
    std::free(p);
  sqrt_table_free(&c->sqrt_table);
  // Zeroed so that no freed pointer remains in the struct.
  std::memset(c, 0, sizeof *c);
}

// Returns the tracking for a point size and optionally a weight; sizes and percent are in units of
// 1/65536. At 100 percent, 10 points against a reference of 12 give q = 21845 and f = 523, so a
// cap height of 65536 yields a tracking of 523.
std::int32_t size_track(std::int32_t percent, std::int32_t point_size, std::int32_t reference_size,
                        std::int32_t cap_height, int kana, std::int32_t* weight) {
  // Limits the percentage to about 0.1 to 2.0, which also rules out a division by zero below.
  const std::int64_t p = std::clamp<std::int32_t>(percent, 6553, 131072);
  const std::int64_t pt6 = 6 * 65536, pt72 = 72 * 65536, pt12 = 12 * 65536;
  // The limits are 6 and 72 points and only ever widen: 50 percent lowers the bottom to 3 points,
  // 200 percent raises the top to 144.
  const std::int64_t lo = p < 65536 ? pt6 * p / 65536 : pt6;
  const std::int64_t hi = p > 65536 ? pt72 * p / 65536 : pt72;
  const std::int64_t s = std::clamp<std::int64_t>(static_cast<std::int64_t>(point_size) * p / 65536, lo, hi);
  const std::int64_t r = std::clamp<std::int64_t>(reference_size, lo, hi);
  const double pf = static_cast<double>(p) / 65536.0;
  std::int64_t tracking = 0;
  // Equal sizes need no tracking. Otherwise s lies strictly on one side of r, so r - lo or hi - r,
  // whichever is the divisor, is above zero.
  if (s != r) {
    std::int64_t q, k;
    if (s < r) {
      q = static_cast<std::int64_t>(static_cast<double>(r - s) / static_cast<double>(r - lo) * 65536.0);
      k = static_cast<std::int64_t>(1572.0 / pf);
    } else {
      q = static_cast<std::int64_t>(static_cast<double>(s - r) / static_cast<double>(hi - r) * 65536.0);
      // Sizes above the reference get the opposite sign to those below it.
      k = -static_cast<std::int64_t>(pf * 1048.0);
    }
    const std::int64_t f = q * k / 65536;
    tracking = cap_height * f / 65536;
  }
  std::int64_t w;
  // The weight is 32768 at 12 points and moves in a straight line to 29491 at the lower limit and
  // 36044 at the upper one.
  if (s < pt12) {
    const std::int64_t q = static_cast<std::int64_t>(static_cast<double>(pt12 - s) / static_cast<double>(pt12 - lo) * 65536.0);
    w = 32768 - q * 3277 / 65536;
  } else {
    const std::int64_t q =
        hi > pt12 ? static_cast<std::int64_t>(static_cast<double>(s - pt12) / static_cast<double>(hi - pt12) * 65536.0) : 0;
    w = 32768 + q * 3276 / 65536;
  }
  // Kana runs use no weight and half the tracking.
  if (kana) {
    w = 0;
    tracking /= 2;
  }
  if (weight) *weight = static_cast<std::int32_t>(w);
  return static_cast<std::int32_t>(tracking);
}

// Negative values are multiplied by the factor and positive ones divided by it: with f = 2, -10
// becomes -20 and 10 becomes 5. Zero stays zero and a null list is accepted.
void kern_scale_values(KernPairList* list, float f) {
  for (int r = 0; list && r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) {
      int& v = list->values[r][k];
      if (v < 0) v = round_away(static_cast<double>(static_cast<float>(v) * f));
      else if (v >= 1) v = round_away(static_cast<double>(static_cast<float>(v) / f));
    }
}

// Takes over the list and frees it even on failure; the caller must use only the result, which is
// null when memory runs out.
KernPairList* kern_limit_pairs(KernPairList* list, int n) {
  if (!list) return nullptr;
  const long total = kern_pair_total(list);
  // Pairs by magnitude: the smallest threshold t that leaves at most n pairs above it.
  std::vector<int> mags;
  mags.reserve(static_cast<std::size_t>(total));
  for (int r = 0; r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) mags.push_back(std::abs(list->values[r][k]));
  int t = 0;
  if (total > n) {
    // Sorts just enough to put the magnitude with index n, counted from the largest, in place.
    // Pairs equal to it are dropped: with 5, 4, 4, 1 and n = 2 the threshold is 4, and only the 5
    // remains.
    std::nth_element(mags.begin(), mags.begin() + n, mags.end(), std::greater<int>());
    t = std::max(mags[static_cast<std::size_t>(n)], 0);
  }
  KernPairList* out = kern_pairs_new(list->capacity);
  if (!out) {
    kern_pairs_free(list);
    return nullptr;
  }
  for (int r = 0; r < list->rows; ++r) {
    int kept = 0;
    // With the threshold at 0 the pairs without a value still drop out, and a row left with none
    // is omitted.
    for (int k = 0; k < list->right_count[r]; ++k) kept += std::abs(list->values[r][k]) > t;
    if (!kept) continue;
    const int row = out->rows;
    out->right[row] = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(kept)));
    out->values[row] = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(kept)));
    if (!out->right[row] || !out->values[row]) {
      // The new row is not counted in out->rows yet, so kern_pairs_free would miss its arrays;
      // they are freed here.
      std::free(out->right[row]), std::free(out->values[row]);
      out->right[row] = out->values[row] = nullptr;
      kern_pairs_free(out);
      kern_pairs_free(list);
      return nullptr;
    }
    out->left[row] = list->left[r];
    for (int k = 0, m = 0; k < list->right_count[r]; ++k)
      if (std::abs(list->values[r][k]) > t) out->right[row][m] = list->right[r][k], out->values[row][m++] = list->values[r][k];
    out->right_count[row] = kept;
    ++out->rows;
  }
  kern_pairs_free(list);
  return out;
}

// Runs the steps in a fixed order, each only if the one before succeeded: context, glyph table
// with pairs, profiles, tracking, pair values, scaling and limit. On success the caller owns the
// list, the names and the codes it asked for.
int kern_run(const char* layout_path, const char* krn_path, const char* class_path, const char* source,
             std::int32_t point_size, std::int32_t reference_size, KernPairList** out_list, std::int32_t* out_tracking,
             int* out_max_glyph, std::uint16_t** out_codes, int pair_limit, std::int32_t percent, int kana,
             NameList** out_names) {
  if (out_list) *out_list = nullptr;
  if (out_names) *out_names = nullptr;
  if (out_codes) *out_codes = nullptr;
  if (out_tracking) *out_tracking = 0;
  // Checks that the layout can be read before the costly context is built.
  int status = kern_glyph_table(layout_path, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (status) return status;
  // Zeroed, because kern_context_free must cope with a setup that stopped early.
  auto* c = static_cast<KernContext*>(std::calloc(1, sizeof(KernContext)));
  if (!c) return 5000;
  int max_glyph = -1;
  KernPairList* list = nullptr;
  NameList* names = nullptr;
  status = kern_context_init(c, layout_path, source, reference_size, &max_glyph);
  if (out_max_glyph) *out_max_glyph = max_glyph;
  if (status == 0) {
    c->kana = static_cast<std::int16_t>(kana ? 1 : 0);
    status = kern_glyph_table(layout_path, krn_path, class_path, &names, c, &list);
  }
  if (status == 0) {
    // A failed profile step ends the run: its values would all be 0.
    status = kern_profiles(c);
  }
  if (status == 0) {
    const std::int32_t t = apply_size_tracking(c, point_size, percent);
    if (out_tracking) *out_tracking = t;
    status = kern_pair_values(c, list);
  }
  if (status == 0) {
    // Scaled before the limit is applied, so the limit compares the final magnitudes.
    kern_scale_values(list, static_cast<float>(percent) / 65536.0f);
    if (pair_limit > 0 && !(list = kern_limit_pairs(list, pair_limit))) status = 5000;
  }
  if (status == 0) {
    if (out_list) *out_list = list;
    else kern_pairs_free(list);
    if (out_names) *out_names = names;
    else name_list_free(names);
    if (out_codes) {
      *out_codes = c->codes;
      // The caller now owns the array, with max_glyph + 1 entries; clearing the pointer keeps
      // kern_context_free from releasing it.
      c->codes = nullptr;
    }
  } else {
    kern_pairs_free(list);
    name_list_free(names);
  }
  kern_context_free(c);
  std::free(c);
  return status;
}

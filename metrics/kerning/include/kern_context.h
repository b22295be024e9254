// The working record of one kerning run: the source font with its rendering request and
// work buffer, the per-glyph flags, profiles and codes, the reference glyphs, the zone and
// metrics records of the profiles and the square-root table of the gap measure.
#pragma once
#include <cstdint>

#include "glyph_scaler.h"

struct FontSource;
struct KernPairList;
struct NameList;

constexpr int kProfileLevels = 100;
constexpr int kProfileUnits = 10000;
constexpr int kKernWorkSize = 256000;
constexpr int kSqrtEntries = 2000;

// Reference glyphs of the run (-1: none).
struct KernRefGlyphs {
  int round_lower = -1;    // o
  int round_capital = -1;  // O
  int stem = -1;           // I
  int flat_top = -1;       // T
  int descender = -1;      // p
  int space = -1;          // no-break space
};

// The two edge profiles of a glyph, in profile units (1/10000 em) on 100 levels.
struct GlyphProfile {
  std::int32_t lsb, rsb, advance;
  std::int32_t left_edge, right_edge;
  std::int32_t lowest, highest;  // levels holding ink (100 and 0 without ink)
  std::int32_t left[kProfileLevels];
  std::int32_t right[kProfileLevels];
  std::int16_t capital, lower, symbol, symbol2;
};

// The zone record: tracking, reference gaps and bearings, space, minimum gaps, the size
// weight (16.16), the slope factors (16.16) and the round reference glyphs.
struct KernZones {
  std::int32_t tracking[2];
  std::int32_t lower_gap, capital_gap;
  std::int32_t quarter_space;
  std::int32_t min_gap[2];
  std::int32_t weight;
  std::int32_t lower_bearing, capital_bearing;
  std::int32_t slope_normal, slope_steep;
  std::int32_t round_capital, round_lower;
};

// The metrics record: units, the two 16.16 divisors (font units to profile units and to
// levels), the zone levels and one slant offset per level.
struct KernMetrics {
  std::int32_t units_per_em, profile_units, levels, unit_divisor, level_divisor, levels2, zero;
  std::int32_t baseline, x_height, cap, low;
  std::int32_t x_third, x_two_thirds, cap_third, cap_two_thirds;
  std::int32_t slant[kProfileLevels];
};

struct KernContext {
  std::int32_t reference_size;  // 16.16 points
  std::int32_t units_per_em;
  std::int32_t profile_units;
  std::int32_t cap_height;  // profile units
  std::int16_t kana;
  GlyphRequest* request;
  char* source_path;  // owned copy
  FontSource* source;
  unsigned char* work;
  std::int32_t work_size;
  std::int32_t glyph_count, max_glyph;
  KernRefGlyphs* refs;
  std::int16_t *capital, *lower, *symbol, *needed;
  std::int32_t slots;
  unsigned char *left_class, *right_class;
  GlyphProfile** profiles;
  std::uint16_t* codes;
  KernZones zones;
  KernMetrics metrics;
  std::int32_t* sqrt_table;
  std::int32_t descender;  // font units, from the zones
  // The image cache: every glyph renders once for the pair collection and the profiles.
  GlyphImageCache* cache;
  std::int32_t cache_size;
};

// Renders a glyph of the context's source with its request, work buffer and image cache.
int kern_render(KernContext* context, int glyph, GlyphImage** image);

int kern_context_init(KernContext* context, const char* layout_path, const char* source_path,
                      std::int32_t reference_size, int* max_glyph);
void kern_context_free(KernContext* context);
// The largest glyph index of the run (-1 when none), or a layout status negated.
int cha_max_glyph(const char* layout_path, KernContext* context);
KernRefGlyphs* kern_refs_new();
int sqrt_table_init(std::int32_t** table, int n);
void sqrt_table_free(std::int32_t** table);

// Tracking (16.16 sizes) as a fraction of the cap height; the weight of the optical value.
std::int32_t size_track(std::int32_t percent, std::int32_t point_size, std::int32_t reference_size,
                        std::int32_t cap_height, int kana, std::int32_t* weight);
void kern_scale_values(KernPairList* list, float factor);
KernPairList* kern_limit_pairs(KernPairList* list, int limit);
// The tracking step: every profile moved by the tracking; returns it in font units.
std::int32_t apply_size_tracking(KernContext* context, std::int32_t point_size, std::int32_t percent);

// The whole run. Returns 0 or a status (1, 4010, 4015, 4060, 4065, 5000, 5013, other).
int kern_run(const char* layout_path, const char* krn_path, const char* class_path, const char* source,
             std::int32_t point_size, std::int32_t reference_size, KernPairList** out_list, std::int32_t* out_tracking,
             int* out_max_glyph, std::uint16_t** out_codes, int pair_limit, std::int32_t percent, int kana,
             NameList** out_names);

// Glyph table (names, Unicode values, codes, classification) and the kern pair file.
int kern_glyph_table(const char* layout_path, const char* krn_path, const char* class_path, NameList** out_names,
                     KernContext* context, KernPairList** out_list);
int glyph_by_name(FontSource* source, const char* name, int* glyph);
void classify_char(int glyph, int unicode, std::int16_t* capital, std::int16_t* lower, std::int16_t* symbol,
                   unsigned char* left_class, unsigned char* right_class);
void classify_char_kana(int glyph, int unicode, std::int16_t* capital, std::int16_t* lower, std::int16_t* symbol,
                        unsigned char* left_class, unsigned char* right_class);
void kern_ref_glyph(KernRefGlyphs* refs, int glyph, const unsigned char* left_class, const unsigned char* right_class);

// Profiles.
int kern_profiles(KernContext* context);
int kern_zones(KernContext* context);
double slant_measure(int stem_glyph, KernContext* context);
int glyph_profile(int glyph, int smooth, KernContext* context, GlyphImage* image);
void profile_limit_slope(const KernMetrics* metrics, std::int32_t* distances, const GlyphProfile* profile,
                         std::int32_t normal, std::int32_t steep, std::int32_t slant_step);

// Pair values.
int kern_pair_values(KernContext* context, KernPairList* list);
std::int32_t pair_value(KernContext* context, int left, int right);
std::int32_t pair_value_core(int left_low, int left_high, int right_low, int right_high, std::int32_t current,
                             const std::int32_t* left_right, const std::int32_t* right_left, const KernMetrics* metrics,
                             const std::int16_t left_flags[4], const std::int16_t right_flags[4],
                             const KernZones* zones, const std::int32_t* sqrt_table);
std::int32_t profile_gap_energy(const std::int32_t* sqrt_table, const std::int32_t* first, const std::int32_t* second,
                                int first_level, int last_level);

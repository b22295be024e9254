// Probe of the character information and the kerning run for the checks against outside
// tools:
//   charinfo FONT CHA [ENCODING-COLUMN]   one line a CharInfo record
//   kern FONT CHA KRN LIMIT [OUT.ttf]     kern_run at 12 pt, one line a pair; with OUT the
//                                         source written with the pairs as its kern table
//   kana FONT CHA KRN                     the kana run's capital reference glyph and pairs
//   ftkern FONT                           FreeType's unscaled kerning of the pairs on stdin
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cha_list.h"
#include "char_info.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"

namespace {
// Looks for the lowercase text anywhere in the path: "a.ttf" takes the sfnt branch of charinfo,
// while "a.otf" and "A.TTF" go through open_font_source.
bool is_ttf(const char* path) { return std::strstr(path, ".ttf") != nullptr; }

// Builds the records by one of two routes, chosen by the path, and prints both in the same format
// so that one parser can read either. An unreadable CHA ends the call with 1 before the font is
// touched.
int charinfo(const char* font, const char* cha_path, const char* encoding) {
  CHALIST cha;
  chalist_init(&cha);
  if (int st = chalist_read(cha_path, &cha)) {
    std::printf("cha %d\n", st);
    return 1;
  }
  const int enc = chalist_find_key(cha, encoding);
  FontMetricsInfo info;
  // The status line below prints info even when the font fails to open, so its fields need defined
  // values before either branch runs.
  clear_font_metrics_info(&info);
  int st;
  if (is_ttf(font)) {
    SfntFont* f = nullptr;
    st = sarnet::read_sfnt_font(&f, font);
    if (st == 0)
      st = build_truetype_char_info(f, &info, &cha, 0, chalist_find_key(cha, "UNINum"), chalist_find_key(cha, "QDNum"),
                                    chalist_find_key(cha, "PSName"), chalist_find_key(cha, "KorrinNum"), enc);
    free_sfnt_font(&f);
  } else {
    FontSource s;
    st = open_font_source(font, 1, &s);
    if (st == 0)
      st = build_type1_char_info(&s, &info, &cha, chalist_find_key(cha, "KorrinNum"), chalist_find_key(cha, "PSName"), enc);
    close_font_source(&s);
  }
  // A null string must not reach %s, so "-" stands in for it here and in the record lines.
  std::printf("status %d count %d upm %d bbox %d %d %d %d scheme %s\n", st, info.charCount, info.unitsPerEm, info.bbox[0],
              info.bbox[1], info.bbox[2], info.bbox[3], info.encodingScheme ? info.encodingScheme : "-");
  for (int i = 0; i < info.charCount; ++i) {
    const CharInfo& c = info.records[i];
    std::printf("%d %s %d %d %d %d %d %d %d %d\n", i, c.psName ? c.psName : "-", c.psNumber, c.anNumber, c.korrinNumber,
                c.xMin, c.xMax, c.yMin, c.yMax, c.width);
  }
  free_font_metrics_info(&info);
  chalist_free(&cha);
  return st;
}

// Returns the same time on every call, so that what the table writer takes from its clock does not
// vary between runs.
std::time_t fixed_clock() { return 1700000000; }

int kern(const char* font, const char* cha, const char* krn, int limit, const char* out) {
  KernPairList* list = nullptr;
  NameList* names = nullptr;
  std::int32_t tracking = 0;
  int max_glyph = -1;
  std::uint16_t* codes = nullptr;
  // Sizes are 16.16 fixed point: 12 * 65536 = 786432 is 12 pt, and 65536 is 1.0.
  const int st = kern_run(cha, krn, nullptr, font, 12 * 65536, 12 * 65536, &list, &tracking, &max_glyph, &codes, limit,
                          65536, 0, &names);
  std::printf("status %d tracking %d max %d pairs %ld\n", st, tracking, max_glyph, kern_pair_total(list));
  // Each row holds one left glyph and right_count[r] partners, so a row with three partners prints
  // three lines. The list can still be null after a failed run.
  for (int r = 0; list && r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) std::printf("%d %d %d\n", list->left[r], list->right[r][k], list->values[r][k]);
  int result = st;
  // Nothing is written after a failed run. Otherwise the result of reading and writing the font
  // replaces the run's status as the exit code.
  if (st == 0 && out) {
    SfntFont* f = nullptr;
    int rs = sarnet::read_sfnt_font(&f, font);
    // Has to be installed before write_kerned_truetype runs.
    sarnet::kern_clock = fixed_clock;
    if (rs == 0) rs = write_kerned_truetype(f, out, list);
    std::printf("written %d\n", rs);
    free_sfnt_font(&f);
    result = rs;
  }
  std::free(codes);
  kern_pairs_free(list);
  name_list_free(names);
  return result;
}

// Takes the kerning steps one at a time instead of calling kern_run, because the kana flag must be
// set between kern_context_init and kern_glyph_table. Each later step runs only if the one before
// returned 0.
int kana(const char* font, const char* cha, const char* krn) {
  // Zeroed memory matters: the status line reads refs and zones even if a step failed early.
  auto* c = static_cast<KernContext*>(std::calloc(1, sizeof(KernContext)));
  int max_glyph = -1;
  int st = kern_context_init(c, cha, font, 12 * 65536, &max_glyph);
  KernPairList* list = nullptr;
  NameList* names = nullptr;
  if (st == 0) {
    c->kana = 1;
    st = kern_glyph_table(cha, krn, nullptr, &names, c, &list);
  }
  if (st == 0) st = kern_profiles(c);
  if (st == 0) {
    apply_size_tracking(c, 12 * 65536, 65536);
    st = kern_pair_values(c, list);
  }
  // -2 means that refs was never set up.
  std::printf("status %d capital %d lower %d weight %d mingap %d %d\n", st, c->refs ? c->refs->round_capital : -2,
              c->refs ? c->refs->round_lower : -2, c->zones.weight, c->zones.min_gap[0], c->zones.min_gap[1]);
  for (int r = 0; list && r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) std::printf("%d %d %d\n", list->left[r], list->right[r][k], list->values[r][k]);
  kern_pairs_free(list);
  name_list_free(names);
  // Releases what the context holds; the block itself came from calloc and is freed separately.
  kern_context_free(c);
  std::free(c);
  return st;
}

// Unscaled kerning is in font units, so no character size is set on the face. Input ends at the
// first line that does not yield two unsigned numbers.
int ftkern(const char* font) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, font, 0, &face)) return 1;
  std::printf("has_kerning %d\n", FT_HAS_KERNING(face) ? 1 : 0);
  unsigned a, b;
  while (std::scanf("%u %u", &a, &b) == 2) {
    // Starts at zero so that a failed lookup prints 0 beside its error code.
    FT_Vector v{0, 0};
    const int e = FT_Get_Kerning(face, a, b, FT_KERNING_UNSCALED, &v);
    std::printf("%u %u %ld %d\n", a, b, static_cast<long>(v.x), e);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
}  // namespace

// The argc minimums count the program name and the mode, so kern with its four required arguments
// needs 6. Too few arguments or an unknown mode falls through to the usage text and exit code 2.
int main(int argc, char** argv) {
  if (argc >= 4 && !std::strcmp(argv[1], "charinfo")) return charinfo(argv[2], argv[3], argc > 4 ? argv[4] : "ANNum");
  if (argc >= 6 && !std::strcmp(argv[1], "kern")) return kern(argv[2], argv[3], argv[4], std::atoi(argv[5]), argc > 6 ? argv[6] : nullptr);
  if (argc >= 5 && !std::strcmp(argv[1], "kana")) return kana(argv[2], argv[3], argv[4]);
  if (argc >= 3 && !std::strcmp(argv[1], "ftkern")) return ftkern(argv[2]);
  std::fprintf(stderr, "usage: kern_probe charinfo|kern|kana|ftkern ...\n");
  return 2;
}

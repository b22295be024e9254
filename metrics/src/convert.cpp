// The conversion driver of the metrics run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "afm_writer.h"
#include "cha_list.h"
#include "char_info.h"
#include "feature_kern.h"
#include "font_metrics_info.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"
#include "pair_names.h"
#include "pfb_file.h"
#include "pfm_writer.h"
#include "rescale_metrics.h"
#include "sarnet_run.h"

namespace {
// A null path and an empty one both count as not given, so callers may pass either for a target
// they do not want.
bool given(const char* path) { return path && *path; }
// The part may stand anywhere in the path, folder names included, and a null path contains
// nothing.
bool contains(const char* path, const char* part) { return path && std::strstr(path, part); }

// Folds the status of kern_run into the result codes of the conversion. Several statuses share a
// code, such as 4020 and 4030, and an unlisted one becomes 15, so 0 comes back for status 0 alone
// and the caller can test the result for non-zero.
std::int16_t map_kern_status(int st) {
  switch (st) {
    case 0: return 0;
    case 1: return 5;
    case 4010: return 7;
    case 4015: return 11;
    case 4020: case 4030: return 8;
    case 4025: case 4035: return 12;
    case 4050: return 9;
    case 4055: return 13;
    case 4060: return 10;
    case 4065: return 14;
    case 5000: return 3;
    case 5013: return 4;
    default: return 15;
  }
}

// The file name without folder and extension.
char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  std::string name = slash ? slash + 1 : path;
  // Cuts at the last dot, so "a.b.qi" gives "a.b". A dot in first place is kept, because cutting
  // there would leave an empty name.
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return strdup(name.c_str());
}

// A target the source kind cannot give: its line, and the first such target's result.
void unknown_combination(const char* what, std::int16_t code, std::int16_t* first) {
  std::fprintf(stderr, "unknown input/output(%s) combination !\n", what);
  // Keeps the first code and lets the run go on: with a TTF and a PFM target refused, both lines
  // are printed and 23 is returned.
  if (*first == 0) *first = code;
}

// Owns what the steps of one conversion allocate. The driver returns early from many places, and
// the destructor releases whatever had been filled in by then, so a new owning member needs its
// release there too.
struct Conversion {
  CHALIST cha;
  FontMetricsInfo info;
  SfntFont* font = nullptr;
  KernPairList* list = nullptr;
  NameList* names = nullptr;
  std::uint16_t* codes = nullptr;
  // Stays -1 when no kerning file is given, as kern_run is what sets it.
  int max_glyph = -1;
  Conversion() {
    chalist_init(&cha);
    clear_font_metrics_info(&info);
  }
  ~Conversion() {
    chalist_free(&cha);
    free_sfnt_font(&font);
    std::free(codes);
    kern_pairs_free(list);
    free_name_list(&names);
    free_font_metrics_info(&info);
    // This state lies outside the struct; the driver resets it just before the struct is made, and
    // it is released here with the rest.
    kern_subst_free();
  }
};

// Reads the pair names, then writes the feature file. Failures are carried in result instead of
// returned at once, so that the pair names are freed on each way out.
std::int16_t feature_output(Conversion& c, const char* kerning_path, const char* class_path, const char* target) {
  PairNameList* pairs = nullptr;
  std::int16_t result = 0;
  const std::int32_t read = read_pair_name_list(given(kerning_path) ? kerning_path : "", &pairs);
  if (read >= 1 && read <= 3) result = 11;
  else if (read == 4) result = 3;
  else if (read != 0) result = 14;
  if (result == 0) {
    // The class file is copied to the target before the features are written to the same path; the
    // last argument of the writer tells it whether that happened.
    if (given(class_path)) {
      if (copy_class_file(class_path, target) != 0) result = 21;
    }
    if (result == 0) {
      rescale_metrics(&c.info, c.list, 1000);
      if (write_kern_feature_file(target, &c.info, c.list, pairs, c.names, class_path, given(class_path)) != 0)
        result = 21;
    }
  }
  free_pair_name_list(&pairs);
  return result;
}
}  // namespace

void free_name_list(NameList** list) {
  if (!list) return;
  name_list_free(*list);
  *list = nullptr;
}

// Runs the numbered steps in order on one Conversion and returns 0 or a result code. A failing
// step ends the run at once, and targets written before it are not removed here. A target that
// does not suit the source is reported and skipped instead, and its code comes back at the end if
// nothing else fails.
std::int16_t zvsub_convert_(const char* source, const char* extra, const char* ttf_target, const char* pfb_target,
                            const char* pfm_target, const char* kfm_path, const char* metrics_target,
                            const char* sp_target, const char* cha_path, const char* encoding_column,
                            const char* kerning_path, const char* class_path, double point_size, double reference_size,
                            double fraction, int pair_limit, const int* kana, bool truetype_source) {
  (void)extra;
  (void)sp_target;
  const bool tt_source = truetype_source || contains(source, ".ttf"), qi_source = contains(source, ".qi"),
             t1_source = contains(source, ".t1");
  // The name of the one metrics target selects which of the three writers runs; a name with none
  // of these parts selects none of them.
  const bool afm = contains(metrics_target, ".afm"), tfm = contains(metrics_target, ".tfm"),
             fea = contains(metrics_target, ".fea");
  const bool ttf_out = given(ttf_target), pfb_out = given(pfb_target), pfm_out = given(pfm_target);

  // 1, 2: the layout table.
  kern_subst_reset();
  Conversion c;
  switch (chalist_read(given(cha_path) ? cha_path : "", &c.cha)) {
    case 0: break;
    case 1: return 7;
    case 3: return 8;
    default: return 3;
  }
  // 3: the columns.
  const int index_code = chalist_find_key(c.cha, "INDEX");
  const int encoding_code = chalist_find_key(c.cha, encoding_column ? encoding_column : "");
  const int psname_code = chalist_find_key(c.cha, "PSName");
  const int korrin_code = chalist_find_key(c.cha, "KorrinNum");
  const int unicode_code = chalist_find_key(c.cha, "UNINum");
  const int qd_code = chalist_find_key(c.cha, "QDNum");
  // These three columns are needed whatever the targets are. The encoding and PSName columns are
  // demanded below just for the targets that use them, and a missing QDNum column is passed on as
  // a negative index.
  if (index_code < 0 || korrin_code < 0 || unicode_code < 0) return 10;
  if (encoding_code < 0 && (afm || tfm || pfm_out)) return 10;
  if (psname_code < 0 && (afm || tfm || fea)) return 10;

  // 4: the kerning.
  if (given(kerning_path)) {
    // The sizes are cut to whole numbers before they become 16.16 fixed point, so 12.5 gives
    // 786432 just as 12 does, while fraction keeps its decimals and 0.5 gives 32768. Without a
    // kerning file this call is skipped and the list stays null for the steps below.
    const int st = kern_run(cha_path, kerning_path, given(class_path) ? class_path : nullptr, source,
                            static_cast<std::int32_t>(static_cast<long>(point_size) * 65536),
                            static_cast<std::int32_t>(static_cast<long>(reference_size) * 65536), &c.list, nullptr,
                            &c.max_glyph, &c.codes, pair_limit, static_cast<std::int32_t>(fraction * 65536),
                            kana && *kana == 1 ? 1 : 0, &c.names);
    if (std::int16_t r = map_kern_status(st)) return r;
  }

  // 5: the source font.
  std::int16_t kind = 0;
  if (tt_source) {
    // The statuses for a missing 'head', 'hhea' or 'maxp' table fall to 22. The reader leaves the
    // font allocated for them, and the Conversion frees it.
    switch (sarnet::read_sfnt_font(&c.font, source)) {
      case 0: break;
      case 7002: return 3;
      case 7003: return 5;
      case 7004: return 6;
      default: return 22;
    }
    kind = kSourceTrueType;
    if (std::int16_t st = build_truetype_char_info(c.font, &c.info, &c.cha, index_code, unicode_code, qd_code,
                                                   psname_code, korrin_code, encoding_code))
      return st;
  } else {
    FontSource s;
    switch (open_font_source(source, 1, &s)) {
      case 0: break;
      case 1: return 5;
      case 2: return 3;
      default: close_font_source(&s); return 17;
    }
    kind = s.kind;
    // Stands for a source that was opened but is neither QI nor Type 1.
    std::int16_t st = 17;
    if (s.kind == kSourceQI)
      st = build_qi_char_list(&s, &c.info, &c.cha, index_code, korrin_code, psname_code, encoding_code);
    else if (s.kind == kSourceType1)
      st = build_type1_char_info(&s, &c.info, &c.cha, korrin_code, psname_code, encoding_code);
    // Closed before the status is tested, so a failed build does not leave the source open.
    close_font_source(&s);
    if (st) return st;
  }
  // The file name and the kind found on opening must agree. A QI font whose name lacks ".qi" is
  // read, but its AFM or feature target is reported as an unknown combination.
  const bool qi = qi_source && kind == kSourceQI && !tt_source;
  const bool t1 = t1_source && kind == kSourceType1 && !tt_source;
  const bool tt = tt_source;

  // 6: the KFM metrics.
  if (given(kfm_path))
    if (std::int16_t st = read_qi_kfm_metrics(kfm_path, &c.info)) return st;
  // Comes after the KFM step, so the completion works on metrics that already include what that
  // file gave.
  if (kind == kSourceType1 && !tt_source)
    if (std::int16_t st = complete_type1_metrics(&c.info)) return st;
  // For "/fonts/Sample.qi" the fallback is "Sample"; a name still null after this means that
  // memory ran out.
  if (!c.info.fontName) c.info.fontName = base_name(source);
  if (!c.info.fontName) return 3;

  std::int16_t unknown = 0;
  // 7: the TrueType target.
  if (ttf_out) {
    if (tt) {
      if (int st = write_kerned_truetype(c.font, ttf_target, c.list)) return static_cast<std::int16_t>(st);
    } else {
      unknown_combination("ttf", 23, &unknown);
    }
  }
  // 8: AFM.
  if (afm) {
    std::int16_t st = 0;
    if (qi) {
      rescale_metrics(&c.info, c.list, 1000);
      st = write_afm_qi(metrics_target, &c.info, c.list, c.names, c.max_glyph);
    } else if (t1) {
      st = write_afm_type1(metrics_target, &c.info, c.list);
    } else {
      unknown_combination("afm", 21, &unknown);
    }
    // The writers' own 1 is turned into the code of this target; other non-zero codes pass through
    // unchanged.
    if (st == 1) return 21;
    if (st) return st;
  }
  // 9: the AFM-form metrics of a TrueType source.
  if (tfm) {
    if (tt) {
      // If a TrueType target was written in step 7, c.font already carries its rebuilt 'kern'
      // table and new time.
      const int st = write_tfm_truetype(c.font, &c.cha, unicode_code, psname_code, metrics_target, &c.info, c.list);
      if (st == 1) return 21;
      if (st) return static_cast<std::int16_t>(st);
    } else {
      unknown_combination("tfm", 21, &unknown);
    }
  }
  // 10: the feature file.
  if (fea) {
    if (qi) {
      if (std::int16_t st = feature_output(c, kerning_path, class_path, metrics_target)) return st;
    } else {
      unknown_combination("fea", 21, &unknown);
    }
  }
  // 11: PFM.
  if (pfm_out) {
    if (t1) {
      // Done after the AFM step, which therefore got the pairs as they were before this
      // translation.
      if (std::int16_t st = translate_pairs_to_an_number(&c.info, c.list)) return st;
      const std::int16_t st = write_pfm(pfm_target, &c.info, c.list);
      if (st == 1) return 20;
      if (st) return st;
    } else {
      unknown_combination("pfm", 20, &unknown);
    }
  }
  // 12: PFB.
  if (pfb_out) {
    if (t1) {
      FontSource s;
      long length = 0;
      // The source is read afresh, because the one opened in step 5 was closed once its metrics
      // were built.
      const int read = read_font_file(source, &s, &length);
      std::int16_t st = 0;
      if (read == 2) st = 3;
      else if (read != 0) st = 5;
      else {
        st = write_pfb(pfb_target, s.image, length);
        if (st == 1) st = 16;
      }
      close_font_source(&s);
      if (st) return st;
    } else {
      unknown_combination("pfb", 16, &unknown);
    }
  }
  return unknown;
}

// The TrueType runs: the command file, the source typeface with its metrics, the layout
// table, the glyph conversion in three passes, the tables and the output files.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cha_values.h"
#include "control_values.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "glyph_encoding.h"
#include "kern_tables.h"
#include "vertical_tables.h"
#include "kfm_info.h"
#include "pclt_table.h"
#include "qi_file.h"
#include "tt_run.h"
#include "tt_tables.h"

namespace {

// The buffer in which the callback texts are formatted (one run at a time).
char g_callback_text[512];

// The attribute lets the compiler check the arguments against the format text at each call.
void tell(TTCallback callback, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Does nothing without a callback. The text lies in the one shared buffer and is overwritten by
// the next message, so a callback that wants to keep it has to copy it. Longer texts are cut at
// 511 characters.
void tell(TTCallback callback, const char* format, ...) {
  if (!callback) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_callback_text, sizeof g_callback_text, format, args);
  va_end(args);
  callback(0, g_callback_text);
}

void generate(TTCallback callback, const TTRunOptions& options);

// Runs a whole command file: the state is reset, the commands are read, the font is made and the
// streams are closed. The resets come first so that settings of an earlier run do not carry over.
// The result is 0 even when generate gave up; failures show only in the messages.
int run_commands(TTCallback callback, const TTRunOptions& options) {
  engine_noop_();
  reset_protocol_paging_();
  reset_tt_parameters_();
  int status = 1;
  read_tt_commands_(status);
  // A negative status skips the conversion but not the closing below.
  if (status >= 0) generate(callback, options);
  EngineState& e = engine();
  if (e.reader.command_stream) std::fclose(e.reader.command_stream);
  // Clearing the pointer keeps a later run from using or closing the finished stream again.
  e.reader.command_stream = nullptr;
  e.reader.from_file = false;
  close_protocol_file_();
  return 0;
}

// Closes the source font on each way out of generate. The close command needs the path as well as
// the file, so path has to be set before the font is opened. Copies must not be made, since both
// would close the same file.
struct QiFont {
  QI_FILE* file = nullptr;
  std::string path;
  ~QiFont() {
    if (file) {
      int st = 0;
      qifile_command(qi::kClose, file, path.c_str(), 0, st);
    }
  }
};

// The table is initialised before anything can fail, so the destructor has a valid list to free
// even when reading stops early.
struct ChaTable {
  CHALIST table{};
  ChaTable() { chalist_init(&table); }
  ~ChaTable() { chalist_free(&table); }
};

// Frees the glyph map on the early returns of generate as well as at its end.
struct GlyphMapHolder {
  GlyphMap* map = nullptr;
  ~GlyphMapHolder() { free_glyph_map(map); }
};

// Owns the font under construction. The tables added along the way are reached through it, so it
// must live until the font has been written.
struct FontHolder {
  SfntFont* font = nullptr;
  ~FontHolder() { free_sfnt_font(&font); }
};

// The extension compared here includes its dot, as split_path delivers it. A path without an
// extension gives false.
bool is_qb_extension(const std::string& path) {
  std::string folder, name, extension;
  split_path(0, path, folder, name, extension);
  return extension == ".qb" || extension == ".QB" || extension == ".qB" || extension == ".Qb";
}

// Makes one font from parameters that the command reader has already stored. Rows of the layout
// table become glyphs in the map, the tables are built from the map, and the files are written
// last. A failed step prints its reason and returns, and the holders release what was opened. A
// single glyph that fails is only reported, and the run goes on without it.
void generate(TTCallback callback, const TTRunOptions& options) {
  // 1. Parameters.
  TTRunParameters p;
  read_tt_run_parameters(p);
  if (p.status != 0) return;
  const bool qb = options.qb_input || (options.qb_by_extension && is_qb_extension(p.source_path));
  // 2. The metrics path: beside the source, or typeface 2 with the extension "kfm".
  std::string metrics;
  {
    std::string folder, name, extension;
    // Only folder and name are used, so a source /fonts/abc.qi looks for /fonts/abc.kfm.
    split_path(0, options.metrics_from_typeface2 ? p.kern_path : p.source_path, folder, name, extension);
    metrics = folder + name + ".kfm";
  }
  // 3. The kerning file: 1 AFM, 2 TFM, by the first letter of its extension.
  int kern_kind = 0;
  {
    const std::size_t dot = p.kern_path.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < p.kern_path.size()) {
      // The test for a character after the dot keeps this index inside the string when the path
      // ends in a dot.
      const char k = p.kern_path[dot + 1];
      kern_kind = (k == 'a' || k == 'A') ? 1 : (k == 't' || k == 'T') ? 2 : 0;
    }
  }
  // 4. The layout table.
  if (p.cha_path.empty()) {
    std::printf("missing character layout file\n");
    return;
  }
  if (p.name_kind != 0) {
    std::printf("Typeface %s: the name kinds \"_e\", \"_s\" and \"_p\" are not converted.\n", p.source_path.c_str());
    return;
  }
  // 5. The source font.
  QiFont source;
  source.path = p.source_path;
  QI_OPTIONS kfm_options;
  kfm_options.extended_keys = options.metrics_from_typeface2;
  if (int st = open_qi_font_with_metrics(p.source_path.c_str(), metrics.c_str(), &source.file, kfm_options)) {
    print_sfnt_file_error(st, p.source_path.c_str());
    return;
  }
  QI_FILE* font = source.file;
  // An em size of 0 is replaced by 15000, which also prevents a division by zero. For 1000 units
  // per em the scale is then 1000 / 15000, about 0.067.
  const int body = font->metrics.em_size == 0 ? 15000 : font->metrics.em_size;
  float scale = static_cast<float>(p.units_per_em) / static_cast<float>(body);
  // 6. The layout table.
  ChaTable cha;
  if (const int st = chalist_read(p.cha_path.c_str(), &cha.table)) {
    // The reader has its own small status numbers, which are mapped here to those of the message
    // function.
    print_sfnt_file_error(st == 1 ? 5 : st == 2 ? 17 : 3, p.cha_path.c_str());
    return;
  }
  const CHALIST& t = cha.table;
  // 7. Columns.
  const int code_col = chalist_find_key(t, p.code_column.c_str());
  int mac_col = chalist_find_key(t, p.mac_column.c_str());
  const int uni_col = chalist_find_key(t, "UNINum");
  // The tracing program's codes: Macintosh codes from QDNum, Unicode from UNINum, and the
  // second code column beside them unless it is the UNINum column.
  int second_col = -1;
  if (options.code_columns_with_qdnum) {
    // This must come before the next line, which overwrites mac_col with the QDNum column. Naming
    // UNINum as the second column leaves it unset, because those codes are read anyway.
    second_col = mac_col == uni_col ? -1 : mac_col;
    mac_col = chalist_find_key(t, "QDNum");
    const bool no_codes = mac_col < 0 && second_col < 0 && uni_col < 0;
    if (code_col < 0 || no_codes) {
      if (code_col < 0) std::printf("Coloumn %s is missing in file %s.\n", p.code_column.c_str(), p.cha_path.c_str());
      if (no_codes) {
        std::printf("Coloumn QDNum is missing in file %s.\n", p.cha_path.c_str());
        if (p.mac_column != "UNINum")
          std::printf("Coloumn %s is missing in file %s.\n", p.mac_column.c_str(), p.cha_path.c_str());
        std::printf("Coloumn UNINum is missing in file %s.\n", p.cha_path.c_str());
      }
      return;
    }
  } else if (code_col < 0 || (mac_col < 0 && uni_col < 0)) {
    if (code_col < 0) std::printf("Coloumn %s is missing in file %s.\n", p.code_column.c_str(), p.cha_path.c_str());
    if (mac_col < 0) std::printf("Coloumn %s is missing in file %s.\n", p.mac_column.c_str(), p.cha_path.c_str());
    if (uni_col < 0) std::printf("Coloumn UNINum is missing in file %s.\n", p.cha_path.c_str());
    return;
  }
  const int name_col = chalist_find_key(t, "PSName");
  const int index_col = chalist_find_key(t, "GlyInd");
  int variant_col = chalist_find_key(t, "KorrinVNum");
  const long variants = variant_col > 0 ? chalist_count_values(t, variant_col) : 0;
  // A variant column without values is treated as absent, which also turns off the third pass and
  // the vertical tables.
  if (variants <= 0) variant_col = -1;
  const long rows = chalist_entry_count(t);
  // 8. Components.
  int comp_col = chalist_find_key(t, "KorrinComp");
  std::vector<const ChaColumn*> comp_columns;
  if (comp_col > 0 && chalist_count_values(t, comp_col) > 0) comp_columns = tt_cha::columns(t, comp_col);
  // One place is held back from the component limit. The number list below keeps at least one
  // element even when there are no components.
  const long c = std::min<long>(static_cast<long>(comp_columns.size()), kMaxComponents - 1);
  std::vector<std::int32_t> comp_numbers(std::size_t(std::max<long>(c, 1)), 0);
  // An upper bound for the glyphs, taken as the smaller of two estimates. With 500 characters, 10
  // variants, 300 rows and 2 component columns it is min(810, 910) + 1 = 811; without components
  // it is min(810, 310) + 1 = 311.
  const long capacity = std::min<long>(static_cast<long>(font->char_count) + variants + rows,
                                       variants + rows * (c + 1)) + 1;
  // 9. Control values.
  ControlValueRecord cv{};
  {
    CharacterRecord reader;
    int h_stem = 0, v_stem = 0;
    const int stat_col = chalist_find_key(t, "StatClass");
    // A set source_mode counts as hinted even if the unhinted parameter is given; the hint removal
    // in convert follows the same rule.
    const bool hinted = p.unhinted == 0 || p.source_mode != 0;
    // Without the StatClass column the measured stems stay 0, and the later steps work from that
    // or from the given parameters.
    if (stat_col > 0 && hinted) {
      std::printf("Statistical evaluation of Typeface %s ", p.source_path.c_str());
      if (const int st = compute_stem_statistics(font, reader, t, 0, code_col, stat_col, h_stem, v_stem)) {
        std::printf("failed : ERROR %ld.\n", static_cast<long>(st));
        return;
      }
      std::printf("completed.\n");
    }
    if (p.source_mode) {
      std::printf("Creation of CVT valus for Typeface %s ", p.source_path.c_str());
      if (const int st = compute_cvt_values(font, reader, scale, h_stem, v_stem, t, 0, uni_col, code_col, cv)) {
        std::printf("failed : ERROR %ld.\n", static_cast<long>(st));
        return;
      }
      std::printf("completed.\n");
    } else {
      // A parameter of 0 means not given: the stems then come from the statistics, the edges from
      // 48 and the bases from 64.
      int h = p.ysm ? p.ysm : h_stem, v = p.xsm ? p.xsm : v_stem;
      int h_edge = p.tys ? p.tys : 48;
      const int v_edge = p.txs ? p.txs : 48;
      const int h_base = p.yss ? p.yss : 64, v_base = p.xss ? p.xss : 64;
      // Stems within a factor of two of each other share one value, that of the vertical stem.
      // With h 80 and v 100 both tests hold and h becomes 100; with h 40 and v 100 the second
      // fails and both are kept.
      if (2 * v >= h && 2 * h >= v) {
        h = v;
        h_edge = v_edge;
      }
      if (set_cvt_entries(font->fort, font->fogl, scale, h, v, h_edge, v_edge, h_base, v_base, cv)) {
        print_sfnt_file_error(17, p.output_path.c_str());
        return;
      }
    }
    // Flat serifs drawn a few units under or over the cap height or the x-height (Latin
    // Modern's E and T) share the rounding of the height: within a hundredth of the em.
    // An ascender further off keeps its own.
    cv.zone_tolerance = static_cast<float>(p.units_per_em) / 100.0f;
    if (!p.source_mode && !p.height_flag && hinted && add_ascender_height(font, reader, scale, cv) != 0) {
      print_sfnt_file_error(17, p.output_path.c_str());
      return;
    }
    // The count and both lists are emptied together so that they keep agreeing. This comes last,
    // after the heights have been filled.
    if (p.height_flag) {
      cv.heights.count = 0;
      cv.heights.first.clear();
      cv.heights.second.clear();
    }
  }
  // 10. Names.
  int largest = 0;
  const int name_flags = assign_glyph_names(t, 0, index_col, name_col, mac_col, largest);
  // 11. Font object and glyph map.
  FontHolder out;
  if (new_sfnt_font(&out.font, p.output_path.c_str())) {
    print_sfnt_file_error(5, p.output_path.c_str());
    return;
  }
  GlyphMapHolder gm;
  // The capacity is limited to 1 << 24 while still a long, so the cast to int cannot overflow.
  if (new_glyph_map(gm.map, static_cast<int>(std::min<long>(capacity, 1 << 24)))) {
    print_sfnt_file_error(17, p.output_path.c_str());
    return;
  }
  GlyphMap& map = *gm.map;
  // 12. Three passes over the rows.
  GlyphLoadAreas areas;
  CharacterRecord work;
  // Loads one glyph with its components, converts it and enters it in the map. The component
  // numbers are not passed in: they are read from comp_numbers, which components_of must have
  // filled for the same row.
  auto convert = [&](long number, int count, const GlyphCodes& codes) {
    int n = count;
    const int st = load_glyph_outline(font, number, comp_numbers.data(), n, areas);
    if (st != 0) {
      // Status 17 and numbers below 1 get the general file message; other failures name the
      // character and also go to the callback.
      if (number < 1 || st == 17) {
        print_sfnt_file_error(st, p.source_path.c_str());
      } else {
        std::printf("!f%4.4ld! Typeface %s character %lu not read.\n", static_cast<long>(st), p.source_path.c_str(),
                    static_cast<unsigned long>(number));
        tell(callback, "!f%4.4ld! Typeface %s character %lu not read.", static_cast<long>(st),
             p.source_path.c_str(), static_cast<unsigned long>(number));
      }
      return;
    }
    if (p.unhinted && !p.source_mode) {
      // The bound is inclusive because a glyph with n components may use n + 1 records. Each
      // pointer is cleared after the delete so that neither the converter nor the record touches
      // the freed hints.
      for (int j = 0; j <= n && j < static_cast<int>(areas.records.size()); ++j) {
        CharacterRecord& r = *areas.records[std::size_t(j)];
        delete r.hints;
        r.hints = nullptr;
      }
    }
    bool composite = false;
    const int cs = qb ? convert_qb_glyph(areas, n, p.conversion_parameter, scale, work, &cv, codes,
                                         p.source_mode != 0, map, &composite)
                      : convert_qi_glyph(areas, n, p.conversion_parameter, scale, work, &cv, codes,
                                         p.source_mode != 0, map, &composite);
    if (cs != 0) {
      std::printf("!f%4.4d! character %lu not converted to TrueType-Format.\n", cs,
                  static_cast<unsigned long>(number));
      tell(callback, "!f%4.4d! character %lu not converted to TrueType-Format.", cs,
           static_cast<unsigned long>(number));
      return;
    }
    std::printf("%scharacter %lu converted to TrueType-Format.\n", composite ? "        composite " : "        ",
                static_cast<unsigned long>(number));
    tell(callback, "character %lu converted to TrueType-Format.", static_cast<unsigned long>(number));
  };
  // Packs the components of a row to the front of comp_numbers and returns their count. Negative
  // cells are passed over, so 5, -1, 9 becomes 5, 9 with a count of 2. What lies behind the count
  // is left from earlier rows and must not be read.
  auto components_of = [&](std::int32_t row) {
    int n = 0;
    for (long k = 0; k < c; ++k) {
      const long v = tt_cha::value(comp_columns[std::size_t(k)], row);
      if (v >= 0) comp_numbers[std::size_t(n++)] = static_cast<std::int32_t>(v);
    }
    return n;
  };
  // Rows without components go first, so the simple glyphs have been converted before a composite
  // is built. Without component columns the second pass is not needed.
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2 && comp_columns.empty()) break;
    for (std::int32_t row = 0; row < rows; ++row) {
      const int n = components_of(row);
      // Each row belongs to one pass: a count of 0 is skipped in pass 2, and a count above 0 in
      // pass 1.
      if ((pass == 1) != (n == 0)) continue;
      const long number = tt_cha::value(t, code_col, row);
      if (number < 0) continue;
      GlyphCodes codes;
      // A missing variant becomes 0, whereas missing codes and indexes below become -1.
      codes.variant = variant_col > 0 ? std::max<long>(tt_cha::value(t, variant_col, row), 0) : 0;
      codes.mac_code = mac_col >= 0 ? static_cast<std::int32_t>(tt_cha::mac_code(t, mac_col, row)) : -1;
      codes.unicode = uni_col >= 0 ? static_cast<std::int32_t>(tt_cha::value(t, uni_col, row)) : -1;
      if (second_col >= 0) codes.second_code = static_cast<std::int32_t>(tt_cha::value(t, second_col, row));
      codes.requested_index = index_col > 0 ? static_cast<std::int32_t>(tt_cha::value(t, index_col, row)) : -1;
      codes.name = name_col > 0 ? tt_cha::text(t, name_col, row) : std::string();
      convert(number, n, codes);
    }
  }
  // The third pass converts variants that no row lists under its own number. They get default
  // codes and no components. Searching all rows for each variant takes time that grows with the
  // square of the table.
  if (variant_col > 0) {
    for (std::int32_t row = 0; row < rows; ++row) {
      const long v = tt_cha::value(t, variant_col, row);
      if (v < 0) continue;
      bool listed = false;
      for (std::int32_t r = 0; r < rows && !listed; ++r) listed = tt_cha::value(t, code_col, r) == v;
      if (listed) continue;
      convert(v, 0, GlyphCodes{});
    }
  }
  // 13. Tables.
  std::string error;
  int units = p.units_per_em;
  // All glyphs must be in the map by now, since the tables are computed from it.
  if (generate_sfnt_tables(font, &cv, p.dropout, p.scan_type, units, -1, p.script.c_str(), p.unhinted,
                           p.source_mode, p.collection, 2, largest, name_flags, scale, map, out.font, error)) {
    std::printf("%s\n", error.c_str());
    return;
  }
  // 14. Vertical variants and kerning.
  if (variant_col > 0) {
    int st = build_mort_table(static_cast<int>(variants), map, out.font);
    // The GSUB table is attempted only when the mort table succeeded, so st keeps the first error.
    if (st == 0) st = build_gsub_vert_table(static_cast<int>(variants), map, out.font);
    if (st != 0) {
      std::printf("Error %d when generating MORT table.\n", st);
      return;
    }
  }
  {
    int st = 0;
    // Kerning given by the commands takes precedence; the metrics file is consulted only without
    // it, and only if its extension was recognised.
    if (p.kern_source != 0) {
      st = build_kern_table(0, p.kern_limit, scale, map, out.font, tt_commands().kerning);
    } else if (kern_kind != 0 && !options.kerning_from_spacing_only) {
      st = build_kern_table_from_metrics(kern_kind, p.kern_path.c_str(), p.cha_path.c_str(), 0, p.kern_limit,
                                         out.font);
    }
    if (st != 0) {
      std::printf("Error %d when generating KERN table.\n", st);
      return;
    }
  }
  // The printer's font header, from the PCLT keys of the KFM file.
  if (options.pclt_table) {
    // The keys come from the source font's metrics, so the source has to be still open here.
    if (const int st = make_pclt_table(out.font, font->finf)) {
      std::printf("Error %d when generating PCLT table.\n", st);
      return;
    }
  }
  // The name-to-glyph file and the font.
  if (const int st = write_name_to_gid_file(map, p.output_path)) {
    std::printf("Error %d while creating additional name 2 GID mapping file", st);
    return;
  }
  if (write_sfnt_font(out.font, p.output_path.c_str()) != 0) {
    std::printf("error in processing %s.\n", p.output_path.c_str());
    return;
  }
  std::printf("successful completion.\n");
}

}  // namespace

int open_qi_font_with_metrics(const char* source_path, const char* metrics_path, QI_FILE** font) {
  return open_qi_font_with_metrics(source_path, metrics_path, font, QI_OPTIONS{});
}

// Opens the font and reads the metrics into it. The result is null on failure, so a caller can
// rely on the pointer as well as on the status. On success the caller owns the file and has to
// close it.
int open_qi_font_with_metrics(const char* source_path, const char* metrics_path, QI_FILE** font,
                              const QI_OPTIONS& kfm_options) {
  if (!font) return 17;
  *font = nullptr;
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, source_path ? source_path : "", 60000, st);
  // An open that reports no error but gives no file is turned into status 17.
  if (st != 0 || !f) return st ? st : 17;
  const int ks = read_kfm_file(metrics_path, 1, &f->finf, kfm_options);
  // Only status 17 from the metrics is fatal. After other results, such as a metrics file that
  // could not be read, the font is still returned. The close has its own status variable so that
  // its outcome does not matter here.
  if (ks == 17) {
    int cs = 0;
    qifile_command(qi::kClose, f, source_path, 0, cs);
    return 17;
  }
  *font = f;
  return 0;
}

// With these options the source kind follows the extension, the metrics come from typeface 2, and
// that typeface's file is not used for kerning.
TTRunOptions tracing_tt_options() {
  TTRunOptions o;
  o.qb_by_extension = true;
  o.metrics_from_typeface2 = true;
  o.code_columns_with_qdnum = true;
  o.kerning_from_spacing_only = true;
  o.pclt_table = true;
  return o;
}

// Cuts the path so that folder, name and extension joined again give the original. The folder
// keeps its trailing separator and the extension its dot. The outputs are cleared first, so none
// of them may be the string passed as path.
void split_path(int separator_kind, const std::string& path, std::string& folder, std::string& name,
                std::string& extension) {
  folder.clear();
  name.clear();
  extension.clear();
  if (path == "." || path == "..") {
    folder = path;
    return;
  }
  const char separator = separator_kind == 1 ? '\\' : separator_kind == 2 ? ':' : '/';
  const std::size_t slash = path.find_last_of(separator);
  const std::size_t rest = slash == std::string::npos ? 0 : slash + 1;
  folder = path.substr(0, rest);
  const std::size_t dot = path.find_last_of('.');
  // A dot counts only after the last separator: /a/b.c/font has no extension, while /a/b.c/font.qi
  // gives font and .qi.
  const std::size_t end = dot != std::string::npos && dot >= rest ? dot : path.size();
  name = path.substr(rest, end - rest);
  extension = path.substr(end);
}

// The run_ functions read the command file themselves and close it afterwards.
int run_qi_to_truetype(TTCallback callback) { return run_commands(callback, TTRunOptions{}); }
int run_qb_to_truetype(TTCallback callback) {
  TTRunOptions o;
  o.qb_input = true;
  return run_commands(callback, o);
}
int run_truetype_commands(TTCallback callback, const TTRunOptions& options) { return run_commands(callback, options); }

// Unlike the run_ functions, this and the two below go straight to generate. The commands must
// have been read before, and closing the streams is left to the caller. The second argument is
// ignored.
void tt1(TTCallback callback, void*) { generate(callback, TTRunOptions{}); }
void qbtt(TTCallback callback, void*) {
  TTRunOptions o;
  o.qb_input = true;
  generate(callback, o);
}
void tt(TTCallback callback, const TTRunOptions& options) { generate(callback, options); }

// The run interface, the main routine with its collection mode, and the result lines.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "kern_truetype.h"
#include "sarnet.h"
#include "sarnet_run.h"
#include "sarnet_state.h"
#include "sfnt_font.h"
#include "ttc_file.h"

namespace {
// Indexed by the result code of a run, so the order is fixed: a text moved or inserted here
// changes what result_line reports for the codes after it.
const char* const kResultTexts[30] = {
    "OK",
    "IO error",
    "syntax error in type 1 file",
    "no memory available",
    "cannot find critical characters",
    "cannot open source file",
    "cannot read source file",
    "cannot open .cha file",
    "cannot read .cha file",
    "cannot close .cha file",
    "syntax error in .cha file",
    "cannot open .krn file",
    "cannot read .krn file",
    "cannot close .krn file",
    "syntax error in .krn file",
    "cannot compute kerning values",
    "cannot open or write target PFB",
    "cannot decrypt type 1 file",
    "cannot get character information",
    "cannot open KFM",
    "cannot open or write target PFM",
    "cannot open or write target AFM",
    "syntax error in truetype file",
    "cannot open or write target TTF",
    "cannot get spacing information for",
    "cannot open or write target SP",
    "syntax error in .sp file",
    "cannot find directory no",
    "syntax error in TTC file",
    "cannot open or write target TTC",
};

// Null and the empty string both count as not given.
bool given(const char* p) { return p && *p; }

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  // The first vsnprintf measures and uses up its argument list, so the second pass needs the copy
  // made beforehand.
  va_list a, b;
  va_start(a, fmt);
  va_copy(b, a);
  const int n = std::vsnprintf(nullptr, 0, fmt, a);
  va_end(a);
  // The measured length leaves out the terminating zero, hence size() + 1 in the second call. A
  // formatting error (negative n) or an empty text gives an empty string.
  std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, b);
  va_end(b);
  return s;
}

// Later assignments override earlier ones: a TrueType target replaces the metrics line, and an SP
// target replaces both. With a.ttf, no metrics target and collection font 2 the line is "a.ttf (2)
// OK !".
std::string success_line(const ResultPaths& p) {
  const char* ok = kResultTexts[0];
  std::string line;
  const bool metrics = given(p.metrics), pfb = given(p.pfb), pfm = given(p.pfm), ttf = given(p.ttf);
  if (metrics && pfb && pfm) line = format("%s, .pfb, .pfm %s !", p.metrics, ok);
  if (!metrics && pfb && pfm) line = format("%s, .pfm %s !", p.pfb, ok);
  if (metrics && !pfb && !pfm && !ttf) line = format("%s %s !", p.metrics, ok);
  if (ttf) {
    if (p.collection_font > 0)
      line = metrics ? format("%s, .tfm (%ld) %s !", p.ttf, p.collection_font, ok)
                     : format("%s (%ld) %s !", p.ttf, p.collection_font, ok);
    else
      line = metrics ? format("%s, .tfm %s !", p.ttf, ok) : format("%s %s !", p.ttf, ok);
  }
  if (given(p.sp)) line = format("%s %s !", p.sp, ok);
  return line;
}

const char* or_empty(const char* p) { return p ? p : ""; }

// The name beside the target with its extension (or none) replaced by the given one.
std::string derived_name(const char* target, const char* extension) {
  std::string name = or_empty(target);
  const auto slash = name.rfind('/');
  const auto dot = name.rfind('.');
  // A dot counts as the start of an extension when it lies in the last path component and is not
  // that component's first character: "out/a.ttf" with "inp" gives "out/a.inp", while "out.d/font"
  // gives "out.d/font.inp".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) name.resize(dot);
  return name + "." + extension;
}

// Turns a font reader's status into a run result, an index into kResultTexts; a status without a
// case of its own counts as a syntax error in the font.
int map_font_read(int st) {
  switch (st) {
    case 7002: return 3;
    case 7003: return 5;
    case 7004: return 6;
    default: return 22;
  }
}

// Puts the new kern table (the bytes of the converted font's) into every font of the
// collection; all of them then hold one copy. Without a table every font loses its own.
int merge_kern_table(TrueTypeCollection* ttc, const SfntTable* kern) {
  const std::uint32_t tag = sfnt_tag("kern");
  // Fonts of a collection may point to the same kern data, so the pointers are gathered in a set
  // and each block is freed once, after the loop. Clearing t->data first leaves the set as the
  // sole holder.
  std::set<std::uint8_t*> old;
  for (std::uint32_t i = 0; i < ttc->font_count; ++i) {
    SfntTable* t = nullptr;
    if (find_sfnt_table(ttc->fonts[i], tag, &t)) {
      old.insert(t->data);
      t->data = nullptr;
      remove_sfnt_table(ttc->fonts[i], tag);
    }
  }
  for (std::uint8_t* d : old) std::free(d);
  if (!kern) return 0;
  // Rounded up to a multiple of 4, with the calloc zeros as padding: 10 bytes take 12. An empty
  // table still gets 4 bytes, so a null result can only mean that memory ran out.
  const std::uint32_t rounded = (kern->length + 3u) & ~3u;
  auto* data = static_cast<std::uint8_t*>(std::calloc(rounded ? rounded : 4, 1));
  if (!data) return 3;
  std::memcpy(data, kern->data, kern->length);
  // Tracks who owns the new block: until a font has accepted it this function must free it,
  // afterwards it is released with the collection by free_ttc.
  bool taken = false;
  for (std::uint32_t i = 0; i < ttc->font_count; ++i) {
    // Same pointer, tag and length in every font: that is what find_shared_table_offset compares,
    // so the table is written to the file once. Checksum and offset are left 0 here and filled in
    // by write_ttc_header.
    SfntTable t{data, tag, 0, 0, kern->length};
    const int st = add_sfnt_table(ttc->fonts[i], &t);
    if (st != 0) {
      if (!taken) std::free(data);
      return st == 7002 ? 3 : 22;
    }
    taken = true;
  }
  if (!taken) std::free(data);
  return 0;
}
}  // namespace

// %4.4ld pads the code to four digits, so result 3 gives "!f0003! no memory available !".
std::string result_line(int result, const ResultPaths& p) {
  if (result == 0) return success_line(p);
  // Guards the table index below. Code 26 is reported as unknown although the table has a text for
  // it.
  if (result < 0 || result > 29 || result == 26) return format("!f%4.4ld! unknown error !", static_cast<long>(result));
  const long n = result;
  const char* text = kResultTexts[result];
  // The code decides which path the line names: codes 7 to 10 the .cha file, 11 to 14 the kerning
  // file, and so on. A new code without a case here falls to the default and names the source.
  switch (result) {
    case 1: case 3: case 15: return format("!f%4.4ld! %s !", n, text);
    case 4: return format("!f%4.4ld! %s in %s !", n, text, or_empty(p.source));
    case 18: return format("!f%4.4ld! %s from %s !", n, text, or_empty(p.source));
    case 27: return format("!f%4.4ld! %s : %s %ld!", n, or_empty(p.ttf), text, p.collection_font);
    case 7: case 8: case 9: case 10: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.cha));
    case 11: case 12: case 13: case 14: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.kerning));
    case 16: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.pfb));
    case 19: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.kfm));
    case 20: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.pfm));
    case 21: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.metrics));
    case 23: case 29: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.ttf));
    case 24: case 25: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.sp));
    default: return format("!f%4.4ld! %s : %s !", n, text, or_empty(p.source));  // 2, 5, 6, 17, 22, 28
  }
}

// The buffer must hold capacity + 1 bytes, because the terminating zero is stored behind up to
// capacity characters. A longer line is cut.
void put_result_message(const std::string& line, char* message, int capacity) {
  if (!message || capacity < 0) return;
  const std::size_t n = std::min(line.size(), static_cast<std::size_t>(capacity));
  std::memcpy(message, line.data(), n);
  message[n] = 0;
  // Trailing blanks are overwritten with zeros from the end, so a text of nothing but blanks
  // becomes empty.
  for (std::size_t i = n; i > 0 && message[i - 1] == ' '; --i) message[i - 1] = 0;
}

// Does one run and returns its result code. A plain run goes straight to zvsub_convert_. With a
// positive font number the font is extracted from the collection, converted through two work
// files, and its kern table is merged back into the collection. Each stage starts only while
// result is still 0, so the first failure is the one reported.
int zvsub_main_(char* source, char* extra, char* kfm, char* pfb_target, char* pfm_target, char* metrics_target,
                char* ttf_target, char* sp_target, char* cha, char* encoding_column, char* kerning, char* class_path,
                const float* point_size, const float* reference_size, const float* fraction, const int* pair_limit,
                const int* collection_font, char* message, const int* kana, const int capacities[12],
                int message_capacity) {
  (void)capacities;
  if (message && message_capacity >= 0) message[0] = 0;
  const long font_number = collection_font ? *collection_font : -1;
  const bool collection = font_number > 0;
  // The names the run works with; in collection mode the extracted font and the
  // converted one beside the target.
  std::string run_source = or_empty(source), run_ttf = or_empty(ttf_target);
  // The work files lie beside the target: "out/x.ttc" gives "out/x.inp" for the extracted font and
  // "out/x.out" for the converted one.
  const std::string inp = derived_name(ttf_target, "inp"), outp = derived_name(ttf_target, "out");
  TrueTypeCollection* ttc = nullptr;
  SfntFont* converted = nullptr;
  int result = 0;
  bool derived = false;
  if (collection) {
    const int st = read_ttc_file(&ttc, source);
    // Font numbers count from 1, so number 3 in a collection of 2 fonts gives 27. The number is
    // known to be positive here, which makes the unsigned comparison valid.
    if (st) result = st == 7002 ? 3 : st == 7003 ? 5 : st == 7004 ? 6 : 28;
    else if (static_cast<unsigned long>(font_number) > ttc->font_count) result = 27;
    else {
      // Set before the write, so that the work files are removed below even when writing the
      // extracted font fails.
      derived = true;
      run_source = inp;
      run_ttf = outp;
      if (write_sfnt_font(ttc->fonts[font_number - 1], inp.c_str()) != 0) result = 23;
    }
  }
  // Null number pointers fall back to the values runzvsub_init sets: 12 points for both sizes, a
  // fraction of 1 (100 percent) and 1000 pairs. An empty class path is passed as null.
  if (result == 0)
    result = zvsub_convert_(run_source.c_str(), extra, run_ttf.c_str(), pfb_target, pfm_target, kfm, metrics_target,
                            sp_target, cha, encoding_column, kerning, given(class_path) ? class_path : nullptr,
                            point_size ? *point_size : 12.0, reference_size ? *reference_size : 12.0,
                            fraction ? *fraction : 1.0, pair_limit ? *pair_limit : 1000, kana, collection);
  if (collection && derived) {
    unlink(inp.c_str());
    if (result == 0) {
      const int st = sarnet::read_sfnt_font(&converted, outp.c_str());
      if (st) result = map_font_read(st);
    }
    // Removed whether or not the conversion worked, but after the read above, which needs the
    // file.
    unlink(outp.c_str());
    if (result == 0) {
      SfntTable* kern = nullptr;
      // Just the kern table is taken from the converted font; the collection's other tables stay
      // as read. If the conversion left no kern table, the fonts lose theirs.
      const bool has = find_sfnt_table(converted, sfnt_tag("kern"), &kern) != 0;
      result = merge_kern_table(ttc, has ? kern : nullptr);
    }
    if (result == 0) {
      // From here on messages name the caller's files again. After an earlier failure in
      // collection mode they name the work files instead.
      run_source = or_empty(source);
      run_ttf = or_empty(ttf_target);
      if (write_ttc_file(ttc, ttf_target) != 0) result = 29;
    }
  }
  // The fields point into run_source and run_ttf, so those strings must not change or go away
  // before result_line has run.
  ResultPaths paths;
  paths.source = run_source.c_str();
  paths.kfm = or_empty(kfm);
  paths.pfb = or_empty(pfb_target);
  paths.pfm = or_empty(pfm_target);
  paths.metrics = or_empty(metrics_target);
  paths.ttf = run_ttf.c_str();
  paths.sp = or_empty(sp_target);
  paths.cha = or_empty(cha);
  paths.kerning = or_empty(kerning);
  paths.collection_font = font_number;
  if (result == 0 && collection) paths.ttf = or_empty(ttf_target);
  if (result == 27) paths.ttf = or_empty(ttf_target);
  put_result_message(result_line(result, paths), message, message_capacity);
  // Can go now, since merge_kern_table copied the kern bytes instead of taking over the converted
  // font's block.
  free_sfnt_font(&converted);
  free_ttc(&ttc);
  return result;
}

extern "C" {
// Returns 0, or 1 for a null block or lack of memory. The block's old content is overwritten, not
// freed, so one already in use must go through runzvsub_exit first.
int runzvsub_init(RunzvsubParams* p) {
  if (!p) return 1;
  std::memset(p, 0, sizeof *p);
  char** paths[12] = {&p->source,  &p->extra,          &p->kfm,     &p->pfb_target,
                      &p->pfm_target, &p->metrics_target, &p->ttf_target, &p->sp_target,
                      &p->cha,     &p->encoding_column, &p->kerning, &p->class_path};
  // The extra byte leaves room for the terminating zero. On a failure the pointers not yet reached
  // are null from the memset, so runzvsub_exit can release the partly filled block.
  for (char** path : paths)
    if (!(*path = static_cast<char*>(std::calloc(SARNET_PATH_CAPACITY + 1, 1)))) return runzvsub_exit(p), 1;
  if (!(p->message = static_cast<char*>(std::calloc(SARNET_MESSAGE_CAPACITY + 1, 1)))) return runzvsub_exit(p), 1;
  p->point_size = 12.0f;
  p->reference_size = 12.0f;
  p->kerning_percentage = 100.0f;
  p->pair_limit = 1000;
  p->collection_font = -1;
  p->kana = 0;
  for (int& c : p->path_capacity) c = SARNET_PATH_CAPACITY;
  p->message_capacity = SARNET_MESSAGE_CAPACITY;
  return 0;
}

// Returns the run's result code, or -1 for a null block, a value outside the codes of a run.
int runzvsub(RunzvsubParams* p, SarnetMessageProc callback) {
  if (!p) return -1;
  // Kept in a global, so runs share one callback, and it remains set after this call returns.
  sarnet::message_proc = callback;
  // The block keeps the caller's percentage; the run takes it as a fraction.
  const float fraction = p->kerning_percentage / 100.0f;
  int capacities[12];
  for (int i = 0; i < 12; ++i) capacities[i] = p->path_capacity[i];
  // Slot 11 is the class path, in the order runzvsub_init lists the paths.
  const bool no_class = !given(p->class_path);
  if (no_class) capacities[11] = 0;
  return zvsub_main_(p->source, p->extra, p->kfm, p->pfb_target, p->pfm_target, p->metrics_target, p->ttf_target,
                     p->sp_target, p->cha, p->encoding_column, p->kerning, no_class ? nullptr : p->class_path,
                     &p->point_size, &p->reference_size, &fraction, &p->pair_limit, &p->collection_font, p->message,
                     &p->kana, capacities, p->message_capacity);
}

// Frees the 13 buffers but not the block itself. The pointers are set to null, so a second call
// finds nothing to free.
int runzvsub_exit(RunzvsubParams* p) {
  if (!p) return 0;
  char** buffers[13] = {&p->source,  &p->extra,          &p->kfm,     &p->pfb_target, &p->pfm_target,
                        &p->metrics_target, &p->ttf_target, &p->sp_target, &p->cha,    &p->encoding_column,
                        &p->kerning, &p->class_path,     &p->message};
  for (char** b : buffers) {
    std::free(*b);
    *b = nullptr;
  }
  return 0;
}
}

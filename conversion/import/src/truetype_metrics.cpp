// KFM and TFM files of imported TrueType and OpenType fonts.
#include "truetype_metrics.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "cha_list.h"
#include "cmap_reader.h"
#include "font_names.h"
#include "gpos_kerning.h"
#include "truetype_reader.h"
#include "type1_program.h"
#include "whole_file.h"

namespace {
long round_away(double v) { return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5); }

// Every stat failure counts as absent, and a directory at the path counts as existing.
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A message goes to one destination, chosen in a fixed order: the text given as into, else the
// standard output, else the callback. With none of them set it is dropped, so a null callback is
// allowed. The string's address is kept, so the string has to outlive the object.
class Log {
 public:
  // Messages to the callback, to the standard output, or gathered into a text.
  Log(ImportMessageProc cb, bool to_stdout, std::string* into = nullptr) : cb_(cb), stdout_(to_stdout), into_(into) {}
  void operator()(const char* format, ...) const {
    // Messages are cut at 1023 characters, so a very long path or name can cost the end of the
    // text and the line break with it.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (into_) *into_ += text;
    else if (stdout_) std::fputs(text, stdout);
    else if (cb_) cb_(0, text);
  }

 private:
  ImportMessageProc cb_;
  bool stdout_;
  std::string* into_;
};

// Accepts the records of the Windows platform in Unicode BMP encoding and US English. Names stored
// just for other platforms or languages count as absent in the searches built on this test.
bool matches(const NameRecord& r, int id) {
  return r.platformID == 3 && r.encodingID == 1 && r.languageID == 1033 && r.nameID == id;
}

// Makes a name fit for one line of a text file: bytes above 127 and control characters, line
// breaks among them, become spaces one for one, so the length stays. A null string gives an empty
// one.
std::string ascii(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out)
    if (static_cast<unsigned char>(c) > 127 || static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

// The buffer has the 256 bytes that copy_name needs. An absent name and an empty one both come
// back as an empty text, so a caller that must tell them apart asks has_name first.
std::string name_of(const NameTable* names, int id) {
  char buffer[256];
  copy_name(names, id, buffer);
  return buffer;
}

// Tells whether a record exists at all, even one with an empty string. otf_kfm_lines uses this to
// leave a slot empty rather than fill it with a bare keyword.
bool has_name(const NameTable* names, int id) {
  if (!names) return false;
  for (std::uint16_t i = 0; i < names->count; ++i)
    if (matches(names->records[i], id)) return true;
  return false;
}

// The tables of the writers, looked up and parsed in one order.
struct Parsed {
  // A pointer stays null when its table is missing or its parser failed, and the writers test it
  // before they use a field. The destructor frees what was read on every return path, so the
  // struct must not be copied: both copies would free the same records.
  HeadTable* head = nullptr;
  Os2Table* os2 = nullptr;
  HheaTable* hhea = nullptr;
  NameTable* name = nullptr;
  PostTable* post = nullptr;
  KernTable* kern = nullptr;
  CmapTable* cmap = nullptr;
  int error = 0;
  ~Parsed() {
    free_head_table(&head);
    free_os2_table(&os2);
    free_hhea_table(&hhea);
    free_name_table(&name);
    free_post_table(&post);
    free_kern_table(&kern);
    free_cmap_table(&cmap);
  }

  // 0, or the status of the first parser that failed. A table that cannot be read is
  // reported and left out as a missing one is, so the other tables' lines are written.
  int read(const SfntFont* font, const Log& log, bool kern_and_cmap) {
    const std::uint8_t* d;
    std::uint32_t n;
    struct Step {
      const char* tag;
      const char* missing;
      const char* label;
    };
    // The order of the steps fixes the order of the warnings and which failure is returned as the
    // first one. The null message of cmap means that its absence is not reported here; ttf2tfm
    // reports it when it looks for the format-4 subtable.
    const Step steps[] = {{"head", "Warning: cannot get Font Header Table !!!\n", "Font Header"},
                          {"OS/2", "Warning: cannot get OS/2 Table !!!\n", "OS/2"},
                          {"hhea", "Warning: cannot get HHEA Table !!!\n", "HHEA"},
                          {"name", "Warning: cannot get NAME Table !!!\n", "NAME"},
                          {"post", "Warning: cannot get POST Table !!!\n", "POST"},
                          {"kern", "Warning: cannot get KERN Table !!!\n", "KERN"},
                          {"cmap", nullptr, "CMAP"}};
    for (const Step& s : steps) {
      // The KFM writers pass false for kern_and_cmap, so for them these two tables are neither
      // parsed nor reported.
      const bool late = !std::strcmp(s.tag, "kern") || !std::strcmp(s.tag, "cmap");
      if (late && !kern_and_cmap) continue;
      // Packs the four letters into the big-endian number used as the directory key: "head"
      // becomes 0x68656164.
      const std::uint32_t tag = byteio::load_u32be(reinterpret_cast<const std::uint8_t*>(s.tag));
      if (!sfnt_table_data(font, tag, &d, &n)) {
        if (s.missing) log("%s", s.missing);
        continue;
      }
      int st = 0;
      if (!std::strcmp(s.tag, "head")) st = parse_head_table(d, n, &head);
      else if (!std::strcmp(s.tag, "OS/2")) st = parse_os2_table(d, n, &os2);
      else if (!std::strcmp(s.tag, "hhea")) st = parse_hhea_table(d, n, &hhea);
      else if (!std::strcmp(s.tag, "name")) st = parse_name_table(d, n, &name);
      else if (!std::strcmp(s.tag, "post")) st = parse_post_table(d, n, &post);
      else if (!std::strcmp(s.tag, "kern")) st = parse_kern_table(d, n, &kern);
      else st = read_cmap_table(d, n, &cmap);
      // A parser such as parse_head_table allocates its record before it checks the table, so a
      // failure can leave a zeroed or partly filled one behind. Freeing it nulls the pointer;
      // otherwise the writers would print its zeros as real metrics.
      if (st != 0) {
        // Later failures are logged but do not replace the first status. A missing table is no
        // error and leaves the status alone.
        if (!error) error = st;
        log("Warning: cannot read %s Table (status %d), its lines are left out !!!\n", s.label, st);
        // a record that failed is not used
        if (!std::strcmp(s.tag, "head")) free_head_table(&head);
        else if (!std::strcmp(s.tag, "OS/2")) free_os2_table(&os2);
        else if (!std::strcmp(s.tag, "hhea")) free_hhea_table(&hhea);
        else if (!std::strcmp(s.tag, "name")) free_name_table(&name);
        else if (!std::strcmp(s.tag, "post")) free_post_table(&post);
        else if (!std::strcmp(s.tag, "kern")) free_kern_table(&kern);
        else free_cmap_table(&cmap);
      }
    }
    return error;
  }
};

// Lines made here are cut at 1023 characters.
std::string fmt(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Opens a metrics file, "_1" appended when the path exists. The file is written beside
// its path and takes it when complete (close_metrics).
std::unique_ptr<whole_file::Replacement> open_metrics(const char* path, const char* who, const char* what,
                                                      const Log& log) {
  std::string p = path ? path : "";
  // The suffix goes after the extension, so "a.kfm" becomes "a.kfm_1". From here on p is the name
  // used for the file and in the messages.
  if (exists(p)) {
    const std::string q = p + "_1";
    log("%s: %s exists already, trying to create %s\n", who, p.c_str(), q.c_str());
    p = q;
  }
  auto file = std::make_unique<whole_file::Replacement>(p);
  // The null result tells the caller that there is nothing to write or close; the callers raise
  // their own failure flag then.
  if (!file->stream()) {
    log(!std::strcmp(who, "ttf2kfm") ? "ttf2kfm: failed to open %s\n" : " ttf2tfm: failed to open %s\n", p.c_str());
    return nullptr;
  }
  log("%s: created %s file %s\n", who, what, p.c_str());
  return file;
}

// Puts a complete metrics file in place; a failure is reported and flagged.
void close_metrics(whole_file::Replacement& file, const char* who, const Log& log, int* failed) {
  // The flag is raised on failure but not cleared on success, so an earlier failure, such as a
  // font without a format-4 cmap in ttf2tfm, stays flagged after the file has been put in place.
  if (file.commit()) return;
  log("%s: failed to write %s\n", who, file.target().c_str());
  *failed = 1;
}

// A box in font units. It starts as not found with all edges 0, so assigning a fresh Box answers
// like a character the font lacks.
struct Box {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, not_found = 1;
};
// A character the cmap does not map counts as not found here (its box would be that of
// glyph 0, the .notdef glyph, which says nothing of the font's heights and underline).
Box box_of(const SfntFont* font, int code) {
  Box b;
  get_char_glyph_box(font, static_cast<std::uint32_t>(code), &b.x0, &b.x1, &b.y0, &b.y1, &b.not_found);
  const std::uint8_t* d;
  std::uint32_t n;
  CmapTable* cmap = nullptr;
  // The box call reports success for an unmapped code as well, because glyph 0 has a location of
  // its own, and it does not hand back the glyph number. The cmap is therefore read again here,
  // and index 0 turns the answer into a fresh, not found box.
  if (!b.not_found && sfnt_table_data(font, sfnt_tag("cmap"), &d, &n) && read_cmap_table(d, n, &cmap) == 0 &&
      cmap_format4_glyph_index(cmap, static_cast<std::uint32_t>(code)) == 0)
    b = Box();
  free_cmap_table(&cmap);
  return b;
}

// The `post` table gives the top of the underline stroke; the metrics files give its
// middle, as AFM files and Type 1 fonts do (the exports turn it back into the top for
// the `post` table they write).
double underline_middle(const PostTable& post) { return post.underlinePosition - post.underlineThickness / 2.0; }

// The OS/2, hhea and head lines common to both writers, in the block's slot order
// (slot, line).
std::vector<std::pair<int, std::string>> common_lines(const Parsed& p, double s) {
  // Values stay doubles until this one rounding at the end, so the half units of an underline
  // middle are not lost before scaling.
  auto sc = [&](double v) { return round_away(v * s); };
  std::vector<std::pair<int, std::string>> l;
  // Each entry pairs a slot index with its text. Slots 6 to 8 are made here, and those of a
  // missing table are left out; otf_kfm_lines copies the entries into its block.
  if (p.os2) l.push_back({6, fmt("Descender %ld", sc(p.os2->sTypoDescender))});
  if (p.post) {
    l.push_back({7, fmt("UnderlinePosition %ld", sc(underline_middle(*p.post)))});
    l.push_back({8, fmt("UnderlineThickness %ld", sc(p.post->underlineThickness))});
  }
  return l;
}
}  // namespace

// Writes one line for each matching record, so duplicate records repeat the line and a font
// without a match gets none. A null table or file is ignored.
void write_name_lines(const NameTable* names, int nameID, const char* keyword, std::FILE* file) {
  if (!names || !file) return;
  for (std::uint16_t i = 0; i < names->count; ++i)
    if (matches(names->records[i], nameID))
      std::fprintf(file, "%s %s\n", keyword, ascii(names->records[i].string).c_str());
}

// The buffer must hold 256 bytes and is set to empty first, which is what a caller sees when
// nothing matches. The loop does not stop at a match, so the last matching record wins; names
// longer than 255 characters are cut.
void copy_name(const NameTable* names, int nameID, char* buffer) {
  buffer[0] = 0;
  if (!names) return;
  for (std::uint16_t i = 0; i < names->count; ++i)
    if (matches(names->records[i], nameID)) {
      std::snprintf(buffer, 256, "%s", ascii(names->records[i].string).c_str());
    }
}

// Writes the KFM file from top to bottom, leaving out the lines of tables that could not be read.
// Such gaps are logged but do not raise the failure flag, which reports that the file could not be
// opened or put in place.
void ttf2kfm(const SfntFont* font, const char* kfmPath, int bodySize, ImportMessageProc callback,
             int* failed) {
  const Log log(callback, false);
  *failed = 0;
  // A size of 0 or less selects the default body of 15000 units.
  if (bodySize < 1) bodySize = 15000;
  const auto file = open_metrics(kfmPath, "ttf2kfm", "kfm", log);
  if (!file) {
    *failed = 1;
    return;
  }
  std::FILE* f = file->stream();
  std::fprintf(f, "StartFontMetrics\n");
  Parsed p;
  p.read(font, log, false);
  // Without a head table, or with an em of 0, 2048 units are assumed, which also keeps the next
  // line from dividing by zero.
  const int units = p.head && p.head->unitsPerEm >= 1 ? p.head->unitsPerEm : 2048;
  // Font units to body units: with a body of 15000 and an em of 2048 the factor is about 7.324, so
  // a height of 1466 is written as 10737.
  const double s = static_cast<double>(bodySize) / units;
  auto sc = [&](double v) { return round_away(v * s); };
  // Stands in for a height the font cannot give. It is already in body units, 10000 for a body of
  // 15000, so it must not go through sc.
  const long two_thirds = round_away(2.0 * bodySize / 3.0);
  // The codes are H, 5, x and the underscore. The tops of the first three give the heights below,
  // and the underscore's box gives the underline lines.
  const Box H = box_of(font, 72), five = box_of(font, 53), xb = box_of(font, 120), under = box_of(font, 95);
  const NameTable* n = p.name;
  write_name_lines(n, 0, "Copyright", f);
  write_name_lines(n, 0, "Notice", f);
  if (p.head) std::fprintf(f, "Version %6.4f\n", fixed_to_double(p.head->fontRevision));
  write_name_lines(n, 6, "FontName", f);
  // Written whenever the name table could be read, even when the family or style record is absent;
  // that part of the line is then blank.
  if (n) std::fprintf(f, "FullName %s %s\n", name_of(n, 1).c_str(), name_of(n, 2).c_str());
  if (p.post) std::fprintf(f, "IsFixedPitch %s\n", p.post->isFixedPitch ? "true" : "false");
  // Ascender and CapHeight both take the top of the H, not an ascender field of OS/2 or hhea,
  // which have lines of their own further down.
  std::fprintf(f, "Ascender %ld\n", H.not_found ? two_thirds : sc(H.y1));
  if (p.os2) std::fprintf(f, "Descender %ld\n", sc(p.os2->sTypoDescender));
  if (p.post) {
    // With a top of -100 and a thickness of 50 the middle is -125 font units, which a body of
    // 15000 on an em of 2048 turns into -916.
    std::fprintf(f, "UnderlinePosition %ld\n", sc(underline_middle(*p.post)));
    std::fprintf(f, "UnderlineThickness %ld\n", sc(p.post->underlineThickness));
  }
  std::fprintf(f, "Bodysize %d\n", bodySize);
  std::fprintf(f, "CapHeight %ld\n", H.not_found ? two_thirds : sc(H.y1));
  std::fprintf(f, "FigureSize %ld\n", five.not_found ? two_thirds : sc(five.y1));
  std::fprintf(f, "XHeight %ld\n", xb.not_found ? two_thirds : sc(xb.y1));
  if (n) {
    char mac[256];
    make_mac_file_name(mac, name_of(n, 6).c_str());
    std::fprintf(f, "MacFileName %s\n", mac);
    // Family and style are joined without a space here, unlike in FullName.
    std::fprintf(f, "FondName %s%s\n", name_of(n, 1).c_str(), name_of(n, 2).c_str());
  }
  if (p.head) std::fprintf(f, "MacStyle %d\n", p.head->macStyle);
  if (p.os2) {
    std::fprintf(f, "FondAscender %ld\n", sc(p.os2->sTypoAscender));
    std::fprintf(f, "FondDescender %ld\n", sc(p.os2->sTypoDescender));
    std::fprintf(f, "FondLeading %ld\n", sc(p.os2->sTypoLineGap));
  }
  write_name_lines(n, 1, "FaceName", f);
  if (p.os2) {
    // The integer division keeps the hundreds: a weight of 700 is written as 7, and 250 as 2.
    std::fprintf(f, "PCWeight %d\n", p.os2->usWeightClass / 100);
    std::fprintf(f, "PitchAndFamily Dontcare\n");
    std::fprintf(f, "SubScript %ld\n", sc(p.os2->ySubscriptYOffset));
    std::fprintf(f, "SubScriptSize %ld\n", sc(p.os2->ySubscriptYSize));
    std::fprintf(f, "SubscriptXSize %ld\n", sc(p.os2->ySubscriptXSize));
    std::fprintf(f, "SuperScript %ld\n", sc(p.os2->ySuperscriptYOffset));
    std::fprintf(f, "SuperScriptSize %ld\n", sc(p.os2->ySuperscriptYSize));
    std::fprintf(f, "SuperscriptXSize %ld\n", sc(p.os2->ySuperscriptXSize));
  }
  {
    // The underscore's own stroke is measured. With y0 at -150 and y1 at -100 the middle is -125
    // and the width 50, so the lower stroke of the double underline below lies at -125 - 3 * 50 =
    // -275.
    const double mid = (under.y0 + under.y1) / 2.0, wide = under.y1 - under.y0;
    const bool nf = under.not_found != 0;
    struct U {
      const char* key;
      double value;
      long fallback;
    };
    // The value column is in font units and is scaled when printed; the fallback column is already
    // in body units and is printed as it is. The fractions over 15000 keep the defaults in
    // proportion: a body of 7500 halves 792 to 396.
    const U lines[] = {
        {"UnderlineOffset", mid, two_thirds},
        {"UnderlineWidth", wide, round_away(bodySize / 15.0)},
        {"DoubleUpperUnderlineOffset", mid, round_away(bodySize * 1591.0 / 15000.0)},
        {"DoubleUpperUnderlineWidth", wide, round_away(bodySize * 792.0 / 15000.0)},
        {"DoubleLowerUnderlineOffset", mid - 3 * wide, round_away(bodySize * -5103.0 / 15000.0)},
        {"DoubleLowerUnderlineWidth", wide, round_away(bodySize / 15.0)},
    };
    for (const U& u : lines) {
      std::fprintf(f, "%s %ld\n", u.key, nf ? u.fallback : sc(u.value));
      if (nf) log("underscore not found, using default %s\n", u.key);
    }
  }
  if (p.os2) {
    std::fprintf(f, "StrikeOutOffset %ld\n", sc(p.os2->yStrikeoutPosition));
    std::fprintf(f, "StrikeOutWidth %ld\n", sc(p.os2->yStrikeoutSize));
    std::fprintf(f, "InternalLeading %ld\n", sc(p.os2->sTypoLineGap));
    std::fprintf(f, "ExternalLeading %ld\n", sc(p.os2->sTypoLineGap));
  }
  // italicAngle is a 16.16 fixed number of degrees, and the line gives tenths of a degree: -12
  // degrees, stored as -786432, is written as -120. The angle does not depend on the body size, so
  // sc is not used.
  if (p.post) std::fprintf(f, "Slant %ld\n", round_away(p.post->italicAngle * 10.0 / 65535.0));
  write_name_lines(n, 1, "FontFamilyName", f);
  write_name_lines(n, 1, "FamilyName", f);
  write_name_lines(n, 2, "SubfamilyName", f);
  write_name_lines(n, 3, "TrueTypeID", f);
  if (p.os2) {
    const Os2Table& o = *p.os2;
    std::fprintf(f, "WidthClass %d\n", o.usWidthClass);
    // The two bytes are printed apart as class and subclass, so 0x0805 gives "8 5". The masks keep
    // the sign extension of a negative value out of the result.
    std::fprintf(f, "FamilyClass %d %d\n", (o.sFamilyClass >> 8) & 0xFF, o.sFamilyClass & 0xFF);
    std::fprintf(f, "Panose %d %d %d %d %d %d %d %d %d %d\n", o.panose[0], o.panose[1], o.panose[2],
                 o.panose[3], o.panose[4], o.panose[5], o.panose[6], o.panose[7], o.panose[8], o.panose[9]);
    // The precision of 4 is needed because the vendor field is four raw bytes with no terminating
    // zero.
    std::fprintf(f, "VendID %.4s\n", o.achVendID);
    std::fprintf(f, "TypoAscender %ld\n", sc(o.sTypoAscender));
    std::fprintf(f, "TypoDescender %ld\n", sc(o.sTypoDescender));
    std::fprintf(f, "TypoLineGap %ld\n", sc(o.sTypoLineGap));
  }
  if (p.hhea) {
    std::fprintf(f, "AscenderHHEA %ld\n", sc(p.hhea->ascender));
    std::fprintf(f, "DescenderHHEA %ld\n", sc(p.hhea->descender));
    std::fprintf(f, "LineGapHHEA %ld\n", sc(p.hhea->lineGap));
  }
  if (p.head) std::fprintf(f, "LowestRecPpem %d\n", p.head->lowestRecPPEM);
  if (p.os2) {
    std::fprintf(f, "XavgCharWidth %ld\n", sc(p.os2->xAvgCharWidth));
    std::fprintf(f, "WinAscent %ld\n", sc(p.os2->usWinAscent));
    std::fprintf(f, "WinDescent %ld\n", sc(p.os2->usWinDescent));
    std::fprintf(f, "FsType %d\n", p.os2->fsType);
  }
  std::fprintf(f, "EndFontMetrics\n");
  close_metrics(*file, "ttf2kfm", log, failed);
}

namespace {
// The KPX lines of glyph pairs: a glyph stands for every character code the format-4
// subtable gives it (hyphen and soft hyphen share one glyph), so a pair gives a line for
// each pair of the names of those codes; a name is written once. A glyph without a code
// cannot be named: such pairs are counted and left out, or (the kern table's way) named
// as code 0.
template <class Name>
class PairNames {
 public:
  // The code lists are built once for the whole run. names() indexes them without a bounds check
  // by a 16-bit glyph number, and 0x10000 matches the full range of such numbers.
  PairNames(const CmapTable* cmap, const Name& glyph_name, bool code_zero)
      : codes_(cmap_format4_codes_by_glyph(cmap, 0x10000)), glyph_name_(glyph_name), code_zero_(code_zero) {}
  // False when either glyph has no code.
  bool lines(std::uint16_t left, std::uint16_t right, int value, std::vector<std::string>& out) {
    // Both references stay valid although the second call may insert a new glyph, because a
    // std::map does not move its elements. A container that moves them, such as a vector, would
    // leave l dangling.
    const std::vector<std::string>&l = names(left), &r = names(right);
    if (l.empty() || r.empty()) return false;
    // Every left name is paired with every right name: a left glyph with two names and a right
    // glyph with three give six lines, all with the same value.
    for (const std::string& a : l)
      for (const std::string& b : r) out.push_back("KPX " + a + " " + b + " " + std::to_string(value) + "\n");
    return true;
  }

 private:
  const std::vector<std::string>& names(std::uint16_t glyph) {
    // The names of a glyph are worked out at its first use and kept, since the same glyph usually
    // stands in many pairs. An empty result is kept too, so a glyph without a code is not looked
    // up again.
    auto [it, fresh] = names_.try_emplace(glyph);
    if (fresh)
      for (std::uint32_t code : codes_[glyph]) {
        std::string n = glyph_name_(code);
        // Two codes can lead to the same name through the layout table; the search drops the
        // repeat while the order of the codes is kept.
        if (std::find(it->second.begin(), it->second.end(), n) == it->second.end()) it->second.push_back(std::move(n));
      }
    if (fresh && it->second.empty() && code_zero_) it->second.push_back(glyph_name_(0));
    return it->second;
  }
  std::vector<std::vector<std::uint32_t>> codes_;
  // Held by reference, so the naming function has to live as long as this object; in ttf2tfm it is
  // a local that outlives both uses.
  const Name& glyph_name_;
  bool code_zero_;
  std::map<std::uint16_t, std::vector<std::string>> names_;
};

// Without a kern table the pairs come from the GPOS 'kern' feature (OpenType fonts kern
// there), in the kern table's form.
template <class Name>
void write_gpos_pairs(const SfntFont* font, const Parsed& p, std::FILE* f, const Log& log, const Name& glyph_name) {
  const std::uint8_t* d;
  std::uint32_t n;
  if (!sfnt_table_data(font, sfnt_tag("GPOS"), &d, &n)) return;
  const GposKerning k = read_gpos_kerning(d, n);
  if (k.damaged) log("Warning: %d damaged parts of the GPOS table left out\n", k.damaged);
  if (k.class_zero) log("Warning: %d GPOS class-0 kerning values not listed as pairs\n", k.class_zero);
  // Leaving before anything is printed means that a font without GPOS pairs gets no empty kerning
  // block.
  if (k.pairs.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(k.pairs.size());
  // Counts pairs, while the number logged and written below counts lines, which can be larger when
  // glyphs have several names.
  std::size_t unnamed = 0;
  PairNames<Name> names(p.cmap, glyph_name, false);
  for (const GposKernPair& q : k.pairs)
    if (!names.lines(q.left, q.right, q.value, lines)) ++unnamed;
  log("%zu kerning pairs read from the GPOS table\n", lines.size());
  if (unnamed) log("Warning: %zu GPOS kerning pairs of glyphs without a character code left out\n", unnamed);
  std::fprintf(f, "StartKernData\n");
  // The count stands ahead of the lines, which is why they are all gathered in memory before the
  // first one is written.
  std::fprintf(f, "StartKernPairs %zu\n", lines.size());
  for (const std::string& line : lines) std::fputs(line.c_str(), f);
  std::fprintf(f, "EndKernPairs\n");
  std::fprintf(f, "EndKernData\n");
}
}  // namespace

// Writes the TFM file: the header lines, then the character metrics when a layout table gives the
// names, then the kerning. Values that go through sc are brought to an em of 2048. Without a
// format-4 cmap the file is still closed properly, but the failure flag is raised.
void ttf2tfm(const SfntFont* font, const char* tfmPath, const char* chaPath,
             ImportMessageProc callback, int* failed) {
  const Log log(callback, false);
  *failed = 0;
  const auto file = open_metrics(tfmPath, "ttf2tfm", "tfm", log);
  if (!file) {
    *failed = 1;
    return;
  }
  std::FILE* f = file->stream();
  std::fprintf(f, "StartFontMetrics 3.0\n");
  Parsed p;
  CHALIST cha;
  chalist_init(&cha);
  // Every exit after this point has to go through end: it writes the closing line, puts the file
  // in place and frees the layout list. It works on the list initialised just above, so that call
  // must come first.
  auto end = [&] {
    std::fprintf(f, "EndFontMetrics\n");
    close_metrics(*file, "ttf2tfm", log, failed);
    chalist_free(&cha);
  };
  p.read(font, log, true);
  if (!cmap_find_subtable(p.cmap, 4)) {
    log("Warning: cannot find CMAP 4 Table !!!\n");
    *failed = 1;
    return end();
  }
  const int units = p.head && p.head->unitsPerEm >= 1 ? p.head->unitsPerEm : 2048;
  // An em of 1000 gives a factor of 2.048, so a height of 700 is written as 1434; with an em of
  // 2048 the values pass unchanged.
  const double s = 2048.0 / units;
  auto sc = [&](double v) { return round_away(v * s); };
  const long two_thirds = round_away(2.0 * 2048 / 3.0);
  std::fprintf(f, "Comment The following values apply to\n");
  std::fprintf(f, "Comment UnitsPerEm %d\n", units);
  std::fprintf(f, "Comment Written by the font import of the Korrin type-production suite\n");
  {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::fprintf(f, "Comment Creation Date: %d/%d/%d\n", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  }
  write_name_lines(p.name, 6, "FontName", f);
  if (p.post) {
    std::fprintf(f, "IsFixedPitch %s\n", p.post->isFixedPitch ? "true" : "false");
    std::fprintf(f, "UnderlinePosition %ld\n", sc(underline_middle(*p.post)));
    std::fprintf(f, "UnderlineThickness %ld\n", sc(p.post->underlineThickness));
  }
  if (p.head) std::fprintf(f, "Version %6.4f\n", fixed_to_double(p.head->fontRevision));
  write_name_lines(p.name, 0, "Notice", f);
  const Box H = box_of(font, 72), xb = box_of(font, 120);
  std::fprintf(f, "CapHeight %ld\n", H.not_found ? two_thirds : sc(H.y1));
  std::fprintf(f, "XHeight %ld\n", xb.not_found ? two_thirds : sc(xb.y1));
  if (p.os2) std::fprintf(f, "Descender %ld\n", sc(p.os2->sTypoDescender));
  std::fprintf(f, "Ascender %ld\n", H.not_found ? two_thirds : sc(H.y1));

  // Names through the layout table.
  bool named = false;
  // The chain below finds the two columns as a side effect of its tests. named becomes true just
  // when the file was read and both columns exist, so glyph_name can use the indexes without
  // testing them again.
  int cName = -1, cUni = -1;
  if (!chaPath || !*chaPath) {
    log("Warning: no CHA file specified, using Unicode names in tfm file !!!\n");
  } else if (chalist_read(chaPath, &cha) != 0) {
    log("Error during read CHA file %s, using Unicode names in tfm file\n", chaPath);
  } else if ((cName = chalist_find_key(cha, "PSName")) < 0) {
    log("Column PSName missing in CHA file %s, using Unicode names in tfm file.\n", chaPath);
  } else if ((cUni = chalist_find_key(cha, "UNINum")) < 0) {
    log("Column UNINum missing in CHA file %s, using Unicode names in tfm file\n", chaPath);
  } else {
    named = true;
  }
  // Looks the code up in the UNINum column and takes the PSName entry of its row. Without a layout
  // table, or without a hit, the name is built from the code in at least four hex digits: 0x41
  // gives "UNI0041".
  auto glyph_name = [&](std::uint32_t uni) {
    if (named) {
      std::int16_t count = 0;
      const char* result = nullptr;
      const std::int32_t key = static_cast<std::int32_t>(uni);
      chalist_lookup(cha, cUni, cName, &key, &count, &result, 1);
      if (count > 0 && result) return std::string(result);
    }
    return fmt("UNI%04x", uni);
  };

  // The character metrics are written just with names from the layout table. Without them the
  // function goes on to the kerning, whose names then come from the codes.
  if (named) {
    const std::uint8_t* d;
    std::uint32_t len;
    MaxpTable* maxp = nullptr;
    HmtxTable* hmtx = nullptr;
    bool ok = true;
    if (!sfnt_table_data(font, sfnt_tag("maxp"), &d, &len)) {
      log("Warning: cannot get MAXP Table !!!\n");
      ok = false;
    } else if (parse_maxp_table(d, len, &maxp) != 0) {
      ok = false;
    }
    // glyf and loca are tested for presence alone; their bytes are fetched again inside the glyph
    // loop.
    if (ok && !sfnt_table_data(font, sfnt_tag("glyf"), &d, &len)) {
      log("Warning: cannot get GLYPH_DATA_TABLE  !!!\n");
      ok = false;
    }
    if (ok && !sfnt_table_data(font, sfnt_tag("loca"), &d, &len)) {
      log("Warning: cannot get LOCA Table !!!\n");
      ok = false;
    }
    // The advances are optional: if hhea or hmtx is missing or cannot be parsed, hmtx stays null
    // and the width is taken from the box below. maxp is set here because ok is still true.
    if (ok && p.hhea && sfnt_table_data(font, sfnt_tag("hmtx"), &d, &len))
      if (parse_hmtx_table(d, len, maxp->numGlyphs, p.hhea->numberOfHMetrics, &hmtx) != 0) free_hmtx_table(&hmtx);
    if (ok && p.head) {
      const int ng = maxp->numGlyphs;
      // One walk of the character map for all glyphs: a search per glyph costs the glyph
      // count times the map's codes, minutes on a map of many long segments.
      const std::vector<std::uint32_t> all = cmap_format4_codes_for_glyphs(p.cmap);
      std::vector<std::uint32_t> uni(ng);
      int count = 0;
      for (int g = 0; g < ng; ++g) {
        // A glyph is represented by a single code here, unlike in the kerning lines. 0 and 0xFFFF
        // mean that it has no usable one; the writing loop skips by the same test, so the
        // announced count matches the lines.
        uni[g] = all[static_cast<std::uint16_t>(g)];
        if (uni[g] != 0 && uni[g] != 0xFFFF) ++count;
      }
      std::fprintf(f, "StartCharMetrics %d \n", count);
      for (int g = 0; g < ng; ++g) {
        if (uni[g] == 0 || uni[g] == 0xFFFF) continue;
        std::uint32_t a = 0, e = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Ten bytes are the glyph header, the contour count and the four box edges. A glyph with
        // no outline, such as a space, or one whose location cannot be read keeps a box of zeros
        // but still gets its line.
        if (get_glyph_location(font, g, ng, p.head->indexToLocFormat, &a, &e) >= 0 && e - a >= 10) {
          const std::uint8_t* glyf;
          sfnt_table_data(font, sfnt_tag("glyf"), &glyf, &len);
          auto s16 = [&](std::uint32_t o) { return byteio::load_s16be(glyf + a + o); };
          x0 = s16(2);
          y0 = s16(4);
          x1 = s16(6);
          y1 = s16(8);
        }
        // The advance of the glyph (not its box width).
        const int wx = hmtx ? hmtx->metrics[g].advanceWidth : x1 - x0;
        std::fprintf(f, "C %d ; WX %d ; N %s ; B %d %d %d %d;\n", -1, wx, glyph_name(uni[g]).c_str(), x0, y0, x1, y1);
      }
      std::fprintf(f, "EndCharMetrics\n");
    }
    free_maxp_table(&maxp);
    free_hmtx_table(&hmtx);
  }

  // A readable kern table takes precedence: GPOS is not consulted even when none of the kern
  // subtables has format 0.
  if (p.kern) {
    PairNames<decltype(glyph_name)> names(p.cmap, glyph_name, true);
    std::fprintf(f, "StartKernData\n");
    for (std::uint32_t i = 0; i < p.kern->nTables; ++i) {
      const KernSubtable& k = p.kern->subtables[i];
      if (k.format != 0) {
        log("   Kerning Table Format %d not implemented yet\n", k.format);
        continue;
      }
      // A format-0 body opens with four words, the pair count first, and each pair takes three
      // words: left, right and value. Pair 2 therefore starts at word 4 + 3 * 2 = 10.
      // parse_kern_table has already lowered the count to what the body holds.
      const std::uint32_t pairs = k.nWords >= 4 ? k.body[0] : 0;
      std::vector<std::string> lines;
      for (std::uint32_t q = 0; q < pairs; ++q) {
        const std::uint16_t* t = k.body + 4 + 3 * q;
        // The cast restores the sign: the word 0xFFCE is a kerning of -50. The result can be
        // ignored, because with code_zero set each glyph has at least one name.
        names.lines(t[0], t[1], static_cast<std::int16_t>(t[2]), lines);
      }
      std::fprintf(f, "StartKernPairs %zu\n", lines.size());
      for (const std::string& line : lines) std::fputs(line.c_str(), f);
      std::fprintf(f, "EndKernPairs\n");
    }
    std::fprintf(f, "EndKernData\n");
  } else {
    write_gpos_pairs(font, p, f, log, glyph_name);
  }
  end();
}

namespace {
// The tables of a damaged file that lie inside it with a tag of text, read as a font of
// their own (a cut file keeps its information tables at the front): the directory is
// compacted in place, so the table offsets stay valid. 0 and the font, else a status.
int read_tables_inside(const char* path, SfntFont** font) {
  // Too short a buffer, as after a failed read, ends with status 7004 on the size test.
  std::vector<std::uint8_t> b;
  t1::read_whole_file(path, b, true);
  if (b.size() < 12) return 7004;
  const unsigned n = byteio::load_u16be(&b[4]);
  unsigned kept = 0;
  for (unsigned i = 0; i < n && 12 + 16 * (i + 1) <= b.size(); ++i) {
    const std::uint8_t* e = &b[12 + 16 * i];
    const std::uint32_t offset = byteio::load_u32be(e + 8), length = byteio::load_u32be(e + 12);
    bool text = true;
    for (int k = 0; k < 4; ++k) text = text && e[k] >= 0x20 && e[k] < 0x7F;
    // The offset is tested first, so the subtraction cannot wrap below zero for an offset behind
    // the end of the file.
    if (!text || offset > b.size() || b.size() - offset < length) continue;
    // kept never exceeds i, so an entry moves to its own place or further forward and no unread
    // entry is overwritten. With three entries of which the second is cut off, the third lands in
    // place 1 and kept ends as 2.
    std::memmove(&b[12 + 16 * kept++], e, 16);
  }
  // The new count goes back in big-endian order, as the reader expects: 300 would be stored as the
  // bytes 1 and 44.
  b[4] = static_cast<std::uint8_t>(kept >> 8);
  b[5] = static_cast<std::uint8_t>(kept & 0xFF);
  // The reader copies each table into memory of its own, so the font stays usable after b is gone.
  return read_sfnt_font_from_memory(font, b.data(), b.size(), path);
}
}  // namespace

// Returns a block of kLineSlots texts of kSlotBytes each, which the caller frees with std::free,
// or null when the font cannot be read or memory runs out. The slot index fixes a line's place, so
// the order of the calls below does not matter, and a slot without data stays an empty text.
char* otf_kfm_lines(const char* fontPath, int bodySize, std::string* problems) {
  const Log log(nullptr, true, problems);
  SfntFont* font = nullptr;
  int st = read_sfnt_font(&font, fontPath ? fontPath : "");
  // Status 7004 is the sole one worth a second try with the tables that are whole. If the retry
  // also fails, st keeps 7004 for the message below, and whatever font the retry left is freed
  // there.
  if (st == 7004 && read_tables_inside(fontPath, &font) == 0) {
    st = 0;
    if (problems) *problems += "the KFM lines are taken from the tables that lie inside the file\n";
  }
  // With 7010, 7011 and 7014 the reader hands back a font despite the status, so the error path
  // has to free it.
  if (st != 0) {
    std::printf("\n>>> ERROR: Cannot read OTF File\n");
    if (problems) {
      const char* missing = st == 7010 ? "head" : st == 7011 ? "hhea" : st == 7014 ? "maxp" : nullptr;
      *problems += missing ? std::string("the font's '") + missing + "' table cannot be found\n"
                           : "cannot read the font's tables (status " + std::to_string(st) + ")\n";
    }
    free_sfnt_font(&font);
    return nullptr;
  }
  if (bodySize < 1) bodySize = 15000;
  Parsed p;
  p.read(font, log, false);
  auto* block = static_cast<char*>(std::calloc(truetype_metrics::kLineSlots, truetype_metrics::kSlotBytes));
  if (!block) {
    free_sfnt_font(&font);
    return nullptr;
  }
  // Text too long for a slot is cut and still terminated, so it cannot run into the next one. The
  // index itself is not checked; the highest one used below is 47.
  auto slot = [&](int i, const std::string& line) {
    std::snprintf(block + i * truetype_metrics::kSlotBytes, truetype_metrics::kSlotBytes, "%s", line.c_str());
  };
  // The em assumed without a usable head table is 1000 here, not the 2048 of the file writers.
  const int units = p.head && p.head->unitsPerEm >= 1 ? p.head->unitsPerEm : 1000;
  const double s = static_cast<double>(bodySize) / units;
  auto sc = [&](double v) { return round_away(v * s); };
  const NameTable* n = p.name;
  if (has_name(n, 0)) slot(0, "Copyright " + name_of(n, 0));
  if (p.head) slot(1, fmt("Version %6.4f", fixed_to_double(p.head->fontRevision)));
  if (has_name(n, 6)) slot(2, "FontName " + name_of(n, 6));
  if (has_name(n, 1) && has_name(n, 2)) slot(3, "FullName " + name_of(n, 1) + " " + name_of(n, 2));
  if (has_name(n, 2)) slot(4, "Weight " + name_of(n, 2));
  if (p.post) slot(5, std::string("IsFixedPitch ") + (p.post->isFixedPitch ? "true" : "false"));
  for (const auto& l : common_lines(p, s)) slot(l.first, l.second);
  if (has_name(n, 6)) {
    char mac[256];
    make_mac_file_name(mac, name_of(n, 6).c_str());
    slot(9, std::string("MacFileName ") + mac);
  }
  if (has_name(n, 1) && has_name(n, 2)) slot(10, "FondName " + name_of(n, 1) + name_of(n, 2));
  if (p.head) slot(11, fmt("MacStyle %d", p.head->macStyle));
  if (p.os2) {
    const Os2Table& o = *p.os2;
    slot(12, fmt("FondAscender %ld", sc(o.sTypoAscender)));
    slot(13, fmt("FondDescender %ld", sc(o.sTypoDescender)));
    slot(14, fmt("FondLeading %ld", sc(o.sTypoLineGap)));
    slot(16, fmt("PCWeight %d", o.usWeightClass / 100));
    slot(17, "PitchAndFamily Dontcare");
    slot(18, fmt("SubScript %ld", sc(o.ySubscriptYOffset)));
    slot(19, fmt("SubScriptSize %ld", sc(o.ySubscriptYSize)));
    slot(20, fmt("SubscriptXSize %ld", sc(o.ySubscriptXSize)));
    slot(21, fmt("SuperScript %ld", sc(o.ySuperscriptYOffset)));
    slot(22, fmt("SuperScriptSize %ld", sc(o.ySuperscriptYSize)));
    slot(23, fmt("SuperscriptXSize %ld", sc(o.ySuperscriptXSize)));
    slot(24, fmt("StrikeOutOffset %ld", sc(o.yStrikeoutPosition)));
    slot(25, fmt("StrikeOutWidth %ld", sc(o.yStrikeoutSize)));
    slot(26, fmt("InternalLeading %ld", sc(o.sTypoLineGap)));
    slot(27, fmt("ExternalLeading %ld", sc(o.sTypoLineGap)));
    slot(33, fmt("WidthClass %d", o.usWidthClass));
    slot(34, fmt("FamilyClass %d %d", (o.sFamilyClass >> 8) & 0xFF, o.sFamilyClass & 0xFF));
    slot(35, fmt("Panose %d %d %d %d %d %d %d %d %d %d", o.panose[0], o.panose[1], o.panose[2], o.panose[3],
                 o.panose[4], o.panose[5], o.panose[6], o.panose[7], o.panose[8], o.panose[9]));
    slot(36, fmt("VendID %.4s", o.achVendID));
    slot(37, fmt("TypoAscender %ld", sc(o.sTypoAscender)));
    slot(38, fmt("TypoDescender %ld", sc(o.sTypoDescender)));
    slot(39, fmt("TypoLineGap %ld", sc(o.sTypoLineGap)));
    slot(44, fmt("XavgCharWidth %ld", sc(o.xAvgCharWidth)));
    slot(45, fmt("WinAscent %ld", sc(o.usWinAscent)));
    slot(46, fmt("WinDescent %ld", sc(o.usWinDescent)));
    slot(47, fmt("FsType %d", o.fsType));
  }
  if (has_name(n, 1)) slot(15, "FaceName " + name_of(n, 1));
  if (p.post) slot(28, fmt("Slant %ld", round_away(p.post->italicAngle * 10.0 / 65535.0)));
  if (has_name(n, 1)) slot(29, "FontFamilyName " + name_of(n, 1));
  if (has_name(n, 1)) slot(30, "FamilyName " + name_of(n, 1));
  if (has_name(n, 2)) slot(31, "SubfamilyName " + name_of(n, 2));
  if (has_name(n, 3)) slot(32, "TrueTypeID " + name_of(n, 3));
  if (p.hhea) {
    slot(40, fmt("AscenderHHEA %ld", sc(p.hhea->ascender)));
    slot(41, fmt("DescenderHHEA %ld", sc(p.hhea->descender)));
    slot(42, fmt("LineGapHHEA %ld", sc(p.hhea->lineGap)));
  }
  if (p.head) slot(43, fmt("LowestRecPpem %d", p.head->lowestRecPPEM));
  // The block and the records in p hold copies, so the font can go now; p frees its own records on
  // return.
  free_sfnt_font(&font);
  return block;
}

// The font-menu name database and the OpenType feature include texts (OS/2, head, hhea,
// name and BASE), from the font information or from a KFM file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "dialog_item.h"
#include "kfm_info.h"

namespace {
// The last warning of kfm2feat.
std::string g_kfm2featMessage;


// A value per 1000 units of the em.
int per_mille(int value, int body) {
  // A body size of 1000 needs no scaling, and one below 1 cannot divide, so both return the value
  // as it is. With the default 15000, an ascender of 11250 gives 750 and a descender of -3750
  // gives -250.
  if (body < 1 || body == 1000) return value;
  return fontinfo::round_half_away(static_cast<double>(value) * 1000.0 / body);
}

// Folds the two failures of write_text_file, 1 and 2, into the single 1 that the feature writers
// return.
int status_of(int written) { return written == 0 ? 0 : 1; }

// The font revision as the feature compilers read it: the number at the start of the
// version (after a word "Version", as in "Version 1.959"), which loses the leading zeros
// of its integer part ("001.005" is 1.005; a number with a leading zero would be read as
// octal); empty for a version without a number.
std::string revision(const std::string& version) {
  size_t i = 0;
  // The match ignores case and needs no blank after the word, so "VERSION2.5" also gives 2.5.
  if (version.size() >= 7 && strncasecmp(version.c_str(), "version", 7) == 0) i = 7;
  while (i < version.size() && version[i] == ' ') ++i;
  size_t j = i;
  while (j < version.size() && std::isdigit(static_cast<unsigned char>(version[j]))) ++j;
  // The number must come first: "beta 2" or ".5" yields the empty string, which callers can test
  // for.
  if (j == i) return "";
  const size_t whole = j;
  // The point is taken only when a digit follows it, so "2." gives 2, and a second point ends the
  // number: "1.2.3" gives 1.2.
  if (j + 1 < version.size() && version[j] == '.' && std::isdigit(static_cast<unsigned char>(version[j + 1]))) {
    ++j;
    while (j < version.size() && std::isdigit(static_cast<unsigned char>(version[j]))) ++j;
  }
  // Zeros go only while another integer digit follows, so "000.5" keeps one and becomes 0.5. The
  // bound is the end of the integer part, which leaves zeros after the point alone. For "001.005"
  // z stops at 2 and five characters remain.
  size_t z = i;
  while (z + 1 < whole && version[z] == '0') ++z;
  return version.substr(z, j - z);
}
}  // namespace

int KFMMFCInfo::WriteFDBFile(CString path) {
  std::string out;
  // The font name is the section heading the other lines belong under. Without it the target is
  // written as an empty text and the status is 1, even if that write succeeded.
  if (FontInfo.FontName.IsEmpty()) {
    fontinfo::write_text_file(path, out);
    return 1;
  }
  fontinfo::append_line(out, "[%s]", FontInfo.FontName.GetString());
  if (!FontInfo.FontFamilyName.IsEmpty()) fontinfo::append_line(out, "\tf=%s", FontInfo.FontFamilyName.GetString());
  if (!FontInfo.SubfamilyName.IsEmpty()) fontinfo::append_line(out, "\ts=%s", FontInfo.SubfamilyName.GetString());
  return status_of(fontinfo::write_text_file(path, out));
}

// Only the vertical metrics depend on the em and go through per_mille; FsType, the PANOSE digits
// and WidthClass are plain codes and are written unchanged.
int KFMMFCInfo::WriteOS2FeatFile(CString path) {
  const KFMFontInfo& f = FontInfo;
  const int b = f.Bodysize;
  std::string out;
  fontinfo::append_line(out, "table OS/2 {");
  fontinfo::append_line(out, "  FSType %d;", f.FsType);
  fontinfo::append_line(out, "  Panose %d %d %d %d %d %d %d %d %d %d;", f.Panose[0], f.Panose[1], f.Panose[2], f.Panose[3], f.Panose[4],
       f.Panose[5], f.Panose[6], f.Panose[7], f.Panose[8], f.Panose[9]);
  fontinfo::append_line(out, "  TypoAscender %d;", per_mille(f.TypoAscender, b));
  fontinfo::append_line(out, "  TypoDescender %d;", per_mille(f.TypoDescender, b));
  fontinfo::append_line(out, "  TypoLineGap %d;", per_mille(f.TypoLineGap, b));
  fontinfo::append_line(out, "  winAscent %d;", per_mille(f.WinAscent, b));
  fontinfo::append_line(out, "  winDescent %d;", per_mille(f.WinDescent, b));
  fontinfo::append_line(out, "  XHeight %d;", per_mille(f.XHeight, b));
  fontinfo::append_line(out, "  CapHeight %d;", per_mille(f.CapHeight, b));
  // PCWeight counts hundreds, so 4 becomes weight class 400 and 7 becomes 700.
  fontinfo::append_line(out, "  WeightClass %d;", f.PCWeight * 100);
  fontinfo::append_line(out, "  WidthClass %d;", f.WidthClass);
  fontinfo::append_line(out, "  Vendor \"%s\";", f.VendID.GetString());
  fontinfo::append_line(out, "} OS/2;");
  return status_of(fontinfo::write_text_file(path, out));
}

int KFMMFCInfo::WriteHeadFeatFile(CString path) {
  std::string out;
  fontinfo::append_line(out, "table head {");
  // The kit takes a number only: another text would fail the whole run.
  const std::string rev = revision(FontInfo.Version.str());
  if (!rev.empty()) fontinfo::append_line(out, "  FontRevision %s;", rev.c_str());
  fontinfo::append_line(out, "} head;");
  return status_of(fontinfo::write_text_file(path, out));
}

int KFMMFCInfo::WriteHheaFeatFile(CString path) {
  const KFMFontInfo& f = FontInfo;
  std::string out;
  fontinfo::append_line(out, "table hhea {");
  fontinfo::append_line(out, "  Ascender %d;", per_mille(f.AscenderHHEA, f.Bodysize));
  fontinfo::append_line(out, "  Descender %d;", per_mille(f.DescenderHHEA, f.Bodysize));
  fontinfo::append_line(out, "  LineGap %d;", per_mille(f.LineGapHHEA, f.Bodysize));
  fontinfo::append_line(out, "} hhea;");
  return status_of(fontinfo::write_text_file(path, out));
}

// Gathers complete "nameid" lines, first those of the KFM file and then those built from the
// fields, and prints them in order of name ID. Every collected line starts with the same nine
// characters, two blanks, "nameid" and one blank; the parsing below relies on that.
int KFMMFCInfo::WriteNameFeatFile(CString path) {
  std::vector<std::string> list;
  // the additional name entries of the KFM file
  if (!KFMFile.IsEmpty() && DlgUtil::DoesFileExist(KFMFile)) {
    CFile file;
    if (file.Open(KFMFile, CFile::modeRead)) {
      CString l;
      // A read error ends the collection quietly: the entries found so far are kept and the fields
      // still follow.
      try {
        while (DlgUtil::ReadString(&file, &l)) {
          const int blank = l.Find(' ');
          const CString key = blank < 0 ? l : l.Left(blank);
          // A line without a blank has no value after its keyword. Lines that IsTTNameInInfo
          // reports are skipped here too.
          if (key != "TTName" || blank < 0 || IsTTNameInInfo(l)) continue;
          // Mid starts at the blank itself, which supplies the ninth character of the common
          // prefix.
          list.push_back("  nameid" + l.Mid(blank).str());
        }
      } catch (const CException&) {
      }
    }
  }
  const KFMFontInfo& f = FontInfo;
  // An empty Version must stay empty here, since the bare prefix "Version " would pass the IsEmpty
  // test below and be written as a name.
  struct Name {
    int id;
    CString text;
  } names[] = {{1, f.FontFamilyName}, {2, f.SubfamilyName}, {3, f.TrueTypeID},
               {5, f.Version.IsEmpty() ? CString() : "Version " + f.Version},
               {9, f.DesignerName},     {11, f.VendorURL},     {14, f.LicenseURL}};
  for (const Name& n : names) {
    if (n.text.IsEmpty()) continue;
    std::string w, m;
    // Each text is written twice because the escapes differ by platform: once for Windows (3 1
    // 0x409) and once for Macintosh (1 0 0).
    fontinfo::append_line(w, "  nameid %d 3 1 0x409 \"%s\"; #Windows", n.id, ReplaceNoAscii(n.text, 3, 4).GetString());
    fontinfo::append_line(m, "  nameid %d 1 0 0 \"%s\"; #Macintosh", n.id, ReplaceNoAscii(n.text, 1, 2).GetString());
    // append_line ends its line with LF; it is removed because the output loop adds its own.
    w.pop_back();
    m.pop_back();
    list.push_back(w);
    list.push_back(m);
  }
  std::string out;
  // With no names at all, the file holds just a comment line instead of an empty table block.
  if (list.empty()) {
    fontinfo::append_line(out, "# no additional name strings available");
    return status_of(fontinfo::write_text_file(path, out));
  }
  fontinfo::append_line(out, "table name {");
  std::vector<bool> done(list.size(), false);
  size_t left = list.size();
  // One pass per ID gives ascending order without moving entries, and equal IDs keep their list
  // order, so KFM file entries precede those from the fields. IDs outside 0 to 999 are not
  // printed. The count of open entries ends the passes early and must fall whenever an entry is
  // marked done.
  for (int id = 0; id < 1000 && left > 0; ++id) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (done[i]) continue;
      int nameId = 0;
      // Skips the nine-character prefix so that the parser starts at the name ID; a line with
      // nothing behind the prefix is parsed as empty text and dropped.
      const char* entry = list[i].size() > 9 ? list[i].c_str() + 9 : "";
      if (!parse_ttname_entry(entry, &nameId, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0)) {
        done[i] = true;  // an entry that does not parse is dropped
        --left;
        continue;
      }
      if (nameId != id) continue;
      out += list[i] + "\n";
      done[i] = true;
      --left;
    }
  }
  fontinfo::append_line(out, "} name;");
  return status_of(fontinfo::write_text_file(path, out));
}

// The pointer refers to the stored message itself, so copy the text if it must outlive the next
// kfm2feat call.
const char* kfm2feat_message() { return g_kfm2featMessage.c_str(); }

// Writes the BASE, name, head and OS/2 texts in that order and stops at the first failure, leaving
// the files already written in place. Missing keywords only set the warning, so a caller must ask
// for the message even after status 0.
int kfm2feat(const char* kfmPath, const char* outputFolder) {
  QI_FINF table;
  const int status = read_kfm_file(kfmPath, 0, &table);
  if (status != 0) return status;
  // A key that is present with length 0 counts as missing.
  auto entry = [&](int id) -> const QI_INFO* {
    const QI_INFO* e = table.Find(id);
    return e && e->length > 0 ? e : nullptr;
  };
  auto text = [](const QI_INFO* e) {
    return e->text.substr(0, std::min<size_t>(e->length, e->text.size()));
  };
  struct Key {
    int id;
    const char* warning;
  } keys[] = {
      {71, "kfm2feat warning: missing KFM keyword 'Bodysize' (using 15000 in default)\n"},
      {277, "kfm2feat warning: missing KFM keyword 'FsType'\n"},
      {284, "kfm2feat warning: missing KFM keyword 'TTBase'\n"},
      {285, "kfm2feat warning: missing KFM keyword 'TTName'\n"},
      {26, "kfm2feat warning: missing KFM keyword 'Version'\n"},
      {261, "kfm2feat warning: missing KFM keyword 'TypoAscender'\n"},
      {262, "kfm2feat warning: missing KFM keyword 'TypoDescender'\n"},
      {31, "kfm2feat warning: missing KFM keyword 'XHeight'\n"},
      {30, "kfm2feat warning: missing KFM keyword 'CapHeight'\n"},
      {129, "kfm2feat warning: missing KFM keyword 'PCWeight'\n"},
      {256, "kfm2feat warning: missing KFM keyword 'WidthClass'\n"},
      {258, "kfm2feat warning: missing KFM keyword 'Panose'\n"},
  };
  // Each missing key replaces the message, so the last one in the list wins: with Bodysize and
  // Panose both absent, the Panose warning remains.
  for (const Key& k : keys)
    if (!entry(k.id)) g_kfm2featMessage = k.warning;
  const int body = entry(71) ? entry(71)->number : 15000;
  // Works like per_mille but takes a real value, so the fractions of TTBase are rounded once,
  // after scaling.
  auto scaled = [&](double v) {
    if (body < 1 || body == 1000) return fontinfo::round_half_away(v);
    return fontinfo::round_half_away(v * 1000.0 / body);
  };
  std::string folder = outputFolder ? outputFolder : "";
  // An empty folder stays empty, which makes the file names relative to the current directory;
  // adding the slash would point them at the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // BASE
  {
    std::string out;
    int result = 0;
    if (const QI_INFO* e = entry(284)) {
      float a = 0, b = 0;
      // A baseline coordinate of the BASE table is a 16-bit value: one beyond it is no
      // entry the feature compiler could take.
      const bool read = std::sscanf(text(e).c_str(), "%f %f", &a, &b) == 2 && std::isfinite(a) &&
                        std::isfinite(b);
      const int A = read ? scaled(a) : 0, B = read ? scaled(b) : 0;
      // The lower limit is -32767, not -32768, because the vertical axis writes the negated values
      // and 32768 would not fit.
      if (!read || A < -32767 || A > 32767 || B < -32767 || B > 32767) {
        g_kfm2featMessage = "kfm2feat warning: invalid 'TTBase' entry\n";
        result = 1;
      } else {
        fontinfo::append_line(out, "table BASE {");
        fontinfo::append_line(out, "  HorizAxis.BaseTagList              ideo romn;");
        fontinfo::append_line(out, "  HorizAxis.BaseScriptList hani ideo %d %d,", A, B);
        fontinfo::append_line(out, "                           kana ideo %d %d,", A, B);
        fontinfo::append_line(out, "                           latn romn %d %d,", A, B);
        fontinfo::append_line(out, "                           cyrl romn %d %d,", A, B);
        fontinfo::append_line(out, "                           grek romn %d %d;", A, B);
        fontinfo::append_line(out, "  VertAxis.BaseTagList               ideo romn;");
        // The vertical pair is the horizontal one negated and swapped, which keeps its order.
        // "-1800 0" at body size 15000 gives -120 0 across and 0 120 down.
        fontinfo::append_line(out, "  VertAxis.BaseScriptList  hani ideo %d %d,", -B, -A);
        fontinfo::append_line(out, "                           kana ideo %d %d,", -B, -A);
        fontinfo::append_line(out, "                           latn romn %d %d,", -B, -A);
        fontinfo::append_line(out, "                           cyrl romn %d %d,", -B, -A);
        fontinfo::append_line(out, "                           grek romn %d %d;", -B, -A);
        fontinfo::append_line(out, "} BASE;");
      }
    }
    // Written even when TTBase is missing or invalid, so an older base_table.txt is replaced by an
    // empty one before the error status returns.
    if (fontinfo::write_text_file((folder + "base_table.txt").c_str(), out) != 0) return 1;
    if (result) return result;
  }
  // name
  {
    std::string out;
    fontinfo::append_line(out, "table name {");
    if (const QI_INFO* e = entry(285)) {
      const std::string t = text(e);
      size_t b = 0;
      int n = 0;
      // The TTName text holds one entry per line; runs of line feeds count as one break, and at
      // most 256 entries are taken. They keep their stored order, unlike in WriteNameFeatFile.
      while (b < t.size() && n < 256) {
        while (b < t.size() && t[b] == '\n') ++b;
        if (b >= t.size()) break;
        size_t end = t.find('\n', b);
        if (end == std::string::npos) end = t.size();
        std::string item = t.substr(b, end - b);
        b = end;
        ++n;
        const size_t q = item.rfind('"');
        // The search for the comment starts at the last quote, so a "#" inside the quoted name
        // survives: in 1 "A#1"; # note only the part from the second "#" is cut.
        const size_t hash = item.find('#', q == std::string::npos ? 0 : q);
        if (hash != std::string::npos) item.resize(hash);
        fontinfo::append_line(out, "  nameid %s", item.c_str());
      }
    }
    fontinfo::append_line(out, "} name;");
    if (fontinfo::write_text_file((folder + "name_table.txt").c_str(), out) != 0) return 1;
  }
  // head
  {
    std::string out;
    fontinfo::append_line(out, "table head {");
    if (const QI_INFO* e = entry(26)) fontinfo::append_line(out, "  FontRevision %s;", revision(text(e)).c_str());
    fontinfo::append_line(out, "} head;");
    if (fontinfo::write_text_file((folder + "head_table.txt").c_str(), out) != 0) return 1;
  }
  // OS/2
  {
    std::string out;
    fontinfo::append_line(out, "table OS/2 {");
    // Each line depends on its own key, so a missing keyword leaves its line out instead of
    // writing a zero.
    if (const QI_INFO* e = entry(261)) fontinfo::append_line(out, "  TypoAscender %d;", scaled(e->number));
    if (const QI_INFO* e = entry(262)) fontinfo::append_line(out, "  TypoDescender %d;", scaled(e->number));
    if (const QI_INFO* e = entry(31)) fontinfo::append_line(out, "  XHeight %d;", scaled(e->number));
    if (const QI_INFO* e = entry(30)) fontinfo::append_line(out, "  CapHeight %d;", scaled(e->number));
    if (const QI_INFO* e = entry(129)) fontinfo::append_line(out, "  WeightClass %d;", e->number * 100);
    if (const QI_INFO* e = entry(256)) fontinfo::append_line(out, "  WidthClass %d;", e->number);
    // The digits are copied as the key's text holds them.
    if (const QI_INFO* e = entry(258)) fontinfo::append_line(out, "  Panose %s;", text(e).c_str());
    if (const QI_INFO* e = entry(277)) fontinfo::append_line(out, "  FSType %d;", e->number);
    fontinfo::append_line(out, "} OS/2;");
    if (fontinfo::write_text_file((folder + "os_2_table.txt").c_str(), out) != 0) return 1;
  }
  return 0;
}

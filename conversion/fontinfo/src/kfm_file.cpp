// The KFM text: writing the font information group, reading it back through the QI
// library's key table, and the TTName entries.
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_item.h"
#include "kfm_info.h"

namespace {
// Bytes from 0x80 up count as text, so accented and multibyte characters stay inside a keyword.
// The unsigned parameter matters: as signed char those bytes would be negative and fail both
// tests.
bool printable(unsigned char c) { return (c > 0x20 && c < 0x7F) || c >= 0x80; }
// A fixed set, so unlike isspace the answer does not depend on the locale. It is not the opposite
// of printable(): a byte such as 0x01 is neither white nor printable.
bool white(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The keyword of a line as the reader finds it: the run of printable characters after
// any leading blanks, tabs or control characters.
std::string keyword_of(const std::string& line, size_t* valueStart = nullptr) {
  // For two blanks, FontName, two blanks and Abc, b becomes 2, e 10 and the value start 12.
  // Leading control characters are skipped here, but after the keyword just white space is.
  size_t b = 0;
  while (b < line.size() && !printable(static_cast<unsigned char>(line[b]))) ++b;
  size_t e = b;
  while (e < line.size() && printable(static_cast<unsigned char>(line[e]))) ++e;
  if (valueStart) {
    size_t v = e;
    while (v < line.size() && white(static_cast<unsigned char>(line[v]))) ++v;
    *valueStart = v;
  }
  // A blank line gives b == e and so an empty keyword, which WriteKFMFile uses to drop such lines
  // from the block.
  return line.substr(b, e - b);
}

// All lines of a text file (LF, CR or CR LF), without their ends.
bool read_lines(const CString& path, std::vector<std::string>& lines) {
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText)) return false;
  // Lines read before an exception stay in the vector, so a caller has to check the result before
  // it uses them.
  try {
    CString line;
    while (file.ReadString(line)) lines.push_back(line.str());
  } catch (const CException&) {
    return false;
  }
  return true;
}

// Reads one number in C notation and moves s behind it, so repeated calls walk through a head such
// as 9 3 1 0x409 and give 9, 3, 1 and 1033. A leading 0 means octal: 010 is 8. When nothing can be
// read, ok is false and the result is 0.
long parse_c_number(const char*& s, bool& ok) {
  while (*s == ' ' || *s == '\t') ++s;
  ok = false;
  if (!*s || *s == '"') return 0;
  char* end = nullptr;
  long v;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    v = std::strtol(s + 2, &end, 16);
  else if (s[0] == '0')
    v = std::strtol(s, &end, 8);
  else
    v = std::strtol(s, &end, 10);
  // strtol returns 0 both for the text 0 and for text without digits. An end that has not moved
  // marks the second case, so a real 0 still counts as a number.
  if (end == s) return 0;
  ok = true;
  s = end;
  return v;
}

}  // namespace

// Splits what follows the TTName keyword into ids, quoted text and a trailing # comment. Ids may
// be left out from the right: 9 "A" gives platform 3, encoding 1, language 1033, while 9 1 "A"
// gives 1, 0, 0. Each output pointer may be null. Returns 1 for an entry with a leading id and a
// nonempty text, otherwise 0.
int parse_ttname_entry(const char* entry, int* nameId, int* platformId, int* encodingId, int* languageId, char* text,
                       char* comment, int textSize, int commentSize) {
  int id = 0, platform = 3, encoding = 1, language = 1033;
  // Cleared before the first return, so a rejected entry cannot leave old buffer content behind.
  if (text && textSize > 0) text[0] = '\0';
  if (comment && commentSize > 0) comment[0] = '\0';
  // Runs on every return path, so the ids are defined even when the result is 0.
  auto store = [&] {
    if (nameId) *nameId = id;
    if (platformId) *platformId = platform;
    if (encodingId) *encodingId = encoding;
    if (languageId) *languageId = language;
  };
  if (!entry) {
    store();
    return 0;
  }
  std::string e(entry);
  // a comment after the last quote
  const size_t last = e.find_last_of("\"#");
  // Whichever of quote and # comes last decides. In "A#1"; the last one is a quote, so the #
  // belongs to the name; in "A"; #Windows it starts the comment, which is cut off before the
  // quotes are searched.
  if (last != std::string::npos && e[last] == '#') {
    if (comment && commentSize > 0) {
      const std::string c = e.substr(last);
      const size_t n = std::min(c.size(), static_cast<size_t>(commentSize - 1));
      std::memcpy(comment, c.data(), n);
      comment[n] = '\0';
    }
    e.resize(last);
  }
  const size_t q1 = e.find('"'), q2 = e.rfind('"');
  // Rejects a missing quote, a single quote and an empty pair. As q1 is searched from the front
  // and q2 from the back, quotes inside the name stay part of it.
  if (q1 == std::string::npos || q2 == q1 || q2 == q1 + 1) {
    store();
    return 0;
  }
  if (text && textSize > 0) {
    const size_t n = std::min(q2 - q1 - 1, static_cast<size_t>(textSize - 1));
    std::memcpy(text, e.data() + q1 + 1, n);
    text[n] = '\0';
  }
  // Numbers are read from the part before the first quote, so digits in the name cannot pass for
  // ids.
  const std::string head = e.substr(0, q1);
  const char* s = head.c_str();
  bool ok = false;
  id = static_cast<int>(parse_c_number(s, ok));
  if (!ok) {
    id = 0;
    store();
    return 0;
  }
  const long p = parse_c_number(s, ok);
  if (ok) {
    platform = static_cast<int>(p);
    // Platform 1 has other defaults than platform 3. They have to be set before the optional
    // numbers are read, as those override them.
    if (platform == 1) encoding = language = 0;
    const long enc = parse_c_number(s, ok);
    if (ok) {
      encoding = static_cast<int>(enc);
      const long lang = parse_c_number(s, ok);
      if (ok) language = static_cast<int>(lang);
    }
  }
  store();
  return 1;
}

int read_kfm_file(const char* path, int overwrite, QI_FINF* table) {
  return read_kfm_file(path, overwrite, table, QI_OPTIONS{});
}

// Answers a null table and a directory itself. An empty path, or one that stat cannot find, goes
// on to qifile_read_kfm, whose status is then returned.
int read_kfm_file(const char* path, int overwrite, QI_FINF* table, const QI_OPTIONS& options) {
  if (!table) return qi::kNoMemory;
  struct stat st {};
  if (path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return qi::kNotReadable;
  return qifile_read_kfm(path, overwrite, *table, options);
}

// Passes plain values on, so the caller's command and overwrite are not changed. A null command
// returns 0 without a call into the library, and a null overwrite counts as 0.
int kfm_file_io(int* command, int* overwrite, QI_FILE* file) {
  if (!command) return 0;
  return qifile_kfm_io(*command, overwrite ? *overwrite : 0, file);
}

// Claims just the entries that FontInfo can hold: ids 9, 11 and 14 in the Windows (3 1 1033) or
// Macintosh (1 0 0) form that WriteKFMFile writes. Other names and languages return 0 and so
// survive a rewrite.
int KFMMFCInfo::IsTTNameInInfo(CString line) {
  size_t value = 0;
  const std::string l = line.str();
  if (keyword_of(l, &value) != "TTName") return 0;
  int id = 0, platform = 0, encoding = 0, language = 0;
  if (!parse_ttname_entry(l.c_str() + value, &id, &platform, &encoding, &language, nullptr, nullptr, 0, 0)) return 0;
  if (id != 9 && id != 11 && id != 14) return 0;
  return (platform == 3 && encoding == 1 && language == 1033) || (platform == 1 && encoding == 0 && language == 0);
}

// Tells WriteKFMFile which old lines to drop because FontInfo supplies them. A key added to the
// writer must be added here as well, or each save would keep the old line beside the new one. The
// comparison is case-sensitive.
int KFMMFCInfo::IsStringInInfo(CString line) {
  static const char* const kManaged[] = {
      "Comment", "Copyright", "Notice", "Version", "FamilyName", "FontName", "FullName", "UniqueID", "Weight",
      "IsFixedPitch", "Ascender", "Descender", "UnderlinePosition", "UnderlineThickness", "Bodysize", "CapHeight",
      "FigureSize", "XHeight", "AccentOffset", "MacFileName", "FondName", "FondID", "MacStyle", "FondAscender",
      "FondDescender", "FondLeading", "FaceName", "PCWeight", "PitchAndFamily", "Identifier", "SubScript",
      "SubScriptSize", "SubscriptXSize", "SuperScript", "SuperScriptSize", "SuperscriptXSize", "UnderlineOffset",
      "UnderlineWidth", "DoubleUpperUnderlineOffset", "DoubleUpperUnderlineWidth", "DoubleLowerUnderlineOffset",
      "DoubleLowerUnderlineWidth", "StrikeOutOffset", "StrikeOutWidth", "InternalLeading", "ExternalLeading", "Slant",
      "FontFamilyName", "SubfamilyName", "TrueTypeID", "WidthClass", "FamilyClass", "Panose", "VendID",
      "TypoAscender", "TypoDescender", "TypoLineGap", "AscenderHHEA", "DescenderHHEA", "LineGapHHEA", "JPNCopyright",
      "JPNTrueTypeID", "JPNFontFamilyName", "JPNSubfamilyName", "JPNVersion", "JPNFontName", "LowestRecPpem",
      "FsType", "WinAscent", "WinDescent", "XavgCharWidth", "FirstCharIndex", "GaspRange"};
  const std::string key = keyword_of(line.str());
  // TTName is not in the list because ownership depends on the ids of the entry, not on the
  // keyword.
  if (key == "TTName") return IsTTNameInInfo(line);
  for (const char* k : kManaged)
    if (key == k) return 1;
  return 0;
}

// Rebuilds the text in this order: lines ahead of the block, block start, foreign lines of the old
// block, then the values of FontInfo. Returns 0 or a qi error code.
int KFMMFCInfo::WriteKFMFile(CString path) {
  if (path.IsEmpty()) return qi::kEmptyPath;
  std::vector<std::string> old;
  // Both loops over the old lines depend on hadOld, so lines from a read that broke off are not
  // used.
  const bool hadOld = DlgUtil::DoesFileExist(path) && read_lines(path, old);
  std::string out;
  size_t i = 0;
  if (hadOld) {
    // the lines before the block
    for (; i < old.size(); ++i) {
      // Without a block start in the old file, i runs to the end: the whole old text stays ahead
      // of the new block and the second loop is skipped.
      if (keyword_of(old[i]) == "StartFontMetrics") break;
      if (!old[i].empty()) out += old[i] + "\n";
    }
  }
  out += "StartFontMetrics\n";
  if (hadOld && i < old.size()) {
    // the unmanaged lines of the block (the character metrics and the rest are dropped)
    for (++i; i < old.size(); ++i) {
      const std::string key = keyword_of(old[i]);
      if (key == "EndFontMetrics" || key == "StartCharMetrics") break;
      if (old[i].empty() || key.empty()) continue;
      // Foreign lines keep their order among themselves but move ahead of the managed keys.
      if (!IsStringInInfo(old[i])) out += old[i] + "\n";
    }
  }
  const KFMFontInfo& f = FontInfo;
  // comment lines
  {
    const std::string c = f.Comment.str();
    size_t b = 0;
    // Writes one Comment line for each nonempty piece between CR LF pairs: A, CR LF, CR LF, B
    // gives two lines. After the last piece b is size + 2, which ends the loop, also for an empty
    // comment.
    while (b <= c.size()) {
      size_t e = c.find("\r\n", b);
      if (e == std::string::npos) e = c.size();
      if (e > b) fontinfo::append_line(out, "Comment %s", c.substr(b, e - b).c_str());
      b = e + 2;
    }
  }
  struct Name {
    int id;
    const CString* text;
  } names[] = {{9, &f.DesignerName}, {11, &f.VendorURL}, {14, &f.LicenseURL}};
  for (const Name& n : names) {
    if (n.text->IsEmpty()) continue;
    // 0x409 is 1033, so IsTTNameInInfo recognizes both lines at the next save and replaces them
    // instead of adding to them.
    fontinfo::append_line(out, "TTName %d 3 1 0x409 \"%s\"; #Windows", n.id, n.text->GetString());
    fontinfo::append_line(out, "TTName %d 1 0 0 \"%s\"; #Macintosh", n.id, ConvertToMac(*n.text).GetString());
  }
  auto text = [&](const char* key, const CString& v) {
    // An empty string writes no line at all, whereas num below writes zeros too.
    if (!v.IsEmpty()) fontinfo::append_line(out, "%s %s", key, v.GetString());
  };
  auto num = [&](const char* key, int v) { fontinfo::append_line(out, "%s %d", key, v); };
  text("Copyright", f.Copyright);
  text("Notice", f.Notice);
  text("Version", f.Version);
  text("FamilyName", f.FamilyName);
  text("FontName", f.FontName);
  text("FullName", f.FullName);
  num("UniqueID", f.UniqueID);
  text("Weight", f.Weight);
  fontinfo::append_line(out, "IsFixedPitch %s", f.IsFixedPitch ? "true" : "false");
  num("Ascender", f.Ascender);
  num("Descender", f.Descender);
  num("UnderlinePosition", f.UnderlinePosition);
  num("UnderlineThickness", f.UnderlineThickness);
  num("Bodysize", f.Bodysize);
  num("CapHeight", f.CapHeight);
  num("FigureSize", f.FigureSize);
  num("XHeight", f.XHeight);
  num("AccentOffset", f.AccentOffset);
  text("MacFileName", f.MacFileName);
  text("FondName", f.FondName);
  num("FondID", f.FondID);
  num("MacStyle", f.MacStyle);
  num("FondAscender", f.FondAscender);
  num("FondDescender", f.FondDescender);
  num("FondLeading", f.FondLeading);
  text("FaceName", f.FaceName);
  num("PCWeight", f.PCWeight);
  text("PitchAndFamily", f.PitchAndFamily);
  text("Identifier", f.Identifier);
  num("SubScript", f.SubScript);
  num("SubScriptSize", f.SubScriptSize);
  num("SubscriptXSize", f.SubscriptXSize);
  num("SuperScript", f.SuperScript);
  num("SuperScriptSize", f.SuperScriptSize);
  num("SuperscriptXSize", f.SuperscriptXSize);
  num("UnderlineOffset", f.UnderlineOffset);
  num("UnderlineWidth", f.UnderlineWidth);
  num("DoubleUpperUnderlineOffset", f.DoubleUpperUnderlineOffset);
  num("DoubleUpperUnderlineWidth", f.DoubleUpperUnderlineWidth);
  num("DoubleLowerUnderlineOffset", f.DoubleLowerUnderlineOffset);
  num("DoubleLowerUnderlineWidth", f.DoubleLowerUnderlineWidth);
  num("StrikeOutOffset", f.StrikeOutOffset);
  num("StrikeOutWidth", f.StrikeOutWidth);
  num("InternalLeading", f.InternalLeading);
  num("ExternalLeading", f.ExternalLeading);
  num("Slant", f.Slant);
  text("FontFamilyName", f.FontFamilyName);
  text("SubfamilyName", f.SubfamilyName);
  text("TrueTypeID", f.TrueTypeID);
  num("WidthClass", f.WidthClass);
  fontinfo::append_line(out, "FamilyClass %d %d", f.FamilyClass[0], f.FamilyClass[1]);
  fontinfo::append_line(out, "Panose %d %d %d %d %d %d %d %d %d %d", f.Panose[0], f.Panose[1], f.Panose[2], f.Panose[3],
              f.Panose[4], f.Panose[5], f.Panose[6], f.Panose[7], f.Panose[8], f.Panose[9]);
  text("VendID", f.VendID);
  num("TypoAscender", f.TypoAscender);
  num("TypoDescender", f.TypoDescender);
  num("TypoLineGap", f.TypoLineGap);
  num("AscenderHHEA", f.AscenderHHEA);
  num("DescenderHHEA", f.DescenderHHEA);
  num("LineGapHHEA", f.LineGapHHEA);
  num("LowestRecPpem", f.LowestRecPpem);
  num("FsType", f.FsType);
  num("WinAscent", f.WinAscent);
  num("WinDescent", f.WinDescent);
  num("XavgCharWidth", f.XavgCharWidth);
  num("FirstCharIndex", f.FirstCharIndex);
  fontinfo::append_line(out, "GaspRange %d %d %d", f.GaspRange[0], f.GaspRange[1], f.GaspRange[2]);
  out += "EndFontMetrics\n";
  // The text is complete in memory before the file is written, as the old lines come from the same
  // path.
  return fontinfo::write_text_file(path, out) == 0 ? 0 : qi::kWriteError;
}

// Takes the shorter of the stated length and the stored text, so a length beyond the text does no
// harm.
CString KFMMFCInfo::GetInfoString(QI_INFO* entry) {
  if (!entry) return CString();
  const size_t n = std::min<size_t>(entry->length, entry->text.size());
  return CString(entry->text.substr(0, n));
}

int KFMMFCInfo::GetInfoInt(QI_INFO* entry, double factor) {
  if (!entry) return 0;
  // Unscaled values skip the floating-point step and its rounding.
  if (factor == 1.0) return entry->number;
  return fontinfo::round_half_away(entry->number * factor);
}

// Takes the TTName entries, one per line, and stores the texts of ids 9, 11 and 14. At most 256
// entries are looked at, rejected ones included, and a text is cut to 255 characters.
void KFMMFCInfo::GetOTFNames(CString entries) {
  const std::string s = entries.str();
  size_t b = 0;
  int count = 0;
  while (b < s.size() && count < 256) {
    while (b < s.size() && s[b] == '\n') ++b;
    if (b >= s.size()) break;
    size_t e = s.find('\n', b);
    if (e == std::string::npos) e = s.size();
    const std::string entry = s.substr(b, e - b);
    // Moved on before the continue statements below, so a rejected entry cannot hold up the loop.
    b = e;
    ++count;
    int id = 0, platform = 0, encoding = 0, language = 0;
    char text[256];
    if (!parse_ttname_entry(entry.c_str(), &id, &platform, &encoding, &language, text, nullptr, sizeof text, 0)) continue;
    // Macintosh entries are passed over; WriteKFMFile makes them anew from the Windows text.
    if (platform != 3 || encoding != 1 || language != 1033) continue;
    if (id == 9) FontInfo.DesignerName = text;
    else if (id == 11) FontInfo.VendorURL = text;
    else if (id == 14) FontInfo.LicenseURL = text;
  }
}

// Copies the table into FontInfo by key number. Entries of length 0 are skipped, so fields the
// file does not mention keep the values they had before the call.
void KFMMFCInfo::FinfToKFMParam(QI_FINF* table) {
  if (!table) return;
  KFMFontInfo& f = FontInfo;
  double fileBody = 15000;
  if (const QI_INFO* b = table->Find(71); b && b->length > 0 && b->kind == qi::kNumber && b->number > 0)
    fileBody = b->number;  // a body size of 0 or less counts as 15000
  // Scales lengths from the file's body size to the one already in FontInfo, which must therefore
  // be set beforehand. With Bodysize 1000 and a file body of 15000, an ascender of 10500 becomes
  // 700. Bodysize itself is not taken from the file.
  const double factor = f.Bodysize / fileBody;
  for (QI_INFO& e : table->items) {
    if (e.length == 0) continue;
    const int id = e.id;
    switch (id) {
      case 18: f.Copyright = GetInfoString(&e); break;
      case 23: f.Notice = GetInfoString(&e); break;
      case 26: f.Version = GetInfoString(&e); break;
      case 19: f.FamilyName = GetInfoString(&e); break;
      // 27 characters is also the limit that the Common page enforces.
      case 20: f.FontName = GetInfoString(&e).Left(27); break;
      case 21: f.FullName = GetInfoString(&e); break;
      case 27: f.Weight = GetInfoString(&e); break;
      case 66: f.MacFileName = GetInfoString(&e); break;
      case 65: f.FondName = GetInfoString(&e); break;
      case 128: f.FaceName = GetInfoString(&e); break;
      case 130: f.PitchAndFamily = GetInfoString(&e); break;
      case 32: f.Identifier = GetInfoString(&e); break;
      case 269: f.FontFamilyName = GetInfoString(&e); break;
      case 270: f.SubfamilyName = GetInfoString(&e); break;
      case 268: f.TrueTypeID = GetInfoString(&e); break;
      case 259: f.VendID = GetInfoString(&e); break;
      case 17: {
        const std::string c = GetInfoString(&e).str();
        std::string joined;
        size_t b = 0;
        while (b < c.size()) {
          size_t n = c.find('\n', b);
          if (n == std::string::npos) n = c.size();
          // Turns LF into CR LF, the separator that WriteKFMFile splits at and a multi-line edit
          // field needs.
          joined += c.substr(b, n - b) + "\r\n";
          b = n + 1;
        }
        f.Comment = joined;
        break;
      }
      case 33: f.UniqueID = e.number; break;
      case 64: f.FondID = e.number; break;
      case 67: f.MacStyle = e.number; break;
      case 129: f.PCWeight = e.number; break;
      case 145: f.Slant = e.number; break;
      case 256: f.WidthClass = e.number; break;
      case 283: f.LowestRecPpem = e.number; break;
      case 277: f.FsType = e.number; break;
      case 281: f.FirstCharIndex = e.number; break;
      case 257:
        // Class and subclass share one number, the class in the upper 16 bits and signed:
        // 0x00080005 gives class 8 and subclass 5, and an upper half of 0xFFFF gives -1.
        f.FamilyClass[0] = static_cast<std::int16_t>(static_cast<std::uint32_t>(e.number) >> 16);
        f.FamilyClass[1] = static_cast<int>(static_cast<std::uint32_t>(e.number) & 0xFFFF);
        break;
      case 22: f.IsFixedPitch = GetInfoString(&e) == "true" ? 1 : 0; break;
      case 16: f.Ascender = GetInfoInt(&e, factor); break;
      case 29: f.Descender = GetInfoInt(&e, factor); break;
      case 24: f.UnderlinePosition = GetInfoInt(&e, factor); break;
      case 25: f.UnderlineThickness = GetInfoInt(&e, factor); break;
      case 30: f.CapHeight = GetInfoInt(&e, factor); break;
      case 34: f.FigureSize = GetInfoInt(&e, factor); break;
      case 31: f.XHeight = GetInfoInt(&e, factor); break;
      case 28: f.AccentOffset = GetInfoInt(&e, factor); break;
      case 68: f.FondAscender = GetInfoInt(&e, factor); break;
      case 70: f.FondDescender = GetInfoInt(&e, factor); break;
      case 69: f.FondLeading = GetInfoInt(&e, factor); break;
      case 132: f.SubScript = GetInfoInt(&e, factor); break;
      case 134: f.SubScriptSize = GetInfoInt(&e, factor); break;
      case 263: f.SubscriptXSize = GetInfoInt(&e, factor); break;
      case 131: f.SuperScript = GetInfoInt(&e, factor); break;
      case 133: f.SuperScriptSize = GetInfoInt(&e, factor); break;
      case 264: f.SuperscriptXSize = GetInfoInt(&e, factor); break;
      case 135: f.UnderlineOffset = GetInfoInt(&e, factor); break;
      case 136: f.UnderlineWidth = GetInfoInt(&e, factor); break;
      case 137: f.DoubleUpperUnderlineOffset = GetInfoInt(&e, factor); break;
      case 139: f.DoubleUpperUnderlineWidth = GetInfoInt(&e, factor); break;
      case 138: f.DoubleLowerUnderlineOffset = GetInfoInt(&e, factor); break;
      case 140: f.DoubleLowerUnderlineWidth = GetInfoInt(&e, factor); break;
      case 141: f.StrikeOutOffset = GetInfoInt(&e, factor); break;
      case 142: f.StrikeOutWidth = GetInfoInt(&e, factor); break;
      case 143: f.InternalLeading = GetInfoInt(&e, factor); break;
      case 144: f.ExternalLeading = GetInfoInt(&e, factor); break;
      case 261: f.TypoAscender = GetInfoInt(&e, factor); break;
      case 262: f.TypoDescender = GetInfoInt(&e, factor); break;
      case 260: f.TypoLineGap = GetInfoInt(&e, factor); break;
      case 265: f.AscenderHHEA = GetInfoInt(&e, factor); break;
      case 266: f.DescenderHHEA = GetInfoInt(&e, factor); break;
      case 267: f.LineGapHHEA = GetInfoInt(&e, factor); break;
      case 278: f.WinAscent = GetInfoInt(&e, factor); break;
      case 279: f.WinDescent = GetInfoInt(&e, factor); break;
      case 280: f.XavgCharWidth = GetInfoInt(&e, factor); break;
      case 258: {
        long p[10];
        const std::string t = GetInfoString(&e).str();
        const int n = std::sscanf(t.c_str(), "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &p[0], &p[1], &p[2], &p[3],
                                  &p[4], &p[5], &p[6], &p[7], &p[8], &p[9]);
        // Stops at the count sscanf converted, so a short list leaves the remaining digits as they
        // were and no unset p is read. Empty text gives a negative count and changes nothing.
        for (int k = 0; k < n && k < 10; ++k) f.Panose[k] = static_cast<int>(p[k]);
        break;
      }
      case 282: {
        long g[3];
        const std::string t = GetInfoString(&e).str();
        const int n = std::sscanf(t.c_str(), "%ld %ld %ld", &g[0], &g[1], &g[2]);
        for (int k = 0; k < n && k < 3; ++k) f.GaspRange[k] = static_cast<int>(g[k]);
        break;
      }
      case 285: GetOTFNames(GetInfoString(&e)); break;
      default: break;
    }
  }
}

int KFMMFCInfo::ReadKFMFile(CString path) {
  QI_FINF table;
  const int status = read_kfm_file(path, 0, &table);
  // Runs whatever the status is, so a caller has to check the result to know whether FontInfo
  // reflects the file.
  FinfToKFMParam(&table);
  return status;
}

// Copies each nonempty line into its own malloc block and returns their number. The caller owns
// the blocks and releases them with free_lines. Runs of LF count as one separator, and lines
// beyond maximum are left out.
int split_lines(const char* text, int length, char** lines, int maximum) {
  if (!text || !lines || maximum <= 0) return 0;
  int count = 0;
  int at = 0;
  while (at < length && count < maximum) {
    while (at < length && text[at] == '\n') ++at;
    if (at >= length) break;
    int end = at;
    while (end < length && text[end] != '\n' && text[end] != '\0') ++end;
    char* line = static_cast<char*>(std::malloc(static_cast<std::size_t>(end - at) + 1));
    if (line) {
      std::memcpy(line, text + at, static_cast<std::size_t>(end - at));
      line[end - at] = '\0';
      lines[count++] = line;
    }
    // A zero byte ends the text even when length reaches further.
    if (end < length && text[end] == '\0') break;
    at = end;
  }
  return count;
}

// Sets each slot to null after freeing it, so a second call on the same array is harmless.
int free_lines(char** lines, int count) {
  for (int i = 0; lines && i < count; ++i) {
    std::free(lines[i]);
    lines[i] = nullptr;
  }
  return 0;
}

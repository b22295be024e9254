// The KFM file of a traced font rewritten with the font information of the TrueType
// step: the values the user gave replace the derived ones, each key once.
#include <cstdio>
#include <ctime>
#include <new>
#include <set>
#include <vector>

#include "key_metrics.h"
#include "ostrel.h"
#include "qi_file.h"
#include "ostrel_truetype.h"
#include "whole_file.h"

namespace {
std::string Num(long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %ld", v);
  return buf;
}

// The lines of a text without their line ends; empty lines are skipped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

int ostrel::new_kfm_record(const std::string& qiPath, std::unique_ptr<QI_FILE>& record) {
  record.reset();
  if (qiPath.empty()) return qi::kEmptyPath;
  try {
    record = std::make_unique<QI_FILE>();
    record->path = qiPath;
  } catch (const std::bad_alloc&) {
    record.reset();
    return qi::kNoMemory;
  }
  record->options.extended_keys = true;
  record->finf.extended_keys = true;
  return 0;
}

void ostrel::build_kfm_record(const std::string& qkPath, const std::string& qiPath, std::unique_ptr<QI_FILE>& record,
                              int& status, int year) {
  constexpr int kFontUnit = 17;
  status = 0;
  fontinfo::QkFontReader font(qkPath.c_str(), kFontUnit);
  if (!font.open()) {
    status = qi::kCannotOpen;
    return;
  }
  status = new_kfm_record(qiPath, record);
  if (status != 0) return;
  // A KFM file beside the QI font gives the keys the derivation does not make.
  const int read = qifile_kfm_io(4, 1, record.get());
  if (read != 0 && read != qi::kMissing) {
    status = read;
    return;
  }
  if (year <= 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
  }
  fontinfo::KeyMetricsTexts texts;
  texts.copyright = kDerivedNotice;
  texts.vendor = kVendorCode;
  texts.year = year;
  long digits[10] = {};
  ReadPanoseFile(qiPath, texts.panose, digits);
  fontinfo::KeyMetricsRun run;
  run.rules = fontinfo::KeyMetricsRules::kTracedFont;
  run.texts = &texts;
  status = fontinfo::compute_font_metrics_(font, *record, run);
}

int ostrel::WriteKfmFile(const std::string& qkPath, FontInfoDefaults& d, std::string& kfmPath,
                         const std::string* fontStem) {
  QkNames n = NamesOfQk(qkPath);
  if (fontStem) n.stem = *fontStem;
  const std::string path = n.base + ".kfm";
  std::string text;
  if (!whole_file::read_file(path, text)) return 2;

  KFMFontInfo& f = d.info;
  // Naming: after the QK file, or after the font name of the page.
  if (d.fileNameAsFontName == 0) {
    f.FontName = n.stem.c_str();
    f.FontFamilyName = n.stem.c_str();
    f.TrueTypeID = ("TARSEL:" + n.stem).c_str();
  } else {
    f.TrueTypeID = ("TARSEL:" + std::string(f.FontName)).c_str();
    f.FontFamilyName = f.FontName;
  }
  std::string panose;
  for (int p : f.Panose) panose += Num(p);
  const std::vector<std::pair<std::string, std::string>> replaced = {
      {"Copyright", " " + std::string(f.Copyright)},
      {"Version", " " + std::string(f.Version)},
      {"UnderlinePosition", Num(f.UnderlinePosition)},
      {"UnderlineThickness", Num(f.UnderlineThickness)},
      {"BodySize", Num(f.Bodysize)},
      {"FondAscender", Num(f.FondAscender)},
      {"FondDescender", Num(f.FondDescender)},
      {"FondLeading", Num(f.FondLeading)},
      {"SubScript", Num(f.SubScript)},
      {"SubScriptSize", Num(f.SubScriptSize)},
      {"SubscriptXSize", Num(f.SubscriptXSize)},
      {"SuperScript", Num(f.SuperScript)},
      {"SuperScriptSize", Num(f.SuperScriptSize)},
      {"SuperscriptXSize", Num(f.SuperscriptXSize)},
      {"StrikeOutOffset", Num(f.StrikeOutOffset)},
      {"StrikeOutWidth", Num(f.StrikeOutWidth)},
      {"WidthClass", Num(f.WidthClass)},
      {"FamilyClass", Num(f.FamilyClass[0]) + Num(f.FamilyClass[1])},
      {"Panose", panose},
      {"VendID", " " + std::string(f.VendID)},
      {"TypoAscender", Num(f.TypoAscender)},
      {"TypoDescender", Num(f.TypoDescender)},
      {"TypoLineGap", Num(f.TypoLineGap)},
      {"AscenderHHEA", Num(f.AscenderHHEA)},
      {"DescenderHHEA", Num(f.DescenderHHEA)},
      {"LineGapHHEA", Num(f.LineGapHHEA)}};

  // The keys appended below: a line of the derived file with one of them goes, so the
  // new file holds each key once.
  std::vector<std::pair<std::string, std::string>> appended;
  auto text_key = [&](const char* key, const CString& value) {
    if (!value.IsEmpty()) appended.emplace_back(key, " " + std::string(value));
  };
  text_key("FontFamilyName", f.FontFamilyName);
  text_key("FontName", f.FontName);
  text_key("JPNCopyright", d.jpnCopyright);
  text_key("JPNFontFamilyName", d.jpnFamilyName);
  text_key("JPNSubfamilyName", d.jpnSubfamilyName);
  text_key("JPNVersion", d.jpnVersion);
  text_key("SubfamilyName", f.SubfamilyName);
  text_key("TrueTypeID", f.TrueTypeID);
  text_key("JPNTrueTypeID", d.jpnTrueTypeID);
  appended.emplace_back("IsFixedPitch", f.IsFixedPitch ? " true" : " false");
  appended.emplace_back("MacStyle", Num(static_cast<std::int16_t>(f.MacStyle)));
  appended.emplace_back("FondID", Num(static_cast<std::int16_t>(f.FondID)));
  appended.emplace_back("FondName", " " + std::string(f.FondName.IsEmpty() ? f.FontName : f.FondName));
  appended.emplace_back("MacFileName",
                        " " + (f.MacFileName.IsEmpty() ? std::string(f.FontName) + "_mac" : std::string(f.MacFileName)));
  appended.emplace_back("FaceName", " face");
  appended.emplace_back("Weight", " Regular");
  if (f.PCWeight > 0) appended.emplace_back("PCWeight", Num(f.PCWeight + 1));
  if (f.WinAscent > 0) appended.emplace_back("WinAscent", Num(f.WinAscent));
  if (f.WinDescent > 0) appended.emplace_back("WinDescent", Num(f.WinDescent));
  std::set<std::string> appendedKeys;
  for (const auto& [key, value] : appended) appendedKeys.insert(key);
  // Every key that the record names, the names of the page and the ones appended.
  for (const char* key : {"FontFamilyName", "FontName", "JPNCopyright", "JPNFontFamilyName", "JPNSubfamilyName",
                          "JPNVersion", "SubfamilyName", "TrueTypeID", "JPNTrueTypeID"})
    appendedKeys.insert(key);

  std::string out;
  std::set<std::string> written;
  for (const std::string& line : Lines(text)) {
    if (line == "EndFontMetrics") continue;
    const std::size_t blank = line.find(' ');
    const std::string keyword = blank == std::string::npos ? std::string() : line.substr(0, blank);
    if (!keyword.empty() && appendedKeys.count(keyword)) continue;
    bool done = false;
    for (const auto& [key, value] : replaced)
      if (keyword == key) {
        // A key that the file gives twice is written once.
        if (written.insert(key).second) out += key + value + "\n";
        done = true;
        break;
      }
    if (!done) out += line + "\n";
  }
  for (const auto& [key, value] : appended) out += key + value + "\n";
  out += "EndFontMetrics\n";

  // Beside the old file, renamed over it: a failed write leaves the old one.
  if (!whole_file::write_file(path, out.data(), out.size())) return 5;
  kfmPath = path;
  return 0;
}

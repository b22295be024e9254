// The batch export of one BE or QK font: its font information, the road of its export
// type and the kerning warning of the roads that cannot export a feature kerning file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cha_list.h"
#include "dialog_item.h"
#include "format_converter.h"
#include "spacing_names.h"
#include "kfm_info.h"
#include "listing_lines.h"
#include "record_file.h"

namespace {
// The character numbers of a BE or QK font (its header's index); empty when the file
// cannot be opened.
std::vector<int> font_character_numbers(const CString& font) {
  constexpr int kUnit = 71;
  std::vector<std::int16_t> header(record_file::kStandardBufferWords, 0);
  int length = static_cast<int>(header.size()), status = 0, command = record_file::kOpenReadOnly, unit = kUnit;
  char mode = 'b';  // the header alone
  const std::string name = font.str();
  rws_(command, unit, name.c_str(), header.data(), length, &mode, status, static_cast<int>(name.size()));
  if (status != 0) return {};
  std::vector<int> numbers(40000, 0);
  int maximum = static_cast<int>(numbers.size()), count = 0;
  get_char_numbers_(header.data(), maximum, count, numbers.data(), status);
  numbers.resize(status == 0 ? static_cast<std::size_t>(count) : 0u);
  command = record_file::kClose;
  rws_(command, unit, name.c_str(), header.data(), length, &mode, status, static_cast<int>(name.size()));
  return numbers;
}

// The rows of a layout table: Korrin number and PostScript name (empty when none).
std::map<long, std::string> layout_rows(const CString& cha, bool& read) {
  std::map<long, std::string> rows;
  CHALIST t;
  chalist_init(&t);
  read = chalist_read(cha, &t) == 0;
  const int k = read ? chalist_find_key(t, "KorrinNum") : -1, n = read ? chalist_find_key(t, "PSName") : -1;
  const void* data = k > 0 ? chalist_column_data(t, k) : nullptr;
  const auto* names = n > 0 ? static_cast<char* const*>(chalist_column_data(t, n)) : nullptr;
  for (std::int32_t row = 0; data && row < chalist_entry_count(t); ++row) {
    long number = -1;
    if (chalist_value_kind(k) == CHA_SHORT) number = static_cast<const std::int16_t*>(data)[row];
    else if (chalist_value_kind(k) == CHA_LONG) number = static_cast<const std::int32_t*>(data)[row];
    if (number >= 0) rows.emplace(number, names && names[row] ? names[row] : "");
  }
  chalist_free(&t);
  return rows;
}

// The KPX pairs ("left right") of an AFM or TFM file.
std::vector<std::string> kpx_pairs(const CString& path) {
  std::vector<std::string> pairs;
  std::FILE* f = std::fopen(path, "r");
  if (!f) return pairs;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    char key[8] = "", left[256] = "", right[256] = "";
    if (std::sscanf(line, "%7s %255s %255s", key, left, right) == 3 && std::strcmp(key, "KPX") == 0)
      pairs.push_back(std::string(left) + " " + right);
  }
  std::fclose(f);
  return pairs;
}

struct Road {
  bool pfb;         // the Type 1 and OpenType CFF road, else the TrueType road
  int sourceIsQK;
  int openType;
};

// By export type 0 to 7; type 8 has no road.
constexpr Road kRoads[8] = {
    {false, 0, 0}, {false, 1, 0},  // TrueType
    {true, 0, 0},  {true, 1, 0},   // Type 1
    {true, 0, 1},  {true, 1, 1},   // OpenType CFF
    {false, 0, 1}, {false, 1, 1},  // OpenType with TrueType outlines
};
}  // namespace

int CZVXFormatConverter::ConvertFromBEQK(CString font, CString cha, CString key, int kind, CString output) {
  const int type = EvalExportType(font, kind);
  const CString par = DlgUtil::ReplaceExtension(font, "par");
  const CString kfm = DlgUtil::ReplaceExtension(font, "kfm");

  KFMMFCInfo info(15000);
  info.LoadFontAndCompanions(font, cha, kfm, par);

  if (type < 0 || type > 7) {
    WriteMessage(13024);
    // Nothing was exported: the caller must not take this for a success.
    return 1;
  }
  const Road& road = kRoads[type];
  // A parameter file that names no kerning source (written while the font had no spacing
  // file beside it) leaves out the one that is there now: the listing names it.
  if (info.ConvParams.SpacingFile.IsEmpty()) {
    const CString beside = KFMMFCInfo::SpacingFileBeside(font);
    if (!beside.IsEmpty())
      WriteMessage(("* the spacing file \"" + beside.str() + "\" beside the font is not read: its parameter file \"" +
                    par.str() + "\" names no kerning source (choose it under \"Data Source for Kerning\" on the "
                    "font information's page \"PAR (1)\" to have its kerning exported)")
                       .c_str(),
                   1);
  }
  // (a feature file as spacing file carries its own kerning, not KPX lines)
  const CString kpx = GetSpacingFileName(&info) == "featkern.txt" ? CString() : info.ConvParams.SpacingFile;
  int placed = 0;
  if (!CheckExportLayout(font, cha, kpx, &placed)) return 1;
  const int status =
      road.pfb ? ConvertBEQKtoPFB(font, cha, key, kfm, &info, road.sourceIsQK, road.openType, output, m_strTmpDir)
               : ConvertBEQKtoTTF(font, cha, key, kfm, road.sourceIsQK, road.openType, &info, output, m_strTmpDir);

  if (status == 0 && !m_bCanceled && placed > 0)
    WriteMessage(("* " + std::to_string(placed) + " characters exported to \"" + output.str() + "\"").c_str(), 1);
  if (status == 0 && !m_bCanceled && !info.ConvParams.SpacingFile.IsEmpty() &&
      GetSpacingFileName(&info) == "featkern.txt" && !road.openType)
    WriteMessage(13041);
  return status;
}

bool CZVXFormatConverter::CheckExportLayout(CString font, CString cha, CString spacing, int* placed) {
  bool read = false;
  const std::map<long, std::string> rows = layout_rows(cha, read);
  if (!read) return true;  // the road reports the table itself
  const std::vector<int> numbers = font_character_numbers(font);
  std::vector<std::string> left;
  std::set<std::string> names;  // of the characters exported
  for (int n : numbers) {
    const auto row = rows.find(n);
    if (row == rows.end()) left.push_back(std::to_string(n));
    else if (!row->second.empty()) names.insert(row->second);
  }
  if (placed) *placed = static_cast<int>(numbers.size() - left.size());
  if (!numbers.empty() && left.size() == numbers.size()) {
    WriteMessage(("*** error: the layout table \"" + cha.str() + "\" has a place for none of the " +
                  std::to_string(numbers.size()) + " characters of the font; nothing is exported ***")
                     .c_str(),
                 1);
    return false;
  }
  if (!left.empty()) {
    WriteMessage(("* " + std::to_string(left.size()) + " of " + std::to_string(numbers.size()) +
                  " characters are not exported: the layout table \"" + cha.str() + "\" has no place for them")
                     .c_str(),
                 1);
    for (const std::string& line : listing_lines(left)) WriteMessage(line.c_str(), 1);
  }
  // Kerning pairs whose glyphs are not exported are left out by every road.
  if (!spacing.IsEmpty()) {
    std::vector<std::string> unknown;
    const SpacingNames layout(cha);
    for (const std::string& pair : kpx_pairs(spacing)) {
      const std::size_t blank = pair.find(' ');
      if (!names.count(layout(pair.substr(0, blank))) || !names.count(layout(pair.substr(blank + 1))))
        unknown.push_back(pair);
    }
    if (!unknown.empty()) {
      WriteMessage(("* " + std::to_string(unknown.size()) + " kerning pairs of \"" + spacing.str() +
                    "\" are left out: their glyphs are not in the exported font")
                       .c_str(),
                   1);
      for (const std::string& line : listing_lines(unknown)) WriteMessage(line.c_str(), 1);
    }
  }
  return true;
}

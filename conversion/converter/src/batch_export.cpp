// The batch export of one BE or QK font: its font information, the road of its export
// type and the kerning warning of the roads that cannot export a feature kerning file.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cha_list.h"
#include "dialog_item.h"
#include "format_converter.h"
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

// The Korrin numbers of the rows of a layout table.
std::set<long> layout_numbers(const CString& cha, bool& read) {
  std::set<long> numbers;
  CHALIST t;
  chalist_init(&t);
  read = chalist_read(cha, &t) == 0;
  const int k = read ? chalist_find_key(t, "KorrinNum") : -1;
  const void* data = k > 0 ? chalist_column_data(t, k) : nullptr;
  for (std::int32_t row = 0; data && row < chalist_entry_count(t); ++row) {
    if (chalist_value_kind(k) == CHA_SHORT) numbers.insert(static_cast<const std::int16_t*>(data)[row]);
    else if (chalist_value_kind(k) == CHA_LONG) numbers.insert(static_cast<const std::int32_t*>(data)[row]);
  }
  chalist_free(&t);
  return numbers;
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
  info.PARFile = par;
  info.KFMFile = kfm;
  // Missing or unreadable files leave the values of the earlier steps.
  info.UpdateFontData(font, cha);
  info.UpdateSpacingFile(font);
  info.ReadPARFile(par);
  info.ReadKFMFile(kfm);

  if (type < 0 || type > 7) {
    WriteMessage(13024);
    // Nothing was exported: the caller must not take this for a success.
    return 1;
  }
  const Road& road = kRoads[type];
  ReportUnplacedCharacters(font, cha);
  const int status =
      road.pfb ? ConvertBEQKtoPFB(font, cha, key, kfm, &info, road.sourceIsQK, road.openType, output, m_strTmpDir)
               : ConvertBEQKtoTTF(font, cha, key, kfm, road.sourceIsQK, road.openType, &info, output, m_strTmpDir);

  if (status == 0 && !m_bCanceled && !info.ConvParams.SpacingFile.IsEmpty() &&
      GetSpacingFileName(&info) == "featkern.txt" && !road.openType)
    WriteMessage(13041);
  return status;
}

void CZVXFormatConverter::ReportUnplacedCharacters(CString font, CString cha) {
  bool read = false;
  const std::set<long> placed = layout_numbers(cha, read);
  if (!read) return;  // the road reports the table itself
  const std::vector<int> numbers = font_character_numbers(font);
  std::vector<std::string> left;
  for (int n : numbers)
    if (!placed.count(n)) left.push_back(std::to_string(n));
  if (left.empty()) return;
  WriteMessage(("* " + std::to_string(left.size()) + " of " + std::to_string(numbers.size()) +
                " characters are not exported: the layout table \"" + cha.str() + "\" has no place for them")
                   .c_str(),
               1);
  for (const std::string& line : listing_lines(left)) WriteMessage(line.c_str(), 1);
}

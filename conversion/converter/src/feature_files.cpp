// The feature file of an OpenType kit run and the files it includes, in the working
// directory: features.txt (the font's own feature file or the standard one), the kerning
// feature featkern.txt and the table include files.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialog_item.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "string_table.h"
#include "type1_program.h"
#include "whole_file.h"
#include "win_files.h"

namespace {
// The standard feature file (also shipped as "features.txt" in the data folder).
constexpr char kStandardFeatures[] =
    "# --- POSITIONING\n\ninclude (featkern.txt);\n\n# --- TABLE DATA\n\ninclude (feathead.txt);\n\n"
    "include (feathhea.txt);\n\ninclude (featname.txt);\n\ninclude (featos2.txt);\n";

bool read_text(const CString& path, std::string& text) {
  std::vector<std::uint8_t> data;
  if (!DlgUtil::DoesFileExist(path) || t1::read_whole_file(path, data) != 0) return false;
  text.assign(data.begin(), data.end());
  return true;
}

bool write_text(const CString& path, const char* text) {
  return whole_file::write_file(path.str(), text, std::strlen(text));
}
}  // namespace

// features.txt: 0 written, 1 the font's feature file cannot be copied (13039 written).
int CZVXFormatConverter::FeatureFileCopy(CString directory, KFMMFCInfo* info) {
  const CString& own = info->ConvParams.FeatureFile;
  const CString target = directory + "features.txt";
  if (own.IsEmpty()) return write_text(target, kStandardFeatures) ? 0 : 1;
  if (!CopyFile(own, target, FALSE)) {
    WriteMessage(AfxFormatText(AfxLoadString(13039).c_str(), own), 1);
    return 1;
  }
  SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
  return 0;
}

int CZVXFormatConverter::CreateHOTfiles(CString directory, KFMMFCInfo* info) {
  if (FeatureFileCopy(directory, info) != 0) return 1;
  info->WriteOS2FeatFile(directory + "featos2.txt");
  info->WriteHeadFeatFile(directory + "feathead.txt");
  info->WriteHheaFeatFile(directory + "feathhea.txt");
  info->WriteNameFeatFile(directory + "featname.txt");
  const CString spacing = GetSpacingFileName(info);
  if (spacing == "featkern.txt") return 0;
  const CString afm = directory + spacing;
  // The kit stops at a pair naming a glyph the font lacks: only pairs of glyphs the Type 1
  // font of the export holds (the names of its AFM) go into the feature.
  std::string exported;
  const bool filter = read_text(directory + "zvxfont.afm", exported);
  const std::set<std::string> glyphs = filter ? afm_glyph_names(exported) : std::set<std::string>();
  // (the batch export has listed the pairs left out)
  return afm_kern_to_feature(spacing.IsEmpty() ? nullptr : afm.GetString(), directory + "featkern.txt", 1000,
                             filter ? &glyphs : nullptr);
}

int CZVXFormatConverter::CreateHFEATfiles(CString directory, KFMMFCInfo* info) {
  FeatureFileCopy(directory, info);
  write_text(directory + "featos2.txt", "# hatch features dummy OS/2-table include file\n");
  write_text(directory + "feathead.txt", "# hatch features dummy head-table include file\n");
  write_text(directory + "feathhea.txt", "# hatch features dummy hhea-table include file\n");
  write_text(directory + "featname.txt", "# hatch features dummy name-table include file\n");
  const CString spacing = GetSpacingFileName(info);
  if (spacing == "featkern.txt") return 0;
  const CString afm = directory + spacing;
  return afm_kern_to_feature(spacing.IsEmpty() ? nullptr : afm.GetString(), directory + "featkern.txt",
                             info->ConvParams.TTRasterSize);
}

int CZVXFormatConverter::DeleteHOTfiles(CString directory) {
  for (const char* name : {"features.txt", "featos2.txt", "feathead.txt", "feathhea.txt", "featname.txt",
                           "featkern.txt", "hotlog.txt"})
    std::remove(directory + name);
  return 0;
}

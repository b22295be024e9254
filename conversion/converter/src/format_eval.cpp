// Format evaluation: the font format of a file, import and export types, the Macintosh
// export choice, the standard layout and the output path of an export.
#include <cstdint>
#include <cstdio>

#include "dialog_item.h"
#include "byte_reader.h"
#include "format_converter.h"
#include "kfm_info.h"

namespace {
// Whether the sfnt table directory of the file lists a "CFF " table whose offset and
// length can be read.
bool has_cff_table(const CString& path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool found = false;
  // The table count is the big-endian 16-bit number at offset 4, behind the four-byte version tag,
  // so six bytes are enough to start.
  unsigned char head[6];
  if (std::fread(head, 1, 6, f) == 6) {
    const int tables = byteio::load_u16be(head + 4);
    for (int i = 0; i < tables && !found; ++i) {
      unsigned char record[16];
      // Directory records are 16 bytes each and follow the 12-byte header, so record 2 is at 44. A
      // file that ends inside the directory stops the search and counts as having no such table.
      if (std::fseek(f, 12L + 16L * i, SEEK_SET) != 0 || std::fread(record, 1, 16, f) != 16) break;
      if (record[0] == 'C' && record[1] == 'F' && record[2] == 'F' && record[3] == ' ') found = true;
    }
  }
  std::fclose(f);
  return found;
}
}  // namespace

// The extension decides, compared without regard to case. The file's content is read for .ttf and
// .otf alone, and a missing file is unknown whatever its name.
int CZVXFormatConverter::EvalFontFormat(CString path) {
  if (!DlgUtil::DoesFileExist(path)) return kFormatUnknown;
  CString dir, title, ext;
  DlgUtil::SplitPath(path, dir, title, ext);
  struct Extension {
    const char* ext;
    int format;
  } table[] = {{".be", kFormatBE},    {".qk", kFormatQK},   {".qi", kFormatQI},         {".sc", kFormatSC},
               {".pfa", kFormatPFA},  {".pfb", kFormatPFB}, {".t1", kFormatT1},         {".ttf", kFormatTrueType},
               {".otf", kFormatTrueType}};
  int format = kFormatUnknown;
  for (const Extension& e : table)
    if (ext.CompareNoCase(e.ext) == 0) {
      format = e.format;
      break;
    }
  // Both extensions may hold either kind of outlines, so a .ttf with a CFF table becomes OpenType
  // CFF and an .otf without one stays TrueType.
  if (format == kFormatTrueType && has_cff_table(path)) format = kFormatOpenTypeCFF;
  return format;
}

// Types 0 to 6 belong to target 0 and the same seven shifted to 7 to 13 belong to target 1; 14
// means no import. A .pfb with target 1 gives 2 + 7 = 9.
int CZVXFormatConverter::EvalImportType(CString path, int target) {
  if (target != 0 && target != 1) return 14;
  int type;
  switch (EvalFontFormat(path)) {
    case kFormatBE: type = 0; break;
    case kFormatQK: type = 1; break;
    case kFormatT1: case kFormatPFA: case kFormatPFB: type = 2; break;
    case kFormatMacT1: type = 3; break;
    case kFormatTrueType: type = 4; break;
    case kFormatMacSfnt: type = 5; break;
    case kFormatOpenTypeCFF: type = 6; break;
    default: return 14;
  }
  return target == 0 ? type : type + 7;
}

// Packs kind and source format into one number: even for BE, odd for QK, and 8 for no export. A
// .qk file with kind 2 gives 5. EvalChaLayout tests these same numbers.
int CZVXFormatConverter::EvalExportType(CString path, int kind) {
  const int format = EvalFontFormat(path);
  if ((format != kFormatBE && format != kFormatQK) || kind < 0 || kind > 3) return 8;
  return 2 * kind + (format == kFormatQK ? 1 : 0);
}

// A setting of 0 to 2 is returned as it is. Another value, or no info at all, leaves the choice to
// the first five letters of the encoding key, and a key with neither prefix gives 2.
int CZVXFormatConverter::EvalMacExportTypes(KFMMFCInfo* info, CString encodingKey) {
  const int files = info ? info->ConvParams.MacExportFiles : 3;
  if (files >= 0 && files <= 2) return files;
  CString key = encodingKey;
  key.MakeUpper();
  const bool qd = key.Left(5) == "QDNUM", an = key.Left(5) == "ANNUM";
  if (qd && !an) return 0;
  if (an && !qd) return 1;
  return 2;
}

void CZVXFormatConverter::EvalChaLayout(CString& chaPath, CString& encodingKey, int bExport, int type) {
  const char* file = "quintra.cha";
  const char* key = "ANNumLat1";
  // Export types 4 and 5 are kind 2 and types 6 and 7 are kind 3 of EvalExportType; the other
  // export types keep the defaults above.
  if (bExport) {
    if (type == 4 || type == 5) file = "korrinotf.cha", key = "PSNum";
    else if (type == 6 || type == 7) file = "korrinotf.cha", key = "ANNum";
  } else if (type >= 0 && type <= 13) {
    file = "korrinotf.cha", key = "ANNum";
  }
  chaPath = m_strExePath + file;
  encodingKey = key;
}

CString CZVXFormatConverter::EvalExportPath(CString fontPath, CString outputDirectory, int kind) {
  // The empty test must come first, since the index of the last character would be -1 for an empty
  // directory.
  if (outputDirectory.IsEmpty() || outputDirectory[outputDirectory.GetLength() - 1] != '/') outputDirectory += '/';
  const char* ext = kind == 0 ? ".ttf" : kind == 1 ? ".pfb" : kind == 2 ? ".otf" : kind == 3 ? ".ttf" : "";
  return DlgUtil::BuildOutputPath(fontPath, outputDirectory, ext);
}

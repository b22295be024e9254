// The interactive export of the editors (the Export Fonts dialog, the font's KFM and PAR
// files, the layout checks and the batch export into a log list) and the profile
// settings of exports and imports.
#include <cstdio>
#include <string>

#include "cha_list.h"
#include "dialog_item.h"
#include "export_dialogs.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "layout_selector.h"
#include "log_list.h"
#include "string_table.h"
#include "zvx_archive.h"

namespace {
// A profile may hold any count; the dialog remembers one directory per export format, so
// a count beyond this is a damaged profile, not a list to allocate.
constexpr int kMaxRememberedPaths = 256;

}  // namespace

// ---------------------------------------------------------------------------------------
// Profile settings

void CZVXFormatConverter::ReadFontExportParameters(CString& dir, int& kind, CString*& paths, int& count) {
  CZVXArchive ar(1);
  ar.ChangeSection("FontExportParameters");
  ar >> "ExportDirectory" >> dir;
  ar >> "ExportFormat" >> kind;
  ar >> "FltPathsCount" >> count;
  if (count < 0) count = 0;
  if (count > kMaxRememberedPaths) count = kMaxRememberedPaths;
  delete[] paths;
  paths = count > 0 ? new CString[static_cast<size_t>(count)] : nullptr;
  for (int n = 1; n <= count; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "ExportPath_%d", n);
    ar >> key >> paths[n - 1];
  }
}

void CZVXFormatConverter::WriteFontExportParameters(CString dir, int kind, CString* paths, int count) {
  if (!paths || count < 0) count = 0;
  CZVXArchive ar(0u);
  ar.ChangeSection("FontExportParameters");
  ar << "ExportDirectory" << dir;
  ar << "ExportFormat" << kind;
  ar << "FltPathsCount" << count;
  for (int n = 1; n <= count; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "ExportPath_%d", n);
    ar << key << paths[n - 1];
  }
}

void CZVXFormatConverter::ReadFontImportParameters(CString& cha, CString& key, int& standardLayout,
                                                   unsigned& bodySize) {
  CExpImpConfigPage::GetDefaults(cha, key, standardLayout, bodySize);
  CLayoutSelector selector(m_pWnd, -1, -1, cha, key);
  CZVXArchive ar(1);
  ar.ChangeSection("FontExpImpConfig");
  selector.Serialize(ar);
  ar >> "StandardLayout" >> standardLayout;
  ar >> "BodySize" >> bodySize;
  cha = selector.GetChaPath();
  key = selector.GetEncodingKey();
}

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

CString text(UINT id, const char* a1 = nullptr) {
  const std::string pattern = AfxLoadString(id);
  if (pattern.empty()) return CString();
  return AfxFormatText(pattern.c_str(), a1 ? a1 : "", nullptr);
}

// The file title of a path (no folder, no extension).
CString FileTitle(const CString& path) {
  CString dir, title, ext;
  DlgUtil::SplitPath(path, dir, title, ext);
  return title;
}

// The folder of a path, without its closing separator.
CString Folder(const CString& path) {
  CString dir, title, ext;
  DlgUtil::SplitPath(path, dir, title, ext);
  DlgUtil::RmvSeparator(dir);
  return dir;
}

// An export goes where the user asked, by default beside the font, never into the
// program's own data folder (the installation): a remembered folder that is empty, no
// longer there, or in the data folder gives way to the font's folder.
void KeepOutOfTheInstallation(CString& dir, const CString& fontFolder) {
  CString data = DlgUtil::GetExePath("");
  DlgUtil::RmvSeparator(data);
  DlgUtil::RmvSeparator(dir);
  const bool installed = !data.IsEmpty() && (dir == data || dir.Left(data.GetLength() + 1) == data + "/");
  if (dir.IsEmpty() || installed || DlgUtil::CheckPathName(dir, 1, 1, 0) != 0) dir = fontFolder;
}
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

// ---------------------------------------------------------------------------------------
// The interactive export

const char* CZVXFormatConverter::ExportFormatName(int kind) {
  switch (kind) {
    case 0: return "TrueType Format";
    case 1: return "PostScript Type 1 Format";
    case 2: return "OpenType (CFF)";
    case 3: return "OpenType (TT outlines)";
    default: return "UNKNOWN";
  }
}

int CZVXFormatConverter::CheckExportLayoutTable(CString cha, CString key) {
  const ChaMessageProc report = [](int level, char* line) { return CLogList::mproc(level, line); };
  if (chalist_check(cha, key, report, 1) != 0) return 1;
  int status = 0;
  const struct {
    const char* key;
    int flags;
  } checks[] = {{key.GetString(), 2}, {"KorrinNum", 2}, {"PSName", 12}};
  for (const auto& c : checks)
    if (chalist_check(cha, c.key, report, c.flags) != 0) status = 1;
  return status;
}

int CZVXFormatConverter::BEQKExportFont(CString font, CString appId) {
  CString cha, key;
  int standardLayout = 1;
  unsigned bodySize = 15000;
  CExpImpConfigPage::GetDefaults(cha, key, standardLayout, bodySize);
  CLayoutSelector selector(m_pWnd, -1, -1, cha, key);
  {
    CZVXArchive ar(1);
    ar.ChangeSection("FontExpImpConfig");
    selector.Serialize(ar);
    ar >> "StandardLayout" >> standardLayout;
  }
  const int status = BEQKExportFont(font, selector, standardLayout, appId);
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("FontExpImpConfig");
    selector.Serialize(ar);
    ar << "StandardLayout" << standardLayout;
  }
  return status;
}

int CZVXFormatConverter::BEQKExportFont(CString font, CLayoutSelector& selector, int& standardLayout, CString appId) {
  const CString par = DlgUtil::ReplaceExtension(font, "par");
  const CString kfm = DlgUtil::ReplaceExtension(font, "kfm");
  CString chaPath = selector.GetChaPath();

  KFMMFCInfo info(15000);
  info.LoadFontAndCompanions(font, chaPath, kfm, par);

  const CString fontFolder = Folder(font);
  CString directory = fontFolder;
  int kind = 0, count = 0;
  CString* paths = nullptr;
  ReadFontExportParameters(directory, kind, paths, count);
  if (kind < 0 || kind > 3) kind = 0;
  KeepOutOfTheInstallation(directory, fontFolder);
  for (int i = 0; i < count; ++i)
    if (!paths[i].IsEmpty()) KeepOutOfTheInstallation(paths[i], fontFolder);

  ZVXExport dlg(m_pWnd);
  dlg.m_strFontName = FileTitle(font).Left(27);
  dlg.m_bStandardLayout = standardLayout;
  dlg.m_pLayoutSelector = &selector;
  dlg.m_pFontInfo = &info;
  dlg.m_strFontPath = font;
  dlg.m_strDirectory = directory;
  dlg.m_nFormat = kind;
  dlg.m_pFormatPaths = paths;
  dlg.m_nFormatPaths = count;
  if (dlg.DoModal() != IDOK) {
    delete[] dlg.m_pFormatPaths;
    return 0;
  }
  WriteFontExportParameters(dlg.m_strDirectory, dlg.m_nFormat, dlg.m_pFormatPaths, dlg.m_nFormatPaths);
  delete[] dlg.m_pFormatPaths;
  dlg.m_pFormatPaths = nullptr;
  standardLayout = dlg.m_bStandardLayout;
  directory = dlg.m_strDirectory;
  kind = dlg.m_nFormat;
  chaPath = selector.GetChaPath();
  CString key = selector.GetEncodingKey();
  const int type = EvalExportType(font, kind);
  if (standardLayout) EvalChaLayout(chaPath, key, 1, type);

  // The listing: the caller's log list, or a result-listing window of its own that stays
  // open for the user after the export.
  CSimpleLogListDialog* window = nullptr;
  if (!m_pLogList) {
    window = new CSimpleLogListDialog(m_pWnd);
    window->SetWindowText(text(13057, font));
    window->UpdateWindow();
    m_pLogList = window->LogList();
    m_pLogList->Begin();
  }

  WriteAppID(appId);
  WriteMessage(text(13055, font), 1);
  if (standardLayout) WriteMessage(13047);
  WriteMessage(text(13043, chaPath), 1);
  WriteMessage(text(13044, key), 1);
  WriteMessage(text(13045, directory), 1);
  if (!DlgUtil::DoesFileExist(kfm)) WriteMessage(text(13049, kfm), 1);
  // The files beside the font hold what the dialog showed and edited.
  info.WriteKFMFile(kfm);
  info.WritePARFile(par);
  WriteMessage(text(13048, ExportFormatName(kind)), 1);

  int status = CheckExportLayoutTable(chaPath, key);
  if (status == 0) status = ConvertFromBEQK(font, chaPath, key, kind, EvalExportPath(font, directory, kind));
  if (status != 0) {
    CString line;
    line.Format(AfxLoadString(13031).c_str(), status);
    WriteMessage(line, 1);
  }
  WriteMessage(text(13056, font), 1);
  WriteAppID(appId);

  if (window) {
    m_pLogList->End();
    m_pLogList = nullptr;
  }
  return status;
}

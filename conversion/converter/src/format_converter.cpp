// The format converter's state and life cycle, the engine's common work arrays, the log
// functions and the shared file copies.
#include "format_converter.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <locale.h>

#include "afx_file.h"
#include "dialog_item.h"
#include "engine_common.h"
#include "font_file_services.h"
#include "log_list.h"
#include "string_table.h"
#include "whole_file.h"
#include "win_files.h"

namespace {
template <typename T>
bool take(T*& p, size_t count) {
  if (!p) p = static_cast<T*>(std::malloc(count * sizeof(T)));
  return p != nullptr;
}

template <typename T>
void zero(T* p, size_t count) {
  std::memset(p, 0, count * sizeof(T));
}

template <typename T>
void release(T*& p) {
  std::free(p);
  p = nullptr;
}

CString message(UINT id, const char* a1 = nullptr, const char* a2 = nullptr) {
  const std::string pattern = AfxLoadString(id);
  if (pattern.empty()) return CString();
  return AfxFormatText(pattern.c_str(), a1 ? a1 : "", a2);
}
}  // namespace

CZVXFormatConverter::CZVXFormatConverter()
    : m_strExePath(DlgUtil::GetExePath("")),
      m_strTmpFile(DlgUtil::GetTempFilePath(nullptr)),
      m_strTmpDir(DlgUtil::MakeTempDirectory()) {
  m_nCommonDataStatus = AllocBEQKCommonData();
}

CZVXFormatConverter::~CZVXFormatConverter() {
  FreeBEQKCommonData();
  ClearTmpFiles();
  if (!m_strTmpDir.IsEmpty()) DlgUtil::RemoveTempDirectory(m_strTmpDir);
}

int CZVXFormatConverter::AllocBEQKCommonData() {
  EngineCommonData& c = engine_common_data();
  m_bHoldsCommonData = true;
  ++c.owners;
  if (c.owners > 1 && c.work && c.kinds2) return 0;  // another converter made them: shared
  // every array is asked for, also after a failed one, so that all are recorded
  const bool got[] = {take(c.work, 600000), take(c.words1, 1000000), take(c.words2, 1000000),
                      take(c.contours, 15600), take(c.x, 30000),      take(c.y, 30000),
                      take(c.kinds, 30000),   take(c.x2, 30000),      take(c.y2, 30000),
                      take(c.kinds2, 30000)};
  bool ok = true;
  for (bool g : got) ok = ok && g;
  if (!ok) return 1;
  zero(c.work, 600000);
  zero(c.words1, 1000000);
  zero(c.words2, 1000000);
  zero(c.contours, 15600);
  zero(c.x, 30000);
  zero(c.y, 30000);
  zero(c.kinds, 30000);
  zero(c.x2, 30000);
  zero(c.y2, 30000);
  zero(c.kinds2, 30000);
  c.capacity[0] = 1000000;
  c.capacity[1] = 600;
  c.capacity[2] = 15600;
  c.capacity[3] = 1000000;
  init_qk_point_capacity_();
  init_be_point_capacity_();
  return 0;
}

void CZVXFormatConverter::FreeBEQKCommonData() {
  if (!m_bHoldsCommonData) return;
  m_bHoldsCommonData = false;
  EngineCommonData& c = engine_common_data();
  if (--c.owners > 0) return;  // the last owner frees them
  c.owners = 0;
  release(c.work);
  release(c.words1);
  release(c.words2);
  release(c.contours);
  release(c.x);
  release(c.y);
  release(c.kinds);
  release(c.x2);
  release(c.y2);
  release(c.kinds2);
}

void CZVXFormatConverter::WriteMessage(CString text, int mode) {
  if (m_pLogList) m_pLogList->Write(text, mode);
}

void CZVXFormatConverter::WriteMessage(int id) {
  const std::string text = AfxLoadString(static_cast<UINT>(id));
  if (!text.empty()) WriteMessage(CString(text), 1);
}

void CZVXFormatConverter::WriteAppID(CString appId) {
  char when[64] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  if (locale_t c = newlocale(LC_ALL_MASK, "C", nullptr)) {
    strftime_l(when, sizeof when, "%b-%d-%Y %X", &local, c);
    freelocale(c);
  }
  WriteMessage(message(13051, appId, when), 1);
}

void CZVXFormatConverter::DumpSymesFile(CString path) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return;
  std::string text;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long length = std::ftell(f);
    std::rewind(f);
    if (length > 0) {
      text.resize(static_cast<size_t>(length));
      text.resize(std::fread(text.data(), 1, text.size(), f));
    }
  }
  std::fclose(f);
  if (text.empty()) return;
  WriteMessage(13029);
  for (char& c : text)
    if (c == '\0') c = ' ';
  size_t b = 0;
  while (true) {
    const size_t e = text.find('\n', b);
    WriteMessage(CString(text.substr(b, e == std::string::npos ? std::string::npos : e - b)), 1);
    if (e == std::string::npos) break;
    b = e + 1;
  }
  WriteMessage(13030);
}

void CZVXFormatConverter::ClearTmpFiles() {
  if (!m_strTmpFile.IsEmpty()) std::remove(m_strTmpFile);
}

int CZVXFormatConverter::CopyFileA(const char* src, const char* dst, int failIfExists) {
  const BOOL ok = CopyFile(src, dst, failIfExists);
  if (!ok) {
    WriteMessage(message(13025, src, dst), 1);
    SetLastError(1);
  }
  return ok;
}

int CZVXFormatConverter::CopyTextFile(const char* src, const char* dst, void (*rename)(CString&, const void*),
                                      const void* data) {
  CFile in;
  if (!src || !dst || !in.Open(src, CFile::modeRead | CFile::typeText)) return 0;
  std::string text;
  try {
    CString line;
    while (DlgUtil::ReadString(&in, &line)) {
      if (rename) rename(line, data);
      text += line.str();
      text += '\n';
    }
  } catch (const CException&) {
    in.Abort();
    return 0;
  }
  in.Abort();
  // Written beside the target and renamed over it: a failed copy keeps the old file (and
  // leaves the cause as the last error, as a failed file copy does), a replaced one keeps
  // its rights and a new one gets those of any new file.
  whole_file::Replacement out(dst);
  if (!out.write(text.data(), text.size()) || !out.commit()) {
    SetLastError(platform::ErrorFromErrno(out.error() ? out.error() : EIO));
    return 0;
  }
  set_mac_file_type(dst, "TEXT", "ttxt");
  return 1;
}

static std::string tex_afm_path(const std::string& font) {
  // TeX installs a font's metrics in the afm tree of the same texmf root:
  // <root>/fonts/type1/<supplier>/<family>/x.pfb beside <root>/fonts/afm/<supplier>/<family>/x.afm.
  // The font may be reached through a link from elsewhere; the tree is that of the file itself.
  std::string real = font;
  if (char* r = ::realpath(font.c_str(), nullptr)) {
    real = r;
    std::free(r);
  }
  const std::string tree = "/fonts/type1/";
  const std::size_t at = real.rfind(tree);
  const std::size_t dot = real.rfind('.');
  if (at == std::string::npos || dot == std::string::npos || dot < at || real.find('/', dot) != std::string::npos)
    return std::string();
  return real.substr(0, at) + "/fonts/afm/" + real.substr(at + tree.size(), dot - at - tree.size()) + ".afm";
}

// An AFM line with the glyph names of renames (name -> new name) replaced: the name after
// "N" of a character metrics line, both names of a KPX line.
static void rename_afm_line(CString& line, const void* data) {
  const auto& renames = *static_cast<const std::map<std::string, std::string>*>(data);
  if (renames.empty()) return;
  std::string text = line.str();
  std::vector<std::pair<std::size_t, std::size_t>> names;  // start, length
  auto word = [&](std::size_t from) {
    const std::size_t b = text.find_first_not_of(" \t", from);
    if (b == std::string::npos) return std::make_pair(text.size(), std::size_t(0));
    const std::size_t e = text.find_first_of(" \t;", b);
    return std::make_pair(b, (e == std::string::npos ? text.size() : e) - b);
  };
  if (text.compare(0, 4, "KPX ") == 0) {
    const auto l = word(3);
    names = {l, word(l.first + l.second)};
  } else if (text.compare(0, 2, "C ") == 0) {
    const std::size_t at = text.find("; N ");
    if (at != std::string::npos) names = {word(at + 3)};
  }
  for (auto n = names.rbegin(); n != names.rend(); ++n) {
    const auto found = renames.find(text.substr(n->first, n->second));
    if (found != renames.end()) text.replace(n->first, n->second, found->second);
  }
  line = text.c_str();
}

int CZVXFormatConverter::CopyAFM(CString font, CString target) {
  CString dir, title, ext, tdir, ttitle, text;
  DlgUtil::SplitPath(font, dir, title, ext);
  DlgUtil::SplitPath(target, tdir, ttitle, text);
  const CString beside = dir + title + ".afm";
  if (CopyTextFile(beside, tdir + ttitle + ".afm", rename_afm_line, &m_type1Renames)) return 0;
  const std::string tex = tex_afm_path(font.str());
  if (!tex.empty() && CopyTextFile(tex.c_str(), tdir + ttitle + ".afm", rename_afm_line, &m_type1Renames)) {
    WriteMessage(CString("kerning and metrics from \"") + tex.c_str() + "\"", 1);
    return 0;
  }
  WriteMessage(13028);
  WriteMessage(CString("*** no AFM file found beside the font (\"") + beside +
                   (tex.empty() ? CString("\") ***") : CString("\") nor at \"") + tex.c_str() + "\" ***"),
               1);
  return 1;
}

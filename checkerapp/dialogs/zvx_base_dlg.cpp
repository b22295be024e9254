#include "zvx_base_dlg.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "afx_win.h"
#include "file_access.h"
#include "global_memory.h"
#include "kerbol.h"
#include "lodrix.h"
#include "qk_char_data.h"
#include "string_table.h"

IMPLEMENT_DYNAMIC(CZVXBaseDlg, CGUIToolDlg)

namespace {
// The listing and box texts of the batch steps, by entry of the id table.
constexpr std::pair<int, int> kTextIds[] = {
    {CGUIToolDlg::kCopyFailedLine, 13025}, {CGUIToolDlg::kCanceledLine, 115},
    {CGUIToolDlg::kAskCancel, 154},        {CGUIToolDlg::kBadOutputBox, 120},
    {CGUIToolDlg::kBadOutputLine, 121},    {CGUIToolDlg::kBadLayoutBox, 122},
    {CGUIToolDlg::kBadLayoutLine, 123},    {CGUIToolDlg::kNoFilesBox, 124},
    {CGUIToolDlg::kNoFilesLine, 222},      {CGUIToolDlg::kUnbalancedBox, 126},
    {CGUIToolDlg::kUnbalancedLine, 127},   {CGUIToolDlg::kSameFileBox, 211},
    {CGUIToolDlg::kSameFileLine, 212},     {CGUIToolDlg::kFormatsBox, 244},
    {CGUIToolDlg::kFormatsLine, 245},      {CGUIToolDlg::kAskOverwrite, 111},
    {CGUIToolDlg::kRefusedLine, 110},      {CGUIToolDlg::kMissingInputLine, 228},
    {CGUIToolDlg::kToolFailedLine, 230},   {CGUIToolDlg::kCancelCaption, 256},
};
// The controls of the tool dialog's template.
constexpr std::pair<int, int> kControlIds[] = {
    {CGUIToolDlg::kLogListBox, 1008}, {CGUIToolDlg::kLogSave, 1009},      {CGUIToolDlg::kLogPrint, 1010},
    {CGUIToolDlg::kLogView, 1171},    {CGUIToolDlg::kIdleControl, 1049},  {CGUIToolDlg::kDeleteButton, 1082},
    {CGUIToolDlg::kDarkBlueText, 1007}, {CGUIToolDlg::kAboutCommand, 16}, {CGUIToolDlg::kAboutTemplate, 100},
    {CGUIToolDlg::kAboutText, 1009},  {CGUIToolDlg::kAboutNotice, 1011},
};
}  // namespace

CZVXBaseDlg::CZVXBaseDlg(UINT templateId, CWnd* parent) : CGUIToolDlg(templateId, parent) {
  for (const auto& [entry, id] : kTextIds) m_nIDs[entry - 1] = id;
  for (const auto& [entry, id] : kControlIds) m_nIDs[entry - 1] = id;
  m_bPrefsInProfile = 1;
  m_bStandardLayout = 1;
  m_bOpenOnDblClick = 1;
  // The standard layout table lies in the data folder beside the program.
  m_strLayoutDir = platform::DataFolder();
  m_strNotice = "Korrin type-production suite. All rights reserved.";
  FillFontFilterStandard();
}

BOOL CZVXBaseDlg::OnInitDialog() {
  m_nIDs[kAboutMenuText - 1] = m_nAboutMenuId;
  m_nIDs[kAboutTemplate - 1] = m_nAboutDlgId;
  const BOOL result = CGUIToolDlg::OnInitDialog();
  m_converter.SetConverterWindow(this);
  m_converter.SetLogList(m_pLogList.get());
  return result;
}

BOOL CZVXBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= 1) {
    if (id == m_nIDs[kLogSave - 1]) return OnButtonSaveLog(), TRUE;
    if (id == m_nIDs[kLogPrint - 1]) return OnButtonPrintLog(), TRUE;
    if (id == m_nIDs[kLogView - 1]) return OnButtonViewLog(), TRUE;
    if (id == m_nIDs[kIdleControl - 1]) return OnButtonAbout(), TRUE;
    if (id == m_nIDs[kDeleteButton - 1]) return OnButtonDeleteFiles(), TRUE;
  }
  return CGUIToolDlg::OnCommand(wParam, lParam);
}

void CZVXBaseDlg::OnCancel() {
  // A control that holds no valid value keeps the dialog open and the profile as it is.
  if (!m_bBusy && !UpdateData(TRUE)) return;
  CGUIToolDlg::OnCancel();
}

int CZVXBaseDlg::InitLoop() {
  // A check without corrections writes nothing: it needs no output directory, and the
  // same-file and overwrite questions do not arise.
  m_bNoOutput = m_bCheckOnly ? 1 : 0;
  m_nLastResult = 0;
  return CGUIToolDlg::InitLoop();
}

int CZVXBaseDlg::InitLoopMsgIDs() {
  SetLogMessages();
  return 0;
}

void CZVXBaseDlg::SetLogMessages() {
  m_nIDs[kRunLine - 1] = 255;
  m_nIDs[kSecondRunLine - 1] = 103;
  m_nIDs[kLayoutFileLine - 1] = 106;
  m_nIDs[kEncodingKeyLine - 1] = 107;
  m_nIDs[kStandardLayoutLine - 1] = 109;
  m_nIDs[kBeforeFileLine - 1] = 102;
  m_nIDs[kAfterFileLine - 1] = 105;
  m_nIDs[kEndLine - 1] = 104;
}

int CZVXBaseDlg::BuildImportPaths() {
  if (!m_strOutName.IsEmpty()) {
    m_strOutput = m_strOutDir + m_strOutName;
    return 0;
  }
  if (m_strOutDir.IsEmpty()) {
    m_strOutput.Empty();
    return 0;
  }
  CString dir, title, ext;
  DlgUtil::SplitPath(m_strInput, dir, title, ext);
  const int target = m_pOutputFilter ? static_cast<int>(m_pOutputFilter->GetFltIndex()) - 1 : 0;
  m_strOutput = m_strOutDir + title + (target == 0 ? ".be" : ".qk");
  return 0;
}

int CZVXBaseDlg::InitProcOutFile() { return BuildImportPaths(); }

int CZVXBaseDlg::ApplyZVX() {
  m_nLastResult = ProcessFile();
  return m_nLastResult;
}

int CZVXBaseDlg::ProcessFile() { return CGUIToolDlg::ApplyZVX(); }

void CZVXBaseDlg::EnDaControls() { UpdateControls(); }

void CZVXBaseDlg::UpdateControls() { CGUIToolDlg::EnDaControls(); }

// ---------------------------------------------------------------------------------------
// Font utilities

int CZVXBaseDlg::GetEmSize(CString path) {
  if (path.IsEmpty() || !DlgUtil::DoesFileExist(path)) return -1;
  KorrinFileAccessParam access;
  access.m_nUnit = 97;
  access.m_nCommandCode = 4;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.GetString());
  if (path.GetLength() >= static_cast<int>(sizeof access.m_szFileName)) return -1;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return -1;
  const int body = static_cast<std::uint16_t>(header.Word(QKFontHeader::kBodySize));
  Kerbol_CloseFont(&access);
  return body;
}

int CZVXBaseDlg::GetCommonEmSize(CPathSelector* selector) {
  int result = -1;
  if (!selector) return result;
  for (selector->LoopStart(); selector->LoopRun(); selector->LoopNext()) {
    const int value = GetEmSize(selector->LoopGetPath());
    if (value <= 0) return -1;
    if (result == -1) {
      result = value;
    } else if (value != result) {
      return 0;
    }
  }
  return result;
}

int CZVXBaseDlg::GetGuideLines(KorrinFileAccessParam* access, QKFontHeader* header, float* values, int* count, int n,
                               int qk) {
  const int m = std::clamp(n, 0, 4);
  if (count) *count = m;
  int ok = 1;
  auto word = [&](int w) { return static_cast<float>(static_cast<std::uint16_t>(header->Word(w))); };
  if (m > 0) values[0] = 0.0f;
  if (m > 1) values[1] = word(QKFontHeader::kCapHeight);
  if (m > 2) values[2] = word(QKFontHeader::kXHeight);
  if (m > 3) values[3] = -word(QKFontHeader::kDistance);
  std::memcpy(access->m_szCommand, "read ", 5);
  constexpr int kNumbers[] = {108, 324, 316};  // 'H', 'x', 'p'
  for (int i = 0; i < 3; ++i) {
    QKCharData glyph;
    glyph.m_header[3] = static_cast<std::int16_t>(0xFFFF);
    // Found is what the read says: a character the font does not hold is not found
    // (the placeholder drawing a plain read gives for it carries the number asked).
    const int status = qk ? Lodrix_GetCharKXYStatus(access, kNumbers[i], &glyph)
                          : Kerbol_GetCharKXYExact(access, kNumbers[i], &glyph);
    const bool found = status == 0 && static_cast<std::uint16_t>(glyph.m_header[3]) == kNumbers[i];
    if (!found) {
      ok = 0;
      continue;
    }
    if (i == 0 && m > 1) values[1] = static_cast<std::uint16_t>(glyph.m_header[15]);
    if (i == 1 && m > 2) values[2] = static_cast<std::uint16_t>(glyph.m_header[15]);
    if (i == 2 && m > 3) values[3] = glyph.m_header[14];
  }
  return ok;
}

bool CZVXBaseDlg::HeldByWriter(const CString& path) {
  const int fd = path.IsEmpty() ? -1 : ::open(path.GetString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // our lock goes with the descriptor
  return held;
}

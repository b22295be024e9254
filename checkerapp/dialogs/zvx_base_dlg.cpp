/*
 * Carries out the batch steps of the font tool dialogs: it fills the id tables, builds output and
 * companion paths, and converts one font per ProcessFile call. m_bExport and m_bCheckOnly choose
 * the branch, so they must be set before InitLoop. Import goes straight to the converter, while
 * export first passes the font information through a dialog whose answers are kept for the next
 * font. The overwrite flag is lent to the converter before each conversion and read back after it.
 * The utilities at the end read em sizes and guide lines from fonts and test for locked files.
 */
#include "zvx_base_dlg.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "afx_win.h"
#include "export_dialogs.h"
#include "kfm_info.h"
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
    {CGUIToolDlg::kDeletedLine, 205},      {CGUIToolDlg::kDeleteFailedLine, 206},
    {CGUIToolDlg::kAskDeleteFiles, 207},   {CGUIToolDlg::kAskDeleteFile, 208},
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
  // Entries count from 1 and the array from 0, hence the minus one wherever m_nIDs is used.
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
  // A derived constructor sets its own menu id only after this class's constructor has run, as
  // CTolvaneDlg does, so the ids are copied here. They must be in place before the base class
  // initialises the dialog.
  m_nIDs[kAboutMenuText - 1] = m_nAboutMenuId;
  m_nIDs[kAboutTemplate - 1] = m_nAboutDlgId;
  const BOOL result = CGUIToolDlg::OnInitDialog();
  m_converter.SetConverterWindow(this);
  // Follows the base call so that the converter gets the log list as it stands after
  // initialisation.
  m_converter.SetLogList(m_pLogList.get());
  return result;
}

BOOL CZVXBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // An id of 0 is kept out so that it cannot match a table entry left at 0.
  if (code == BN_CLICKED && id >= 1) {
    if (id == m_nIDs[kLogSave - 1]) return OnButtonSaveLog(), TRUE;
    if (id == m_nIDs[kLogPrint - 1]) return OnButtonPrintLog(), TRUE;
    if (id == m_nIDs[kLogView - 1]) return OnButtonViewLog(), TRUE;
    if (id == m_nIDs[kIdleControl - 1]) return OnButtonAbout(), TRUE;
    if (id == m_nIDs[kDeleteButton - 1]) return DeleteFonts(), TRUE;
  }
  return CGUIToolDlg::OnCommand(wParam, lParam);
}

void CZVXBaseDlg::OnCancel() {
  // A control that holds no valid value keeps the dialog open and the profile as it is.
  if (!m_bBusy && !UpdateData(TRUE)) return;
  CGUIToolDlg::OnCancel();
}

void CZVXBaseDlg::OnOK() {
  // OK and dropped files mean an import. The flag is cleared before the base class is called,
  // because the paths, the messages and ProcessFile all depend on it.
  m_bExport = 0;
  CGUIToolDlg::OnOK();
}

void CZVXBaseDlg::OnDropFiles(HDROP drop) {
  m_bExport = 0;
  CGUIToolDlg::OnDropFiles(drop);
}

// Ignores the path here and only resets the two answers that would otherwise be carried from font
// to font.
int CZVXBaseDlg::RunCommandFile(const CString&) {
  m_bOverwriteAll = 0;
  m_bSkipExportDialog = 0;
  return 0;
}

int CZVXBaseDlg::InitLoop() {
  // A check without corrections writes nothing: it needs no output directory, and the
  // same-file and overwrite questions do not arise. An export finds its own output (the
  // export dialog's folder) and asks about overwriting inside the converter.
  m_bNoOutput = m_bCheckOnly || m_bExport ? 1 : 0;
  // Skipping the export dialog is an answer for one batch: ProcessFile sets it from the dialog,
  // and a new batch asks again.
  m_bSkipExportDialog = 0;
  m_nLastResult = 0;
  return CGUIToolDlg::InitLoop();
}

int CZVXBaseDlg::InitLoopMsgIDs() {
  SetLogMessages();
  return 0;
}

void CZVXBaseDlg::SetLogMessages() {
  m_msgLayout = 106;
  m_msgKey = 107;
  m_msgOutDir = 108;
  // A value of -1 suppresses the line, since LogLine writes nothing for ids of 0 or below.
  m_msgFormat = m_bExport ? 254 : -1;
  m_nIDs[kRunLine - 1] = 255;
  m_nIDs[kSecondRunLine - 1] = 103;
  m_nIDs[kLayoutFileLine - 1] = 106;
  m_nIDs[kEncodingKeyLine - 1] = 107;
  m_nIDs[kStandardLayoutLine - 1] = 109;
  m_nIDs[kBeforeFileLine - 1] = 102;
  m_nIDs[kAfterFileLine - 1] = 105;
  m_nIDs[kEndLine - 1] = 104;
}

// An explicit output name wins. Otherwise the name comes from the input, and without an output
// folder the output path is left empty.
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
  // The folder must already end with a separator, as the parts are simply joined. With filter
  // index 2, folder "/out/" and input "/in/Abc.be" the output is "/out/Abc.qk"; without a filter
  // the extension is ".be".
  m_strOutput = m_strOutDir + title + (target == 0 ? ".be" : ".qk");
  return 0;
}

int CZVXBaseDlg::InitProcOutFile() {
  if (!m_bExport) return BuildImportPaths();
  // Folder and format of an export are known only after its dialog, so the path stays empty until
  // ProcessFile builds it.
  m_strOutput.Empty();
  return BuildExportPaths(nullptr, 0);
}

// Called with null before the export dialog, to set the layout and companion paths, and again with
// the chosen folder, to set the output too. The companions lie beside the input font, not in the
// output folder.
int CZVXBaseDlg::BuildExportPaths(const CString* exportDirectory, int format) {
  CString dir, title, ext;
  DlgUtil::SplitPath(m_strInput, dir, title, ext);
  if (exportDirectory) {
    m_strOutDir = *exportDirectory;
    DlgUtil::AddSeparator(m_strOutDir);
    static const char* const kExtensions[] = {".ttf", ".pfb", ".otf", ".ttf"};
    // Folder "/out", title "Abc" and format 1 give "/out/Abc.pfb". A format outside 0 to 3 gets no
    // extension.
    m_strOutput = m_strOutDir + title + (format >= 0 && format <= 3 ? kExtensions[format] : "");
  }
  if (m_pLayoutSelector) {
    // The export dialog works on this same selector, so the second call picks up a layout chosen
    // there.
    m_strLayoutFile = m_pLayoutSelector->GetChaPath();
    m_strEncodingKey = m_pLayoutSelector->GetEncodingKey();
  }
  m_strKfmPath = dir + title + ".kfm";
  m_strParPath = dir + title + ".par";
  return 0;
}

// Lists the names that may belong to a font of this format, without looking whether the files
// exist.
std::vector<CString> CZVXBaseDlg::CompanionFiles(const CString& path) {
  CString dir, title, ext;
  DlgUtil::SplitPath(path, dir, title, ext);
  switch (EvalFontFormat(path)) {
    case kFormatBE:
    case kFormatQK:
    case kFormatQI:
      return {dir + title + ".kfm", dir + title + ".tfm", dir + title + ".par"};
    case kFormatPFA:
    case kFormatPFB:
      return {dir + title + ".afm"};
    default:
      return {};
  }
}

int CZVXBaseDlg::ApplyZVX() {
  m_nLastResult = ProcessFile();
  return m_nLastResult;
}

void CZVXBaseDlg::LogLine(int stringId, const char* argument) {
  if (stringId <= 0) return;
  const std::string pattern = AfxLoadString(static_cast<UINT>(stringId));
  if (!pattern.empty()) WriteMessage(AfxFormatText(pattern.c_str(), argument ? argument : "", nullptr), 1);
}

int CZVXBaseDlg::ProcessFile() {
  // Kept because the export dialog can switch the standard off; the layout lines are then still
  // written.
  const int standardBefore = m_bStandardLayout;
  m_converter.SetLoopLeft(m_nRemaining);
  m_converter.ResetCancel();
  m_converter.SetOverwrite(m_bOverwriteAll);
  m_converter.SetSkipDialog(m_bSkipExportDialog);
  if (m_bCheckOnly) {
    // A check has nothing to convert: the call is refused, and the batch counts it failed.
    WriteMessage("*** error: check only flag set for font conversion ***", 1);
    return 1;
  }
  // The layout and key lines when the layout in use is not the one chosen, or the
  // standard is (or was) in force.
  auto layoutLines = [&](const CString& cha, const CString& key) {
    if (cha != m_strLayoutFile || key != m_strEncodingKey || m_bStandardLayout || m_bStandardLayout != standardBefore) {
      LogLine(m_msgLayout, cha);
      LogLine(m_msgKey, key);
    }
  };
  if (!m_bExport) {
    const int target = m_pOutputFilter ? static_cast<int>(m_pOutputFilter->GetFltIndex()) - 1 : 0;
    const int type = m_converter.EvalImportType(m_strInput, target);
    CString cha = m_strLayoutFile, key = m_strEncodingKey;
    // Works on copies, so the standard layout of one font does not replace the layout the user has
    // chosen.
    if (m_bStandardLayout) m_converter.EvalChaLayout(cha, key, 0, type);
    layoutLines(cha, key);
    const int result = m_converter.ConvertToBEQK(m_strInput, cha, static_cast<int>(m_nBodySize), target, m_strOutput);
    m_bCanceled = m_converter.IsCanceled();
    m_bOverwriteAll = m_converter.IsOverwrite();
    return result;
  }

  BuildExportPaths(nullptr, 0);
  KFMMFCInfo info(15000);
  info.LoadFontAndCompanions(m_strInput, m_strLayoutFile, m_strKfmPath, m_strParPath, true);

  ZVXExport dialog(nullptr);
  CString dir, title, ext;
  DlgUtil::SplitPath(m_strInput, dir, title, ext);
  // The first export proposes the output folder, later ones the folder chosen last.
  if (m_strExportDirectory.IsEmpty()) m_strExportDirectory = m_strOutDir;
  dialog.m_strFontName = title.Left(kMaxExportFontName);
  dialog.m_bStandardLayout = m_bStandardLayout;
  dialog.m_bSkipDialog = m_bSkipExportDialog;
  dialog.m_pLayoutSelector = m_pLayoutSelector.get();
  dialog.m_strDirectory = m_strExportDirectory;
  dialog.m_strFontPath = m_strInput;
  dialog.m_pFontInfo = &info;
  dialog.m_nFormat = m_nExportFormat;
  const int paths = static_cast<int>(m_aExportPaths.size());
  dialog.m_pFormatPaths = paths > 0 ? new CString[static_cast<size_t>(paths)] : nullptr;
  for (int i = 0; i < paths; ++i) dialog.m_pFormatPaths[i] = m_aExportPaths[static_cast<size_t>(i)];
  dialog.m_nFormatPaths = paths;
  dialog.m_nFontCount = m_nTotal;
  dialog.m_nFontsLeft = m_nRemaining;
  // Frees the array on every way out, a canceled dialog included. It goes through the dialog's
  // member and so deletes whichever array the dialog holds at the end; being declared after the
  // dialog, it is destroyed before it.
  struct FreePaths {
    ZVXExport& d;
    ~FreePaths() { delete[] d.m_pFormatPaths; }
  } freePaths{dialog};

  INT_PTR answer = IDOK;
  if (m_bSkipExportDialog) {
    // No dialog runs to enter the font name, so it is put into the font information directly. The
    // answer stays IDOK and the export goes on.
    info.UpdateNames(dialog.m_strFontName);
    WriteMessage("* skipping font export dialog", 1);
  } else {
    WriteMessage("+ do font export dialog ", 1);
    answer = dialog.DoModal();
    WriteMessage("- font export dialog done", 1);
  }
  if (answer != IDOK) {
    // A cancel counts as no failure: it returns 0 and raises the flag, before the companion files
    // are written below.
    m_bCanceled = 1;
    return 0;
  }
  if (!DlgUtil::DoesFileExist(m_strKfmPath)) {
    CString line;
    line.Format("* creating missing KFM file \"%s\"", m_strKfmPath.GetString());
    WriteMessage(line, 1);
  }
  info.WriteKFMFile(m_strKfmPath);
  info.WritePARFile(m_strParPath);

  // The dialog's answers become members, from which the dialog of the next font is filled.
  m_strExportDirectory = dialog.m_strDirectory;
  m_nExportFormat = dialog.m_nFormat;
  m_bStandardLayout = dialog.m_bStandardLayout;
  m_bSkipExportDialog = dialog.m_bSkipDialog;
  // Copies the paths while the array still exists; a negative count is taken as none.
  m_aExportPaths.assign(dialog.m_pFormatPaths, dialog.m_pFormatPaths + std::max(0, dialog.m_nFormatPaths));
  m_converter.SetSkipDialog(m_bSkipExportDialog);
  UpdateData(FALSE);
  UpdateControls();
  // Repaints at once, since the conversion that follows keeps the message loop waiting.
  UpdateWindow();
  BuildExportPaths(&dialog.m_strDirectory, dialog.m_nFormat);
  // Must be asked before the conversion: afterwards a file of an earlier run could not be told
  // from a partial new one, and the clean-up below would delete it.
  const bool existed = DlgUtil::DoesFileExist(m_strOutput);

  const int format = m_nExportFormat;
  const int type = m_converter.EvalExportType(m_strInput, format);
  CString cha = m_strLayoutFile, key = m_strEncodingKey;
  if (m_bStandardLayout) {
    m_converter.EvalChaLayout(cha, key, 1, type);
    WriteMessage("* using character layout and code page standards", 1);
  }
  layoutLines(cha, key);
  LogLine(m_msgOutDir, m_strOutDir);
  LogLine(m_msgFormat, CZVXFormatConverter::ExportFormatName(format));
  // A nonzero result here skips the conversion and becomes the result of the font.
  int result = m_converter.CheckExportLayoutTable(cha, key);
  if (result == 0) {
    result = m_converter.ConvertFromBEQK(m_strInput, cha, key, format, m_strOutput);
    m_bCanceled = m_converter.IsCanceled();
    m_bOverwriteAll = m_converter.IsOverwrite();
  }
  // What a failed export left behind goes; a file of an earlier run stays.
  if (result != 0 && !existed && !m_strOutput.IsEmpty()) std::remove(m_strOutput.GetString());
  return result;
}

void CZVXBaseDlg::EnDaControls() { UpdateControls(); }

// The qualified name matters: a plain call would reach EnDaControls of this class, which calls
// back here without end.
void CZVXBaseDlg::UpdateControls() { CGUIToolDlg::EnDaControls(); }

// ---------------------------------------------------------------------------------------
// Font utilities

int CZVXBaseDlg::GetEmSize(CString path) {
  if (path.IsEmpty() || !DlgUtil::DoesFileExist(path)) return -1;
  KorrinFileAccessParam access;
  access.m_nUnit = 97;
  access.m_nCommandCode = 4;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.GetString());
  // A path that does not fit was cut by snprintf and could name another file, so it is given up
  // before anything is opened.
  if (path.GetLength() >= static_cast<int>(sizeof access.m_szFileName)) return -1;
  access.AllocIOBuffer();
  // A QK font's header is read by its own library (a QK file is no BE font to Kerbol).
  const bool qk = EvalFontFormat(path) == kFormatQK;
  QKFontHeader header{};
  if (qk) Lodrix_OpenExistingFont(&access, &header);
  else Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return -1;
  // Read as unsigned, so sizes above 32767 stay positive. A header may also hold 0, which
  // GetCommonEmSize treats as unknown.
  const int body = static_cast<std::uint16_t>(header.Word(QKFontHeader::kBodySize));
  if (qk) Lodrix_CloseFont(&access);
  else Kerbol_CloseFont(&access);
  return body;
}

// Returns the shared em size, 0 when sizes differ, or -1 when one is unknown or nothing is
// selected. Sizes 1000 and 1000 give 1000; 1000 and 2048 give 0. The first difference or unknown
// size ends the walk, so the order decides when both occur. It moves the selector's own loop and
// must not run inside another loop over it.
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

// Fills up to four heights: base line, capital height, x-height and descender. The header supplies
// first values, and the measured glyphs H, x and p then replace them where they are found. Returns
// 1 only when all three glyphs exist, even if n asks for fewer values. The font must already be
// open on the access block.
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
    // Presets a number that matches none of the three glyphs, so a read that fills in nothing
    // cannot pass as found.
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
    // Kept signed, unlike the two heights, because a descender lies below the base line; the
    // header value is negated for the same reason.
    if (i == 2 && m > 3) values[3] = glyph.m_header[14];
  }
  return ok;
}

// Tries an exclusive lock without waiting. A refusal means that another open descriptor holds a
// lock on the file, shared or exclusive. Such locks are advisory, so only programs that use flock
// are noticed. A file that is missing or cannot be opened counts as not held, and the answer is
// true only for the moment of the call.
bool CZVXBaseDlg::HeldByWriter(const CString& path) {
  const int fd = path.IsEmpty() ? -1 : ::open(path.GetString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // our lock goes with the descriptor
  return held;
}

// The main page and its Convert road: TIFF scans through the scan converter into an SC
// font (or an SC font chosen as it is), then the SC font traced into the QK font beside
// it, and that made into a BE font when it is asked for.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ambrix.h"
#include "locked_blocks.h"
#include "lumbra.h"
#include "brannoc.h"
#include "ostrel.h"
#include "qk_editor_dialogs.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "ustral.h"
#include "ustral_run.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(COutputCheckList, CListBox)
IMPLEMENT_DYNAMIC(ZQPPTiff, CPropertyPage)
IMPLEMENT_DYNAMIC(CZQParameterSheet, CPropertySheet)

namespace {
constexpr DWORD kNoTestFileCreate = 0x00010000;
// The work areas of one run (A to G) and the blocks the steps add for their calls.
constexpr SIZE_T kScratchBytes = 2000000, kPointBytes = 120000, kKindBytes = 60000;
// Area A: the tracer's work words; area G: the run's small block.
constexpr SIZE_T kTraceWorkBytes = 600000, kSmallAreaBytes = 31200;
enum { kAreaA, kAreaB, kAreaC, kAreaD, kAreaE, kAreaF, kAreaG };
// The tracer's status that only warns: existing QK characters were kept.
constexpr int kTraceKeptExisting = 11;

bool ends_nocase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
        std::tolower(static_cast<unsigned char>(end[i])))
      return false;
  return true;
}

// Asks for a font: an open dialog, or the save dialog of a font to be made (no test file
// created). False when cancelled.
bool AskFont(bool open, const char* ext, const char* filter, const char* pattern, std::string& path) {
  FileDialogRequest request;
  request.open = open;
  request.defExt = ext;
  request.filters = {{filter, pattern}, {"All Files (*.*)", "*.*"}};
  request.flags = OFN_HIDEREADONLY | kNoTestFileCreate;
  FileDialogAnswer answer;
  if (!Ui().FileDialog(request, answer) || answer.paths.empty()) return false;
  path = answer.paths.front();
  return true;
}

std::string file_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::string ostrel::BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  const size_t dot = path.rfind('.');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot (".profile") names the file; it is no extension.
  if (dot == std::string::npos || dot <= name) return path;
  return path.substr(0, dot);
}

std::string ostrel::ScPathOfTiff(const std::string& tiffPath) { return BaseName(tiffPath) + ".sc"; }

std::string ostrel::ScPathOfName(const std::string& name) {
  const bool has = name.size() > 3 && ends_nocase(name, ".sc") && name.find_last_of("/\\:") + 1 < name.size() - 3;
  return has ? name : name + ".sc";
}

std::string ostrel::QkPathOfSc(const std::string& scPath) { return BaseName(scPath) + ".qk"; }

std::string ostrel::BePathOfSc(const std::string& scPath) { return BaseName(scPath) + ".be"; }

ZQPPTiff::ZQPPTiff() : CPropertyPage(IDD_ZQPPTIFF) {
  MapCommandRange(IDC_INPUT_SCANNER, IDC_INPUT_QK, BN_CLICKED, [this](UINT id) { OnInputKind(id); });
  MapCommand(IDC_OUTPUT_LIST, LBN_SELCHANGE, [this] { OnOutputListClick(); });
  MapCommand(IDC_CONVERT, BN_CLICKED, [this] { OnConvert(); });
  MapCommand(IDC_SELECT_SCANNER, BN_CLICKED, [this] { SelectScanner(reinterpret_cast<HWND>(m_hWnd)); });
}

void ZQPPTiff::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_OUTPUT_LIST, m_listOutput);
  DDX_Control(dx, IDC_CAPTION_OUTPUT, m_captionOutput);
  DDX_Control(dx, IDC_CAPTION_INPUT, m_captionInput);
  DDX_Radio(dx, IDC_INPUT_SCANNER, m_nInputKind);
}

BOOL ZQPPTiff::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_nPlacement = 0;
  m_hBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (m_dibBackground.LoadBitmapResource(IDB_OSTREL_BACKGROUND)) m_nPlacement = 3;
  FillOutputList();
  return TRUE;
}

BOOL ZQPPTiff::OnEraseBkgnd(CDC* dc) {
  if (!m_dibBackground.IsValid()) return CPropertyPage::OnEraseBkgnd(dc);
  // The device already holds the page's own background (the normal erase).
  CRect client;
  GetClientRect(&client);
  if (m_nPlacement == 3)
    m_dibBackground.Draw(dc, client.left + 10, client.bottom - 10 - m_dibBackground.Height());
  else
    m_dibBackground.Draw(dc, client.left, client.top);
  return TRUE;
}

HBRUSH ZQPPTiff::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  if (m_dibBackground.IsValid() && control) {
    char cls[32] = {};
    ::GetClassName(control->m_hWnd, cls, sizeof cls);
    const bool trackBar = std::string(cls) == kTrackBarClass;
    const bool button = std::string(cls) == "BUTTON" || ctlColor == CTLCOLOR_BTN;
    if (button || trackBar) {
      dc->SetBkMode(TRANSPARENT);
      return m_hBrush;
    }
  }
  return CPropertyPage::OnCtlColor(dc, control, ctlColor);
}

BOOL ZQPPTiff::OnSetActive() {
  // Both captions stay hidden, as the template has them.
  m_captionInput.SetCaption(AfxLoadString(IDS_INPUT_OPTIONS).c_str(), 0, "Arial", 16, 0x00FF00, 0x000000, 0xC69E00,
                            0x8D311D);
  m_captionOutput.SetCaption(AfxLoadString(IDS_OUTPUT_OPTIONS).c_str(), 0, "Arial", 16, 0x00FF00, 0x000000,
                             0xC69E00, 0x8D311D);
  return CPropertyPage::OnSetActive();
}

void ZQPPTiff::OnInputKind(UINT id) {
  if (static_cast<int>(id) - IDC_INPUT_SCANNER == m_nInputKind) return;
  UpdateData(TRUE);
  FillOutputList();
}

void ZQPPTiff::FillOutputList() {
  UpdateData(FALSE);
  m_listOutput.ResetContent();
  if (m_nInputKind != kInputQk) m_listOutput.AddString(AfxLoadString(IDS_QK_FORMAT).c_str());
  m_listOutput.AddString(AfxLoadString(IDS_EPS_FORMAT).c_str());
  m_listOutput.AddString(AfxLoadString(IDS_BE_FORMAT).c_str());
  m_listOutput.AddString(AfxLoadString(IDS_TT_FORMAT).c_str());
  SetDlgItemText(IDC_CONVERT, AfxLoadString(m_nInputKind == kInputQk ? IDS_CONVERT : IDS_TRACING).c_str());
  OnOutputListClick();
}

void ZQPPTiff::OnOutputListClick() {
  bool any = false;
  for (int i = 0; i < m_listOutput.GetCount(); ++i) any = any || m_listOutput.GetCheck(i);
  if (CWnd* b = GetDlgItem(IDC_CONVERT)) b->EnableWindow(any);
}

bool ZQPPTiff::IsOutputChecked(UINT textId) {
  const int i = m_listOutput.FindStringExact(-1, AfxLoadString(textId).c_str());
  return i >= 0 && m_listOutput.GetCheck(i);
}

int ZQPPTiff::ConvertSCtoQK(const std::string& scPath, const std::string& qkPath, const TraceParams& block,
                            int selection, int overwrite, int first, int last, const heptal::LockedBlocks& areas) {
  const brannoc::TraceAreas run{areas.at<std::int16_t>(kAreaE), areas.at<std::int16_t>(kAreaF),
                                areas.at<std::int16_t>(kAreaA), areas.at<float>(kAreaB),
                                areas.at<float>(kAreaC),        areas.at<std::int16_t>(kAreaD)};
  return brannoc::ConvertSCtoQK(scPath.c_str(), qkPath.c_str(), block, selection, overwrite, first, last, run);
}

int ZQPPTiff::ScanToSC(const std::string& scPath, unsigned short logoNumber, const heptal::LockedBlocks& areas) {
  return lumbra::ScanToSC(scPath, logoNumber, reinterpret_cast<HWND>(m_hWnd), areas[kAreaE], areas[kAreaF]);
}

int ZQPPTiff::ConvertQKtoEPS(const std::string& qkPath, const std::string& epsBase, const float* block, int selection,
                             int oneFile, int first, int last, int overwrite, const heptal::LockedBlocks& areas) {
  return ustral::RunQKtoEPS(&qktoeps_interface, qkPath.c_str(), epsBase.c_str(), block, selection, oneFile, first,
                            last, overwrite, areas[kAreaE], areas[kAreaF], areas[kAreaB], areas[kAreaC],
                            areas[kAreaD]);
}

int ZQPPTiff::ConvertQKtoBE(const std::string& qkPath, const std::string& bePath, const heptal::LockedBlocks& areas) {
  // The BE font's record and point buffers, the approximation's six scratch arrays, its
  // source indices and the BE character's coordinates and kinds, for this call.
  const heptal::LockedBlocks w({kScratchBytes, kScratchBytes, kPointBytes, kPointBytes, kPointBytes, kPointBytes,
                                kPointBytes, kPointBytes, kPointBytes, kPointBytes, kPointBytes, kKindBytes});
  if (!w.ok()) return 1;
  return QKtoBE(qkPath.c_str(), bePath.c_str(), areas.at<std::int16_t>(kAreaE), areas.at<std::int16_t>(kAreaF),
                areas.at<float>(kAreaB), areas.at<float>(kAreaC), areas.at<short>(kAreaD), w.at<std::int16_t>(0),
                w.at<std::int16_t>(1), w[2], w[3], w[4], w[5], w[6], w[7], w.at<int>(8), w.at<float>(9),
                w.at<float>(10), w.at<short>(11));
}

void ZQPPTiff::OnConvert() {
  COstrelApp* app = OstrelApp();
  const ostrel::RunSettings settings = app ? app->m_settings : ostrel::RunSettings();
  const TraceParams block = ostrel::TraceBlockOf(app ? app->m_currentSet : MEParameter());
  const float epsBlock[10] = {settings.epsWidth, settings.epsHeight, settings.previewDpi, settings.epsSizeMode,
                              settings.epsPreview, settings.epsCompression,
                              static_cast<float>(settings.epsTransparent)};
  const heptal::LockedBlocks areas({kTraceWorkBytes, kPointBytes, kPointBytes, kKindBytes, kScratchBytes, kScratchBytes, kSmallAreaBytes});
  if (!areas.ok()) return;
  UpdateData(TRUE);
  std::string scPath, qkPath;
  // What the road made and what failed, for the box at its end.
  std::vector<std::string> made, failed;
  // The EPS step's characters: the run settings', or the scanned character.
  int epsSelection = settings.epsSelection, epsOneFile = settings.epsOneFile, epsFirst = settings.epsFirst,
      epsLast = settings.epsLast, epsOverwrite = settings.epsOverwrite;
  if (m_nInputKind == kInputScanner) {
    std::string name;
    if (!AskFont(false, "sc", "SC Files (*.sc)", "*.sc", name)) return;
    scPath = ostrel::ScPathOfName(name);
    // The scanner library shows its own messages; a scan that did not end in the font
    // ends the run.
    if (ScanToSC(scPath, settings.logoNumber, areas) != 0) return;
    made.push_back(file_name(scPath));
    epsSelection = 1, epsOneFile = 0, epsFirst = epsLast = settings.logoNumber, epsOverwrite = 0;
  } else if (m_nInputKind == kInputTiff) {
    FileDialogRequest open;
    open.open = true;
    open.defExt = "tif";
    open.filters = {{"TIFF Files (*.tif)", "*.TIF"}, {"All Files (*.*)", "*.*"}};
    open.flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    FileDialogAnswer files;
    if (!Ui().FileDialog(open, files) || files.paths.empty()) return;
    if (files.paths.size() >= 2) {
      std::string name;
      if (!AskFont(false, "sc", "SC Files (*.sc)", "*.sc", name)) return;
      scPath = ostrel::ScPathOfName(name);
    } else {
      scPath = ostrel::ScPathOfTiff(files.paths.front());
    }
    const bool scExisted = std::filesystem::exists(scPath);
    int number = 101;
    for (const std::string& tiff : files.paths) {
      const short status = TiffToScan(tiff.c_str(), scPath.c_str(), number++);
      if (status != 0) {
        // One failing file is reported as several are: the user learns why it failed.
        Display_Tiff_To_Scan_Error_Status(status);
        failed.push_back(file_name(tiff));
        continue;
      }
      if (settings.deleteTiff == 1) ziodelete(tiff.c_str());
    }
    if (failed.size() < files.paths.size()) {
      made.push_back(file_name(scPath));
    } else {
      // No scan could be read: the road stops here, and leaves no font it began.
      if (!scExisted) std::filesystem::remove(scPath);
      ReportRun(made, failed);
      return;
    }
  } else if (m_nInputKind == kInputSc) {
    if (!AskFont(true, "sc", "SC Files (*.sc)", "*.sc", scPath)) return;
  } else {
    if (!AskFont(true, "qk", "QK Files (*.QK)", "*.QK", qkPath)) return;
  }
  Invalidate(TRUE);
  // The tracing runs for every output: the others are made from the QK font.
  const bool eps = IsOutputChecked(IDS_EPS_FORMAT), be = IsOutputChecked(IDS_BE_FORMAT),
             tt = IsOutputChecked(IDS_TT_FORMAT);
  const std::string base = ostrel::BaseName(m_nInputKind == kInputQk ? qkPath : scPath);
  bool traced = true;
  if (m_nInputKind != kInputQk) {
    qkPath = base + ".qk";
    if (IsOutputChecked(IDS_QK_FORMAT) || eps || be || tt) {
      const bool qkExisted = std::filesystem::exists(qkPath);
      const int status = ConvertSCtoQK(scPath, qkPath, block, settings.traceSelection, settings.traceOverwrite,
                                       settings.traceFirst, settings.traceLast, areas);
      // 11 only warns that existing characters were kept.
      traced = status == 0 || status == kTraceKeptExisting;
      // A tracing that failed leaves no new (empty) QK font behind.
      if (!traced && !qkExisted) std::filesystem::remove(qkPath);
      (traced ? made : failed).push_back(file_name(qkPath));
    }
  }
  if (eps) {
    const int status =
        traced ? ConvertQKtoEPS(qkPath, base, epsBlock, epsSelection, epsOneFile, epsFirst, epsLast, epsOverwrite, areas)
               : -1;
    // A character whose file failed was told by its own box; the export's status stays 0.
    const bool ok = status == 0 && Ustral_FilesNotWritten() == 0;
    (ok ? made : failed).push_back(AfxLoadString(IDS_EPS_FILES) + " " + file_name(base));
  }
  if (be) {
    const std::string bePath = base + ".be";
    const bool ok = traced && ConvertQKtoBE(qkPath, bePath, areas) == 0;
    (ok ? made : failed).push_back(file_name(bePath));
  }
  if (tt) {
    std::string ttfPath = base + ".ttf", message;
    const bool ok = traced && ConvertQKtoTTF(qkPath, ttfPath, message) == 0;
    if (!ok && !message.empty()) AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    (ok ? made : failed).push_back(file_name(ttfPath));
  }
  ReportRun(made, failed);
}

void ZQPPTiff::ReportRun(const std::vector<std::string>& made, const std::vector<std::string>& failed) {
  if (failed.empty()) {
    AfxMessageBox(IDS_CONVERSION_DONE, MB_OK);
    return;
  }
  auto join = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? AfxLoadString(IDS_NOTHING_MADE) : text;
  };
  CString text;
  AfxFormatString2(text, IDS_CONVERSION_INCOMPLETE, join(made).c_str(), join(failed).c_str());
  AfxMessageBox(std::string(text), MB_OK | MB_ICONEXCLAMATION);
}

CZQParameterSheet::CZQParameterSheet() : CPropertySheet(AfxLoadString(IDS_SHEET_CAPTION).c_str()) {
  AddPage(&m_pageTiff);
  AddPage(&m_pageSettings);
  AddPage(&m_pageTrueType);
}

BOOL CZQParameterSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  if (CWnd* b = GetDlgItem(IDCANCEL)) b->ShowWindow(SW_HIDE);
  if (CWnd* b = GetDlgItem(IDOK)) b->SetWindowText(AfxLoadString(IDS_EXIT).c_str());
  if (CWnd* b = GetDlgItem(IDHELP)) b->ShowWindow(SW_HIDE);
  if (CWnd* b = GetDlgItem(ID_APPLY_NOW)) b->SetWindowText(AfxLoadString(IDS_APPLY).c_str());
  CSplashWnd::SetSplashBitmap(IDB_OSTREL_SPLASH);
  CSplashWnd::SetOwnerModal(TRUE);  // the sheet is the program's modal main window
  CSplashWnd::ShowSplashScreen(this);
  ModifyStyle(0, WS_MINIMIZEBOX);
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_STRING, SC_MINIMIZE, AfxLoadString(IDS_MINIMIZE).c_str());
    menu->AppendMenu(MF_STRING, ID_TIP_OF_THE_DAY, AfxLoadString(IDS_TIP_OF_THE_DAY).c_str());
  }
  return TRUE;
}

BOOL CZQParameterSheet::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd* exit = GetDlgItem(IDOK)) exit->ShowWindow(GetActiveIndex() == 0 ? SW_SHOW : SW_HIDE);
  return CPropertySheet::OnChildNotify(message, wParam, lParam, result);
}

void CZQParameterSheet::OnSysCommand(UINT id, LPARAM lParam) {
  if (id == ID_TIP_OF_THE_DAY) OnTipOfTheDay();
  else CPropertySheet::OnSysCommand(id, lParam);
}

void CZQParameterSheet::OnTipOfTheDay() {
  // A file without one tip line shows the missing-file text instead of reading for ever.
  const std::string noTip = AfxLoadString(IDS_TIPS_FILE_MISSING);
  CTipDlg dlg(this, "tips.txt", noTip.c_str());
  dlg.DoModal();
}

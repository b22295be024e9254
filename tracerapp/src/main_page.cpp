// The main page and its Convert road: TIFF scans through the scan converter into an SC
// font (or an SC font chosen as it is), then the SC font traced into the QK font beside
// it, and that made into a BE font when it is asked for.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "ambrix.h"
#include "ostrel.h"
#include "string_table.h"
#include "ustral.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(COutputCheckList, CListBox)
IMPLEMENT_DYNAMIC(ZQPPTiff, CPropertyPage)
IMPLEMENT_DYNAMIC(CZQParameterSheet, CPropertySheet)

namespace {
constexpr DWORD kNoTestFileCreate = 0x00010000;

bool contains_nocase(const std::string& text, const std::string& part) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  return lower(text).find(lower(part)) != std::string::npos;
}
}  // namespace

std::string ostrel::ScPathOfTiff(const std::string& tiffPath) {
  std::string p = contains_nocase(tiffPath, ".tif") ? tiffPath : tiffPath + ".tif";
  p.resize(p.size() - 4);
  return p + ".sc";
}

std::string ostrel::QkPathOfSc(const std::string& scPath) {
  const std::string base = scPath.size() >= 3 ? scPath.substr(0, scPath.size() - 3) : std::string();
  return base + ".qk";
}

std::string ostrel::BePathOfSc(const std::string& scPath) {
  const std::string base = scPath.size() >= 3 ? scPath.substr(0, scPath.size() - 3) : std::string();
  return base + ".be";
}

ZQPPTiff::ZQPPTiff() : CPropertyPage(IDD_ZQPPTIFF) {
  MapCommandRange(IDC_INPUT_SCANNER, IDC_INPUT_QK, BN_CLICKED, [this](UINT id) { OnInputKind(id); });
  MapCommand(IDC_OUTPUT_LIST, LBN_SELCHANGE, [this] { OnOutputListClick(); });
  MapCommand(IDC_CONVERT, BN_CLICKED, [this] { OnConvert(); });
}

void ZQPPTiff::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_OUTPUT_LIST, m_listOutput);
  DDX_Radio(dx, IDC_INPUT_SCANNER, m_nInputKind);
}

BOOL ZQPPTiff::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FillOutputList();
  return TRUE;
}

BOOL ZQPPTiff::OnSetActive() {
  SetDlgItemText(IDC_CAPTION_INPUT, AfxLoadString(IDS_INPUT_OPTIONS).c_str());
  SetDlgItemText(IDC_CAPTION_OUTPUT, AfxLoadString(IDS_OUTPUT_OPTIONS).c_str());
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
  // The EPS output is not part of this program.
  if (m_nInputKind != 3) m_listOutput.AddString(AfxLoadString(IDS_QK_FORMAT).c_str());
  m_listOutput.AddString(AfxLoadString(IDS_BE_FORMAT).c_str());
  SetDlgItemText(IDC_CONVERT, AfxLoadString(m_nInputKind == 3 ? IDS_CONVERT : IDS_TRACING).c_str());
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
                            int selection, int overwrite, int first, int last) {
  // The work areas of the tracer, zero-filled, for this call.
  std::vector<std::int16_t> record(brannoc::kScBufferWords), points(brannoc::kRecordBufferWords),
      work(brannoc::kQkBufferWords), kinds(brannoc::kPointCapacity), scratch(brannoc::kRunWordCapacity);
  std::vector<float> x(brannoc::kPointCapacity), y(brannoc::kPointCapacity);
  int status = 0;
  SCtoQK(scPath.c_str(), qkPath.c_str(), "Tracer", selection, overwrite, first, last, &block, record.data(),
         points.data(), work.data(), x.data(), y.data(), kinds.data(), scratch.data(), &status);
  return status;
}

int ZQPPTiff::ConvertQKtoBE(const std::string& qkPath, const std::string& bePath) {
  // The work areas of the export, zero-filled, for this call: the record and point
  // buffers of both fonts, the coordinates and kinds of the QK and the BE character, the
  // approximation's six scratch arrays and its source indices.
  std::vector<std::int16_t> qkRecord(1000000), qkPoints(1000000), beRecord(1000000), bePoints(1000000);
  std::vector<float> x(30000), y(30000), bx(30000), by(30000);
  std::vector<short> kinds(30000), bkinds(30000);
  std::vector<std::vector<float>> work(6, std::vector<float>(30000));
  std::vector<int> source(30000);
  return QKtoBE(qkPath.c_str(), bePath.c_str(), qkRecord.data(), qkPoints.data(), x.data(), y.data(), kinds.data(),
                beRecord.data(), bePoints.data(), work[0].data(), work[1].data(), work[2].data(), work[3].data(),
                work[4].data(), work[5].data(), source.data(), bx.data(), by.data(), bkinds.data());
}

void ZQPPTiff::OnConvert() {
  COstrelApp* app = OstrelApp();
  const ostrel::RunSettings settings = app ? app->m_settings : ostrel::RunSettings();
  TraceParams block = app ? app->m_currentSet : TraceParams();
  UpdateData(TRUE);
  std::string scPath;
  if (m_nInputKind == 1) {
    FileDialogRequest open;
    open.open = true;
    open.defExt = "tif";
    open.filters = {{"TIFF Files (*.tif)", "*.TIF"}, {"All Files (*.*)", "*.*"}};
    open.flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    FileDialogAnswer files;
    if (!Ui().FileDialog(open, files) || files.paths.empty()) return;
    const bool several = files.paths.size() >= 2;
    if (several) {
      FileDialogRequest save;
      save.open = false;
      save.defExt = "sc";
      save.filters = {{"SC Files (*.sc)", "*.sc"}, {"All Files (*.*)", "*.*"}};
      save.flags = OFN_HIDEREADONLY | kNoTestFileCreate;
      FileDialogAnswer font;
      if (!Ui().FileDialog(save, font) || font.paths.empty()) return;
      scPath = font.paths.front();
      if (!contains_nocase(scPath, ".sc")) scPath += ".sc";
    } else {
      scPath = ostrel::ScPathOfTiff(files.paths.front());
    }
    int number = 101;
    for (const std::string& tiff : files.paths) {
      const short status = TiffToScan(tiff.c_str(), scPath.c_str(), number++);
      if (status != 0 && several) Display_Tiff_To_Scan_Error_Status(status);
      if (status == 0 && settings.deleteTiff == 1) ziodelete(tiff.c_str());
    }
  } else if (m_nInputKind == 2) {
    FileDialogRequest open;
    open.open = true;
    open.defExt = "sc";
    open.filters = {{"SC Files (*.sc)", "*.sc"}, {"All Files (*.*)", "*.*"}};
    open.flags = OFN_HIDEREADONLY | kNoTestFileCreate;
    FileDialogAnswer font;
    if (!Ui().FileDialog(open, font) || font.paths.empty()) return;
    scPath = font.paths.front();
  } else {
    return;  // no scanner on this system
  }
  Invalidate(TRUE);
  // The tracing runs for every output: the others are made from the QK font.
  const bool be = IsOutputChecked(IDS_BE_FORMAT);
  if (IsOutputChecked(IDS_QK_FORMAT) || be)
    ConvertSCtoQK(scPath, ostrel::QkPathOfSc(scPath), block, settings.traceSelection, settings.traceOverwrite,
                  settings.traceFirst, settings.traceLast);
  if (be) ConvertQKtoBE(ostrel::QkPathOfSc(scPath), ostrel::BePathOfSc(scPath));
  AfxMessageBox(IDS_CONVERSION_DONE, MB_OK);
}

CZQParameterSheet::CZQParameterSheet() : CPropertySheet(AfxLoadString(IDS_SHEET_CAPTION).c_str()) {
  AddPage(&m_pageTiff);
}

// Ostrel, the scan-tracing program: a modal property sheet whose main page takes TIFF
// scans or an SC font through the scan converter and the tracer to a QK font.
#pragma once
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_win.h"
#include "brannoc.h"

// Resources.
constexpr UINT IDS_CONVERSION_DONE = 1;
constexpr UINT IDD_ZQPPTIFF = 112;
constexpr UINT IDS_SHEET_CAPTION = 112;
constexpr UINT IDS_INPUT_OPTIONS = 113, IDS_OUTPUT_OPTIONS = 114;
constexpr UINT IDS_QK_FORMAT = 117, IDS_EPS_FORMAT = 118, IDS_BE_FORMAT = 140;
constexpr UINT IDS_EXIT = 135, IDS_APPLY = 137, IDS_CONVERT = 151, IDS_TRACING = 152;
constexpr int IDC_OUTPUT_LIST = 1003, IDC_CAPTION_INPUT = 1007, IDC_CAPTION_OUTPUT = 1008;
constexpr int IDC_INPUT_SCANNER = 1010, IDC_INPUT_TIFF = 1011, IDC_INPUT_SC = 1012, IDC_INPUT_QK = 1013;
constexpr int IDC_CONVERT = 1014, IDC_SELECT_SCANNER = 1054;

namespace ostrel {
void RegisterResources();
// The program: the desktop's dialogs, the application object, the sheet; the exit code.
int RunProgram(int argc, char** argv);

// The run settings the Convert road reads.
struct RunSettings {
  int deleteTiff = 0;
  unsigned short logoNumber = 101;
  int traceSelection = 0;
  int traceFirst = 101;
  int traceLast = 101;
  int traceOverwrite = 1;
};

// The file names of one TIFF run: the SC font of a single TIFF file.
std::string ScPathOfTiff(const std::string& tiffPath);
// The QK font of an SC font: the SC path without its last three characters, plus ".qk".
std::string QkPathOfSc(const std::string& scPath);
// The BE font of an SC font: the same base name with ".be".
std::string BePathOfSc(const std::string& scPath);
}  // namespace ostrel

// The output list: a list box whose selected items are the checked outputs.
class COutputCheckList : public CListBox {
  DECLARE_DYNAMIC(COutputCheckList)
 public:
  int GetCheck(int index) const { return GetSel(index) > 0 ? 1 : 0; }
  void SetCheck(int index, int check) { SetSel(index, check != 0); }
};

// The main page: where the drawings come from and which results to make.
class ZQPPTiff : public CPropertyPage {
  DECLARE_DYNAMIC(ZQPPTiff)
 public:
  ZQPPTiff();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnInputKind(UINT id);
  void FillOutputList();
  void OnOutputListClick();
  void OnConvert();
  int ConvertSCtoQK(const std::string& scPath, const std::string& qkPath, const TraceParams& block,
                    int selection, int overwrite, int first, int last);
  // The QK font into a new BE font (QKtoBE, with the work areas it needs for the call).
  int ConvertQKtoBE(const std::string& qkPath, const std::string& bePath);

  // 0 Scanner, 1 TIFF, 2 SC format, 3 QK format.
  int m_nInputKind = 1;
  COutputCheckList m_listOutput;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool IsOutputChecked(UINT textId);
};

class CZQParameterSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CZQParameterSheet)
 public:
  CZQParameterSheet();
  ZQPPTiff m_pageTiff;
};

class COstrelApp : public CWinApp {
  DECLARE_DYNAMIC(COstrelApp)
 public:
  COstrelApp();
  BOOL InitInstance() override;

  ostrel::RunSettings m_settings;
  // The current tracing parameter set (all numbers 0: automatic mode).
  TraceParams m_currentSet;
  CZQParameterSheet* m_pSheet = nullptr;
};

COstrelApp* OstrelApp();

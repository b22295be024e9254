// The dialogs the font administration window's Batch menu shows before a run over a
// font: Merge Composites, Data Management (the import of characters from another font)
// and Metrics. They check only what their own fields need; the window reads the
// members after OK and does the work. Each program gives its template ids, messages and
// the filters of its own font kind through a form.
#pragma once
#include <string>

#include "afx_dialog.h"

// Controls of "Merge Composites" (the same in every program's template).
enum : int {
  IDC_MCOMP_X = 1046, IDC_MCOMP_Y = 1047, IDC_MCOMP_KEEP_WIDTH = 1049, IDC_MCOMP_MODE = 1041, IDC_MCOMP_Y_OFFSET = 1048,
  IDC_MCOMP_ACCENT = 1030, IDC_MCOMP_FILE = 1002, IDC_MCOMP_BASE_CHARS = 1114, IDC_MCOMP_COMPOSITES = 1115,
  IDC_MCOMP_FROM_FILE = 1116, IDC_MCOMP_BROWSE = 1035,
};
// Controls of "Data Management".
constexpr int IDC_DM_SOURCE = 1111, IDC_DM_SOURCE_BROWSE = 1126, IDC_DM_ALL = 1057, IDC_DM_GROUPS = 1058,
              IDC_DM_INPUT_GROUPS = 1112, IDC_DM_TARGET_GROUPS = 1130, IDC_DM_SUPERSEDE = 1129,
              IDC_DM_BATCH_FILE = 1134, IDC_DM_BATCH_BROWSE = 1132;
// Controls of "Metrics".
constexpr int IDC_METRICS_MODE = 1104, IDC_METRICS_CHECK_LSB = 1117, IDC_METRICS_CHECK_RSB = 1118,
              IDC_METRICS_LAYOUT_NAME = 1121, IDC_METRICS_LAYOUT_BUTTON = 1122, IDC_METRICS_FILE_NAME = 1040,
              IDC_METRICS_BROWSE = 1002, IDC_METRICS_LSB = 1126, IDC_METRICS_RSB = 1128, IDC_METRICS_SHIFT_X = 1124,
              IDC_METRICS_SHIFT_Y = 1125, IDC_METRICS_WIDTH = 1127, IDC_METRICS_SUB_SIDEBEARINGS = 1135,
              IDC_METRICS_SUB_TOTAL_WIDTH = 1137, IDC_METRICS_IDLE = 1116;

// Modes of the metrics dialog (m_nMode).
enum MetricsMode : int {
  kMetricsAbsolute = 0,
  kMetricsAdd = 1,
  kMetricsScale = 2,
  kMetricsSymmetric = 3,
  kMetricsProportional = 4,
  kMetricsShift = 5,
  kMetricsFromAFM = 6,
  kMetricsFromText = 7,
  kMetricsFromFont = 8,
  kMetricsExport = 9,
};

namespace editorkit {

// ------------------------------------------------------------------ Merge Composites

// The program's template and the string ids of the three messages of OK.
struct MergeCompositesForm {
  UINT templateId;
  UINT selectFileString;         // "Input from file" ticked, no file named
  UINT baseAndCompositeString;   // "Base char." or "Composites" empty
  UINT accentString;             // "Accent" 0
};

class CMergeCompositesDlg : public CDialog {
 public:
  CMergeCompositesDlg(const MergeCompositesForm& form, CWnd* parent);
  void OnButton1035();
  void OnOK() override;

  float m_fX = 0.0f;
  float m_fY = 0.0f;
  int m_bKeepWidth = 0;
  int m_nMergeMode = 0;  // 0 "LSB / LSB" .. 6 "Numeric :"; the merge mode is this + 1
  float m_fYOffset = 0.0f;
  UINT m_nAccent = 701;
  CString m_strCompositesFile;
  CString m_strBaseChars;
  CString m_strComposites;
  int m_bInputFromFile = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  MergeCompositesForm m_form;
};

// ------------------------------------------------------------------ Data Management

// The filter of the fonts "Browse" offers to import from.
struct DataManagementForm {
  UINT templateId;
  const char* sourceFilter;
};

// "Data Management": the source font, the characters to take, superseding, or a run file.
class CDataManagementDlg : public CDialog {
 public:
  CDataManagementDlg(const DataManagementForm& form, CWnd* parent);
  void OnBrowse1126();
  void OnBrowse1132();
  void OnChangeEdit1112();

  CString m_strSourceFile;
  int m_nCharacterChoice = 0;  // 0 " All glyphs", 1 "Glyph group(s):"
  CString m_strInputGroups;
  CString m_strTargetGroups;
  int m_bSupersede = 0;
  CString m_strBatchFile;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  DataManagementForm m_form;
  bool m_bExchanging = false;
};

DialogTemplate DataManagementTemplate(UINT templateId, const char* caption);

// ------------------------------------------------------------------ Metrics

// The default extension and the filter of "Copy from another font".
struct MetricsForm {
  UINT templateId;
  const char* fontExtension;
  const char* fontFilter;
};

// "Metrics": the mode, its values, the layout file and the metrics file.
class CMetricsDlg : public CDialog {
 public:
  CMetricsDlg(const MetricsForm& form, CWnd* parent);
  BOOL OnInitDialog() override;
  // Hides the LSB and RSB value edits, then shows both (n > 1) or the first alone.
  void ShowValueEdits(int n);
  void OnLayoutFile();
  void OnBrowse();

  std::string m_strFileExt;
  int m_nMode = 0;
  int m_bLSB = 1;
  int m_bRSB = 1;
  CString m_strLayoutFile;
  CString m_strMetricsFile;
  float m_fLSB = 0, m_fRSB = 0, m_fShiftX = 0, m_fShiftY = 0, m_fWidth = 0;
  int m_nSubMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  MetricsForm m_form;
};

DialogTemplate MetricsTemplate(UINT templateId, const char* caption);

}  // namespace editorkit

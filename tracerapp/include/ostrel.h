// Ostrel, the scan-tracing program: a modal property sheet whose main page takes TIFF
// scans or an SC font through the scan converter and the tracer to a QK font.
#pragma once
#include <string>
#include <vector>

#include <memory>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_file.h"
#include "afx_slider.h"
#include "afx_win.h"
#include "dib.h"
#include "gradient_text.h"
#include "kfm_info.h"
#include "locked_blocks.h"

// Resources.
constexpr UINT IDS_CONVERSION_DONE = 1;
constexpr UINT IDD_ZQPPTIFF = 112;
constexpr UINT IDS_SHEET_CAPTION = 112;
constexpr UINT IDS_INPUT_OPTIONS = 113, IDS_OUTPUT_OPTIONS = 114;
constexpr UINT IDS_QK_FORMAT = 117, IDS_EPS_FORMAT = 118, IDS_BE_FORMAT = 140;
constexpr UINT IDS_PARAMETER_FILE_MISSING = 160, IDS_PARAMETER_FILE_UNWRITTEN = 161;
constexpr UINT IDS_CONVERSION_INCOMPLETE = 162, IDS_NOTHING_MADE = 163, IDS_EPS_FILES = 164;
constexpr UINT IDD_SCTOQK = 114;
constexpr UINT IDS_PARAMETER_NAME = 120, IDS_DUST = 121, IDS_ONE_TO_ONE = 122, IDS_SMALL = 123, IDS_BIG = 124,
               IDS_TOLERANCE = 125, IDS_ELEMENT_LENGTH = 126, IDS_RADIUS = 127, IDS_ANGLE = 128,
               IDS_MIN_RADIUS = 129, IDS_MODIFY = 136, IDS_DELETE_SET = 165;
// Dialog 114.
constexpr int IDC_SET_NAME = 1019, IDC_SET_LIST = 1018, IDC_SET_ADD = 1025, IDC_SET_DELETE = 1051;
constexpr int IDC_MODE_AUTOMATIC = 1027, IDC_MODE_CONTOUR = 1028, IDC_MODE_FIXED = 1029;
constexpr int IDC_DUST = 1022, IDC_ONE_TO_ONE = 1024;
constexpr int IDC_SLIDER_FIRST = 1043, IDC_SLIDER_LAST = 1050;  // Tolerance, Length, Radius, Angle: Small, then Big
constexpr int IDC_FIXED_TOLERANCE = 1033, IDC_FIXED_RADIUS = 1034, IDC_FIXED_LENGTH = 1035, IDC_FIXED_ANGLE = 1036;
constexpr int IDC_SEL_SINGLE = 1055, IDC_SEL_ALL = 1057, IDC_SEL_GROUP = 1058, IDC_SEL_NUMBER = 1056,
              IDC_SEL_FROM = 1059, IDC_SEL_TO = 1060, IDC_OVERWRITE = 1061, IDC_DELETE_TIFF = 1017;
constexpr int IDC_SIZE_ORIGINAL = 1003, IDC_SIZE_SCALE = 1004, IDC_EPS_HEIGHT = 1007, IDC_EPS_WIDTH = 1008;
constexpr int IDC_PREVIEW = 1052, IDC_PREVIEW_DPI = 1053, IDC_NO_COMPRESSION = 1012, IDC_PACKBITS = 1013,
              IDC_ONE_EPS_FILE = 1062, IDC_TRANSPARENT = 1072;
constexpr UINT IDS_EXIT = 135, IDS_APPLY = 137, IDS_CONVERT = 151, IDS_TRACING = 152;
constexpr int IDC_OUTPUT_LIST = 1003, IDC_CAPTION_INPUT = 1007, IDC_CAPTION_OUTPUT = 1008;
constexpr int IDC_INPUT_SCANNER = 1010, IDC_INPUT_TIFF = 1011, IDC_INPUT_SC = 1012, IDC_INPUT_QK = 1013;
constexpr int IDC_CONVERT = 1014, IDC_SELECT_SCANNER = 1054;
// The splash picture, the Tip of the Day command of the sheet's system menu and its texts.
constexpr UINT IDB_OSTREL_SPLASH = 145, ID_TIP_OF_THE_DAY = 105;
// The main page's background picture.
constexpr UINT IDB_OSTREL_BACKGROUND = 146;
constexpr UINT IDS_TIP_OF_THE_DAY = 105, IDS_MINIMIZE = 166;
// The TrueType output and the messages of its step (%1 the QK font, %2 the detail).
constexpr UINT IDS_TT_FORMAT = 167, IDS_TT_NO_FOLDER = 170, IDS_TT_NO_QK = 171, IDS_TT_NO_QI = 172,
               IDS_TT_NO_KFM = 173, IDS_TT_NO_TTF = 174, IDS_TT_NOT_WRITTEN = 175, IDS_TT_CANCELLED = 176,
               IDS_TT_NO_CHA = 177;

// One named tracing parameter set, as the settings page edits it and "convert.par" stores
// it: sixteen values in this order (the archive's int32, float and string forms).
// Serialisable under schema 2 and creatable by its class name.
class MEParameter : public CObject {
  DECLARE_SERIAL(MEParameter)
 public:
  void Serialize(CArchive& ar) override;
  void CopyFrom(const MEParameter& other);
  bool operator==(const MEParameter& other) const;

  std::int32_t Mode = 0;  // 0 Automatic, 1 According to Contour, 2 Fixed
  float AngleBig = 0, ElementLengthBig = 0, RadiusBig = 0, ToleranceBig = 0;
  float OneToOneLimit = 0;
  float FixedAngle = 0, FixedElementLength = 0, FixedMinRadius = 0, FixedTolerance = 0;
  CString Name;
  float DustLimit = 0;
  float AngleSmall = 0, ElementLengthSmall = 0, RadiusSmall = 0, ToleranceSmall = 0;
};

struct TraceParams;

namespace ostrel {
void RegisterResources();

using ParameterSets = std::vector<std::unique_ptr<MEParameter>>;
// The name of the set the program traces with after a start.
inline constexpr const char* kAutomaticSet = "Automatic";
// Reads the sets of a parameter file: the count, then that many records. The sets read
// completely are appended (the file's count never sizes anything); the last one named
// "Automatic" goes into *current. False when the file is missing, short or damaged.
bool ReadParameterSets(const std::string& path, ParameterSets& sets, MEParameter* current);
// Writes the count and every set: into a file beside the target, renamed over it, so a
// failed write leaves the old file as it was. False when that fails.
bool WriteParameterSets(const std::string& path, const ParameterSets& sets);
// The tracer's block of a parameter set, each value in the field of its meaning: the
// tolerance sliders in tenths of a pixel, the radius (corner size) in pixels, the element
// length (the minimum line length) in fiftieths of a percent of the tracer's scale, the
// angle in degrees; the fixed values as they are (pixels, degrees). Mode 0 leaves them 0.
TraceParams TraceBlockOf(const MEParameter& set);
// The program: the desktop's dialogs, the application object, the sheet; the exit code.
int RunProgram(int argc, char** argv);

// The font information the program starts with: the wizard's record and the TrueType
// step's values.
inline constexpr const char* kMakerNotice = "Copyright (c) Korrin type-production suite";
inline constexpr const char* kVendorCode = "KOR";
struct FontInfoDefaults {
  KFMFontInfo info;
  KFMConversionParams conversion;
  CString jpnFamilyName, jpnSubfamilyName, jpnTrueTypeID, jpnVersion, jpnCopyright;
  CString message;  // the spacing table's message text
  CString ttFontName, chaFile;
  int fileNameAsFontName = 0;
};
void SetFontInfoDefaults(FontInfoDefaults& d);

// The run settings the Convert road reads.
struct RunSettings {
  int deleteTiff = 0;
  unsigned short logoNumber = 101;
  int traceSelection = 0;
  int traceFirst = 101;
  int traceLast = 101;
  int traceOverwrite = 1;
  float epsWidth = 100.0f, epsHeight = 100.0f, previewDpi = 100.0f;
  float epsSizeMode = 0.0f, epsPreview = 0.0f, epsCompression = 0.0f;
  int epsSelection = 1, epsFirst = 101, epsLast = 101, epsOverwrite = 1, epsOneFile = 0, epsTransparent = 0;
};

// The file names of one run. The base name of a path is the path without its extension
// (the part after the last '.' of its last component), or the whole path without one.
std::string BaseName(const std::string& path);
// The SC font of a single TIFF file: its base name with ".sc".
std::string ScPathOfTiff(const std::string& tiffPath);
// The SC font the save dialog named: ".sc" added unless the name ends in it (any case).
std::string ScPathOfName(const std::string& name);
// The QK and BE fonts of an SC font: its base name with ".qk" and ".be".
std::string QkPathOfSc(const std::string& scPath);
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
  // The steps of the road, each on the run's work areas A to G. The scan goes into the
  // character logoNumber of the SC font (result 0 when it did).
  int ScanToSC(const std::string& scPath, unsigned short logoNumber, const heptal::LockedBlocks& areas);
  int ConvertSCtoQK(const std::string& scPath, const std::string& qkPath, const TraceParams& block,
                    int selection, int overwrite, int first, int last, const heptal::LockedBlocks& areas);
  int ConvertQKtoEPS(const std::string& qkPath, const std::string& epsBase, const float* block, int selection,
                     int oneFile, int first, int last, int overwrite, const heptal::LockedBlocks& areas);
  int ConvertQKtoBE(const std::string& qkPath, const std::string& bePath, const heptal::LockedBlocks& areas);
  // The TrueType font of a QK font, beside it (<base>.ttf, its path in ttfPath): 0 made;
  // otherwise message names the step that failed, and no file of the run is left.
  int ConvertQKtoTTF(const std::string& qkPath, std::string& ttfPath, std::string& message);
  // The end of a run: "conversion done successfully" when nothing failed, else a box
  // naming what was made and what failed.
  void ReportRun(const std::vector<std::string>& made, const std::vector<std::string>& failed);
  // With the background picture: the page's normal erase, then the picture 10 pixels
  // from its left and bottom edges (placement 3); the buttons, radio buttons, group
  // boxes and track bars are then drawn without a background of their own.
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;
  CDib m_dibBackground;
  int m_nPlacement = 0;
  HBRUSH m_hBrush = nullptr;

  // The input of the Convert road, in the order of its radio buttons.
  enum InputKind { kInputScanner, kInputTiff, kInputSc, kInputQk };
  int m_nInputKind = kInputTiff;
  COutputCheckList m_listOutput;
  // The two gradient captions (1007 and 1008).
  CGradientText m_captionInput, m_captionOutput;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool IsOutputChecked(UINT textId);
};

// A track bar of the settings page: dragging its thumb marks the page modified.
class CPageSlider : public CSliderCtrl {
  DECLARE_DYNAMIC(CPageSlider)
 public:
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;
  bool m_bDragging = false;
};

// The tracing settings page: the named parameter sets, the current set and the run
// settings. Its values reach the application object through Add and Apply only.
class SCtoQK : public CPropertyPage {
  DECLARE_DYNAMIC(SCtoQK)
 public:
  SCtoQK();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void ShowModeControls();
  void LoadSelectedSet();
  void OnAdd();
  void OnDelete();
  // The slider ranges (minimum, maximum, tick frequency) of 1043 to 1050.
  static void SliderRange(int id, int& minimum, int& maximum, int& ticks);

  // The page's copy of a set (its sixteen values) and of the run settings.
  MEParameter m_values;
  int m_nSelection = 1;  // 0 Single, 1 All Glyphs, 2 Group
  int m_nSingle = 0, m_nFrom = 0, m_nTo = 0;
  int m_bOverwrite = 1, m_bDeleteTiff = 0;
  int m_nSizeMode = 0;
  float m_fHeight = 0, m_fWidth = 0, m_fDpi = 0;
  int m_bPreview = 0, m_nCompression = 0, m_bOneFile = 0, m_bTransparent = 0;
  CListBox m_listSets;
  CPageSlider m_sliders[8];

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  float* SliderValue(int index);
  void Show();
  void Changed();
  bool m_bShowing = false;
};

// The settings page of the TrueType output.
class QKtoTTF : public CPropertyPage {
  DECLARE_DYNAMIC(QKtoTTF)
 public:
  QKtoTTF();
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnChooseCha();
  void OnOptions();
  int m_nNaming = 0;  // 0 the file name, 1 the font name below
  CString m_strChaFile;
  CString m_strFontName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CZQParameterSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CZQParameterSheet)
 public:
  CZQParameterSheet();
  // Cancel and Help hidden, OK as "Exit", Apply as "Apply"; the splash window over the
  // sheet; a minimise box, and "Minimize" and "Ti&p of the Day..." in the system menu.
  BOOL OnInitDialog() override;
  void OnSysCommand(UINT id, LPARAM lParam) override;
  // Exit is shown while the first page is active and hidden on the others.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The Tip of the Day ("tips.txt" of the current folder), modal.
  void OnTipOfTheDay();
  ZQPPTiff m_pageTiff;
  // (The tracer's entry point bears the page's name: the class is named as one.)
  class SCtoQK m_pageSettings;
  QKtoTTF m_pageTrueType;
};

class COstrelApp : public CWinApp {
  DECLARE_DYNAMIC(COstrelApp)
 public:
  COstrelApp();
  BOOL InitInstance() override;
  // The splash window sees every message first.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Stores the parameter sets and frees them.
  int ExitInstance() override;
  // The parameter file: "convert.par" in the configuration folder.
  static std::string ParameterFilePath();

  // The current tracing parameter set, a copy (all numbers 0 and no name at first).
  MEParameter m_currentSet;
  std::string m_strParamPath;
  ostrel::ParameterSets m_sets;
  ostrel::RunSettings m_settings;
  ostrel::FontInfoDefaults m_fontInfo;
  void SetFontInfoDefaults() { ostrel::SetFontInfoDefaults(m_fontInfo); }
  CZQParameterSheet* m_pSheet = nullptr;
  // The command line's show-splash flag (off when the program runs embedded).
  bool m_bShowSplash = true;
};

COstrelApp* OstrelApp();

// The font information pages: a property sheet on which the user views and edits the
// font information of a font before an export (naming, metrics, OS/2 and hhea values,
// Macintosh data, the OpenType feature file, the hinting and TrueType parameters and the
// key characters). Apply and OK write the font's KFM and PAR files at once.
//
// The sheet edits the pages' members; PutKFMInfo fills them from an information object
// and GetKFMInfo gives them back. The host templates 12001 to 12008 are registered with
// the Panelry resources.
#pragma once
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"

class KFMMFCInfo;
class KFMSheets;

constexpr UINT IDD_KFM_HINTING = 12001, IDD_KFM_MACINTOSH = 12002, IDD_KFM_COMMON = 12003, IDD_KFM_OS2 = 12004,
               IDD_KFM_SPACING = 12005, IDD_KFM_TYPE1 = 12006, IDD_KFM_OPENTYPE = 12007, IDD_KFM_NAMES = 12008;

// The dialog templates of the eight pages (with the lists their combo boxes start with).
const std::vector<DialogTemplate>& KFMSheetTemplates();
void KFMSheetRegisterResources();

// The value names of the lists (index = list position), for the pages and their tests.
namespace kfm_lists {
extern const char* const kMacStyles[4];
extern const char* const kPCWeights[9];
extern const char* const kSubfamilies[4];
extern const char* const kEmbedding[4];
extern const char* const kWidthClasses[9];
extern const char* const kFamilyClasses[15];
// The sixteen subclass names of a family class (classes without subclasses: reserved).
std::vector<CString> FamilySubclasses(int familyClass);
// The value names of PANOSE digit 1 to 10 (Latin text faces).
const std::vector<const char*>& PanoseNames(int digit);
}  // namespace kfm_lists

// What the pages share: the sheet, modification marks from their data controls, and a
// guard that keeps the program's own writes into the controls from marking the page.
class KFMPage : public CPropertyPage {
  DECLARE_DYNAMIC(KFMPage)
 public:
  explicit KFMPage(UINT idTemplate) : CPropertyPage(idTemplate) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  // Members into the controls (no modification mark).
  void Show();
  KFMSheets* Sheets() const;

 protected:
  // Exchange, the sheet's OnApply, then the base behaviour.
  BOOL ApplyAndWrite();
  // A path field's Browse button: the standard path selector in the folder of the
  // field's path with the given filters; a choice becomes the field.
  void BrowseInto(CString& field, const std::vector<std::pair<const char*, const char*>>& filters);
  // A path field's None button.
  void Clear(CString& field);
  bool m_bShowing = false;
};

class CommonHeaderInfo : public KFMPage {
  DECLARE_DYNCREATE(CommonHeaderInfo)
 public:
  CommonHeaderInfo();
  BOOL OnApply() override;
  UINT m_nBodysize = 15000;
  CString m_strFontName, m_strVersion, m_strCopyright;
  int m_nUnderlinePosition = 0, m_nUnderlineThickness = 0, m_nSubScript = 0, m_nSubScriptSize = 0,
      m_nSuperScript = 0, m_nSuperScriptSize = 0, m_nStrikeOutOffset = 0, m_nStrikeOutWidth = 0;
  int m_nMacStyle = 0;   // list index = MacStyle
  int m_nPCWeight = 3;   // list index = PCWeight - 1
  int m_bIsFixedPitch = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class QkConvPage3 : public KFMPage {
  DECLARE_DYNCREATE(QkConvPage3)
 public:
  QkConvPage3();
  BOOL OnApply() override;
  CString m_strFamilyName, m_strFaceName, m_strWeight, m_strFullName, m_strNotice, m_strComment;
  UINT m_nUniqueID = 0;
  int m_nSlant = 0, m_nInternalLeading = 0, m_nExternalLeading = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class TrueTypeNameTable : public KFMPage {
  DECLARE_DYNCREATE(TrueTypeNameTable)
 public:
  TrueTypeNameTable();
  BOOL OnApply() override;
  CString m_strFontFamilyName, m_strTrueTypeID, m_strSubfamilyName, m_strDesignerName, m_strVendorURL,
      m_strLicenseURL;
  int m_nAscenderHHEA = 0, m_nDescenderHHEA = 0, m_nLineGapHHEA = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class TrueTypeOS2Table : public KFMPage {
  DECLARE_DYNCREATE(TrueTypeOS2Table)
 public:
  TrueTypeOS2Table();
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void OnSelchangeFamilyClass();
  int m_nTypoAscender = 0, m_nTypoDescender = 0, m_nTypoLineGap = 0, m_nWinAscent = 0, m_nWinDescent = 0,
      m_nSubscriptXSize = 0, m_nSuperscriptXSize = 0, m_nFirstCharIndex = 0;
  CString m_strVendID;
  int m_nEmbedding = 0;     // list index of FsType 0, 2, 4, 8
  int m_nWidthClass = 4;    // list index = WidthClass - 1
  int m_nFamilyClass = 0, m_nFamilySubclass = 0;
  int m_nPanose[10] = {};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillSubclasses();
  CComboBox m_SubclassList;
};

class KFMOpenTypePage : public KFMPage {
  DECLARE_DYNCREATE(KFMOpenTypePage)
 public:
  KFMOpenTypePage();
  void OnBrowse();
  void OnNone();
  void OnStandard();
  int m_bSubroutinize = 0;
  CString m_strFeatureFile;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class MacInfos : public KFMPage {
  DECLARE_DYNCREATE(MacInfos)
 public:
  MacInfos();
  BOOL OnApply() override;
  BOOL OnSetActive() override;
  CString m_strFondName, m_strMacFileName, m_strType1IconFile, m_strTrueTypeIconFile;
  int m_nFondID = 0, m_nFondAscender = 0, m_nFondDescender = 0, m_nFondLeading = 0;
  int m_nMacExportFiles = 3;
  int m_bMakeFontFamily = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class SpacingTable : public KFMPage {
  DECLARE_DYNCREATE(SpacingTable)
 public:
  SpacingTable();
  BOOL OnApply() override;
  float m_fCurveTolerance = 0, m_fStemTolerance = 0, m_fMinLineStemLength = 0, m_fSingleWidthVertical = 0,
        m_fSingleWidthHorizontal = 0, m_fSingleWidthCutInVertical = 0, m_fSingleWidthCutInHorizontal = 0,
        m_fKerningLimit = 0;
  int m_nHintingMode = 0, m_nTTRasterSize = 0, m_nDropoutPpem = 0, m_nMinBlackDistVertical = 0,
      m_nMinBlackDistHorizontal = 0, m_nSpacingTableNumber = 0;
  CString m_strSpacingFile;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class HintingParametersPage : public KFMPage {
  DECLARE_DYNCREATE(HintingParametersPage)
 public:
  HintingParametersPage();
  int m_bIgnoreBaselines = 0;
  CString m_strBaselineChar, m_strBaselineOvershootChar, m_strAscenderChar, m_strAscenderOvershootChar,
      m_strXHeightChar, m_strXHeightOvershootChar, m_strCapHeightChar, m_strCapHeightOvershootChar,
      m_strFigureHeightChar, m_strFigureHeightOvershootChar, m_strDescenderChar, m_strUnderlineChar;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class KFMSheets : public CPropertySheet {
  DECLARE_DYNAMIC(KFMSheets)
 public:
  // The int (the chosen export format) is not used.
  KFMSheets(int format, CWnd* parent);
  BOOL OnInitDialog() override;
  // Nothing for a null pointer; otherwise the fields into the pages, the pointer kept for
  // OnApply.
  void PutKFMInfo(KFMMFCInfo* info);
  // Nothing for a null pointer; otherwise the pages into the fields.
  void GetKFMInfo(KFMMFCInfo* info);
  // The pages into the remembered information, then its KFM and PAR files.
  void OnApply();
  // The Macintosh file name from the Common page's font name (5-3-3 rule).
  void UpdateMacFileName();
  KFMMFCInfo* Info() const { return m_pInfo; }

  CommonHeaderInfo m_Common;
  QkConvPage3 m_Type1;
  TrueTypeNameTable m_Names;
  TrueTypeOS2Table m_OS2;
  KFMOpenTypePage m_OpenType;
  MacInfos m_Mac;
  SpacingTable m_Spacing;
  HintingParametersPage m_Hinting;

 private:
  KFMMFCInfo* m_pInfo = nullptr;
};

// The Export Fonts dialog shown before a font is exported, and the property page of
// the font export and import settings that the editors put into their configuration
// sheets (profile section "FontExpImpConfig").
#pragma once
#include <memory>

#include "afx_dialog.h"
#include "file_filter.h"
#include "layout_selector.h"
#include "path_selector.h"

class KFMMFCInfo;

constexpr UINT IDD_EXPORT_FONTS = 12009, IDD_EXPIMP_CONFIG = 12011;
enum : int {
  // Export Fonts
  IDC_EXP_DIRCOMBO = 11124, IDC_EXP_DIRBROWSE = 11125, IDC_EXP_ADVANCED = 11126, IDC_EXP_CHAKEY = 11128,
  IDC_EXP_CHAFILE = 11129, IDC_EXP_LAYOUTGROUP = 11130, IDC_EXP_CHABROWSE = 11131, IDC_EXP_DIRGROUP = 11132,
  IDC_EXP_FILELIST = 11133, IDC_EXP_FORMATGROUP = 11134, IDC_EXP_FORMAT = 11135, IDC_EXP_NAMEGROUP = 11136,
  IDC_EXP_FONTNAME = 11137, IDC_EXP_STANDARD = 11138, IDC_EXP_SKIP = 11139, IDC_EXP_PICTURE = 11127,
  // Font Export/Import Settings
  IDC_EIC_BODYSIZE = 11144, IDC_EIC_BROWSE = 11145, IDC_EIC_REMOVE = 11146, IDC_EIC_CLEAR = 11147,
  IDC_EIC_CHAKEY = 11148, IDC_EIC_STANDARD = 11149, IDC_EIC_DEFAULT = 11150, IDC_EIC_CHAFILE = 11151,
};

// Registers the two dialog templates with the program's tables (done by
// PanelryRegisterResources as well).
const std::vector<DialogTemplate>& ExportDialogTemplates();

class ZVXExport : public CDialog {
 public:
  explicit ZVXExport(CWnd* pParent = nullptr);
  ~ZVXExport() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void EnDaControls();

  void OnSelendokComboChafile();
  void OnSelendokComboChakey();
  void OnButtonBrowseCha();
  void OnStandardLayout();
  void OnSelendokComboFilter();
  void OnSelendokComboDir();
  void OnKillfocusComboDir();
  void OnClickFileList();
  void OnDblclkFileList();
  void OnButtonBrowse();
  // "Advanced ...": the font-information pages on a copy of the font information, taken
  // back when the user leaves them with OK.
  void OnButtonOptions();
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;

  int m_nFontCount = 0;
  int m_nFontsLeft = 0;
  CListCtrl m_FileList;
  CComboBox m_DirCombo;
  CComboBox m_FormatCombo;
  CComboBox m_ChaCombo;
  CComboBox m_KeyCombo;
  CString m_strFontName;
  int m_bStandardLayout = 0;
  int m_bSkipDialog = 0;
  CLayoutSelector* m_pLayoutSelector = nullptr;
  CLayoutSelector* m_pOwnLayoutSelector = nullptr;
  CPathSelDCFL* m_pPathSelector = nullptr;
  CFileFltCombo* m_pFormatFilter = nullptr;
  CString m_strDirectory;
  CString m_strFontPath;
  KFMMFCInfo* m_pFontInfo = nullptr;
  int m_nFormat = 0;
  CString* m_pFormatPaths = nullptr;  // the caller frees the array (delete[])
  int m_nFormatPaths = 0;
  int m_bBusy = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The directory field holds text that the path selector has not taken yet.
  bool DirectoryTyped();
  // Takes typed text as the target directory; false (with a message) when it names no
  // folder, and the field shows the previous one again.
  bool CommitDirectory();
};

class CExpImpConfigPage : public CPropertyPage {
  DECLARE_DYNCREATE(CExpImpConfigPage)
 public:
  CExpImpConfigPage();
  ~CExpImpConfigPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void EnDaControls();
  BOOL IsDefault();
  static void SetDefaults(const CString& chaFile, const CString& key, int bStdLayout, unsigned int bodySize);
  static void GetDefaults(CString& chaFile, CString& key, int& bStdLayout, unsigned int& bodySize);

  void OnDefaultButton();
  void OnChaBrowse();
  void OnChaClear();
  void OnChaRemove();
  void OnSelendokChafileCombo();
  void OnSelendokChakeyCombo();
  void OnChastdCheckbox();

  CComboBox m_KeyCombo;
  CComboBox m_ChaCombo;
  int m_bStandardLayout = 1;
  unsigned int m_nBodySize = 15000;
  int m_bBusy = 0;
  CLayoutSelector* m_pLayoutSelector = nullptr;

  static CString s_csDefaultChaFile;
  static CString s_csDefaultChaKey;
  static int s_bDefaultStdLayout;
  static unsigned int s_defaultKh;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The font information wizard of the TrueType step and the step's own page: the six
// pages that edit the application object's font information record (copied in when
// the wizard starts, back only when it ends with Finish), and the QK->TTF page with the
// naming choice, the character layout file and the Options button.
#pragma once
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "ostrel.h"

// Resources of the wizard and the page.
constexpr UINT IDS_KFM_PARAMETERS = 37, IDS_DEFINE_FONT_NAME = 139, IDS_FONT_NAME_MISSING = 148,
               IDS_FAMILY_NAME_MISSING = 149, IDS_TRUETYPE_ID_MISSING = 150;
constexpr UINT IDD_QKTOTTF = 138, IDD_MAC_INFOS = 146, IDD_COMMON_HEADER = 148, IDD_TT_METRICS = 149,
               IDD_TT_NAME_TABLE = 150, IDD_TT_OS2_TABLE = 151, IDD_SPACING_TABLE = 152;
constexpr int IDC_NAME_BY_FILE = 1064, IDC_NAME_BY_FONT = 1065, IDC_TT_FONT_NAME = 1066, IDC_CHA_FILE = 1069,
              IDC_CHA_BROWSE = 1070, IDC_TT_OPTIONS = 1071, IDC_KFM_FOR_MAC = 1156, IDC_FAMILY_CLASS = 1138,
              IDC_FAMILY_SUBCLASS = 1139;

namespace ostrel {
void RegisterTrueTypeResources();

// One control of a wizard page bound to a field of the record.
struct WizardField {
  enum Kind { Int, Short, Float, Text, Check, Index, ListText, Label };
  int id;
  Kind kind;
  const char* label;
  void* value;
  const char* const* items = nullptr;  // Index and ListText: the list's entries
  int count = 0;
};

class KFMSheets;

// A page of the wizard: its controls, each bound to a field of the sheet's copy.
class KFMWizardPage : public CPropertyPage {
  DECLARE_DYNAMIC(KFMWizardPage)
 public:
  explicit KFMWizardPage(UINT idTemplate) : CPropertyPage(idTemplate) {}
  // The fields of the page, bound to the record copy.
  virtual std::vector<WizardField> Fields(FontInfoDefaults& r) = 0;
  BOOL OnSetActive() override;
  KFMSheets* Sheet() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CommonHeaderInfo : public KFMWizardPage {
  DECLARE_DYNCREATE(CommonHeaderInfo)
 public:
  CommonHeaderInfo() : KFMWizardPage(IDD_COMMON_HEADER) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
  LRESULT OnWizardNext() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
class TrueTypeNameTable : public KFMWizardPage {
  DECLARE_DYNCREATE(TrueTypeNameTable)
 public:
  TrueTypeNameTable() : KFMWizardPage(IDD_TT_NAME_TABLE) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
  LRESULT OnWizardNext() override;
};
class TrueTypeOS2Table : public KFMWizardPage {
  DECLARE_DYNCREATE(TrueTypeOS2Table)
 public:
  TrueTypeOS2Table() : KFMWizardPage(IDD_TT_OS2_TABLE) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The subclass list of the chosen family class, the subclass back at 0.
  void FillSubclasses();
  CComboBox m_comboClass, m_comboSubclass;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
class TrueTypeMetrics : public KFMWizardPage {
  DECLARE_DYNCREATE(TrueTypeMetrics)
 public:
  TrueTypeMetrics() : KFMWizardPage(IDD_TT_METRICS) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
};
class SpacingTable : public KFMWizardPage {
  DECLARE_DYNCREATE(SpacingTable)
 public:
  SpacingTable() : KFMWizardPage(IDD_SPACING_TABLE) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
  BOOL OnWizardFinish() override;
};
class MacInfos : public KFMWizardPage {
  DECLARE_DYNCREATE(MacInfos)
 public:
  MacInfos() : KFMWizardPage(IDD_MAC_INFOS) {}
  std::vector<WizardField> Fields(FontInfoDefaults& r) override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
};

class KFMSheets : public CPropertySheet {
  DECLARE_DYNAMIC(KFMSheets)
 public:
  KFMSheets();
  // The wizard's buttons follow the active page.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void SetButtons();
  // The record's copy that the pages edit.
  FontInfoDefaults m_values;
  CommonHeaderInfo m_common;
  TrueTypeNameTable m_names;
  TrueTypeOS2Table m_os2;
  TrueTypeMetrics m_metrics;
  SpacingTable m_spacing;
  MacInfos m_mac;
};
// Runs the wizard on the record: true when it ended with Finish and the record took
// the values.
bool RunKfmWizard(FontInfoDefaults& record);
}  // namespace ostrel


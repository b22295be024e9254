// A host dialog for the dialog objects: the controls they bind to, bound to control
// objects, made headless (offscreen), with the program's resources registered.
#pragma once
#include <gtest/gtest.h>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "panelry_resources.h"
#include "scoped_temp_dir.h"

// Kept clear of the ids of other dialogs in the tests, because templates are registered by number.
enum : int {
  IDD_HOST = 52000,
  IDC_DIR = 1070, IDC_FLT = 1071, IDC_NAME = 1072, IDC_FILES = 1073,
  IDC_CHA = 1080, IDC_KEY = 1081, IDC_GROUPS = 1082, IDC_HISTORY = 1083, IDC_PATH_EDIT = 1084,
  IDC_LOG = 1090, IDC_SAVE = 1091, IDC_PRINT = 1092, IDC_VIEW = 1093, IDC_FILES2 = 1094,
};

// Brings in the program's own resources first and then the host's template. It has to run before
// the host is created, and a control added here needs its id above and, if tests use it as an
// object, a binding in DoDataExchange.
inline void RegisterHostTemplate() {
  PanelryRegisterResources();
  platform::RegisterDialogTemplates({{IDD_HOST, "Host", WS_POPUP | WS_CAPTION, 0, 0, 400, 300,
                                      {{IDC_DIR, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 5, 200, 100},
                                       {IDC_FLT, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST, 210, 5, 150, 100},
                                       {IDC_NAME, "EDIT", "", WS_VISIBLE | ES_AUTOHSCROLL, 5, 20, 200, 12},
                                       {IDC_FILES, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 5, 35, 200, 100},
                                       {IDC_FILES2, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 210, 35, 150, 100},
                                       {IDC_CHA, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 140, 200, 100},
                                       {IDC_KEY, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST, 210, 140, 150, 100},
                                       {IDC_GROUPS, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 155, 200, 100},
                                       {IDC_HISTORY, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 210, 155, 150, 100},
                                       {IDC_PATH_EDIT, "EDIT", "", WS_VISIBLE | ES_AUTOHSCROLL, 5, 170, 200, 12},
                                       {IDC_LOG, "LISTBOX", "", WS_VISIBLE | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 185, 300, 80},
                                       {IDC_SAVE, "BUTTON", "Save", WS_VISIBLE, 5, 270, 40, 14},
                                       {IDC_PRINT, "BUTTON", "Print", WS_VISIBLE, 50, 270, 40, 14},
                                       {IDC_VIEW, "BUTTON", "View", WS_VISIBLE, 95, 270, 40, 14}}}});
}

// Offers real control objects on a real window, so that a dialog object can be tested without the
// dialog it normally serves.
class HostDialog : public CDialog {
 public:
  // Records the template's id and nothing more; the window comes with Create, so the object may
  // exist before the template is registered.
  HostDialog() : CDialog(IDD_HOST) {}
  // Ties the members to their windows when the dialog is initialised; before that they have no
  // window. The Save, Print and View buttons have no member and are reached by id.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_DIR, m_dir);
    DDX_Control(dx, IDC_FLT, m_flt);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_FILES, m_files);
    DDX_Control(dx, IDC_FILES2, m_files2);
    DDX_Control(dx, IDC_CHA, m_cha);
    DDX_Control(dx, IDC_KEY, m_key);
    DDX_Control(dx, IDC_GROUPS, m_groups);
    DDX_Control(dx, IDC_HISTORY, m_history);
    DDX_Control(dx, IDC_PATH_EDIT, m_pathEdit);
    DDX_Control(dx, IDC_LOG, m_log);
  }
  CComboBox m_dir, m_flt, m_cha, m_key, m_groups, m_history;
  CEdit m_name, m_pathEdit;
  CListCtrl m_files, m_files2;
  CListBox m_log;
};

// Application, scripted answers, a private configuration folder and a host dialog.
struct PanelryFixture : ::testing::Test {
  // Registration comes first, as Create looks for the template by its id.
  void SetUp() override {
    RegisterHostTemplate();
    ASSERT_TRUE(host.Create(IDD_HOST));
  }
  // Members are built in this order and destroyed in reverse, so the host goes first, while the
  // application, the configuration folder and the scripted answers still exist.
  CWinApp app{"PanelryTest"};
  ScopedConfigHome home;
  // Tests put the coming replies into answers and read the message boxes from shown.
  ScriptedUi ui;
  ScopedTempDir tmp;
  HostDialog host;
};

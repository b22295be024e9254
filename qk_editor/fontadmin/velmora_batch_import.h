// Velmora's Batch>Import (Data Management): the shared import and run files over QK
// fonts and QI typefaces.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "batch_dialogs.h"
#include "font_admin_import.h"

constexpr UINT IDD_DATA_MANAGEMENT = 178;

// Velmora's "Data Management": QK fonts and QI typefaces to import from.
class CDataManagementDlg : public editorkit::CDataManagementDlg {
 public:
  explicit CDataManagementDlg(CWnd* parent = nullptr);
};

// The Batch menu's dialogs of Quintra's font administration (Merge Composites 520,
// Data Import 178, Metrics 176) on BE fonts, and the archive dialogs' resources.
#pragma once
#include "batch_dialogs.h"

namespace quintra {

constexpr UINT IDD_BE_MERGE_COMPOSITES = 520, IDD_BE_DATA_IMPORT = 178, IDD_BE_METRICS = 176;
constexpr UINT IDS_GIVE_ACCENT = 120, IDS_SELECT_COMPOSITES_FILE = 121, IDS_GIVE_BASE_AND_COMPOSITE = 144;

class CMergeCompositesDlg : public editorkit::CMergeCompositesDlg {
 public:
  explicit CMergeCompositesDlg(CWnd* parent = nullptr);
};

// Imports from another BE font.
class CDataManagementDlg : public editorkit::CDataManagementDlg {
 public:
  explicit CDataManagementDlg(CWnd* parent = nullptr);
};

// "Copy from another font" offers BE fonts.
class CMetricsDlg : public editorkit::CMetricsDlg {
 public:
  explicit CMetricsDlg(CWnd* parent = nullptr);
};

// The templates and strings of the three, and those of the archive dialogs.
void RegisterBatchDialogResources();

}  // namespace quintra

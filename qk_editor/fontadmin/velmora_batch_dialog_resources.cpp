// The templates of the Batch menu's own dialogs: "Metrics" (176) and "Data
// Management" (178).
#include "afx_dialog.h"
#include "velmora_batch_import.h"
#include "velmora_batch_metrics.h"

void velmora::RegisterBatchDialogResources() {
  platform::RegisterDialogTemplates({editorkit::MetricsTemplate(IDD_METRICS, "Metrics"),
                                     editorkit::DataManagementTemplate(IDD_DATA_MANAGEMENT, "Data Management")});
}

CMetricsDlg::CMetricsDlg(CWnd* parent)
    : editorkit::CMetricsDlg({IDD_METRICS, "*.qk", "Font Files (*.qk)|*.qk||"}, parent) {}

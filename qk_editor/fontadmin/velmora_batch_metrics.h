// Batch>Metrics of Velmora's font administration window: the Metrics dialog on QK
// fonts; the reader, the writer and the change are the shared metrics files'.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "batch_dialogs.h"
#include "metrics_files.h"

constexpr UINT IDD_METRICS = 176;

namespace velmora {
void RegisterBatchDialogResources();
}

// Velmora's "Metrics": "Copy from another font" offers QK fonts.
class CMetricsDlg : public editorkit::CMetricsDlg {
 public:
  explicit CMetricsDlg(CWnd* parent = nullptr);
};

// Quintra's small dialogs.
#include "quintra_dialogs.h"

namespace quintra {

IMPLEMENT_DYNAMIC_IN(CMeasurementDlg, editorkit, CMeasurementDlg)

CMeasurementDlg::CMeasurementDlg(CFrameWnd* mainFrame) : editorkit::CMeasurementDlg(IDD_MEASUREMENT) {
  // The member is inherited, so the initializer list cannot name it; it is assigned once the base
  // is built.
  m_pMainFrame = mainFrame;
  MapCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, 0, [](UINT) {});
}

}  // namespace quintra

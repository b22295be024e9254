// Velmora's Batch>Import dialog: QK fonts and QI typefaces to import from.
#include "velmora_batch_import.h"

CDataManagementDlg::CDataManagementDlg(CWnd* parent)
    : editorkit::CDataManagementDlg({IDD_DATA_MANAGEMENT, "QK Files (*.qk)|*.qk|QI Files (*.qi)|*.qi||"}, parent) {}

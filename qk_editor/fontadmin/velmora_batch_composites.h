// Velmora's Batch>Merge Composites, Batch>Replace Base Characters and Batch>EPS Output:
// its templates and the EPS export entry it installs; the composites file and the
// commands are the window's own (font_admin_composites.h).
#pragma once
#include "afx_dialog.h"
#include "batch_dialogs.h"
#include "eps_output_dlg.h"
#include "font_admin_composites.h"

constexpr UINT IDD_QKTOEPS = 161, IDD_MERGE_COMPOSITES = 522;
// Commands of the Batch menu.
constexpr UINT ID_BATCH_MERGE_COMPOSITES = 522, ID_BATCH_EPS_OUTPUT = 32864, ID_BATCH_REPLACE_BASE_CHARACTERS = 32865;
// The Merge Composites dialog's messages.
constexpr UINT IDS_GIVE_ACCENT = 125, IDS_SELECT_COMPOSITES_FILE = 126, IDS_GIVE_BASE_AND_COMPOSITE = 219;

namespace velmora {
void RegisterCompositeDialogResources();
}

// Velmora's "Merge Composites" (template 522).
class CMergeCompositesDlg : public editorkit::CMergeCompositesDlg {
 public:
  explicit CMergeCompositesDlg(CWnd* parent = nullptr);
};

// "QKtoEPS" (template 161).
class CQKtoEPSDlg : public editorkit::CEpsOutputDlg {
 public:
  explicit CQKtoEPSDlg(CWnd* parent = nullptr) : editorkit::CEpsOutputDlg(IDD_QKTOEPS, parent) {}
};

namespace velmora {
// The entry Batch>EPS Output calls (the program installs the export library's at start);
// with none the command is disabled. Returns the entry installed before.
QKtoEPSEntry SetQKtoEPSEntry(QKtoEPSEntry entry);
QKtoEPSEntry GetQKtoEPSEntry();
// The program's own entry: the export library's.
QKtoEPSEntry DefaultQKtoEPSEntry();
}  // namespace velmora

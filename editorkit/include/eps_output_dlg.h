// The options of the EPS output (the font administration's Batch>EPS Output and the
// character editor's File>Export>EPS File): the bounding box size, the TIFF preview,
// the overwrite switch and the characters. In single-character mode (the editor's
// export of its one character) the window ends at the top of the "Character Selection"
// group, so the selection and what lies below its top are cut off. Each program gives
// its own template id and caption.
#pragma once
#include "afx_dialog.h"

enum : int {
  IDC_EPS_ORIGINAL_SIZE = 1003, IDC_EPS_NUMERICAL = 1004, IDC_EPS_HEIGHT = 1007, IDC_EPS_WIDTH = 1008,
  IDC_EPS_NO_COMPRESSION = 1012, IDC_EPS_PACKBITS = 1013, IDC_EPS_WITH_TIFF = 1017, IDC_EPS_RESOLUTION = 1018,
  IDC_EPS_SINGLE = 1055, IDC_EPS_SINGLE_NUMBER = 1056, IDC_EPS_ALL = 1057, IDC_EPS_GROUP = 1058,
  IDC_EPS_GROUP_FROM = 1059, IDC_EPS_GROUP_TO = 1060, IDC_EPS_OVERWRITE = 1061, IDC_EPS_ONE_FILE = 1062,
  IDC_EPS_TRANSPARENT = 1134, IDC_EPS_SELECTION_BOX = 1125,
};

namespace editorkit {

class CEpsOutputDlg : public CDialog {
 public:
  explicit CEpsOutputDlg(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  // In single-character mode the window is cut at the selection group's top.
  BOOL OnInitDialog() override;

  int m_bSingleMode = 0;
  int m_nSizeMode = 0;       // 0 original glyph size, 1 numerical input
  int m_nCompression = 0;    // 0 none, 1 PackBits
  float m_fHeight = 200.0f;  // mm
  float m_fWidth = 300.0f;   // mm
  int m_bWithTiff = 0;
  UINT m_nResolution = 300;  // dpi
  UINT m_nGroupFrom = 101;
  int m_bAllowOverwrite = 0;
  UINT m_nSingle = 101;
  int m_nSelection = 0;      // 0 single, 1 all, 2 group
  int m_bOneFile = 0;
  UINT m_nGroupTo = 101;
  int m_bTransparent = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The dialog's template under the given id and caption.
DialogTemplate EpsOutputTemplate(UINT templateId, const char* caption);

}  // namespace editorkit

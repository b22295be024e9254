// The Edit Coordinate panel of Velmora's character editor around the shared coordinate
// list (the scrolled list of the points of the edited character and its number box).
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "xy_edit_window.h"
#include "coordinate_panel.h"
#include "qk_char_data.h"

class ViewCharEditor;

using XYEditWindow = editorkit::XYEditWindow;
using CNumberEdit = editorkit::CNumberEdit;

constexpr UINT IDD_EDIT_COORDINATE = 153, IDS_CHAR_TITLE = 27;
constexpr int IDC_COORDINATE_PATH = editorkit::IDC_COORDINATE_CAPTION, IDC_NUMBER_EDIT = editorkit::IDC_NUMBER_EDIT;

// The modeless Edit Coordinate panel (template 153) with the editor's point list.
class CEditCoordinateDlg : public editorkit::CEditCoordinateDlg {
  DECLARE_DYNAMIC(CEditCoordinateDlg)
 public:
  CEditCoordinateDlg();
  // Shown or hidden: the title for the current character.
  void OnShowWindow(BOOL show);
  // The title for the current character, then the list redrawn.
  void UpdateCharacter();
  void SetTitle();

  XYEditWindow* m_pCoordWnd = nullptr;
};

namespace velmora {
// The template of the panel, the strings of the side windows.
void RegisterSideWindowResources();
// The "Points(%5d)" ... line texts of a point (for tests and the benchmark).
std::string CoordinateLabel(int index);
// Rounded half away from zero.
int RoundCoordinate(float v);
}  // namespace velmora

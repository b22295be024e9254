// View>Edit Coordinates of Quintra's character editor: the panel "EditXYList" beside the
// editor with the list of the character's BE points (start, anchor, control and smooth
// anchor points), and the refresh of that list after the character changed.
#include "afx_frame.h"
#include "afx_dialog.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "xy_edit_window.h"

namespace quintra {

const editorkit::ListStyle& CoordinateListStyle() {
  static const editorkit::ListStyle style{"(%5d)",
                                          "(NNNNN)",
                                          "Tangent Points",
                                          {"Start Point", "Corner Point", "Control Point", "S-Anchor Point"},
                                          WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                          false,
                                          false,
                                          false};
  return style;
}

void RegisterCoordinateListResources() {
  platform::RegisterDialogTemplates(
      {{IDD_EDIT_XY_LIST, "EditXYList", WS_POPUP | WS_CAPTION, 0, 0, 188, 398,
        {{editorkit::IDC_COORDINATE_CAPTION, "STATIC", "", WS_VISIBLE, 4, 4, 180, 16},
         {IDOK, "BUTTON", "OK", WS_DISABLED | BS_DEFPUSHBUTTON, 130, 2, 50, 14}}}});
}

bool ViewCharEditor::MakeCoordinatePanel() {
  if (m_pEditCoordinateDlg) return m_pCoordList != nullptr;
  auto* panel = new editorkit::CEditCoordinateDlg(IDD_EDIT_XY_LIST);
  editorkit::UseCoordinateList(*panel, &CoordinateListStyle(), &m_pCoordList);
  panel->m_onEditCoordinates = [this] { OnViewEditCoordinate(); };
  panel->m_onUndo = [this] { OnEditUndo(); };
  if (!panel->CreateHidden()) {
    delete panel;
    m_pCoordList = nullptr;
    return false;
  }
  m_pEditCoordinateDlg = panel;
  return m_pCoordList != nullptr;
}

void ViewCharEditor::OnViewEditCoordinate() {
  if (!MakeCoordinatePanel()) return;
  editorkit::XYEditWindow* list = m_pCoordList;
  list->m_pCharData = &m_CharData;
  list->m_pView = this;
  list->m_pUndo = this;
  m_bCoordList = !m_bCoordList;
  if (m_bCoordList) {
    m_pEditCoordinateDlg->ShowWindow(SW_SHOWNORMAL);
    list->UpdateScrollRange();
    list->RedrawList();
  } else {
    m_pEditCoordinateDlg->ShowWindow(SW_HIDE);
  }
}

void ViewCharEditor::UpdateCoordinateList() {
  if (!m_bCoordList || !m_pCoordList || !m_pEditCoordinateDlg || !m_pEditCoordinateDlg->m_hWnd) return;
  // The point count may have changed: the scroll range follows it.
  m_pCoordList->UpdateScrollRange();
  m_pCoordList->RedrawList();
}

void ViewCharEditor::ReleaseCoordinatePanel() {
  if (!m_pEditCoordinateDlg) return;
  delete m_pEditCoordinateDlg;
  m_pEditCoordinateDlg = nullptr;
  m_pCoordList = nullptr;
  m_bCoordList = 0;
}

}  // namespace quintra

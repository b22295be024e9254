// The Edit Coordinate panel of Velmora's character editor and its commands.
#include "velmora_coordinate_list.h"
#include "afx_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "data_tip.h"
#include "frame_dialogs.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "feylon_metrics.h"
#include "heptal.h"
#include "raster_dc.h"
#include "string_table.h"
#include "velmora_app.h"

// Keeps one modeless coordinate panel for a character editor and passes coordinate rounding and
// row numbers on to the shared editorkit code. The editor makes the panel when its command first
// runs, points the panel's list at its own character data and at itself, and afterwards shows and
// hides the same panel. UpdateCoordinateList renews the title and the rows, and ReleaseSideWindows
// deletes the panel.
int velmora::RoundCoordinate(float v) { return editorkit::RoundCoordinate(v); }

std::string velmora::CoordinateLabel(int index) {
  return editorkit::CoordinateRowNumber(editorkit::QkListStyle(), index);
}

// ------------------------------------------------------------------ the panel

IMPLEMENT_DYNAMIC_IN(CEditCoordinateDlg, editorkit, CEditCoordinateDlg)

CEditCoordinateDlg::CEditCoordinateDlg() : editorkit::CEditCoordinateDlg(IDD_EDIT_COORDINATE) {
  // The panel makes the editor's list window and deletes it.
  editorkit::UseCoordinateList(*this, &editorkit::QkListStyle(), &m_pCoordWnd);
}

void CEditCoordinateDlg::SetTitle() {
  if (!m_pCoordWnd || !m_pCoordWnd->m_pCharData) return;
  const std::string format = AfxLoadString(IDS_CHAR_TITLE);
  char title[64];
  // The number is read as unsigned 16 bits, so a stored -1 shows as 65535. A title longer than 63
  // characters is cut.
  std::snprintf(title, sizeof title, format.c_str(), static_cast<std::uint16_t>(m_pCoordWnd->m_pCharData->m_header[3]));
  SetWindowText(title);
}

void CEditCoordinateDlg::OnShowWindow(BOOL) { SetTitle(); }

void CEditCoordinateDlg::UpdateCharacter() {
  SetTitle();
  if (m_pCoordWnd) m_pCoordWnd->DrawList();
}


// ------------------------------------------------------------------ the editor's commands

void ViewCharEditor::OnViewEditCoordinate() {
  if (!m_pEditCoordinateDlg) {
    m_pEditCoordinateDlg = new CEditCoordinateDlg;
    m_pEditCoordinateDlg->m_onEditCoordinates = [this] { OnViewEditCoordinate(); };
    m_pEditCoordinateDlg->m_onUndo = [this] { OnEditUndo(); };
    if (!m_pEditCoordinateDlg->CreateHidden()) {
      // Back to null after a failure, so that the next command tries again.
      delete m_pEditCoordinateDlg;
      m_pEditCoordinateDlg = nullptr;
      return;
    }
  }
  XYEditWindow* list = m_pEditCoordinateDlg->m_pCoordWnd;
  if (!list) return;
  // These are plain pointers into this editor, so the panel must not be used once the editor is
  // gone.
  list->m_pCharData = &m_CharData;
  list->m_pView = this;
  list->m_pUndo = this;
  if (!m_bEditCoordinate) {
    m_bEditCoordinate = 1;
    m_pEditCoordinateDlg->ShowWindow(SW_SHOWNORMAL);
    m_pEditCoordinateDlg->OnShowWindow(TRUE);
    list->UpdateScrollRange();
    m_pEditCoordinateDlg->UpdateCharacter();
  } else {
    m_bEditCoordinate = 0;
    m_pEditCoordinateDlg->ShowWindow(SW_HIDE);
    m_pEditCoordinateDlg->OnShowWindow(FALSE);
  }
}

void ViewCharEditor::UpdateCoordinateList() {
  // A hidden panel is refreshed too; nothing happens before the panel has been made.
  if (m_pEditCoordinateDlg && m_pEditCoordinateDlg->m_hWnd) m_pEditCoordinateDlg->UpdateCharacter();
}

void ViewCharEditor::ReleaseSideWindows() {
  delete m_pEditCoordinateDlg;
  m_pEditCoordinateDlg = nullptr;
  delete m_pDataTip;
  m_pDataTip = nullptr;
}

void velmora::RegisterSideWindowResources() {
  // SetTitle uses this text as its format with one integer argument, so a changed text must keep
  // exactly one %d.
  platform::RegisterStrings({{IDS_CHAR_TITLE, "char  %d "}});
  platform::RegisterDialogTemplates(
      {{IDD_EDIT_COORDINATE, "Edit Coordinate", WS_POPUP | WS_CAPTION, 0, 0, 188, 398,
        {{IDC_COORDINATE_PATH, "STATIC", "", WS_VISIBLE, 4, 4, 180, 16},
         {IDOK, "BUTTON", "OK", WS_DISABLED | BS_DEFPUSHBUTTON, 130, 2, 50, 14}}}});
}

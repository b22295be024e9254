// The modeless Edit Coordinate panel of a character editor: a caption line over the
// editor's coordinate list window, which the editor makes through a factory when the
// panel is created (covering the client area below a 38-pixel band) and which the panel
// deletes. It stands at the right edge of the main window below its status bar; the
// main window's accelerators work while it has the focus; Enter and Escape do nothing.
// Command 1038 is forwarded to the editor's Edit Coordinates command, 1039 to its Undo.
#pragma once
#include <functional>

#include "afx_dialog.h"

namespace editorkit {

constexpr int IDC_COORDINATE_CAPTION = 1040, ID_COORDINATE_EDIT = 1038, ID_COORDINATE_UNDO = 1039;

class CEditCoordinateDlg : public CDialog {
  DECLARE_DYNAMIC(CEditCoordinateDlg)
 public:
  explicit CEditCoordinateDlg(UINT templateId);
  ~CEditCoordinateDlg() override;
  // Creates the window hidden, without a parent, and places it at the right edge of
  // the main window below its status bar: 300 pixels wide, down to the client height
  // less a caption button and a horizontal scroll bar.
  BOOL CreateHidden();
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* msg) override;

  // Makes the list window as a child of the panel over the rectangle with the styles;
  // null when it could not be made.
  std::function<CWnd*(CEditCoordinateDlg* panel, const CRect& area, DWORD style)> m_makeList;
  std::function<void()> m_onEditCoordinates, m_onUndo;
  CWnd* m_pListWnd = nullptr;
  CString m_strTitleLine;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The area of the list window: the client area below the band.
  CRect ListArea() const;
};

}  // namespace editorkit

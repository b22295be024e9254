// The character editor's small modal dialogs: the guide lines, the choice of the
// backgrounds shown and their alignment, the point label, the character's horizontal
// metrics and the save question; and the texts of the measurement read-out.
#pragma once
#include <string>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "background_dlg.h"
#include "character_header_dlg.h"
#include "guide_lines_dlg.h"
#include "message_dlg.h"
#include "velmora_settings.h"

// Templates.
constexpr UINT IDD_GUIDE_LINES = 147, IDD_MESSAGE = 148, IDD_CHARACTER_HEADER = 156, IDD_LABEL = 183;
// Strings.
constexpr UINT IDS_KIND_START = 131, IDS_KIND_CORNER = 132, IDS_KIND_CURVE = 133, IDS_KIND_TANGENT = 134,
               IDS_CHARACTER_CHANGED = 32774;
// Controls.
enum : int {
  IDC_LABEL_CORNER = 3, IDC_LABEL_CURVE = 4, IDC_LABEL_TANGENT = 5, IDC_LABEL_CANCEL = 1138,
  IDC_MESSAGE_TEXT = 1073, IDC_MESSAGE_SAVE = 6, IDC_MESSAGE_DONT_SAVE = 7,
};

namespace velmora {
// Registers the templates and strings of the editor's dialogs (also those of the colour
// dialogs and the character chooser).
void RegisterEditorDialogResources();
// A string of the program's table, or the built-in text of the editor's dialogs.
std::string EditorText(UINT id);
}  // namespace velmora

// "V/H Guide Lines" on Velmora's template.
class CGuideLinesDlg : public editorkit::CGuideLinesDlg {
 public:
  explicit CGuideLinesDlg(CWnd* parent = nullptr) : editorkit::CGuideLinesDlg(IDD_GUIDE_LINES, parent) {}
};

// "Label": the kind a selected point is given, 13 corner, 14 curve, 15 tangent, or 0;
// the dialog always ends with IDOK.
class CLabelDlg : public CDialog {
 public:
  explicit CLabelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnCorner() { Choose(13); }
  void OnCurve() { Choose(14); }
  void OnTangent() { Choose(15); }
  void OnCancel() override { Choose(0); }
  int m_nLabel = 0;

 private:
  void Choose(int label);
};

// "Character Header" on its template 156.
class CCharacterHeaderDlg : public editorkit::CCharacterHeaderDlg {
 public:
  explicit CCharacterHeaderDlg(CWnd* parent = nullptr) : editorkit::CCharacterHeaderDlg(IDD_CHARACTER_HEADER, parent) {}
};

// "Message": the save question with the answers Save (6), Don't Save (7), Cancel (2).
class CMessageDlg : public editorkit::CMessageDlg {
 public:
  explicit CMessageDlg(CWnd* parent = nullptr) : editorkit::CMessageDlg(IDD_MESSAGE, parent) {}
};

namespace velmora {
// The save question for a changed character: string 32774 with its number; 6 save,
// 7 go on without saving, 2 stay.
int AskSaveCharacter(int number, CWnd* parent = nullptr);

// One measured position of the Measurement tool: a glyph position (kind -1, number and
// contour -1) or a point of the character.
struct MeasuredPoint {
  float x = 0, y = 0;
  int kind = -1;
  int number = -1, contour = -1;
};
// The fourteen texts of the measurement read-out, in the order of the read-out's
// members (previous and current X, Y, DX, DY, kinds, distance, angle, contour and point
// numbers).
struct MeasurementTexts {
  std::string prevX, curX, prevY, curY, dx, dy, prevKind, curKind, distance, angle, prevContour, curContour,
      prevNumber, curNumber;
};
MeasurementTexts FormatMeasurement(const MeasuredPoint& previous, const MeasuredPoint& current);
}  // namespace velmora

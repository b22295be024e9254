// The editor's parameter dialogs: the Yes / Always / No / Never / Cancel question of
// the font administration, channelizing, hidden lines, merge alignment, font header,
// contouring, improve function, italic angle, rotation, scale and shift. Each only
// collects values; its caller runs the operation.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "font_header_dlg.h"

constexpr UINT IDD_SCALE = 120, IDD_CHANNELIZING = 131, IDD_FONT_MANAGEMENT_CONFIRM = 154, IDD_MERGE_OPTION = 165,
               IDD_HIDDEN_LINES = 172, IDD_CONTOURING = 186, IDD_ITALIC = 195,
               IDD_ROTATION = 301, IDD_SHIFT = 514, IDD_IMPROVE_FUNCTION = 518;
// The answers of the confirmation besides IDOK (Yes), IDNO and IDCANCEL.
constexpr int IDC_CONFIRM_ALWAYS = 1059, IDC_CONFIRM_NEVER = 8, IDC_CONFIRM_TEXT = 1073;
constexpr int IDC_IMPROVE_DISPLAY_ONLY = 1092;
// The pictures of the hidden-line operations (bitmap resources) and their frames.
constexpr UINT IDB_HIDDEN_UNION = 173, IDB_HIDDEN_INTERSECTION = 174, IDB_HIDDEN_1_MINUS_2 = 175,
               IDB_HIDDEN_2_MINUS_1 = 176;
constexpr int IDC_HIDDEN_UNION = 1175, IDC_HIDDEN_FRAME_UNION = 1068, IDC_HIDDEN_FRAME_INTERSECTION = 1065,
              IDC_HIDDEN_FRAME_1_MINUS_2 = 1066, IDC_HIDDEN_FRAME_2_MINUS_1 = 1067;

namespace editorkit {
// The templates of the dialogs below and the hidden-line pictures.
void RegisterParameterDialogResources();

// Where a program's "Contouring" template puts its parts (dialog units): the group box
// of the six rows of X and Y distances with its caption, the fx and fy fields, the four
// check boxes one under the other, OK and Cancel (beside each other or one under the
// other).
struct ContouringLayout {
  const char* caption;
  int cx, cy;              // the dialog
  CRect group;             // left, top, right, bottom
  int headingY, firstRowY, xEditX, yEditX, editCx;
  int factorLabelX, factorEditX, factorY;  // fy 16 units under fx
  int boxX, boxY, boxStep, boxCx;
  int buttonX, buttonY, buttonCx;
  bool buttonsSideBySide;
};
DialogTemplate ContouringTemplate(UINT templateId, const ContouringLayout& layout);
}

// "Font Management - Confirmation Dialog": Yes 1, Always 1059, No 7, Never 8, Cancel 2.
class CFontManagementConfirmDlg : public CDialog {
 public:
  explicit CFontManagementConfirmDlg(CWnd* parent = nullptr);
  void OnYes() { EndDialog(IDOK); }
  void OnAlways() { EndDialog(IDC_CONFIRM_ALWAYS); }
  void OnNo() { EndDialog(IDNO); }
  void OnNever() { EndDialog(IDC_CONFIRM_NEVER); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  void OnOK() override { OnYes(); }
  CButton m_btnNever, m_btnYes, m_btnNo, m_btnCancel, m_btnAlways;
  CString m_strMessage;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Channelizing": tolerance (1/100 mm) and italic angle.
class CChannelizingDlg : public CDialog {
 public:
  explicit CChannelizingDlg(CWnd* parent = nullptr) : CDialog(IDD_CHANNELIZING, parent) {}
  float m_fAngle = 0.0f;
  float m_fTolerance = 100.0f;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Hidden Lines": 0 "Union", 1 "Intersection", 2 "1 - 2", 3 "2 - 1", each with its
// picture.
class CHiddenLinesDlg : public CDialog {
 public:
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  explicit CHiddenLinesDlg(CWnd* parent = nullptr) : CDialog(IDD_HIDDEN_LINES, parent) {}
  BOOL OnInitDialog() override;
  // Copies the four pictures to their frames.
  void OnPaint();
  int m_nOperation = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, IDC_HIDDEN_UNION, m_nOperation); }
};

// "Merge": how a pasted character is aligned, 0 "LSB / LSB" to 5 "Center Total Width".
class CMergeOptionDlg : public CDialog {
 public:
  explicit CMergeOptionDlg(CWnd* parent = nullptr) : CDialog(IDD_MERGE_OPTION, parent) {}
  int m_nAlignment = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, 1041, m_nAlignment); }
};

// "Contouring": the X and Y distances of up to six contours, fx, fy and the switches.
class CContouringDlg : public CDialog {
 public:
  explicit CContouringDlg(CWnd* parent = nullptr) : CDialog(IDD_CONTOURING, parent) {}
  float m_fContourX1 = 0.1f, m_fContourX2 = 0.2f, m_fContourX3 = 0.3f, m_fContourX4 = 0, m_fContourX5 = 0,
        m_fContourX6 = 0;
  int m_bCutCorners = 0;
  int m_bWithOriginal = 0;
  float m_fFx = 1.0f, m_fFy = 1.0f;
  float m_fContourY1 = 0, m_fContourY2 = 0, m_fContourY3 = 0, m_fContourY4 = 0, m_fContourY5 = 0, m_fContourY6 = 0;
  int m_bRemoveOverlaps = 1;
  int m_bKeepBaseLine = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Improve Function": tolerances and the twenty checks of the point improver. OK 1,
// "Display only" 1092 (the fields taken over as for OK), Cancel 2.
class CImproveFunctionDlg : public CDialog {
 public:
  explicit CImproveFunctionDlg(CWnd* parent = nullptr);
  void OnDisplayOnly();
  // The check boxes of m_bChecks, in its order.
  static constexpr int kCheckIds[20] = {1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122,
                                        1123, 1124, 1125, 1126, 1107, 1108, 1109, 1110, 1111, 1112};
  float m_fCurves = 0, m_fDoublePoints = 0, m_fExtrema = 0, m_fChannel = 0, m_fTinyContours = 0, m_fPeaks = 0;
  int m_bChecks[20] = {};
  // The six tolerances in the improver's block order: curves, extrema, double points,
  // channel (inflection), peaks, tiny contours (loops).
  void SetToleranceBlock(const float block[6]);
  void GetToleranceBlock(float block[6]) const;

 protected:
  // A program's own template with its twenty check boxes in the order of m_bChecks (the
  // six tolerance fields are 1004 to 1010 in every form).
  CImproveFunctionDlg(UINT templateId, const int* checkIds, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  const int* m_pCheckIds = kCheckIds;
};

// "Italic": the slant angle, -359 to 359 degrees; centred on its parent when it opens.
class CItalicDlg : public CDialog {
 public:
  explicit CItalicDlg(CWnd* parent = nullptr) : CDialog(IDD_ITALIC, parent) {}
  BOOL OnInitDialog() override;
  float m_fAngle = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The numeric transforms: centred on the screen when they open.
class CNumericDlg : public CDialog {
 public:
  using CDialog::CDialog;
  BOOL OnInitDialog() override;
};

// "Rotation": an angle of -359 to 359 degrees.
class CRotationDlg : public CNumericDlg {
 public:
  explicit CRotationDlg(CWnd* parent = nullptr) : CNumericDlg(IDD_ROTATION, parent) {}
  float m_angle = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Scale": two factors in percent (0.0001 to 5000), the origin, and whether the side
// bearings scale too.
class CScaleDlg : public CNumericDlg {
 public:
  explicit CScaleDlg(CWnd* parent = nullptr) : CNumericDlg(IDD_SCALE, parent) {}
  int m_bScaleSidebearings = 0;
  int m_scaleOrigin = 1;
  float m_xFactor = 0, m_yFactor = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Shift": a displacement, any numbers.
class CShiftDlg : public CNumericDlg {
 public:
  explicit CShiftDlg(CWnd* parent = nullptr) : CNumericDlg(IDD_SHIFT, parent) {}
  float m_xShift = 0, m_yShift = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

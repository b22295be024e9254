/*
 * Holds the templates, the pictures and the data exchange of the dialogs that ask for processing
 * parameters. RegisterParameterDialogResources hands the templates and bitmaps to the platform
 * layer under their ids, and the dialog classes refer to them by these ids, so it has to run
 * before a dialog opens. The control numbers link the two halves: a number changed in a template
 * must change in the matching DoDataExchange too. Numbers repeat between templates and need to be
 * distinct only within one.
 */
#include "parameter_dialogs.h"

#include <cmath>
#include <functional>
#include <vector>

#include "afx_gdi.h"
#include "string_table.h"

namespace {
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;

// Passing 0 for visible makes a label that exists but is not shown.
ControlTemplate Label(const char* text, int x, int y, int cx = 60, DWORD visible = WS_VISIBLE) {
  return {-1, "STATIC", text, visible, x, y, cx, 8};
}

// ---- the pictures of the hidden-line operations: 48 by 48 pixels in the 16 colours of
// the standard palette, two filled shapes on grey with the outline of the result black.
constexpr int kPicture = 48;
constexpr COLORREF kGrey = RGB(192, 192, 192), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255),
                   kCyan = RGB(0, 255, 255);
using Shape = std::function<bool(int, int)>;

// The fill and the outline are independent: the fill follows from which shapes cover the pixel,
// while result says which pixels belong to the operation's outcome and thus where its border runs.
std::vector<COLORREF> Picture(const Shape& a, const Shape& b, COLORREF colorA, COLORREF colorB, COLORREF both,
                              const std::function<bool(bool, bool)>& result) {
  std::vector<COLORREF> px(kPicture * kPicture, kGrey);
  // Points outside the picture count as not in the result, so a shape that reaches the edge is
  // still outlined there.
  auto in = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kPicture || y >= kPicture) return false;
    return result(a(x, y), b(x, y));
  };
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      const bool ia = a(x, y), ib = b(x, y);
      COLORREF& p = px[y * kPicture + x];
      if (ia && ib) p = both;
      else if (ia) p = colorA;
      else if (ib) p = colorB;
      // A result pixel turns black when at least one of its four direct neighbours is outside the
      // result, which gives a line one pixel wide on the inner side. It comes after the fill so
      // that it overwrites the colour.
      if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) p = kBlack;
    }
  return px;
}

void RegisterPictures() {
  // The apex is at (18, 6) and the sides move out one pixel for every two rows: at row 34 the half
  // width is 14, so x runs from 4 to 32.
  const Shape triangle = [](int x, int y) { return y >= 6 && y <= 34 && std::abs(x - 18) * 2 <= (y - 6); };
  const Shape square = [](int x, int y) { return x >= 20 && x <= 42 && y >= 18 && y <= 40; };
  const Shape circle = [](int x, int y) { return (x - 18) * (x - 18) + (y - 22) * (y - 22) <= 14 * 14; };
  // Clamping finds the nearest point of an inner rectangle, and pixels within 8 of it belong to
  // the shape. It thus spans 18 to 42 by 8 to 38 with round corners: (20, 10) is nearest to (26,
  // 16), and 36 + 36 = 72 exceeds 64, so it lies outside.
  const Shape rounded = [](int x, int y) {
    const int cx = std::clamp(x, 26, 34), cy = std::clamp(y, 16, 30);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 8 * 8;
  };
  const Shape rect = [](int x, int y) { return x >= 6 && x <= 32 && y >= 10 && y <= 36; };
  // Centre (30, 26) with half axes 14 and 10; it sticks out of the rectangle on the right, so both
  // differences leave something to outline.
  const Shape ellipse = [](int x, int y) {
    const double dx = (x - 30) / 14.0, dy = (y - 26) / 10.0;
    return dx * dx + dy * dy <= 1.0;
  };
  platform::RegisterBitmap(IDB_HIDDEN_UNION, kPicture, kPicture,
                           Picture(triangle, square, kYellow, kRed, kRed, [](bool a, bool b) { return a || b; }));
  platform::RegisterBitmap(IDB_HIDDEN_INTERSECTION, kPicture, kPicture,
                           Picture(circle, rounded, kGreen, kRed, kBlue, [](bool a, bool b) { return a && b; }));
  // Both differences use the same shapes and colours; the outline alone shows which part remains.
  platform::RegisterBitmap(IDB_HIDDEN_1_MINUS_2, kPicture, kPicture,
                           Picture(rect, ellipse, kRed, kGreen, kCyan, [](bool a, bool b) { return a && !b; }));
  platform::RegisterBitmap(IDB_HIDDEN_2_MINUS_1, kPicture, kPicture,
                           Picture(rect, ellipse, kRed, kGreen, kCyan, [](bool a, bool b) { return b && !a; }));
}

std::vector<DialogTemplate> Templates() {
  std::vector<DialogTemplate> t;
  // No is the default button, so pressing Enter declines. Cancel is a separate answer with its own
  // id.
  t.push_back({IDD_FONT_MANAGEMENT_CONFIRM, "Font Management - Confirmation Dialog", kDialog, 0, 0, 322, 93,
               {{IDC_CONFIRM_TEXT, "STATIC", "", WS_VISIBLE, 10, 12, 300, 40},
                {IDOK, "BUTTON", "Yes", kButton, 12, 68, 50, 14},
                {IDC_CONFIRM_ALWAYS, "BUTTON", "Always", kButton, 73, 68, 50, 14},
                {IDNO, "BUTTON", "No", kDefault, 134, 68, 50, 14},
                {IDC_CONFIRM_NEVER, "BUTTON", "Never", kButton, 195, 68, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 256, 68, 50, 14}}});
  t.push_back({IDD_CHANNELIZING, "Channelizing", kDialog, 0, 0, 186, 70,
               {{-1, "BUTTON", "Channelizing", WS_VISIBLE | BS_GROUPBOX, 7, 4, 115, 58},
                Label("tolerance (1/100mm)", 14, 20, 65),
                {1054, "EDIT", "", kEdit, 82, 18, 34, 12},
                Label("Italic angle", 14, 40, 65),
                {1055, "EDIT", "", kEdit, 82, 38, 34, 12},
                {IDOK, "BUTTON", "OK", kDefault, 129, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 129, 24, 50, 14}}});
  // The picture frames stand between the radio buttons without WS_GROUP, so the four buttons stay
  // one group, which ends at the OK button.
  t.push_back({IDD_HIDDEN_LINES, "Hidden Lines", kDialog, 0, 0, 170, 150,
               {{IDC_HIDDEN_UNION, "BUTTON", "Union", kRadio | WS_GROUP | WS_TABSTOP, 10, 14, 60, 12},
                {IDC_HIDDEN_FRAME_UNION, "STATIC", "", WS_VISIBLE, 76, 7, 32, 30},
                {1176, "BUTTON", "Intersection", kRadio, 10, 46, 60, 12},
                {IDC_HIDDEN_FRAME_INTERSECTION, "STATIC", "", WS_VISIBLE, 76, 39, 32, 30},
                {1177, "BUTTON", "1 - 2", kRadio, 10, 78, 60, 12},
                {IDC_HIDDEN_FRAME_1_MINUS_2, "STATIC", "", WS_VISIBLE, 76, 71, 32, 30},
                {1178, "BUTTON", "2 - 1", kRadio, 10, 110, 60, 12},
                {IDC_HIDDEN_FRAME_2_MINUS_1, "STATIC", "", WS_VISIBLE, 76, 103, 32, 30},
                {IDOK, "BUTTON", "OK", kDefault | WS_GROUP, 114, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 114, 24, 50, 14}}});
  // The button ids are not consecutive; the order of the entries and the WS_GROUP on OK make the
  // six one group.
  t.push_back({IDD_MERGE_OPTION, "Merge", kDialog, 0, 0, 149, 110,
               {{1041, "BUTTON", "LSB / LSB", kRadio | WS_GROUP | WS_TABSTOP, 10, 10, 80, 10},
                {1042, "BUTTON", "RSB / RSB", kRadio, 10, 25, 80, 10},
                {1013, "BUTTON", "LSB / RSB", kRadio, 10, 40, 80, 10},
                {1044, "BUTTON", "RSB / LSB", kRadio, 10, 55, 80, 10},
                {1045, "BUTTON", "Center Width", kRadio, 10, 70, 80, 10},
                {1125, "BUTTON", "Center Total Width", kRadio, 10, 85, 80, 10},
                {IDOK, "BUTTON", "OK", kDefault | WS_GROUP, 92, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 92, 24, 50, 14}}});
  t.push_back(editorkit::FontHeaderTemplate(false));
  t.push_back(editorkit::ContouringTemplate(IDD_CONTOURING, {"Contours", 240, 132, CRect(7, 4, 127, 126), 14, 26, 28, 74,
                                                              40, 136, 150, 10, 136, 48, 14, 90, 136, 110, 45, true}));
  {
    // The "curves:" edit, its label and its unit are kept hidden.
    std::vector<ControlTemplate> c = {
        {-1, "BUTTON", "Tolerance parameters ", WS_VISIBLE | BS_GROUPBOX, 7, 7, 326, 66},
        Label("extrema:", 14, 20, 58), {1004, "EDIT", "", kEdit, 74, 18, 40, 14}, Label("1/100 mm", 116, 20, 40),
        Label("channel:", 14, 37, 58), {1008, "EDIT", "", kEdit, 74, 35, 40, 14}, Label("1/100 mm", 116, 37, 40),
        Label("double points:", 14, 54, 58), {1006, "EDIT", "", kEdit, 74, 52, 40, 14}, Label("1/100 mm", 116, 54, 40),
        Label("peaks:", 166, 21, 58), {1009, "EDIT", "", kEdit, 226, 19, 40, 14}, Label("degrees", 268, 21, 40),
        Label("tiny contours:", 166, 38, 58), {1010, "EDIT", "", kEdit, 226, 36, 40, 14}, Label("mm**2", 268, 38, 40),
        Label("curves:", 166, 55, 58, 0), {1005, "EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 226, 53, 40, 14},
        Label("1/100 mm", 268, 55, 40, 0)};
    struct Box {
      int id;
      const char* text;
      int x, y, cx;
    };
    // Ten boxes per column, twenty in all, the same number as the exchange loop of the dialog runs
    // through. A box's place in this table sets where it is drawn and its tab order, but not its
    // index in m_bChecks, which comes from the list of check ids.
    const Box boxes[] = {{1107, "Display flat curves", 7, 88, 150},
                         {1108, "Display empty contours", 7, 104, 150},
                         {1109, "Display tiny contours", 7, 119, 150},
                         {1110, "Display double contours", 7, 134, 150},
                         {1111, "Display overlapping contours", 7, 149, 150},
                         {1112, "Display self-overlapping contours", 7, 164, 150},
                         {1113, "Display peaks", 7, 179, 150},
                         {1114, "Display zigzags", 7, 194, 150},
                         {1115, "Display snails", 7, 209, 150},
                         {1116, "Re-distribute curve points", 7, 224, 150},
                         {1117, "Re-sequence of contours", 163, 89, 170},
                         {1118, "Close open contours", 163, 104, 170},
                         {1119, "Set extreme points", 163, 119, 170},
                         {1120, "Delete single start points", 163, 134, 170},
                         {1121, "Connect aligned lines", 163, 149, 170},
                         {1122, "Check narrow points (same label)", 163, 164, 170},
                         {1123, "Check narrow points (different label)", 163, 179, 170},
                         {1124, "Correct start point", 163, 194, 170},
                         {1125, "Correct single tangent points", 163, 209, 170},
                         {1126, "Correct sense of rotation", 163, 224, 170}};
    for (const Box& b : boxes) c.push_back({b.id, "BUTTON", b.text, kCheck, b.x, b.y, b.cx, 10});
    // Has its own id, so that the caller can tell a display run from OK.
    c.push_back({IDC_IMPROVE_DISPLAY_ONLY, "BUTTON", "Display only", kButton, 163, 245, 50, 14});
    c.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, 227, 245, 50, 14});
    c.push_back({IDOK, "BUTTON", "OK", kDefault, 283, 245, 50, 14});
    // The check boxes are as wide as their texts need (the second column's longest is
    // "Check narrow points (different label)").
    t.push_back({IDD_IMPROVE_FUNCTION, "Improve Function", kDialog, 0, 0, 340, 271, c});
  }
  t.push_back({IDD_ITALIC, "Italic", kDialog, 50, 50, 143, 57,
               {Label("Italic angle :", 11, 13, 55),
                {1031, "EDIT", "", kEdit, 10, 28, 40, 13},
                {IDOK, "BUTTON", "&OK", kDefault, 74, 11, 50, 14},
                {IDCANCEL, "BUTTON", "&Cancel", kButton, 74, 29, 50, 14}}});
  t.push_back({IDD_ROTATION, "Rotation", kDialog, 0, 0, 150, 57,
               {Label("Angle of rotation:", 10, 10, 70),
                {1033, "EDIT", "", kEdit, 10, 24, 50, 13},
                {IDOK, "BUTTON", "&OK", kDefault, 90, 8, 50, 14},
                {IDCANCEL, "BUTTON", "&Cancel", kButton, 90, 26, 50, 14}}});
  // The three origin buttons form one group from 1055 to the WS_GROUP on OK, and their order gives
  // the values 0, 1 and 2 of m_scaleOrigin.
  t.push_back({IDD_SCALE, "Scale", kDialog, 0, 0, 230, 120,
               {{-1, "BUTTON", "Scaling factors:", WS_VISIBLE | BS_GROUPBOX, 7, 4, 100, 50},
                Label("X factor:", 14, 18, 35), {1040, "EDIT", "", kEdit, 50, 16, 40, 12}, Label("%", 93, 18, 8),
                Label("Y factor:", 14, 35, 35), {1041, "EDIT", "", kEdit, 50, 33, 40, 12}, Label("%", 93, 35, 8),
                {1054, "BUTTON", "Scale Sidebearings", kCheck, 14, 60, 90, 10},
                {-1, "BUTTON", "Origin of scaling:", WS_VISIBLE | BS_GROUPBOX, 7, 74, 160, 42},
                {1055, "BUTTON", "center of character bounding box", kRadio | WS_GROUP | WS_TABSTOP, 12, 84, 150, 10},
                {1056, "BUTTON", "coordinate origin", kRadio, 12, 94, 150, 10},
                {1057, "BUTTON", "center of em-square", kRadio, 12, 104, 150, 10},
                {IDOK, "BUTTON", "&OK", kDefault | WS_GROUP, 173, 7, 50, 14},
                {IDCANCEL, "BUTTON", "&Cancel", kButton, 173, 24, 50, 14}}});
  t.push_back({IDD_SHIFT, "Shift", kDialog, 0, 0, 160, 60,
               {{-1, "BUTTON", "Shift:", WS_VISIBLE | BS_GROUPBOX, 7, 4, 90, 50},
                Label("X:", 14, 18, 10), {1043, "EDIT", "", kEdit, 28, 16, 55, 12},
                Label("Y:", 14, 35, 10), {1044, "EDIT", "", kEdit, 28, 33, 55, 12},
                {IDOK, "BUTTON", "&OK", kDefault, 103, 7, 50, 14},
                {IDCANCEL, "BUTTON", "&Cancel", kButton, 103, 24, 50, 14}}});
  return t;
}
}  // namespace

// Positions and sizes come from the layout, while the control ids are fixed here, so
// CContouringDlg can exchange data with a dialog of either arrangement.
DialogTemplate editorkit::ContouringTemplate(UINT templateId, const ContouringLayout& l) {
  const CRect& g = l.group;
  std::vector<ControlTemplate> c = {{-1, "BUTTON", l.caption, WS_VISIBLE | BS_GROUPBOX, g.left, g.top, g.Width(), g.Height()},
                                    Label("X", l.xEditX + 12, l.headingY, 10), Label("Y", l.yEditX + 11, l.headingY, 10)};
  static const char* const rows[6] = {"1.", "2.", "3.", "4.", "5.", "6."};
  for (int n = 0; n < 6; ++n) {
    // Edits are 12 high and rows 16 apart, which leaves a gap of 4; the labels sit 2 lower to line
    // up with the text in the edits. The sixth row starts at firstRowY + 80.
    const int y = l.firstRowY + n * 16;
    c.push_back(Label(rows[n], 14, y + 2, 12));
    // The rows take 1181 to 1186 for X and 1191 to 1196 for Y. The numbers between them belong to
    // two check boxes and the two factors, so a seventh row would collide with 1187.
    c.push_back({1181 + n, "EDIT", "", kEdit, l.xEditX, y, l.editCx, 12});
    c.push_back({1191 + n, "EDIT", "", kEdit, l.yEditX, y, l.editCx, 12});
  }
  for (int i = 0; i < 2; ++i) {
    c.push_back(Label(i == 0 ? "fx" : "fy", l.factorLabelX, l.factorY + 2 + 16 * i, 12));
    c.push_back({1189 + i, "EDIT", "", kEdit, l.factorEditX, l.factorY + 16 * i, l.editCx, 12});
  }
  const std::pair<int, const char*> boxes[4] = {
      {1188, "Cut Corners"}, {1187, "With Original Contour"}, {1094, "Remove Overlaps"}, {1133, "Keep Base Line"}};
  for (int i = 0; i < 4; ++i)
    c.push_back({boxes[i].first, "BUTTON", boxes[i].second, kCheck, l.boxX, l.boxY + l.boxStep * i, l.boxCx, 10});
  c.push_back({IDOK, "BUTTON", "OK", kDefault, l.buttonX, l.buttonY, l.buttonCx, 14});
  // Side by side, Cancel follows OK after a gap of 5: a button at 136 with a width of 45 puts it
  // at 186. Stacked, it keeps the same x and stands 17 lower, which is the height of 14 and a gap
  // of 3.
  const int cancelX = l.buttonsSideBySide ? l.buttonX + l.buttonCx + 5 : l.buttonX;
  c.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, cancelX, l.buttonsSideBySide ? l.buttonY : l.buttonY + 17,
               l.buttonCx, 14});
  return {templateId, "Contouring", kDialog, 0, 0, l.cx, l.cy, c};
}

// The pictures are needed as well as the templates: CHiddenLinesDlg loads them by id and leaves a
// frame empty when the load fails.
void editorkit::RegisterParameterDialogResources() {
  platform::RegisterDialogTemplates(Templates());
  RegisterPictures();
}

// ------------------------------------------------------------------ confirmation

CFontManagementConfirmDlg::CFontManagementConfirmDlg(CWnd* parent) : CDialog(IDD_FONT_MANAGEMENT_CONFIRM, parent) {
  // IDCANCEL is not mapped here and keeps the default handling of CDialog.
  MapCommand(IDOK, BN_CLICKED, [this] { OnYes(); });
  MapCommand(IDC_CONFIRM_ALWAYS, BN_CLICKED, [this] { OnAlways(); });
  MapCommand(IDNO, BN_CLICKED, [this] { OnNo(); });
  MapCommand(IDC_CONFIRM_NEVER, BN_CLICKED, [this] { OnNever(); });
}

void CFontManagementConfirmDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CONFIRM_NEVER, m_btnNever);
  DDX_Control(dx, IDOK, m_btnYes);
  DDX_Control(dx, IDNO, m_btnNo);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDC_CONFIRM_ALWAYS, m_btnAlways);
  // The message has to be in m_strMessage before the dialog runs, because the first exchange
  // writes it to the text control.
  DDX_Text(dx, IDC_CONFIRM_TEXT, m_strMessage);
}

// ------------------------------------------------------------------ small parameter dialogs

void CChannelizingDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1055, m_fAngle);
  // Taken in the unit of the label without conversion: an entry of 5 stays 5 and means 0.05 mm.
  DDX_Text(dx, 1054, m_fTolerance);
}

// The frames exist once the base call returns, so the pictures can be drawn straight away.
BOOL CHiddenLinesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnPaint();
  return TRUE;
}

// The two arrays run in parallel: the picture at an index belongs to the frame at the same index.
// A missing frame or device context skips that picture and the others are still drawn.
void CHiddenLinesDlg::OnPaint() {
  const int frames[4] = {IDC_HIDDEN_FRAME_UNION, IDC_HIDDEN_FRAME_INTERSECTION, IDC_HIDDEN_FRAME_1_MINUS_2,
                         IDC_HIDDEN_FRAME_2_MINUS_1};
  const UINT pictures[4] = {IDB_HIDDEN_UNION, IDB_HIDDEN_INTERSECTION, IDB_HIDDEN_1_MINUS_2, IDB_HIDDEN_2_MINUS_1};
  for (int i = 0; i < 4; ++i) {
    CWnd* frame = GetDlgItem(frames[i]);
    if (!frame) continue;
    CRect r;
    frame->GetClientRect(&r);
    CDC* dc = frame->GetDC();
    if (!dc) continue;
    CBitmap bitmap;
    if (bitmap.LoadBitmap(pictures[i])) {
      BITMAP info{};
      bitmap.GetBitmap(&info);
      CDC memory;
      memory.CreateCompatibleDC(dc);
      CBitmap* old = memory.SelectObject(&bitmap);
      // The width comes from the bitmap and the height from the frame's client area; what does not
      // fit is clipped by the frame's device context.
      dc->BitBlt(0, 0, info.bmWidth, r.Height(), &memory, 0, 0, SRCCOPY);
      // The bitmap must not be selected in the memory context when it is destroyed at the end of
      // this block.
      memory.SelectObject(old);
    }
    // Stands outside the bitmap test so that the context is given back even when the picture could
    // not be loaded.
    frame->ReleaseDC(dc);
  }
}

void CContouringDlg::DoDataExchange(CDataExchange* dx) {
  // The members are separate floats; the pointer tables let one loop pair them with consecutive
  // ids. Index 2, for instance, ties m_fContourX3 to 1183 and m_fContourY3 to 1193.
  float* x[6] = {&m_fContourX1, &m_fContourX2, &m_fContourX3, &m_fContourX4, &m_fContourX5, &m_fContourX6};
  float* y[6] = {&m_fContourY1, &m_fContourY2, &m_fContourY3, &m_fContourY4, &m_fContourY5, &m_fContourY6};
  for (int i = 0; i < 6; ++i) DDX_Text(dx, 1181 + i, *x[i]);
  DDX_Check(dx, 1188, m_bCutCorners);
  DDX_Check(dx, 1187, m_bWithOriginal);
  DDX_Text(dx, 1189, m_fFx);
  DDX_Text(dx, 1190, m_fFy);
  for (int i = 0; i < 6; ++i) DDX_Text(dx, 1191 + i, *y[i]);
  DDX_Check(dx, 1094, m_bRemoveOverlaps);
  DDX_Check(dx, 1133, m_bKeepBaseLine);
}

// The standard form passes its own template and id list on to the general constructor.
CImproveFunctionDlg::CImproveFunctionDlg(CWnd* parent) : CImproveFunctionDlg(IDD_IMPROVE_FUNCTION, kCheckIds, parent) {}

// Another template can be used with its own ids. The pointer alone is kept, so checkIds must have
// at least 20 entries and outlive the dialog.
CImproveFunctionDlg::CImproveFunctionDlg(UINT templateId, const int* checkIds, CWnd* parent)
    : CDialog(templateId, parent), m_pCheckIds(checkIds) {
  MapCommand(IDC_IMPROVE_DISPLAY_ONLY, BN_CLICKED, [this] { OnDisplayOnly(); });
}

void CImproveFunctionDlg::DoDataExchange(CDataExchange* dx) {
  // The curves edit is hidden in the template but still exchanged, so it has to exist there; its
  // value passes through unchanged as far as the user is concerned.
  DDX_Text(dx, 1005, m_fCurves);
  DDX_Text(dx, 1006, m_fDoublePoints);
  DDX_Text(dx, 1004, m_fExtrema);
  DDX_Text(dx, 1008, m_fChannel);
  DDX_Text(dx, 1010, m_fTinyContours);
  DDX_Text(dx, 1009, m_fPeaks);
  // The position in the id list is the index in m_bChecks, so reordering that list changes which
  // option a flag stands for.
  for (int i = 0; i < 20; ++i) DDX_Check(dx, m_pCheckIds[i], m_bChecks[i]);
}

// The block's order is curves, extrema, double points, channel, peaks, tiny contours, which is
// neither the order of the fields on screen nor that of the exchange.
void CImproveFunctionDlg::SetToleranceBlock(const float block[6]) {
  m_fCurves = block[0], m_fExtrema = block[1], m_fDoublePoints = block[2];
  m_fChannel = block[3], m_fPeaks = block[4], m_fTinyContours = block[5];
}

// The inverse of SetToleranceBlock; the two must keep the same order, or values would change
// places on a round trip.
void CImproveFunctionDlg::GetToleranceBlock(float block[6]) const {
  block[0] = m_fCurves, block[1] = m_fExtrema, block[2] = m_fDoublePoints;
  block[3] = m_fChannel, block[4] = m_fPeaks, block[5] = m_fTinyContours;
}

void CImproveFunctionDlg::OnDisplayOnly() {
  if (!UpdateData(TRUE)) return;  // a refused field keeps the dialog open
  EndDialog(IDC_IMPROVE_DISPLAY_ONLY);
}

BOOL CItalicDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // After the base call, when the window has its final size.
  CenterWindow();
  return TRUE;
}

void CItalicDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1031, m_fAngle);
  // The check follows directly on the exchange of the same field, because a failed check sends the
  // focus back to the field exchanged last. Both signs are accepted, up to just short of a full
  // turn.
  DDV_MinMaxFloat(dx, m_fAngle, -359.0f, 359.0f);
}

BOOL CNumericDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

void CRotationDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1033, m_angle);
  // The same limits as for the italic angle, and again directly behind its own field.
  DDV_MinMaxFloat(dx, m_angle, -359.0f, 359.0f);
}

void CScaleDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, 1054, m_bScaleSidebearings);
  DDX_Radio(dx, 1055, m_scaleOrigin);
  DDX_Text(dx, 1040, m_xFactor);
  // The factors are percentages: 100 keeps the size and 5000 enlarges it fifty times. The lower
  // limit shuts out zero and negative factors, so scaling cannot collapse or mirror a character.
  DDV_MinMaxFloat(dx, m_xFactor, 0.0001f, 5000.0f);
  DDX_Text(dx, 1041, m_yFactor);
  DDV_MinMaxFloat(dx, m_yFactor, 0.0001f, 5000.0f);
}

// Shifts have no limits here, and negative values are accepted.
void CShiftDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1043, m_xShift);
  DDX_Text(dx, 1044, m_yShift);
}

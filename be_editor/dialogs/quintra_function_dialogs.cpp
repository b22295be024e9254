/*
 * Gives the Improve Function and Contouring dialogs their BE layout and starting values, and moves
 * values between their fields and the form the rest of the program uses. Check boxes are matched
 * to the improver's switches through their control ids, since the two sides keep different orders.
 * The contour distances are separate members, which DistX and DistY make reachable by index for
 * the constructor and SetContouringFields.
 */
#include "quintra_function_dialogs.h"

#include <vector>

#include "quintra_merge_character_dlg.h"
#include "quintra_doc.h"

namespace quintra {

namespace {
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

ControlTemplate Text(const char* text, int x, int y, int cx) { return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, 8}; }

DialogTemplate ImproveTemplate() {
  std::vector<ControlTemplate> c = {{-1, "BUTTON", "Tolerance parameters in 1/100 mm", WS_VISIBLE | BS_GROUPBOX, 7, 7,
                                     296, 62}};
  struct Field {
    int id;
    const char* label;
    int x, y;
  };
  // The label goes 2 below y to line up with the text in the box, and the edit 64 to the right:
  // extrema at 14, 20 gets its label at 14, 22 and its edit at 78, 20.
  const Field fields[] = {{1004, "extrema", 14, 20},    {1005, "curves", 14, 36},  {1006, "double point", 14, 52},
                          {1008, "inflection", 160, 20}, {1009, "peaks", 160, 36}, {1010, "loops", 160, 52}};
  for (const Field& f : fields) {
    c.push_back(Text(f.label, f.x, f.y + 2, 60));
    c.push_back({f.id, "EDIT", "", kEdit, f.x + 64, f.y, 50, 12});
  }
  struct Box {
    int id;
    const char* text;
  };
  // Entry i of left and entry i of right share a row, so both tables must keep ten entries for the
  // loop below. Row i starts at 78 + 14 * i: the last at 204, ending at 214 in a dialog 222 high.
  const Box left[] = {{1003, "Check inflection points"},      {1007, "Check straight sections"},
                      {1011, "Check extreme points (adjust)"}, {1012, "Check extreme points (insert)"},
                      {1013, "Check aligned lines"},           {1014, "Check short bezier sections"},
                      {1015, "Check double points"},           {1016, "Check single start points"},
                      {1017, "Check open contours"},           {1018, "Check double contours"}};
  const Box right[] = {{1019, "Check sequence of contours"},       {1020, "Check sense of rotation"},
                       {1021, "Check overlapping contours"},       {1022, "Check self-overlapping contours"},
                       {1023, "Check double points control/anchor"}, {1024, "Check tangent continuity"},
                       {1025, "Check peaks"},                      {1026, "Check empty contours"},
                       {1027, "Check zigzags"},                    {1028, "Check sequence of points"}};
  for (int i = 0; i < 10; ++i) {
    c.push_back({left[i].id, "BUTTON", left[i].text, kCheck, 10, 78 + 14 * i, 140, 10});
    c.push_back({right[i].id, "BUTTON", right[i].text, kCheck, 160, 78 + 14 * i, 150, 10});
  }
  c.push_back({IDC_IMPROVE_DISPLAY_ONLY, "BUTTON", "Display only", kButton, 316, 46, 56, 14});
  c.push_back({IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 316, 7, 56, 14});
  c.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, 316, 24, 56, 14});
  return {IDD_BE_IMPROVE_FUNCTION, "Improve Function", kDialog, 0, 0, 380, 222, c};
}

DialogTemplate ContouringTemplate() {
  // The qualified call reaches the shared builder; the bare name would be this function itself.
  return editorkit::ContouringTemplate(IDD_BE_CONTOURING, {"Contours [BE units]", 190, 215, CRect(7, 7, 127, 131), 18, 30,
                                                           28, 76, 42, 14, 28, 139, 10, 174, 10, 110, 134, 7, 50, false});
}
}  // namespace

// kBeCheckIds ties m_bChecks[j] to control kBeCheckIds[j], so 3, 6 and 7 are controls 1013, 1016
// and 1017. Reordering that table would move these defaults to other checks.
CImproveFunctionDlg::CImproveFunctionDlg(CWnd* parent) : ::CImproveFunctionDlg(IDD_BE_IMPROVE_FUNCTION, kBeCheckIds, parent) {
  // Aligned lines, single start points and open contours.
  m_bChecks[3] = m_bChecks[6] = m_bChecks[7] = 1;
}

// Turns a place in m_bChecks into the improver's place for the same control, with the id as the
// key. Member 1 is control 1014, block entry 4; member 19 is 1018, entry 8. member indexes the
// table unchecked and must be 0 to 19. Both tables hold the same twenty ids, so -1 comes back only
// if one of them is changed alone.
int CImproveFunctionDlg::BlockIndexOf(int member) {
  // The improver's switches: 1003, 1007, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019
  // to 1028, 1012.
  static constexpr int kBlockIds[20] = {1003, 1007, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                                        1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1012};
  for (int i = 0; i < 20; ++i)
    if (kBlockIds[i] == kBeCheckIds[member]) return i;
  return -1;
}

void CImproveFunctionDlg::ToCheckBlock(int block[20]) const {
  for (int i = 0; i < 20; ++i) block[i] = 0;
  for (int j = 0; j < 20; ++j)
    if (const int b = BlockIndexOf(j); b >= 0) block[b] = m_bChecks[j] ? 1 : 0;
}

// Passes no template id, so the base's own id is used and the form shown is the one registered
// last for it.
CContouringDlg::CContouringDlg(CWnd* parent) : ::CContouringDlg(parent) {
  for (int i = 0; i < 6; ++i) *DistX(i) = *DistY(i) = i == 0 ? 0.2f : 0.0f;
  m_fFx = m_fFy = 1.0f;
  m_bCutCorners = 0;
  m_bWithOriginal = 1;
  m_bRemoveOverlaps = 1;
  m_bKeepBaseLine = 1;
}

void SetContouringFields(CContouringDlg& dlg, const ContouringParams& p) {
  for (int i = 0; i < 6; ++i) *dlg.DistX(i) = p.xDistance[i], *dlg.DistY(i) = p.yDistance[i];
  dlg.m_fFx = p.fx;
  dlg.m_fFy = p.fy;
  // These switches arrive as floats: a value other than exactly 0 checks the box, so 0.5 becomes
  // 1.
  dlg.m_bCutCorners = p.cutCorners != 0.0f ? 1 : 0;
  dlg.m_bWithOriginal = p.withOriginalContour != 0.0f ? 1 : 0;
  dlg.m_bRemoveOverlaps = p.removeOverlaps != 0.0f ? 1 : 0;
}

// The pointer leads into the dialog itself, so a write through it sets the field, and it is good
// only while the dialog lives. i must be 0 to 5.
float* CContouringDlg::DistX(int i) {
  float* x[6] = {&m_fContourX1, &m_fContourX2, &m_fContourX3, &m_fContourX4, &m_fContourX5, &m_fContourX6};
  return x[i];
}

float* CContouringDlg::DistY(int i) {
  float* y[6] = {&m_fContourY1, &m_fContourY2, &m_fContourY3, &m_fContourY4, &m_fContourY5, &m_fContourY6};
  return y[i];
}

void RegisterFunctionDialogResources() {
  platform::RegisterDialogTemplates({ImproveTemplate(), ContouringTemplate(), MergeCharacterTemplate()});
}

}  // namespace quintra

// The BE forms of the character editor's function dialogs: "Improve Function" (137)
// with the BE point checks and "Contouring" (186) in BE units, each on the shared
// dialog's mechanics with this program's template and defaults.
#pragma once
#include "parameter_dialogs.h"

namespace quintra {

constexpr UINT IDD_BE_IMPROVE_FUNCTION = 137, IDD_BE_CONTOURING = 186;

// "Improve Function": the six tolerances (1/100 mm) and the twenty BE checks. m_bChecks
// in the order of the controls 1003, 1014, 1007, 1013, 1011, 1015, 1016, 1017, 1019 to
// 1028, 1012, 1018 (inflection points, short bezier sections, straight sections, aligned
// lines, extreme points (adjust), double points, single start points, open contours, the
// ten further checks, extreme points (insert), double contours); aligned lines, single
// start points and open contours are on at construction. m_fChannel is "inflection" and
// m_fTinyContours "loops". OK 1, "Display only" 1092, Cancel 2.
class CImproveFunctionDlg : public ::CImproveFunctionDlg {
 public:
  static constexpr int kBeCheckIds[20] = {1003, 1014, 1007, 1013, 1011, 1015, 1016, 1017, 1019, 1020,
                                          1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1012, 1018};
  explicit CImproveFunctionDlg(CWnd* parent = nullptr);
  // The improver's check block (its switch order) from the dialog's check boxes, and
  // back.
  void ToCheckBlock(int block[20]) const;
  static int BlockIndexOf(int member);
};

// "Contouring": X and Y distances of up to six contours in BE units (0.2 and 0 for the
// first, 0 for the others), fx and fy 1, "With Original Contour", "Remove Overlaps" and
// "Keep Base Line" on, "Cut Corners" off.
class CContouringDlg : public ::CContouringDlg {
 public:
  explicit CContouringDlg(CWnd* parent = nullptr);
  float* DistX(int i);
  float* DistY(int i);
};

struct ContouringParams;
// The fields of the dialog from a font's contouring values (distances, factors and the
// three switches; "Keep Base Line" keeps its own start).
void SetContouringFields(CContouringDlg& dlg, const ContouringParams& params);

// These and "Merge Character", registered after the shared parameter dialogs: this
// program's "Contouring" replaces theirs.
void RegisterFunctionDialogResources();

}  // namespace quintra

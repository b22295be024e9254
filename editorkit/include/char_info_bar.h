// The character information bar of the editors' main frame (dialog bar 118, docked
// right, hidden at start): the metrics of the character in the active editor and a
// bordered preview of it, both from the running program's model.
#pragma once
#include <array>

#include "afx_frame.h"

// The preview of the active character editor's character, as the program draws it.
class CCharPreviewWnd : public CWnd {
  DECLARE_DYNAMIC(CCharPreviewWnd)
 public:
  void OnPaint(CDC* dc) override;
};

// The bar's template and id, and its preview frame (a static control of the template).
constexpr UINT IDD_CHAR_INFO_BAR = 118, ID_VIEW_CHARINFO = 59399;
constexpr int IDC_CHARINFO_PREVIEW = 1001;

class CCharInfoBar : public CDialogBar {
  DECLARE_DYNAMIC(CCharInfoBar)
 public:
  // Creates the preview window in the bar's preview frame.
  BOOL CreatePreview();
  // The ten value fields from the active editor's character; all empty while no editor
  // is open.
  void UpdateInfo();
  void UpdateCharInfo() { UpdateInfo(); }
  // The text of a value field (1006 L, 1015 CW, 1035 R, 1017 TW, 1002 C, 1037 P, 1019
  // XMin, 1021 XMax, 1023 YMin, 1025 YMax).
  CString FieldText(int id);
  CCharPreviewWnd m_wndPreview;
};

class QKCharData;

namespace editorkit {
// L, CW, R, TW, C, P, XMin, XMax, YMin, YMax of a character: the side bearings from
// its edges and bounding box, the widths, the contours from its contour-area length,
// the points and the bounding box.
std::array<int, 10> CharInfoValues(const QKCharData& glyph);
// Template 118 of the bar.
void RegisterCharInfoBarResources();
}  // namespace editorkit

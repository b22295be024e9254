// The colour dialogs of the character editor: the colour swatch button, the editor of
// the program's colour and raster tables, the editor configuration dialog and the
// choice of a contour's colour and raster index.
#pragma once
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "color_button.h"
#include "heptal.h"

constexpr UINT IDD_COLOR_INDEX = 130, IDD_EDIT_COLOR_TABLE = 187, IDD_CONTOUR_COLOR = 516;
constexpr UINT IDS_COLOR_ZERO_FIXED = 1019;
enum : int {
  IDC_CT_RASTER_PERCENT = 1002, IDC_CT_COLOR_BUTTON = 1079, IDC_CT_RASTER_SAMPLE = 1080, IDC_CT_COLORS = 1204,
  IDC_CT_SCREENS = 1205, IDC_CC_SAMPLE = 1081,
};

// The colour swatch button (color_button.h); a fixed colour says that index 0 cannot be
// changed (the text this program gives the button).
void RegisterColorButtonText();

// "Edit Color Table": the colours of the colour indices and the grey values of the
// screen (raster) indices of the program's tables, written back to their files on OK
// when they changed; Cancel leaves the tables as they were when the dialog opened.
class CEditColorTableDlg : public CDialog {
 public:
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  // Edits the application's tables (or none without an application).
  explicit CEditColorTableDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnNotify1_1204();  // colour list selection change
  void OnNotify2_1204();  // colour list double click
  void OnSelchangeCombo1205();
  void OnNotify768_1002();  // raster value typed
  void OnPaint();
  // The percentage shown for a raster value: steps of a half.
  static float RasterPercent(int value);

  CListBox m_listScreens;
  CStatic m_wndRasterSample;
  CListBox m_listColors;
  CColorButton m_btnColor;
  float m_fRasterPercent = 0;
  ColorTable* m_pColorTable = nullptr;
  RasterTable* m_pRasterTable = nullptr;
  int m_nScreenCount = 256;
  std::string m_strColorTablePath, m_strRasterTablePath;
  int m_nColorSel = 0, m_nScreenSel = 0;
  int m_bColorsChanged = 0, m_bRasterChanged = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowColor(int index);
  void KeepColor(int index);
  int RasterValue(int index) const;
  void DrawSample();
  void ShowPercent();
  bool WriteColors();
  bool WriteRasters();
  bool m_bWritingPercent = false;
  std::vector<COLORREF> m_savedColors;
  std::vector<BYTE> m_savedRasters;
};

// "Editor Configs": colours and construction values of the editor; the caller sets the
// members, runs it and reads them back after OK.
class CColorIndexDlg : public CDialog {
 public:
  explicit CColorIndexDlg(CWnd* parent = nullptr) : CDialog(IDD_COLOR_INDEX, parent) {}
  BOOL OnInitDialog() override;
  // In the order of the members: 1017 "Pre TxtClr", 1018 "Pre BkClr", 1015 "QK
  // Background", 1012 "Outline Color", 1007 "Tangent Point", 1004 "Start Point", 1008
  // "Self-Overlap", 1010 "Selected Point", 1009 "SC Background", 1011 "Fit to Guide
  // Line", 1006 "Curve Point", 1005 "Corner Point".
  static constexpr int kButtonIds[12] = {1017, 1018, 1015, 1012, 1007, 1004, 1008, 1010, 1009, 1011, 1006, 1005};
  CColorButton m_buttons[12];
  UINT m_nDisconnectorOverlap = 100;
  UINT m_nStarCorners = 0, m_nPolygonOrder = 0, m_nGridStep = 0, m_nCursorShiftStep = 0;
  float m_fSelectionSensitive = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// "Set color for a contour": a colour index and a raster index, with a sample of the
// colour as the raster lightens it.
class CContourColorDlg : public CDialog {
 public:
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  // Takes the application's colour and raster tables (none without an application).
  explicit CContourColorDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnPaint() { DrawColorSample(); }
  void OnSelchangeListColor();
  void OnDblclkListColor() {}
  void OnSelchangeListRaster();
  void DrawColorSample();
  // The sample's colour for a colour and raster position of the lists.
  COLORREF SampleColor() const;

  CStatic m_wndSample;
  CListBox m_listRaster;
  CListBox m_listColor;
  ColorTable* m_pColorTable = nullptr;
  RasterTable* m_pRasterTable = nullptr;
  int m_nRasterCount = 256;
  int m_colorIndex = 0;
  int m_rasterIndex = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

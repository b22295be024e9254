// The "Settings" sheet of the QK editor: the Parameters page (tool parameters), the
// Colors page (colours and display switches) and the font export and import settings.
// It is loaded from a display settings block and a colour block (the application's, or
// a character editor's copies) and stores back into them and into the application.
#pragma once
#include "afx_dialog.h"
#include "color_dialogs.h"
#include "export_dialogs.h"
#include "velmora_settings.h"

constexpr UINT IDD_COLOR_CONFIG = 140, IDD_PARAMETERS = 141, IDS_SETTINGS_CAPTION = 115;
enum : int { IDC_BACK_TO_DEFAULT = 1063 };

void RegisterPreferencesResources();

class CColorConfig : public CPropertyPage {
  DECLARE_DYNAMIC(CColorConfig)
 public:
  CColorConfig();
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnBackToDefault();

  // The colour buttons.
  CColorButton m_btnStart, m_btnCorner, m_btnCurve, m_btnTangent, m_btnPointSel, m_btnOverlap, m_btnOutline,
      m_btnFill, m_btnBackgroundQK, m_btnBackgroundSC, m_btnPreviewText, m_btnPreviewBk, m_btnGuideLine,
      m_btnCrossCursor, m_btnMeasureCursor, m_btnBaseLine, m_btnGrid, m_btnLSBRSB, m_btnSideBearing, m_btnEmSquare,
      m_btnSecondSquare, m_btnBoundingBox;
  // The nine display switches.
  int m_bFillDisplay, m_bMarks, m_bCrossCursor, m_bBaseLine, m_bGrid, m_bLSBRSB, m_bSideBearing, m_bEmSquare,
      m_bBoundingBox;
  UINT m_nEmSize;
  float m_fGuideLineAngle;
  int m_bSecondSquare;
  float m_fSecondSquareSize;
  int m_bGuideLineOrigin;
  int m_nMeasureCursor;  // 0 the "Cross" button, 1 the "Arrow" button

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class Parameters : public CPropertyPage {
  DECLARE_DYNAMIC(Parameters)
 public:
  Parameters();
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnBackToDefault();

  UINT m_nDisconnectorOverlap;
  UINT m_nGridStep;
  UINT m_nPolygonOrder;
  UINT m_nCursorSensitivity;
  UINT m_nStepShift;
  UINT m_nStarCorners;
  int m_bCoordinatePopup;
  int m_bShowPreview;
  float m_fZoomFactor;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CConfigPropertieSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CConfigPropertieSheet)
 public:
  CConfigPropertieSheet(UINT caption, CWnd* parent = nullptr, UINT firstPage = 0);
  BOOL OnInitDialog() override;
  void LoadFrom(VelmoraSettings* settings, VelmoraColors* colors);
  void StoreTo(VelmoraSettings* settings, VelmoraColors* colors);

  CColorConfig m_pageColors;
  Parameters m_pageParameters;
  CExpImpConfigPage m_pageExpImp;
};

namespace velmora {
// Runs the sheet on the two blocks (the application's, or an editor's copies): loaded
// from them, stored back into them and into the application after OK. TRUE after OK.
bool RunPreferencesSheet(VelmoraSettings* settings, VelmoraColors* colors);
}  // namespace velmora

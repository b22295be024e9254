// Quintra's small dialogs: the new-document choice, the character header and the
// measurement read-out, on Quintra's own templates.
#pragma once
#include "app_commands.h"
#include "character_header_dlg.h"
#include "color_button.h"
#include "frame_dialogs.h"
#include "guide_lines_dlg.h"
#include "qk_editor_dialogs.h"

namespace quintra {

// The dialogs' templates, and the chooser's text when its OK finds no cell.
constexpr UINT IDD_NEW_FILE_OR_CHAR = 146, IDD_CHARACTER_HEADER = 156, IDD_MEASUREMENT = 134,
               IDD_SELECT_CHARACTER = 139, IDS_CHARACTER_NOT_FOUND = 624, IDD_GUIDE_LINES = 147;
// The entries of the new-document choice, in list order.
constexpr UINT IDS_NEW_BE_FONT = IDS_NEW_FONT_ITEM, IDS_NEW_BE_CHARACTER = IDS_NEW_CHARACTER_ITEM;
// The commands of the "Tools" menu, which the measurement window takes and ignores.
constexpr UINT ID_TOOL_FIRST = 600, ID_TOOL_LAST = 623;

// The colour swatch button of the configuration sheet (every colour editable).
using CColorButton = editorkit::CColorButton;

// File>New's choice: m_nChoice 0 "New BE Font", 1 "New BE Character", -1 after Cancel.
using CNewFileOrCharDlg = ::CNewFileOrCharDlg;

// "Character Header" (template 156). The results under this editor's names.
class CCharacterHeaderDlg : public editorkit::CCharacterHeaderDlg {
 public:
  explicit CCharacterHeaderDlg(CWnd* parent = nullptr) : editorkit::CCharacterHeaderDlg(IDD_CHARACTER_HEADER, parent) {}
  int& m_bDone = m_bClosing;
  int& m_nNewTotalWidth = m_nResultTotal;
  int& m_nNewRSB = m_nResultRSB;
  int& m_nNewLSB = m_nResultLSB;
};

// "Measurment " (template 134), a modeless read-out of the main frame, created hidden.
// Keys go to the main frame's accelerators first; the Tools commands reach it and do
// nothing.
class CMeasurementDlg : public editorkit::CMeasurementDlg {
  DECLARE_DYNAMIC(CMeasurementDlg)
 public:
  explicit CMeasurementDlg(CFrameWnd* mainFrame = nullptr);
  // The texts under this editor's names: last point, current point, difference.
  CString& m_strLastX = m_strPrevX;
  CString& m_strLastY = m_strPrevY;
  CString& m_strDiffX = m_strDX;
  CString& m_strDiffY = m_strDY;
  CString& m_strLastKind = m_strPrevKind;
  CString& m_strLastContour = m_strPrevContour;
  CString& m_strLastPoint = m_strPrevNumber;
  CString& m_strCurPoint = m_strCurNumber;
};

// "Set Vertical and/or horizontal Guide Lines" (template 147).
class CGuideLinesDlg : public editorkit::CGuideLinesDlg {
 public:
  explicit CGuideLinesDlg(CWnd* parent = nullptr) : editorkit::CGuideLinesDlg(IDD_GUIDE_LINES, parent) {}
};

// File Open's message for a path of another kind.
constexpr UINT IDS_NOT_VALID_FORMAT = 61447;

// About (template 100): the program's name and version, and its rights notice.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_NAME = 1147, IDC_ABOUT_NOTICE = 1148;
class CAboutDlg : public editorkit::CAboutBox {
 public:
  CAboutDlg();
};

}  // namespace quintra

// "Background": the user picks a font of any format the editor can read (QK, QI, SC and
// BE fonts directly; Type 1, TrueType and OpenType fonts after a conversion into a
// temporary BE font) and one of its characters, previewed in red. The dialog reads into
// the caller's holders; on return they hold the last character shown (after Cancel
// too), and the format, background path and file name tell what was chosen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "qk_char_data.h"
#include "sc_char_data.h"

constexpr UINT IDD_BACKGROUND = 129, IDD_SHOW_BACKGROUND = 162, IDD_BACKGROUND_POSITION = 166;
constexpr UINT IDS_DEFINE_BACKGROUND_FIRST = 171;
constexpr UINT IDS_DIFFERENT_BACKGROUND_FORMAT = 170, IDS_UNKNOWN_FONT_FORMAT = 177,
               IDS_CANT_TELL_FONT_FORMAT = 13060;
enum : int {
  IDC_BG_FORMAT = 1000, IDC_BG_FILENAME = 1001, IDC_BG_BROWSE = 1002, IDC_BG_CHARLIST = 1003,
  IDC_BG_PREVIEW = 1037, IDC_BG_POSITION = 1113,
  IDC_BG_QK = 1108, IDC_BG_SC = 1109, IDC_BG_BE = 1110, IDC_BG_QK_MARKS = 1111, IDC_BG_BE_MARKS = 1112,
  IDC_BG_POSITION_QK = 1115, IDC_BG_POSITION_SC = 1116, IDC_BG_POSITION_BE = 1117,
  IDC_POS_LSB = 1041, IDC_POS_RSB = 1042, IDC_POS_CENTER = 1045, IDC_POS_XMIN = 1129, IDC_POS_XMAX = 1130,
};

// "Background Position": how a background is aligned horizontally with the character:
// 0 "LSB / LSB", 1 "RSB / RSB", 2 "Center", 3 "XMin", 4 "XMax".
class CBackgroundPositionDlg : public CDialog {
 public:
  explicit CBackgroundPositionDlg(CWnd* parent = nullptr);
  int m_nPosition = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, IDC_POS_LSB, m_nPosition); }
};

// "Show background": which of the defined backgrounds are shown (a QK and a BE one
// never together) and with which marks; the Position buttons write the chosen
// alignment into the caller's records at once. With no background defined at all the
// dialog shows string 171 and ends as cancelled.
class CShowBackgroundDlg : public CDialog {
 public:
  explicit CShowBackgroundDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnQKQIBackground();
  void OnBEBackground();
  void OnPositionQK() { RunPosition(m_pnPositionQK); }
  void OnPositionSC() { RunPosition(m_pnPositionSC); }
  void OnPositionBE() { RunPosition(m_pnPositionBE); }

  int* m_pnPositionSC = nullptr;
  int* m_pnPositionQK = nullptr;
  int* m_pnPositionBE = nullptr;
  int m_bHaveSC = 0, m_bHaveQK = 0, m_bHaveBE = 0;
  int m_bShowBE = 0, m_bShowQK = 0, m_bShowSC = 0, m_bShowBEMarks = 0, m_bShowQKMarks = 0;
  // The Position button of a layer without a character stays enabled too.
  int m_bPositionsAlwaysEnabled = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void RunPosition(int* mode);
};

// Format indices of the "File Format" combo box; 4 is no background format.
enum BackgroundFormat : int { kBgQK = 0, kBgQI = 1, kBgSC = 2, kBgBE = 3, kBgNone = 4 };

class CBackgroundDlg : public CDialog {
 public:
  explicit CBackgroundDlg(CWnd* parent = nullptr);
  ~CBackgroundDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() { OnCancel(); }
  void OnPaint(CDC* dc) override;

  // Opens the remembered font of a format: 0 when it opened (or there was none).
  int LoadFormat(int format);
  // Recognises, converts when needed, opens a font and shows its characters: 0 success.
  int OpenBackgroundFile(CString path);
  // Opens a font of one of the four own formats and fills the list: 0, or the file
  // library's status when the font could not be read (reported; no font stays open).
  int OpenFontFile(CString path, int format);
  // Reads one character into the holder of the format (remember: the application's
  // remembered file name and number of that kind follow).
  void LoadCharacter(int format, int number, int remember);
  // The character number of the selected line; -1 when none is selected.
  int GetSelectedNumber();
  // Closes the open font (clear: the holders, the headers and the names too).
  void CloseBackgroundFont(int clear);

  void OnButton1002();
  // A name typed into the file name field opens that font when the field is left (as
  // one chosen with "..." does); FALSE when the field names the font already shown.
  BOOL OpenTypedFile();
  void OnSelchangeList1003();
  void OnCloseupCombo1000();
  void OnPosition();
  // Draws the held character of the current format into a device whose client
  // rectangle is r (the preview control's).
  void DrawPreview(CDC* dc, const CRect& r);
  BOOL IsFontOpen() const { return m_file.m_hIOBuffer != nullptr; }

  CString m_strBackgroundPath;           // the file actually open
  CString* m_pTempFontPath = nullptr;    // the caller's temporary converted font
  int* m_pnModeSC = nullptr;
  int* m_pnModeQK = nullptr;
  int* m_pnModeBE = nullptr;
  SCCharData* m_pSCChar = nullptr;
  QKCharData* m_pQKChar = nullptr;       // QK, QI and BE characters
  QKFontHeader* m_pQKHeader = nullptr;
  std::int16_t* m_pSCHeader = nullptr;   // 79 words
  HGLOBAL m_hIndex = nullptr;            // 3 words a character, the first its number
  KorrinFileAccessParam m_file;
  int m_nFormat = 0;
  // The format of the program's own fonts (QK standing for QI too): a format out of
  // range opens this one, and its empty remembered file is the font of the document.
  int m_nOwnFormat = kBgQK;
  CStatic m_wndPreview;
  CComboBox m_comboFormat;
  CListBox m_listChars;
  CString m_strFileName;
  bool m_bEnding = false;  // OK or Cancel ends the dialog: a field left opens nothing

  // The program's remembered background file of a format (QK's for QI too): a field of
  // size characters, and the character number remembered with it.
  struct Remembered {
    char* file = nullptr;
    std::size_t size = 0;
    int* number = nullptr;
  };
  std::function<Remembered(int format)> m_remembered;
  // The font of the document in front, where a choice of the program's own format
  // starts without a remembered file.
  std::function<CString()> m_activeFontPath;
  // The program's own hooks, which every new dialog starts with.
  static void SetProgramHooks(std::function<Remembered(int format)> remembered,
                              std::function<CString()> activeFontPath);

  // The conversion of a foreign font into the BE file target (0 success); the format
  // converter's background import unless a test replaces it.
  std::function<int(const CString& source, const CString& target)> m_convert;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  // Draws the preview control: the character, or white without a font.
  void PaintPreview();
  // Empties the caller's character and header holders (the body size back to 15000).
  void ClearHolders();
  // The character count of the header of a font of the format.
  int CharacterCount(int format) const;
  // The body size the preview maps (BodySize 0 read as 15000).
  int PreviewBody() const;
};

// "Background", "Show background", "Background Position" and their strings in the
// program's resources.
namespace editorkit {
void RegisterBackgroundDialogResources();
}

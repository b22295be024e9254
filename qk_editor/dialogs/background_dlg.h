// "Background": the user picks a font of any format the editor can read (QK, QI, SC and
// BE fonts directly; Type 1, TrueType and OpenType fonts after a conversion into a
// temporary BE font) and one of its characters, previewed in red. The dialog reads into
// the caller's holders; on return they hold the last character shown (after Cancel
// too), and the format, background path and file name tell what was chosen.
#pragma once
#include <cstdint>
#include <functional>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "qk_char_data.h"
#include "sc_char_data.h"

constexpr UINT IDD_BACKGROUND = 129;
constexpr UINT IDS_DIFFERENT_BACKGROUND_FORMAT = 170, IDS_UNKNOWN_FONT_FORMAT = 177,
               IDS_CANT_TELL_FONT_FORMAT = 13060;
enum : int {
  IDC_BG_FORMAT = 1000, IDC_BG_FILENAME = 1001, IDC_BG_BROWSE = 1002, IDC_BG_CHARLIST = 1003,
  IDC_BG_PREVIEW = 1037, IDC_BG_POSITION = 1113,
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
  // Opens a font of one of the four own formats and fills the list; always 0.
  int OpenFontFile(CString path, int format);
  // Reads one character into the holder of the format (remember: the application's
  // remembered file name and number of that kind follow).
  void LoadCharacter(int format, int number, int remember);
  // The character number of the selected line; -1 when none is selected.
  int GetSelectedNumber();
  // Closes the open font (clear: the holders, the headers and the names too).
  void CloseBackgroundFont(int clear);

  void OnButton1002();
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
  CStatic m_wndPreview;
  CComboBox m_comboFormat;
  CListBox m_listChars;
  CString m_strFileName;

  // The conversion of a foreign font into the BE file target (0 success); the format
  // converter's background import unless a test replaces it.
  std::function<int(const CString& source, const CString& target)> m_convert;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  // The character count of the open font's header.
  int CharacterCount() const;
  // The body size the preview maps (BodySize 0 read as 15000).
  int PreviewBody() const;
};

// "Background" and its strings in the program's resources.
namespace velmora {
void RegisterBackgroundDialogResources();
}

// The character chooser of an editor's main frame (modeless, no parent, hidden until
// a font view fills and shows it): the numbers of the font in list 1000 in index
// order, the number typed or picked in edit 1030, the character drawn in the preview
// frame 1037; OK selects the character's cell in the font view. The character is read
// and drawn by the running program's model, the cell is selected by its font view.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "frame_dialogs.h"
#include "qk_char_data.h"

namespace editorkit {
class FontHost;
}

// The controls of the chooser's template.
constexpr int IDC_SELECT_LIST = 1000, IDC_SELECT_NUMBER = 1030, IDC_SELECT_PREVIEW = 1037;

class CSelectCharacterDlg : public CModelessFrameDlg {
  DECLARE_DYNAMIC(CSelectCharacterDlg)
 public:
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  // The program's template and the string it shows when OK finds no cell.
  CSelectCharacterDlg(UINT templateId, UINT notFoundString);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Fills the list with the character numbers of the index (three words a character,
  // the first its number), and shows the first. With no character the list stays empty.
  void FillCharacterList(HGLOBAL* indexHandle, QKFontHeader header, KorrinFileAccessParam* fileAccess,
                         editorkit::FontHost* view);
  void OnSelchangeList1000();
  void OnChangeEdit1030();
  void OnPaint() { DrawPreview(); }
  void DrawPreview();
  // The font of the view goes away (null: whichever font is shown): the chooser is
  // hidden and keeps nothing of it until the next fill.
  void ForgetFont(editorkit::FontHost* view);

  editorkit::FontHost* m_pView = nullptr;
  HGLOBAL* m_phCharIndex = nullptr;
  QKCharData m_previewChar;
  KorrinFileAccessParam* m_pFileAccess = nullptr;
  CStatic m_wndPreview;  // static 1037
  CListBox m_listChars;  // list 1000
  int m_nCharNumber = 0;
  QKFontHeader m_header{};
  // OK without a cell of the chosen line shows the message and leaves the chooser up
  // (else it is hidden after the message).
  bool m_bStayWhenNotFound = false;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int NumberAt(int line) const;
  void ShowLine(int line, bool writeEdit);
  UINT m_nNotFoundString;
  bool m_bFilling = false;
};

namespace editorkit {
// The chooser's template (caption "Select Character"), the number field labelled with
// the given text.
DialogTemplate SelectCharacterTemplate(UINT templateId, const char* numberLabel);
}  // namespace editorkit

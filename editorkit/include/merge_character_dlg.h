// The dialog of Functions>Merge Character: a character of the edited font or of another
// font of the program's kind, chosen from the list of the font's character numbers with
// a red preview of its em square, and the placement with which the editor merges it.
// The edited font is read through its document's open record and never opened a second
// time; another font is opened for reading only on the dialog's own record (unit 15)
// and closed when a third is chosen or the dialog goes. A file that cannot be read as
// such a font is refused with its message and the font shown before stays.
#pragma once
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "ask_font_file.h"
#include "file_access.h"
#include "global_memory.h"
#include "qk_char_data.h"

class CDC;

namespace editorkit {

class CFontDocument;

// Controls of the dialog (the same in every program's template).
enum : int {
  IDC_MC_LIST = 1039, IDC_MC_PREVIEW = 1037, IDC_MC_X = 1046, IDC_MC_Y = 1047, IDC_MC_FILE = 1002,
  IDC_MC_NUMBER = 1030, IDC_MC_YOFFSET = 1048, IDC_MC_KEEP_WIDTH = 1049, IDC_MC_LSB_LSB = 1041,
  IDC_MC_RSB_RSB = 1042, IDC_MC_LSB_RSB = 1013, IDC_MC_RSB_LSB = 1044, IDC_MC_CENTER_WIDTH = 1045,
  IDC_MC_CENTER_TOTAL = 1125, IDC_MC_NUMERIC = 1043, IDC_MC_BROWSE = 1035,
};
// The "Adjustement" box of the merge dialogs (Merge Character, Merge Composites), its
// top edge at `top`: the seven placements, the X and Y of "Numeric :" and the box
// "Options " with "y-Offset" and "Keep CharacterWidth " inside it (the controls' ids
// are the same in every such dialog).
std::vector<ControlTemplate> MergeAdjustmentControls(int top);

// The unit of the dialog's own font record.
constexpr int kMergeSourceUnit = 15;

// A font library's steps on a font read by the dialog.
struct MergeFontSteps {
  void (*openExisting)(KorrinFileAccessParam*, QKFontHeader*);  // never makes a file
  void (*index)(KorrinFileAccessParam*, QKFontHeader*, HGLOBAL*);
  void (*read)(KorrinFileAccessParam*, int, QKCharData*);
  void (*close)(KorrinFileAccessParam*);
};

// Opens the font named in the record (its file name set) for reading only and reads
// its header and index into a new handle: empty when it is open, else the message that
// names the cause, the record closed and its buffer freed. recordKind ("QK", "BE"): a
// file that is no record file of that kind is refused before it is opened (null: no
// such test); name: what it is read as ("BE font").
std::string OpenFontForReading(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index,
                               const MergeFontSteps& steps, const char* recordKind, const std::string& name);

class CMergeCharacterDlg : public CDialog {
 public:
  CMergeCharacterDlg(UINT templateId, const MergeFontSteps& steps, CWnd* parent);
  ~CMergeCharacterDlg() override;
  BOOL OnInitDialog() override;
  void OnButton1035();
  void OnSelchangeList1039();
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  void OnPaint();
  void OnDestroy() override;
  void OnOK() override;
  void DrawPreview();
  // The open font's record while the source is the open font, else the dialog's own.
  KorrinFileAccessParam* GetFileAccess();
  // TRUE while the source is the document's own font.
  BOOL SourceIsOpenFont() const;

  QKFontHeader m_fontHeader{};
  HGLOBAL m_hCharIndex = nullptr;
  KorrinFileAccessParam m_fileAccess;
  QKCharData m_sourceChar;
  CListBox m_listChars;
  CStatic m_previewWnd;
  float m_fX = 0;
  float m_fY = 0;
  CString m_strSourceFile;
  int m_nSourceChar = 0;
  float m_fYOffset = 0;
  int m_bKeepWidth = 0;
  int m_nMergeMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  // --- the program's side
  // The document of the application's current font view, or null.
  virtual CFontDocument* CurrentFont() const = 0;
  // Opens the font named in the record (its file name set) for reading only and reads
  // its header and index: empty when open, else the message that names the cause (the
  // record closed and its buffer freed).
  virtual std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) = 0;
  // The question for another font ("...").
  virtual FontFileChoice AskSourceFile() = 0;
  // The selected character in outline mode, red, on the preview's mapping.
  virtual void DrawSourceCharacter(CDC* dc) = 0;
  // The message of a typed number the list does not hold.
  virtual std::string NumberNotFoundText() const = 0;
  // The record's container kind for a path (0 a record file).
  virtual int ContainerKindOf(const std::string&) const { return 0; }

 private:
  const MergeFontSteps& m_steps;
  // The list of the index's numbers (each line's item data its index position), the
  // first selected and read.
  void FillList();
  int NumberOfLine(int line) const;
  void CloseOwnFont();
  // Reads the chosen path's header and index; FALSE after a message.
  bool TakeTypeface(const std::string& path);
};

}  // namespace editorkit

// "Merge Character" (132) of Quintra's character editor: a character of the edited BE
// font or of another BE font, on the shared dialog's mechanics (Kerbol's records,
// Tamrix's red outline).
#pragma once
#include "merge_character_dlg.h"

namespace quintra {

constexpr UINT IDD_BE_MERGE_CHARACTER = 132;

class CMergeCharacterDlg : public editorkit::CMergeCharacterDlg {
 public:
  explicit CMergeCharacterDlg(CWnd* parent = nullptr);

 protected:
  // A file that is not a BE font (another record file, a QI typeface, damaged data) is
  // refused with the cause; a BE font opens for reading only, never made.
  std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) override;
  editorkit::CFontDocument* CurrentFont() const override;
  void DrawSourceCharacter(CDC* dc) override;
  FontFileChoice AskSourceFile() override;
  std::string NumberNotFoundText() const override;
};

// The dialog's template.
DialogTemplate MergeCharacterTemplate();

// Opens the BE font named in the record for reading only (as the merge dialog does):
// empty when it is open, else the message that names the cause.
std::string OpenBEFontForReading(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index);

}  // namespace quintra

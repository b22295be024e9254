// "Setting Text" of Quintra's Functions>Set Text: the text set from a BE font (the open
// one by default), read with Kerbol.
#pragma once
#include "setting_text_dlg.h"

namespace quintra {

constexpr UINT IDS_CHAR_NOT_IN_SOURCE_FONT = 156;
// The text to set holds at most this many characters.
constexpr int kSetTextLimit = 259;

class CSettingTextDlg : public editorkit::CSettingTextDlgBase {
 public:
  explicit CSettingTextDlg(CWnd* parent = nullptr);
};

// The template, its strings and the runner of the editor's Set Text.
void RegisterSettingTextDialog();

}  // namespace quintra

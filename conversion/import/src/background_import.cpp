// The background import of the editors: a foreign font converted into a temporary BE font
// that the Background dialog then reads like any BE font.
#include <cstdio>
#include <string>

#include "afx_win.h"
#include "dialog_item.h"
#include "format_converter.h"
#include "log_list.h"
#include "string_table.h"
#include "ui_services.h"

int CZVXFormatConverter::BEImportBackgroundFont(CString source, CString output, int showLog) {
  CString cha, key;
  int standardLayout = 1;
  unsigned bodySize = 15000;
  ReadFontImportParameters(cha, key, standardLayout, bodySize);
  if (standardLayout) EvalChaLayout(cha, key, 0, EvalImportType(source, 0));
  CSimpleLogListDialog* dialog = nullptr;
  CLogList* previous = m_pLogList;
  auto pattern = [](UINT id, const CString& a, const CString& b) {
    return AfxFormatText(AfxLoadString(id).c_str(), a.GetString(), b.GetString());
  };
  if (showLog) {
    dialog = new CSimpleLogListDialog(m_pWnd);
    dialog->ShowWindow(SW_HIDE);
    SetLogList(dialog->LogList());
    m_pLogList->Begin();
    WriteMessage(pattern(13053, source, output), 1);
  }
  const int status = ConvertToBEQK(source, cha, static_cast<int>(bodySize), 0, output);
  // The temporary font is the editor's own working file: after a failed conversion none
  // is left (nor its metrics files), so that no earlier background passes for the new
  // one. (Status 1 also refuses a source of no known kind or one that is the output
  // itself; that refusal touches nothing.)
  if (status != 0 && status != 1)
    for (const CString& f : {output, DlgUtil::ReplaceExtension(output, "afm"), DlgUtil::ReplaceExtension(output, "tfm"),
                             DlgUtil::ReplaceExtension(output, "kfm")})
      std::remove(f.GetString());
  if (dialog) {
    WriteMessage(pattern(13054, source, output), 1);
    m_pLogList->End();
    SetLogList(previous);
  }
  if (status != 0) {
    if (dialog) {
      dialog->ShowWindow(SW_SHOW);
    } else {
      std::string text = AfxLoadString(13061);
      if (text.empty()) text = "Background import of file \"%s\" failed with error code %d.";
      char buffer[4096 + 256];
      std::snprintf(buffer, sizeof buffer, text.c_str(), source.GetString(), status);
      AfxMessageBox(buffer, MB_OK | MB_ICONEXCLAMATION);
    }
  } else if (dialog) {
    dialog->DestroyWindow();  // the hidden listing goes with its window
  }
  return status;
}

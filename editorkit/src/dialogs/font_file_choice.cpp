#include "ask_font_file.h"

#include "app_commands.h"

FontFileChoice AskForFontFile(int open, const char* defaultExtension, const char* initialName, DWORD flags,
                              const char* filter, CWnd* parent) {
  FontFileChoice choice;
  GetTARSELChar dlg(open ? TRUE : FALSE, defaultExtension, initialName, flags, filter, parent);
  if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.GetPathName().str();
  choice.m_bChosen = choice.m_strPath.empty() ? 0 : 1;
  return choice;
}

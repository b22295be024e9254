// The choice of a font or data file: the suite's file dialog, or the archive dialogs
// when the running program has them switched on.
#include "font_file_choice.h"

#include "archive_dialogs.h"
#include "editor_model.h"

// A cancelled dialog leaves the path empty. m_bChosen is taken from the path and not from the
// dialog's result, so an empty path counts as no choice either way.
FontFileChoice AskForFontFile(int open, const char* defaultExtension, const char* initialName, DWORD flags,
                              const char* filter, CWnd* parent) {
  FontFileChoice choice;
  GetTARSELChar dlg(open ? TRUE : FALSE, defaultExtension, initialName, flags, filter, parent);
  if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.GetPathName().str();
  choice.m_bChosen = choice.m_strPath.empty() ? 0 : 1;
  return choice;
}

// The masks serve the archive dialogs alone, and saving uses just the first; extension, name,
// flags and filter serve the plain dialog alone. Without a current model the plain dialog is used.
FontFileChoice AskForFontFile(std::string mask1, int open, const char* defaultExtension, const char* initialName,
                              DWORD flags, const char* filter, CWnd* parent, std::string mask2, std::string mask3) {
  FontFileChoice choice;
  const editorkit::FontModel* model = editorkit::CurrentModel();
  const bool archives = model && model->ArchiveDialogsEnabled();
  if (archives && open) {
    COpenFromArchiveDlg dlg(parent);
    dlg.m_strMask1 = mask1.c_str();
    dlg.m_strMask2 = mask2.c_str();
    dlg.m_strMask3 = mask3.c_str();
    if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.m_strPath.str();
  } else if (archives) {
    CSaveToArchiveDlg dlg(parent);
    dlg.m_strMask1 = mask1.c_str();
    // The caller's flags do not reach this dialog, so asking before a replace is switched on here.
    dlg.m_bConfirmReplace = 1;
    if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.m_strPath.str();
  } else {
    return AskForFontFile(open, defaultExtension, initialName, flags, filter, parent);
  }
  choice.m_bChosen = choice.m_strPath.empty() ? 0 : 1;
  return choice;
}

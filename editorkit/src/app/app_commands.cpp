// The application commands both editors share: File New, File Open, Import Font, About.
#include "app_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "afx_frame.h"
#include "file_access.h"
#include "format_converter.h"
#include "global_memory.h"
#include "qk_char_data.h"
#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "ui_services.h"

namespace {
// The cast to unsigned char is needed because tolower takes only EOF or values in the range of
// unsigned char; a plain char above 127 can be negative. Upper does the same.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
constexpr int kNewFontUnit = 15;
constexpr int kBodySizeWord = 60;
}  // namespace

// The arrays are freed first, so a glyph that held outlines can be reused. The size goes into
// header words 8 and 11 and into the right edge, which must agree. The header words keep only 16
// bits of the number and the size, while the right edge takes the full int.
void editorkit::MakeEmptyGlyph(QKCharData& glyph, int number, int size) {
  glyph.FreeArrays();
  std::memset(glyph.m_header, 0, sizeof glyph.m_header);
  glyph.m_header[2] = 3;
  glyph.m_header[3] = static_cast<std::int16_t>(number);
  glyph.m_header[5] = 12;
  glyph.m_header[6] = 1;
  glyph.m_header[8] = static_cast<std::int16_t>(size);
  glyph.m_header[11] = static_cast<std::int16_t>(size);
  glyph.m_header[16] = 1;
  glyph.m_wAreaLenHigh = 0;
  glyph.m_wAreaLenLow = 2;
  glyph.m_nContours = 0;
  glyph.m_lLeftEdge = 0;
  glyph.m_lRightEdge = size;
}

// Only the chosen extension is lowered, so the spec's extension has to be lower case to match.
// With the extension "abc", "a.ABC" stays as it is and "a" becomes "a.abc"; "a.txt" becomes
// "a.abc" when other extensions are replaced, else "a.txt.abc".
std::string editorkit::NewFontPath(const std::string& chosen, const std::string& chosenExt,
                                   const AppCommandSpec& spec) {
  const std::string ext = Lower(chosenExt);
  if (ext == spec.extension) return chosen;
  const std::string dotted = "." + spec.extension;
  if (ext.empty() || !spec.replaceOtherExtension) return chosen + dotted;
  const size_t dot = chosen.rfind('.');
  return (dot == std::string::npos ? chosen : chosen.substr(0, dot)) + dotted;
}

// Opens the library on a fresh parameter block, saves one empty glyph and closes. TRUE means that
// both the open and the save left the status at 0; the close has no part in the result.
bool editorkit::WriteNewFont(const std::string& path, int number, int displayFrameSize, const AppCommandSpec& spec) {
  const NewFontLibrary& lib = spec.library;
  if (!lib.open || !lib.saveChar || !lib.close) return false;
  KorrinFileAccessParam file;
  file.m_nContainerKind = lib.containerKind;
  std::snprintf(file.m_szFileName, sizeof file.m_szFileName, "%s", path.c_str());
  file.m_strFileName = path.c_str();
  file.m_nCommandCode = 1;
  file.m_nUnit = kNewFontUnit;
  file.m_nStatus = 0;
  file.AllocIOBuffer();
  QKFontHeader header{};
  lib.open(&file, &header);
  bool written = false;
  if (file.m_nStatus == 0) {
    if (spec.bodySizeInHeader && file.m_hIOBuffer) {
      // The body size of the header record before the first character is written.
      auto* words = static_cast<std::int16_t*>(GlobalLock(file.m_hIOBuffer));
      if (words && GlobalSize(file.m_hIOBuffer) > 2 * kBodySizeWord)
        words[kBodySizeWord] = static_cast<std::int16_t>(displayFrameSize);
      GlobalUnlock(file.m_hIOBuffer);
    }
    QKCharData glyph;
    MakeEmptyGlyph(glyph, number, displayFrameSize);
    char previous[5];
    // The command field is borrowed for the save: its five bytes are kept, overwritten with
    // "write" (exactly five letters, no terminator copied) and put back, so the close below sees
    // the command that was there before.
    std::memcpy(previous, file.m_szCommand, 5);
    std::memcpy(file.m_szCommand, "write", 5);
    file.m_nStatus = 0;
    lib.saveChar(&file, number, &glyph);
    written = file.m_nStatus == 0;
    std::memcpy(file.m_szCommand, previous, 5);
  }
  // Closed before it is opened as a document (which reports a file that could not be
  // made).
  if (file.m_hIOBuffer) lib.close(&file);
  return written;
}

void editorkit::RunFileNew(const AppCommandSpec& spec, const AppCommandHost& host) {
  CNewFileOrCharDlg choice;
  if (choice.DoModal() != IDOK || choice.m_nChoice < 0) return;
  if (choice.m_nChoice == 0) {
    // New Font: a file name, then the number of its first character.
    GetTARSELChar ask(FALSE, spec.saveDefaultExt, spec.saveInitialName, 0x10006, spec.newFontFilter.c_str(), nullptr);
    if (ask.DoModal() != IDOK) return;
    const std::string chosen = ask.GetPathName().str();
    if (chosen.empty()) return;
    const std::string name = NewFontPath(chosen, ask.GetFileExt().str(), spec);
    CConfirmOverwriteDlg number;
    number.m_strCaption = spec.confirmCaption.c_str();
    // The number is asked before anything is written, so cancelling here leaves no new file
    // behind.
    if (number.DoModal() != IDOK || number.m_nCharNumber < 0) return;
    // 15000 stands in only when the host supplies no callback; a 0 returned by the callback is
    // passed on unchanged.
    WriteNewFont(name, number.m_nCharNumber, host.displayFrameSize ? host.displayFrameSize() : 15000, spec);
    if (host.openDocument) host.openDocument(name.c_str());
    return;
  }
  // New Character in the font last worked on.
  CConfirmOverwriteDlg number;
  number.m_strCaption = spec.confirmCaption.c_str();
  number.m_bCheckFontOpen = 1;
  // Both callbacks hold host by reference, which is enough because the dialog is a local that ends
  // before this function returns. A callback the host lacks answers false.
  number.m_fontOpen = [&host] { return host.fontOpen && host.fontOpen(); };
  number.m_numberTaken = [&host](int n) { return host.numberTaken && host.numberTaken(n); };
  if (number.DoModal() == IDOK && number.m_nCharNumber >= 0 && host.createCharacterWindow)
    host.createCharacterWindow(number.m_nCharNumber);
}

// Returns the first chosen path, or an empty string on cancel, which OpenFontOfKind passes over
// without a message.
std::string editorkit::AskFontToOpen(CDocTemplate* tmpl) {
  FileDialogRequest req;
  req.open = true;
  req.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  CString filterName, filterExt;
  // The template's filter is added only when it has both strings. The extension brings its own
  // dot: ".abc" gives "*.abc".
  if (tmpl && tmpl->GetDocString(filterName, CDocTemplate::filterName) &&
      tmpl->GetDocString(filterExt, CDocTemplate::filterExt))
    req.filters.push_back({filterName.str(), "*" + filterExt.str()});
  req.filters.push_back({"All Files (*.*)", "*.*"});
  FileDialogAnswer ans;
  if (!Ui().FileDialog(req, ans) || ans.paths.empty()) return {};
  return ans.paths.front();
}

// Compares the last two characters, not a real extension: "font.xy" and "fontxy" both give "XY".
// The spec's suffixes must therefore be two upper-case characters.
bool editorkit::HasFontSuffix(const std::string& path, const AppCommandSpec& spec) {
  const std::string last = Upper(path.size() >= 2 ? path.substr(path.size() - 2) : path);
  return std::find(spec.openSuffixes.begin(), spec.openSuffixes.end(), last) != spec.openSuffixes.end();
}

CDocument* editorkit::OpenFontOfKind(const std::string& path, const AppCommandSpec& spec,
                                     const AppCommandHost& host) {
  if (path.empty()) return nullptr;
  if (!HasFontSuffix(path, spec)) {
    AfxMessageBox(spec.wrongFormatString, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  return host.openDocument ? host.openDocument(path.c_str()) : nullptr;
}

void editorkit::RunImportFont(const AppCommandSpec& spec, const AppCommandHost& host) {
  CString path;
  {
    CZVXFormatConverter converter;
    converter.SetConverterWindow(host.mainWindow ? host.mainWindow() : nullptr);
    path = converter.BEQKImportFont(spec.importTarget, spec.importTitle.c_str());
  }
  if (!path.IsEmpty() && host.openDocument) host.openDocument(path.GetString());
}

// Returns the position of the number in the list read after adding: with 5, 9, 12 the number 9
// gives 1. A result of -1 means that the adding failed or that the list does not contain the
// number, and then no cell is selected.
int editorkit::AddCharacterToFont(int number, const std::function<bool(int)>& addEmpty,
                                  const std::function<std::vector<int>()>& numbers,
                                  const std::function<void(int)>& selectCell) {
  if (!addEmpty || !addEmpty(number)) return -1;
  // The index is read anew by the document: a number it held already keeps its one
  // position, a new one has its own.
  const std::vector<int> all = numbers ? numbers() : std::vector<int>{};
  const auto at = std::find(all.begin(), all.end(), number);
  if (at == all.end()) return -1;
  const int index = static_cast<int>(at - all.begin());
  if (selectCell) selectCell(index);
  return index;
}

BOOL editorkit::CAboutBox::OnInitDialog() {
  // The base class runs first, before the texts are put into the controls.
  CDialog::OnInitDialog();
  SetWindowText(m_caption.c_str());
  SetDlgItemText(m_nameControl, m_name.c_str());
  SetDlgItemText(m_noticeControl, m_notice.c_str());
  return TRUE;
}

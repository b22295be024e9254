// The application commands an editor program runs without a font or to make one: File
// New (a new font file with its first, empty character, or a new character in the
// current font), File Open, File Import Font and Help About. The program gives its file
// library, its extension, its dialog texts and its answers about the open fonts; the
// commands here hold the steps both editors share.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afx_dialog.h"
#include "afx_filedlg.h"
#include "wintypes.h"

class CDocTemplate;
class CDocument;
class CWnd;
class KorrinFileAccessParam;
class QKCharData;
struct QKFontHeader;

// The suite's file dialog: (open non-zero, default extension, initial name, flags,
// filter, parent).
class GetTARSELChar : public CFileDialog {
 public:
  GetTARSELChar(BOOL open, const char* defaultExtension, const char* initialName, DWORD flags, const char* filter,
                CWnd* parent)
      : CFileDialog(open, defaultExtension, initialName, flags, filter, parent) {}
};

namespace editorkit {

// The calls of the font file library that make a new font: open (creating the file
// when it is missing), save one character with the command held in the access, close.
struct NewFontLibrary {
  int containerKind = 0;  // of the access: 0 a QK record file, 2 a BE font
  void (*open)(KorrinFileAccessParam*, QKFontHeader*) = nullptr;
  void (*saveChar)(KorrinFileAccessParam*, int, QKCharData*) = nullptr;
  void (*close)(KorrinFileAccessParam*) = nullptr;
};

// What one program's commands are made of.
struct AppCommandSpec {
  NewFontLibrary library;
  std::string extension;               // of a font file, lower case, no period ("qk", "be")
  const char* saveDefaultExt = nullptr;  // of New Font's save dialog (".qk"), or none
  const char* saveInitialName = nullptr; // its initial name ("*.qk"), or none
  std::string newFontFilter;           // its filter ("QK Files|*.qk|All Files|*.*||")
  // The name rule of New Font: with it set, a name of another extension has everything
  // from its last period replaced ("sample.txt" -> "sample.be"); without it the
  // extension is added ("sample.txt" -> "sample.txt.qk"). A name without extension
  // always gets it, a name of the extension in any case stays as typed.
  bool replaceOtherExtension = false;
  // New Font sets word 60 of the new file's header record (the body size) to the
  // program's display frame size before the first character is written.
  bool bodySizeInHeader = false;
  // File Open takes paths whose last two characters, upper-cased, are one of these.
  std::vector<std::string> openSuffixes;
  UINT wrongFormatString = 0;     // the message of a path of another kind
  std::string confirmCaption;     // the caption of the character-number dialog
  int importTarget = 0;           // of the converter's import: 0 a BE font, 1 a QK font
  std::string importTitle;        // the converter's title: the program's name and version
};

// The program's answers while the commands run.
struct AppCommandHost {
  std::function<CWnd*()> mainWindow;
  std::function<int()> displayFrameSize;             // the body size of a new font
  std::function<bool()> fontOpen;                    // a font view is current
  std::function<bool(int)> numberTaken;              // its font holds that character
  std::function<CDocument*(const char*)> openDocument;
  std::function<BOOL(int)> createCharacterWindow;    // a new character in the current font
};

// The empty character of a new font: header words 2 = 3, 3 = the number, 5 = 12,
// 6 = 1, total width and right side bearing the body size, scale 1, no contours, right
// edge the body size.
void MakeEmptyGlyph(QKCharData& glyph, int number, int size);

// The path New Font writes for the chosen path and the extension the dialog reports.
std::string NewFontPath(const std::string& chosen, const std::string& chosenExt, const AppCommandSpec& spec);

// Makes (or opens) the font file and writes the empty character of the number into it
// through the unit of single commands (15); true when the open and the save reported no
// status. A file that cannot be made is reported by the open that follows.
bool WriteNewFont(const std::string& path, int number, int displayFrameSize, const AppCommandSpec& spec);

// File New: the choice of a new font or a new character, then the steps of each.
void RunFileNew(const AppCommandSpec& spec, const AppCommandHost& host);

// File Open's question (the template's filter and "All Files"): the path, or "" when
// cancelled.
std::string AskFontToOpen(CDocTemplate* tmpl);
// True when the path names a font of the program (by the suffix its command description gives).
bool HasFontSuffix(const std::string& path, const AppCommandSpec& spec);
// Opens the path when it is of the program's kind; otherwise shows the wrong-format
// message. Either way the program's own open decides about permissions and locks.
CDocument* OpenFontOfKind(const std::string& path, const AppCommandSpec& spec, const AppCommandHost& host);

// File Import Font: the converter's interactive import into a new font of the target
// format, then that font opened; nothing when cancelled or failed.
void RunImportFont(const AppCommandSpec& spec, const AppCommandHost& host);

// A character added to the current font (replacing one of the same number, which keeps
// its one cell) and its cell selected, through the document's and the view's calls:
// add the empty character, the numbers of the index, select the cell of a position.
// The index position of the character, or -1 when it could not be added.
int AddCharacterToFont(int number, const std::function<bool(int)>& addEmpty,
                       const std::function<std::vector<int>()>& numbers, const std::function<void(int)>& selectCell);

// About: the program's name and version and its rights notice in two statics of the
// program's template.
class CAboutBox : public CDialog {
 public:
  CAboutBox(UINT templateId, int nameControl, int noticeControl, std::string caption, std::string name,
            std::string notice)
      : CDialog(templateId), m_nameControl(nameControl), m_noticeControl(noticeControl),
        m_caption(std::move(caption)), m_name(std::move(name)), m_notice(std::move(notice)) {}
  BOOL OnInitDialog() override;

 private:
  int m_nameControl, m_noticeControl;
  std::string m_caption, m_name, m_notice;
};

}  // namespace editorkit

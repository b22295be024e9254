// The one seam through which library and program code asks the user something:
// message boxes, the common file, folder, colour and print dialogs, and the shell's
// "open" of a document. Programs install the real implementation (the window layer's
// Qt one); tests install a scripted one.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wintypes.h"

// Message box styles and answers (Windows values).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
// The default button (Enter): the first unless one of these names the second or third.
constexpr UINT MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Common file dialog flags (Windows values).
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
// Print dialog flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// An Open or Save As question.
struct FileDialogRequest {
  bool open = true;               // false: Save As
  std::string title;              // empty: the dialog's own title
  std::string defExt;             // default extension without the point, or empty
  std::string fileName;           // proposed file name, or empty
  std::string initialDir;         // or empty
  std::vector<std::pair<std::string, std::string>> filters;  // description, "*.a;*.b"
  int filterIndex = 1;            // 1-based; 0 for none
  DWORD flags = 0;                // OFN_* bits
};
struct FileDialogAnswer {
  std::vector<std::string> paths;  // full paths, in the order the dialog gives them
  int filterIndex = 1;             // the filter in force when the user confirmed
};

struct PrintDialogRequest {
  DWORD flags = PD_ALLPAGES;
  int fromPage = 1, toPage = 1, minPage = 1, maxPage = 1;
};
// Where a confirmed print job goes: a printer by name, or a PDF file.
struct PrintDialogAnswer {
  std::string printerName;        // empty: the default printer
  std::string outputFile;         // not empty: print to this PDF file
  int copies = 1;
  int fromPage = 1, toPage = 1;
  DWORD flags = PD_ALLPAGES;
};

// A popup menu tracked at a screen point: its items (id 0 a separator), greyed ones
// cannot be chosen.
struct PopupMenuItem {
  UINT id = 0;
  std::string text;
  bool grayed = false;
};
struct PopupMenuRequest {
  std::vector<PopupMenuItem> items;
  int x = 0, y = 0;  // screen position
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
  // TRUE when the user confirmed; the answer then holds at least one path.
  virtual bool FileDialog(const FileDialogRequest&, FileDialogAnswer&) { return false; }
  // The folder browser; TRUE with the chosen folder in path.
  virtual bool BrowseForFolder(const std::string& title, std::string& path) {
    (void)title;
    (void)path;
    return false;
  }
  virtual bool ChooseColor(COLORREF& color) {
    (void)color;
    return false;
  }
  virtual bool PrintDialog(const PrintDialogRequest&, PrintDialogAnswer&) { return false; }
  // Tracks a popup menu; the id of the item chosen, 0 when it was dismissed.
  virtual UINT PopupMenu(const PopupMenuRequest&) { return 0; }
  // The shell's "open" of a document with its viewer (xdg-open). Returns a value above
  // 32 on success, as the system's ShellExecute does.
  virtual int ShellOpen(const std::string& path);
};

// Runs xdg-open on the path; above 32 when it started the viewer.
int RunXdgOpen(const std::string& path);

// The installed services (never null: without a program, a silent implementation that
// answers OK / Yes and writes the text to stderr).
UiServices& Ui();
// Installs services (null restores the default); returns the previous ones.
UiServices* SetUiServices(UiServices* services);

// AfxMessageBox: a message box with the program's title as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
// A message box with a string of the calling program's string table.
int AfxMessageBox(UINT string_id, UINT type = MB_OK);

// Scripted answers for tests: each message box takes the next answer (IDOK when the
// script is empty) and is recorded; each file, folder, colour or print dialog takes the
// next answer of its own queue (an empty optional, or an empty queue, is Cancel) and
// its request is recorded; ShellOpen records the path and returns shellResult.
class ScriptedUi : public UiServices {
 public:
  struct Shown {
    std::string text, caption;
    UINT type;
  };
  ScriptedUi() : m_previous(SetUiServices(this)) {}
  ~ScriptedUi() override { SetUiServices(m_previous); }
  int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
    shown.push_back({text, caption, type});
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  bool FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) override {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return false;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    if (!a || a->paths.empty()) return false;
    answer = *a;
    return true;
  }
  bool BrowseForFolder(const std::string& title, std::string& path) override {
    folderTitles.push_back(title);
    if (folderAnswers.empty()) return false;
    auto a = folderAnswers.front();
    folderAnswers.pop_front();
    if (!a) return false;
    path = *a;
    return true;
  }
  bool ChooseColor(COLORREF& color) override {
    if (colorAnswers.empty()) return false;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    if (!a) return false;
    color = *a;
    return true;
  }
  bool PrintDialog(const PrintDialogRequest& request, PrintDialogAnswer& answer) override {
    printRequests.push_back(request);
    if (printAnswers.empty()) return false;
    auto a = printAnswers.front();
    printAnswers.pop_front();
    if (!a) return false;
    answer = *a;
    return true;
  }
  // The next answer of popupAnswers (0, dismissed, when empty); a greyed item is
  // not chosen (0).
  UINT PopupMenu(const PopupMenuRequest& request) override {
    popupRequests.push_back(request);
    if (popupAnswers.empty()) return 0;
    const UINT a = popupAnswers.front();
    popupAnswers.pop_front();
    for (const PopupMenuItem& item : request.items)
      if (item.id == a && a != 0) return item.grayed ? 0 : a;
    return 0;
  }
  int ShellOpen(const std::string& path) override {
    opened.push_back(path);
    return shellResult;
  }
  std::deque<int> answers;
  std::vector<Shown> shown;
  std::deque<std::optional<FileDialogAnswer>> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<std::optional<std::string>> folderAnswers;
  std::vector<std::string> folderTitles;
  std::deque<std::optional<COLORREF>> colorAnswers;
  std::deque<std::optional<PrintDialogAnswer>> printAnswers;
  std::vector<PrintDialogRequest> printRequests;
  std::vector<std::string> opened;
  std::deque<UINT> popupAnswers;
  std::vector<PopupMenuRequest> popupRequests;
  int shellResult = 42;

 private:
  UiServices* m_previous;
};

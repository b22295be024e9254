// The editor model: what each editor program (QK or BE) gives the shared framework.
// The framework's units never use fixed ids, tables or texts of one program: they ask
// the model the program installs at start-up. The hooks grow as more of the framework
// is shared.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "wintypes.h"

class CDC;
class CFrameWnd;
class CWnd;
class KorrinFileAccessParam;
class QKCharData;

namespace editorkit {

class CFontDocument;

// What a program's document and views offer the shared windows.
class FontHost {
 public:
  virtual ~FontHost() = default;
  // --- the font view: its cells, one per index position.
  virtual bool HasFontWindow() const = 0;
  virtual int CellCount() const = 0;
  // Selects the cell of the index position alone and scrolls it into the window.
  virtual void SelectCell(int index) = 0;
  // The body size of the font (0 when it has none).
  virtual int FontBodySize() const = 0;

  // --- what the font administration window asks of the font window that opened it.
  // The document whose font the view shows (null while it has none).
  virtual CFontDocument* HostDocument() const { return nullptr; }
  // Opens the editor of the character at an index position.
  virtual void OpenCharacterAt(int position) { (void)position; }
  // Builds the cells anew from the document's index, scrolled to the top.
  virtual void RebuildCells() {}
  // The focus went to the view's administration window: the view is the current one.
  virtual void MakeCurrentFontView() {}
  // The administration window open on the view (none: null), its toggle, and its close.
  virtual CFrameWnd* AdminWindow() const { return nullptr; }
  virtual void ToggleFontAdministration() {}
  virtual void AdminWindowClosed(CFrameWnd* frame) { (void)frame; }
};

// The pictures of the start-up window: the program's name and the lines below it.
struct SplashTexts {
  std::string name;     // large, beside the letter
  std::string what;     // what the program is
  std::string version;  // "Version ..."
  std::string suite;    // the line under the rule
  std::string legal;    // the rights notice
};

class FontModel {
 public:
  virtual ~FontModel() = default;
  // The program's name: window titles, the profile's file name, messages.
  virtual std::string ProgramName() const = 0;

  // --- the Tools palette: its tools are indexes 0 to ToolCount() - 1.
  virtual int ToolCount() const = 0;

  // --- the windows the main frame arranges.
  // The open character editor frames, in the order they were opened.
  virtual std::vector<CFrameWnd*> CharacterFrames() const = 0;
  // The run-time class names of the font view and of the character editor view.
  virtual const char* FontViewClass() const = 0;
  virtual const char* CharEditorClass() const = 0;
  // The command that shows a window's character whole again after it was moved.
  virtual UINT ResetViewCommand() const = 0;

  // --- the menu bar's Help menu: its text (string id), the Tip of the Day item's text
  // (string id) and command.
  virtual UINT HelpMenuString() const = 0;
  virtual UINT TipMenuString() const = 0;
  virtual UINT TipCommand() const = 0;

  // --- the start-up window: its bitmap and texts.
  virtual UINT SplashBitmap() const = 0;
  virtual SplashTexts Splash() const = 0;

  // --- the character information bar: the values L, CW, R, TW, C, P, XMin, XMax, YMin
  // and YMax of the character in the active editor; FALSE when there is none (the
  // fields are left as they are). The preview draws that character into the device.
  bool HasCharacterFrames() const { return !CharacterFrames().empty(); }
  virtual bool ActiveCharacterInfo(std::array<int, 10>& values) const = 0;
  virtual void PaintCharacterPreview(CWnd* preview, CDC* dc) const = 0;

  // --- the character chooser: a character read from the open font file through the
  // program's file library, drawn as an outline in the colour through its display
  // library (the device mapped to the body size); the texts of its messages.
  virtual void ReadCharacter(KorrinFileAccessParam* file, int number, QKCharData* glyph) const = 0;
  virtual void DrawCharacterOutline(CDC* dc, QKCharData* glyph, COLORREF color) const = 0;
  virtual std::string MessageText(UINT id) const = 0;

  // --- the choice of font files: through the archive dialogs rather than the file
  // dialog (the machine-wide switch the program read at start).
  virtual bool ArchiveDialogsEnabled() const { return false; }
};

// The model of the running program (none before it installs one).
FontModel* CurrentModel();
void InstallModel(FontModel* model);

}  // namespace editorkit

// The editor model: what each editor program (QK or BE) gives the shared framework.
// The framework's units never use fixed ids, tables or texts of one program: they ask
// the model the program installs at start-up. The hooks grow as more of the framework
// is shared.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "afx_types.h"
#include "global_memory.h"
#include "wintypes.h"

class CDC;
class CEdit;
class CFrameWnd;
class CView;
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
  // The character chooser's OK on the cell of an index position: by default the cell
  // is selected; a program may open its character as a double click does.
  virtual void ChooseCell(int index) { SelectCell(index); }
  // --- the font's metrics window (null while none is open).
  virtual CFrameWnd* MetricsFrame() const { return nullptr; }
  virtual void SetMetricsFrame(CFrameWnd* frame) { (void)frame; }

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


// The in-place edits of the metrics windows, as the program makes them (each made with
// new over the cell, committing when it loses the focus and then deleting itself).
struct MetricsEditSpec {
  CWnd* owner = nullptr;
  RECT rect{};
  DWORD style = 0;
  UINT id = 0;
  std::string text;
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
  // The width of the strip at the main window's left (right of a scroll bar) that the
  // character editors and the metrics window leave to the font windows.
  virtual int FontStripWidth() const = 0;
  // The text field of the measurement bar.
  virtual int MeasureTextControl() const = 0;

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
  // --- the metrics editor and the Metrics Table: the window's menu, the accelerators
  // the main window takes back, Edit>Metrics Editor's command, the table's template.
  virtual UINT MetricsMenu() const { return 0; }
  virtual UINT MainAccelerators() const { return 128; }
  virtual UINT MetricsEditorCommand() const { return 32791; }
  virtual UINT MetricsTableTemplate() const { return 0; }
  // The name of the standard character layout (CHA) file in the data folder.
  virtual std::string StandardLayoutFile() const = 0;
  // The program's character layout (CHA) file; empty when there is none (the program
  // tells the user so when `tell` is set).
  virtual std::string ChaFilePath(bool tell) const {
    (void)tell;
    return std::string();
  }
  // The points the grey renderer takes: a character whose outline is no QK outline is
  // converted here (header of 17 floats, contour area and points, count). FALSE when it
  // cannot be shown.
  virtual bool GreyOutline(QKCharData* glyph, float* header, std::vector<std::int16_t>& area,
                           std::vector<short>& kinds, std::vector<float>& x, std::vector<float>& y,
                           int& count) const {
    (void)glyph, (void)header, (void)area, (void)kinds, (void)x, (void)y, (void)count;
    return true;
  }
  // The edits of a character's total width (field 0) or side bearing (1 left, 2 right),
  // of a kerning pair's value in a block of pair records, and of a report list's cell;
  // null when the program has none. The kerning, cell and ending edits are the shared
  // ones unless a program makes its own; the width edit writes through the program.
  virtual CWnd* OpenMetricEdit(const MetricsEditSpec& spec, QKCharData* glyph, int field, CFontDocument* doc) const {
    (void)spec, (void)glyph, (void)field, (void)doc;
    return nullptr;
  }
  virtual CWnd* OpenKerningEdit(const MetricsEditSpec& spec, HGLOBAL pairs, int pair) const;
  virtual CEdit* OpenCellEdit(const MetricsEditSpec& spec, int row, int column) const;
  // Ends (as a loss of the focus does) the open edits over a window.
  virtual void EndMetricsEdits(CWnd* owner) const;
  // Before the Metrics Table: the font's character windows close (each changed one
  // after its question); FALSE when one was cancelled.
  virtual bool CloseCharacterWindows(CView* fontView) const {
    (void)fontView;
    return true;
  }
};

// The model of the running program (none before it installs one).
FontModel* CurrentModel();
void InstallModel(FontModel* model);
// The running program's strip width and standard layout file (0 and empty without one).
int FontStripWidth();
std::string StandardLayoutFile();

}  // namespace editorkit

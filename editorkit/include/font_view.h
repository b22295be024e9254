// The font view both editors share: a windowless grid of cell records, one per position
// of the font's character index, in index order. The view paints the cells that are
// visible (each its border, then its client area), keeps the selection (one cell
// selected by a click, a set of cells for the font commands) and passes double clicks to
// the cell. What a program decides itself is asked through hooks: the character numbers
// of its font, how a cell's character is read and its outline drawn, how the grid fits
// its window, and the texts and library calls of the font commands.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "afx_frame.h"
#include "editor_model.h"

class KorrinFileAccessParam;
class QKCharData;
struct QKFontHeader;

namespace editorkit {

class CFontDocument;
class CFontView;

// One cell of the grid: an index position of the font. It has no window of its own (a
// large font builds none); its client area is the cell less its one-pixel border.
class CCharCell {
 public:
  CCharCell() = default;
  virtual ~CCharCell() = default;
  CCharCell(const CCharCell&) = delete;
  CCharCell& operator=(const CCharCell&) = delete;
  // Makes this the view's selected cell and repaints the old and the new one.
  void Refresh();
  // Paints the cell into dc, whose MM_TEXT origin is the cell's client top left: the
  // background, then the character as the view reads and draws it.
  virtual void OnPaint(CDC* dc);
  // White, or grey 192 while the cell is selected.
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  // What a double click does is the program's (the character's editor, or nothing).
  virtual void OnLButtonDblClk(UINT flags = 0, CPoint point = CPoint(0, 0));
  // The separator (the base line half a cell width above the bottom), the character's
  // number in red 7-point "Arial" below it, then the outline through the view's hook in
  // the isotropic mapping of the em onto the client width, y up from the base line.
  void DrawCell(CDC* dc, QKCharData* glyph);
  // The client rectangle: (s - 2) x ((int)(1.5 s) - 2) at (0, 0) for cells s wide.
  void GetClientRect(LPRECT rect) const;
  // Marks the cell for the next paint of the view (erase: its background too).
  void Invalidate(BOOL erase = TRUE);

  int m_bSelected = 0;
  int m_nCharIndex = -1;             // the index position, -1 until the view places it
  CFontView* m_pFontView = nullptr;  // the view that shows the cell
};

// The font view base: grid, selection, painting, and the commands on the whole font.
class CFontView : public CScrollView, public FontHost {
  DECLARE_DYNAMIC(CFontView)
 public:
  CFontView();
  ~CFontView() override;

  // The view's font document (null while it has none).
  CFontDocument* FontDocument() const;

  // --- what the program gives the grid
  // The character numbers of the font's index, in index order (the document's).
  virtual const std::vector<int>& CellNumbers() const;
  // A new cell record of the program's kind.
  virtual std::unique_ptr<CCharCell> MakeCell() = 0;
  // Reads the character at an index position into glyph through the document's file
  // library: 0, the library's status, or -1 when there is no such position.
  virtual int ReadCellGlyph(int position, QKCharData* glyph);
  // Draws the glyph's outline into the cell's isotropic mapping of the em (body units).
  virtual void DrawCellOutline(CDC* dc, QKCharData* glyph, int body) = 0;
  // Fits cell size and columns to the font and the window before every layout. By
  // default the columns follow the window's width.
  virtual void FitCellLayout();
  // The scroll sizes of the whole grid; by default the rows of cells, as wide as the
  // columns.
  virtual CSize GridExtent() const;
  // A cell leaves the grid (its character left the index, or the view goes).
  virtual void ForgetCell(CCharCell* cell);
  // A cell took a new index position (characters were added or removed before it).
  virtual void CellMoved(CCharCell* cell, int position) { (void)cell, (void)position; }

  // --- FontHost
  int CellCount() const override { return static_cast<int>(CellNumbers().size()); }
  bool HasFontWindow() const override { return m_hWnd != nullptr; }
  void SelectCell(int index) override;
  // The document's body size (0 when it has none).
  int FontBodySize() const override;
  CFontDocument* HostDocument() const override { return FontDocument(); }
  void OpenCharacterAt(int position) override;
  void RebuildCells() override;

  // --- the grid
  // The body size the cells map onto their width (15000 for a font without one).
  int CellBody() const;
  // The cell record of an index position (null outside the font).
  CCharCell* FontCell(int index);
  // The cell under a client point, or -1.
  int CellAt(CPoint p) const;
  // Cell i in view (whole-font) pixels, border included: s x (int)(1.5 s), moved right
  // by (i mod columns)(s - 1) and down by (int)((1.5 s - 1)(i div columns)).
  CRect CellRect(int index) const;
  // The cell's rectangle in client pixels (where it is drawn now).
  CRect CellClientRect(int index) const;
  // The view pixels shown now (the client rectangle at the scroll position).
  CRect VisibleRect() const;
  int CellHeight() const { return static_cast<int>(1.5 * m_cellSize); }
  // Where the glyph of a cell is drawn, in view pixels: x = 0 of the em at originX, the
  // base line at baselineY, pixelsPerUnit pixels a font unit.
  void GlyphPlacement(int index, double& originX, double& baselineY, double& pixelsPerUnit) const;
  // Marks a cell for the next paint.
  void InvalidateCell(int index, BOOL erase);
  // Fits the grid, brings the cells in line with the index and sets the scroll sizes.
  void Layout();
  // Scrolls so that the cell is in the window.
  void EnsureVisible(int index);
  // The cell of index position i after a character was added there, shown selected.
  CCharCell* AddCharacterCell(int index);
  // Arrow, page, Home and End keys move the selection; TRUE when the key was one.
  BOOL MoveSelection(UINT key);

  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnLButtonDblClk(UINT flags, CPoint p) override;

  // --- the font commands, with the program's library calls and texts
  // Writes the font file through the hook; a failure is reported with the status.
  // TRUE when the font was written.
  BOOL SaveFontFile(KorrinFileAccessParam* file, const std::function<int()>& flush);
  // The delete of the selected character (Delete and Backspace, File>Delete
  // Character): asks the hooks in this order and stops where one says no. TRUE when
  // the character was deleted.
  struct DeleteSteps {
    std::string selectFirst;   // no cell selected
    std::string closeFirst;    // the cell's character is open (empty: no such check)
    std::string question;      // Yes/No
    std::function<bool(int position)> isOpen;
    KorrinFileAccessParam* file = nullptr;
    // The library's delete of the character number: its status.
    std::function<int(int number)> remove;
    // The index read again from the file after the delete (also after a failure).
    std::function<void()> refreshIndex;
    // Before the index is read again: the editors of the deleted position go.
    std::function<void(int position)> closeEditors;
  };
  BOOL DeleteSelectedCharacter(const DeleteSteps& steps);
  // Window>Close All windows: from a character editor (the application's current view
  // is no font view) only that editor's frame closes; else every editor frame of the
  // font, a changed one after the question (its "%d" the character number): Cancel
  // stops, Yes saves first (a failed save stops). FALSE when the walk stopped.
  struct EditorWalk {
    CView* currentView = nullptr;  // the application's current view
    std::vector<CFrameWnd*> frames;
    std::string question;
    // The number of the frame's changed character, or -1 when it is unchanged.
    std::function<int(CFrameWnd*)> changed;
    std::function<bool(CFrameWnd*)> save;
    std::function<void(CFrameWnd*)> close;
  };
  BOOL CloseEditorFrames(const EditorWalk& walk);
  // Before an export, which reads the font from its file: changes not yet saved are
  // offered for saving. FALSE when the export should not go on.
  BOOL SaveChangesFirst(const std::function<void()>& save);

  // Selection: a click selects one cell, Ctrl adds or removes, Shift extends.
  std::set<int> m_selected;
  int m_anchor = -1;
  int m_cellSize = 72;  // cell width; the height is (int)(1.5 width)
  int m_columns = 1;
  CCharCell* m_pSelectedCell = nullptr;  // the cell a click or an editor selected
  int m_cellsDrawn = 0;   // cells drawn by the last paint
  int m_firstDrawn = -1;  // the first of them

 protected:
  // One record per cell, in index order (each stays at its address while its
  // character is in the font); TRUE when the cells were made anew.
  bool SyncCells();
  void ForgetAllCells();
  std::vector<CCharCell*> m_cells;

 private:
  std::map<int, std::unique_ptr<CCharCell>> m_cellsByNumber;
  std::vector<int> m_cellNumbers;  // the numbers the records were made for
  bool m_bLaidOut = false;
  bool m_bCellsRebuilt = false;  // since the last layout
};

// The Font Header dialog on a font header: on OK the values go into the header and the
// open font's header record in the file's buffer, and TRUE comes back (the caller marks
// its document modified). With nameRoom, a longer name is refused with a message and
// the dialog shown again; without (0), the name is cut to the header's field.
bool EditFontHeader(QKFontHeader& header, KorrinFileAccessParam* file, CWnd* parent, size_t nameRoom = 0);

}  // namespace editorkit

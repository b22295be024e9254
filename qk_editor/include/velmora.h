// Velmora, the QK editor: the application with its settings, the font document (one
// open QK record file or QI typeface), the font view of character cells, the font
// window and the main frame.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "afx_frame.h"
#include "file_access.h"
#include "qk_char_data.h"

// Resource ids.
constexpr UINT IDR_MAINFRAME = 128, IDR_VELMORTYPE = 129;
constexpr UINT ID_INDICATOR_CHAR = 59142, ID_INDICATOR_COUNT = 59143;
// Commands whose work belongs to later parts of the editor stay disabled (no handler).
constexpr UINT ID_FILE_IMPORT_FONT = 32771, ID_FILE_PREFERENCES = 32772, ID_TIP_OF_THE_DAY = 32773,
               ID_FONT_ADMIN = 32780, ID_FONT_METRICS = 32781, ID_EDIT_COPY_CHAR = 32782,
               ID_EDIT_DELETE_CHAR = 32783;

// The profile settings the program keeps (section "GuideLines" and "Settings").
struct VelmoraSettings {
  int IsXMinMaxSet = 0, IsYMinMaxSet = 0, IsBaseLineSet = 0, IsCrossCursorSet = 0, IsFrame15000Set = 0,
      IsSideBearingSet = 0, IsGridsSet = 0, IsFillDisplaySet = 0, IsLSBRSBGuideLineSet = 0, IsMarksSet = 0,
      GridSteps = 300, DisplayFrameSize = 15000, IsShiftVGuideLineSet = 1, ShiftStep = 15,
      iDisconnectorOverlap = 10, GuideLineAngle = 0, PolygonConer = 4, StarCorners = 5;
  bool operator==(const VelmoraSettings&) const = default;
};

class CVelmoraDoc;

class CVelmoraApp : public CWinApp {
  DECLARE_DYNAMIC(CVelmoraApp)
 public:
  CVelmoraApp();
  ~CVelmoraApp() override;
  // Start-up with a command line: resources, templates, main frame, settings; a file
  // name opens that font. FALSE when the main frame cannot be made.
  BOOL InitInstanceWith(int argc, const char* const* argv);
  BOOL InitInstance() override { return InitInstanceWith(0, nullptr); }
  int ExitInstance() override;

  void LoadSettings();
  void SaveSettings();
  // Opens a font by path: refused with the file-error message when the file cannot be
  // opened for exclusive writing (missing, read-only, or open elsewhere).
  CDocument* OpenDocumentFile(const char* path);
  void OnFileOpen();
  void OnAppAbout();

  VelmoraSettings m_settings;
  const VelmoraSettings m_factory{};
  int m_nFontsOpened = 0;
  BOOL m_bSettingsRead = FALSE;
  BOOL m_bArchiveDialog = FALSE;
  std::string m_strRegistryKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";
};

CVelmoraApp* VelmoraApp();

// The table of font-file unit numbers: documents take units from 99 downwards.
class CUnitTable {
 public:
  int Take();
  void Give(int unit);
  bool InUse(int unit) const { return m_used.count(unit) != 0; }

 private:
  std::set<int> m_used;
};
CUnitTable& UnitTable();

class CVelmoraDoc : public CDocument {
  DECLARE_DYNCREATE(CVelmoraDoc)
 public:
  CVelmoraDoc();
  ~CVelmoraDoc() override;
  BOOL OnOpenDocument(const char* path) override;
  // The framework's save of the document's own file: the font is saved in place by the
  // font library (never rewritten through an archive, so it is never emptied).
  BOOL OnSaveDocument(const char* path) override;
  void OnCloseDocument() override;
  // Save As through a reorganised copy: every character of the index written into a
  // new QK record file; onto the document's own file the copy is renamed over it.
  BOOL SaveFontAs(const std::string& target);
  void OnFileSaveAs();

  // The character numbers of the index, ascending.
  const std::vector<int>& Numbers() const { return m_numbers; }
  int HasCharacter(int number) const;
  // Reads character number into the glyph (FALSE when it is not in the font).
  BOOL ReadCharacter(int number, QKCharData& glyph);

  KorrinFileAccessParam m_file;
  QKFontHeader m_header{};
  HGLOBAL m_hIndex = nullptr;
  int m_nChars = 0;
  CSize m_sizeDocument{150000, 150000};
  int m_nUnit = 0;
  int m_lockFd = -1;  // holds the exclusive lock of a QK record file

 private:
  BOOL OpenFile(const std::string& path, int kind);
  void CloseFile();
  std::vector<int> m_numbers;
};

// The font view: one cell per character, in index order, rows of cells.
class CVelmoraView : public CScrollView {
  DECLARE_DYNCREATE(CVelmoraView)
 public:
  CVelmoraView();
  CVelmoraDoc* GetDocument() const { return static_cast<CVelmoraDoc*>(CView::GetDocument()); }
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

  int CellCount() const { return static_cast<int>(GetDocument() ? GetDocument()->Numbers().size() : 0); }
  // The cell under a client point, or -1.
  int CellAt(CPoint p) const;
  CRect CellRect(int index) const;  // in logical (scrolled) units
  void Layout();
  // Selection: a click selects one cell, Ctrl adds or removes, Shift extends.
  std::set<int> m_selected;
  int m_anchor = -1;
  int m_cellSize = 72;
  int m_columns = 1;
  int m_cellsDrawn = 0;  // cells drawn by the last paint
};

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  BOOL PreCreateWindow(CSize& size) override;
};

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  int OnCreate() override;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
};

namespace velmora {
// Registers the program's string table, menus, accelerators and tool bar.
void RegisterResources();
// Lays a QK record file of the given characters (simple box glyphs) at path.
}  // namespace velmora

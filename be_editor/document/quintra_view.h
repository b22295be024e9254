// Quintra's font window: the grid of the BE font's cells (the shared font view with
// BE cells drawn by Tamrix) and the commands of menu 129 on the whole font.
#pragma once
#include <memory>
#include <vector>

#include "font_sheet_print.h"
#include "font_admin_window.h"
#include "font_view.h"

class CQuintraDoc;
class CQuintraView;

namespace quintra {

// Commands and strings of the font window.
constexpr UINT ID_FILE_SELECT_CHARACTER = 32834, ID_FILE_DELETE_CHARACTER = 32838, ID_EDIT_CHANGE_FONT_HEADER = 194,
               ID_FILE_PRINTING_OPTION = 32849, IDD_PRINTING_OPTIONS_BE = 122, ID_PROOF_TOGGLE = 32851, ID_VIEW_FONT_ADMINISTRATION = 32785,
               ID_EDIT_METRICS_EDITOR = 32791, ID_WINDOW_CLOSE_ALL = 32792, ID_EDIT_METRICS_TABLE = 32797,
               ID_FILE_EXPORT_FONT = 32869, IDS_REALLY_DELETE_GLYPH = 172, IDS_CHARACTER_CHANGED = 32774;

// A cell of the font window: its character read from the open BE font at every paint.
class CCharCellWnd : public editorkit::CCharCell {
 public:
  // Selects the cell and opens its character editor.
  void OnLButtonDblClk(UINT flags = 0, CPoint point = CPoint(0, 0)) override;
  CQuintraView* View() const;

  CFrameWnd* m_pCharFrame = nullptr;  // the character's editor frame, or none
};

// Edit>Change Font Header of the font window and the character editors: the font's
// header in its dialog; TRUE after OK (the document is then modified).
BOOL ChangeFontHeader(CQuintraDoc* doc, CWnd* parent);

}  // namespace quintra

class CQuintraView : public editorkit::CFontView, public editorkit::FontSheetPrinter {
  DECLARE_DYNCREATE(CQuintraView)
 public:
  CQuintraView();
  ~CQuintraView() override;
  CQuintraDoc* GetDocument() const;

  // --- the grid's hooks: the cells read through Kerbol (the document's library)
  std::unique_ptr<editorkit::CCharCell> MakeCell() override;
  void DrawCellOutline(CDC* dc, QKCharData* glyph, int body) override;
  // 30 x 45 cells in 4 columns; 20 x 30 in 6 once (count div 4 + 1) x 45 passes 32767
  // (window coordinates are 16-bit). Fitted again at every change of the count.
  void FitCellLayout() override;
  // 100 wide, (count div columns + 1) rows of 1.5 cell widths high.
  CSize GridExtent() const override;
  // A cell that leaves the grid closes its character's editor.
  void ForgetCell(editorkit::CCharCell* cell) override;
  // The chooser's OK opens the character in its editor, as a double click on the cell.
  void ChooseCell(int index) override;
  // The main frame's chooser lets go of this font (it goes away).
  void ReleaseChooser();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnSetFocus() override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

  // --- other windows' calls
  quintra::CCharCellWnd* Cell(int index) { return static_cast<quintra::CCharCellWnd*>(FontCell(index)); }
  quintra::CCharCellWnd* AddCharacterCell(int position);
  void RemoveCharacterCell(int position);
  // Closes the font's character editors, each changed one after its question; FALSE
  // when one was cancelled.
  BOOL CloseCharacterEditors();
  int IsCharacterOpen(int position);

  // --- the commands of menu 129
  void OnFileSave();
  void OnFileSelectCharacter();
  void OnEditChangeFontHeader();
  void OnFileDeleteCharacter();
  void OnFilePrintingOption();
  void OnCommand32851();
  void OnWindowCloseAllWindows();
  void OnFileExportFont();

  // --- printing (quintra_view_print.cpp): File>Print, Print Preview and the shell's
  // print verb give the character sheets of the font, or of the proof text in its fonts.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void MapPrintCommands();
  const editorkit::PrintOptions* SheetOptions() const override;
  const editorkit::ProofText* SheetProof() const override;
  bool SheetPrintsProof() const override;
  CUnitPool& SheetUnits() const override;
  std::vector<editorkit::CFontDocument*> SheetDocuments() const override;
  void OpenSheetFont(KorrinFileAccessParam& file, QKFontHeader& header) override;
  void CloseSheetFont(KorrinFileAccessParam& file) override;
  int ReadSheetChar(KorrinFileAccessParam* file, int number, QKCharData& glyph) override;
  void DrawSheetChar(CDC* dc, QKCharData* glyph, int mode) override;
  void DrawSheetMarks(CDC* dc, QKCharData* glyph, float size) override;
  bool LeavesOutUnopenedFonts() const override { return true; }
  bool RoundsScaledBearings() const override { return true; }
  // Edit>Metrics Editor (Ctrl+K): the font's metrics window opened (the font
  // administration window closing first) or closed; Edit>Metrics Table.
  void OnEditMetricsEditor();
  void OnEditMetricsTable();
  CFrameWnd* MetricsFrame() const override { return m_pMetricsFrame; }
  void SetMetricsFrame(CFrameWnd* frame) override { m_pMetricsFrame = frame; }
  // View>Font Administration: opens the font administration window, or closes it.
  void OnViewFontAdministration();
  // --- the font administration window's side of the view
  void MakeCurrentFontView() override;
  CFrameWnd* AdminWindow() const override;
  void ToggleFontAdministration() override;
  void AdminWindowClosed(CFrameWnd* frame) override;

  CFrameWnd* m_pMetricsFrame = nullptr;
  CFrameWnd* m_pFontAdminFrame = nullptr;
};

#include "quintra_font_admin.h"

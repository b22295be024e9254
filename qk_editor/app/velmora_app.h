// Velmora, the QK editor: the application with its settings, the font document (one
// open QK record file or QI typeface), the font view of character cells, the font
// window and the main frame.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "afx_coll.h"
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_frame.h"
#include "app_commands.h"
#include "char_info_bar.h"
#include "editor_frames.h"
#include "editor_model.h"
#include "font_view.h"
#include "big_scroll_view.h"
#include "cell_edits.h"
#include "velmora_char_editor.h"
#include "velmora_dialogs.h"
#include "file_access.h"
#include "font_document.h"
#include "frame_dialogs.h"
#include "font_sheet_print.h"
#include "print_layout.h"
#include "printing_dialogs.h"
#include "qk_char_data.h"
#include "open_probe.h"
#include "raster_tables.h"
#include "select_character_dlg.h"
#include "splash_wnd.h"
#include "tool_palette_bar.h"
#include "unit_pool.h"
#include "velmora_preferences.h"
#include "velmora_settings.h"

// Resource ids.
constexpr UINT IDR_MAINFRAME = 128, IDR_VELMORTYPE = 129;
// Tip of the Day (added to the Help menu by the main frame).
constexpr UINT ID_TIP_OF_THE_DAY = 104;
// File>Preferences opens the Settings sheet on the application's values.
constexpr UINT ID_FILE_PREFERENCES = 32871;
// File>Import Font; Edit>Metrics Editor (the metrics window of the font, opened and
// closed) and Edit>Metrics Table. File>Export Font stays disabled (no handler).
constexpr UINT ID_FILE_IMPORT_FONT = 32806, ID_FONT_METRICS = 32791,
               ID_EDIT_METRICSTABLE = 32797, ID_FILE_EXPORTFONT = 32869;
// The font window's commands on the font and the selected character.
constexpr UINT ID_FILE_DELETECHAR = 32838;
constexpr UINT IDS_SELECT_CHARACTER_FIRST = 164, IDS_REALLY_DELETE = 174;
// Font > Autohint: the open QK font through the hinting engine into a QI typeface.
constexpr UINT ID_FONT_AUTOHINT = 32891;
// Font > TrueType Font from QI Typeface: the open QI typeface (with the KFM file beside
// it) through the TrueType run into an unhinted TrueType font beside it.
constexpr UINT ID_FONT_TRUETYPE = 32892;
// File>BE<->Marbec Bezier: the converter between BE fonts and the customer's glyph files.
constexpr UINT ID_FILE_MARBEC = 32893;
// Strings of the program's table used by the application.
constexpr UINT IDS_FILE_RASTER_MISSING = 157, IDS_CONFIRM_NEW_CHARACTER = 195, IDS_NEW_FONT = 197,
               IDS_NEW_CHARACTER = 198, IDS_NO_FONT_OPEN = 162, IDS_INDEX_OF_CHAR = 61448,
               IDS_NO_VALID_FORMAT = 61447, IDS_READ_ONLY_FILE = 629, IDS_HELP_MENU = 109,
               IDS_TIP_MENU_ITEM = 105;

class CVelmoraDoc;
class CVelmoraView;
class FontAdminFrm;

// The document template of the editor: one document type for the two font kinds,
// ".QK" (record file) and ".QI" (QI file).
class CVelmoraDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CVelmoraDocTemplate)
 public:
  using CMultiDocTemplate::CMultiDocTemplate;
  // The filter extension ".QK;.QI" is handed out as ".QK;*.QI" (the dialog filter
  // then reads *.QK;*.QI).
  BOOL GetDocString(CString& out, DocStringIndex index) const override;
  // An open document of exactly this path; else a native match on either extension
  // (without regard to case); else a foreign match.
  Confidence MatchDocType(const char* path, CDocument*& match) override;
};

// About: the program's name, version and legal notice.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_NAME = 1130, IDC_ABOUT_NOTICE = 1131;
class CAboutDlg : public editorkit::CAboutBox {
 public:
  CAboutDlg()
      : editorkit::CAboutBox(IDD_ABOUTBOX, IDC_ABOUT_NAME, IDC_ABOUT_NOTICE, "HVX Velmora Dedir", "HVX Velmora 2.7.0 Dedir",
                             "Copyright (C) Korrin. All rights reserved.") {}
};

namespace velmora {
// What the shared windows ask of the QK editor.
class VelmoraModel : public editorkit::FontModel {
 public:
  std::string ProgramName() const override;
  int ToolCount() const override;
  std::vector<CFrameWnd*> CharacterFrames() const override;
  const char* FontViewClass() const override { return "CVelmoraView"; }
  const char* CharEditorClass() const override { return "ViewCharEditor"; }
  UINT ResetViewCommand() const override { return 32773; }
  int FontStripWidth() const override { return 130; }
  int MeasureTextControl() const override;
  std::string StandardLayoutFile() const override { return "quintra.cha"; }
  UINT HelpMenuString() const override { return IDS_HELP_MENU; }
  UINT TipMenuString() const override { return IDS_TIP_MENU_ITEM; }
  UINT TipCommand() const override { return ID_TIP_OF_THE_DAY; }
  UINT SplashBitmap() const override { return 26634; }
  editorkit::SplashTexts Splash() const override;
  bool ActiveCharacterInfo(std::array<int, 10>& values) const override;
  void PaintCharacterPreview(CWnd* preview, CDC* dc) const override;
  void ReadCharacter(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override;
  void DrawCharacterOutline(CDC* dc, QKCharData* glyph, COLORREF color) const override;
  std::string MessageText(UINT id) const override;
  bool ArchiveDialogsEnabled() const override;
  // The metrics windows: menu 131, template 521, the edits of the value edits' unit.
  UINT MetricsMenu() const override { return 131; }
  UINT MainAccelerators() const override { return IDR_MAINFRAME; }
  UINT MetricsEditorCommand() const override { return ID_FONT_METRICS; }
  UINT MetricsTableTemplate() const override { return 521; }
  std::string ChaFilePath(bool tell) const override;
  CWnd* OpenMetricEdit(const editorkit::MetricsEditSpec& spec, QKCharData* glyph, int field,
                       editorkit::CFontDocument* doc) const override;
  bool CloseCharacterWindows(CView* fontView) const override;
};
}  // namespace velmora

// The printing dialogs' and the proof text's names as the editor's code uses them.
namespace velmora {
using editorkit::kMaxNumberDigits;
using editorkit::kMaxProofFonts;
using editorkit::kProofEntryRoom;
using editorkit::kProofTextBuffer;
using editorkit::MakeProofCharMap;
using editorkit::ProofCharMap;
using editorkit::ProofEntriesFromProperText;
using editorkit::ProofNumbersFromText;
using editorkit::RegisterPrintingDialogResources;
}  // namespace velmora

class CVelmoraApp : public CWinApp, public editorkit::RasterTables {
  DECLARE_DYNAMIC(CVelmoraApp)
 public:
  CVelmoraApp();
  ~CVelmoraApp() override;
  // Start-up with a command line: resources, templates, main frame, settings; a file
  // name opens that font. FALSE when the main frame cannot be made or the command line
  // ends the run.
  BOOL InitInstanceWith(int argc, const char* const* argv);
  BOOL InitInstance() override { return InitInstanceWith(0, nullptr); }
  int ExitInstance() override;
  // The splash window sees every message first; a paint goes on untranslated.
  BOOL PreTranslateMessage(MSG* msg) override;

  void LoadSettings();
  void SaveSettings();
  void SetFactoryDefaults();
  void ResetPrintOptions();
  BOOL IsArchiveDialogEnabled() const { return m_bArchiveDialog; }
  std::string GetCharListPath();
  void SetCharListPath(const std::string& path);
  std::string ShowChaFileMissing();

  // Opens a font by path: refused with the file-error message when the file cannot be
  // opened for exclusive writing (missing, read-only, or open elsewhere).
  CDocument* OpenDocumentFile(const char* path) override;
  void OnFileOpen();
  // File>Import Font: a TrueType or OpenType font into a new QK font (numbered through
  // "korrinotf.cha", with its KFM and TFM files beside it), which is then opened.
  void OnFileImportFont();
  void OnFileMarbec();
  void OnFileNew();
  void OnAppAbout();
  // File>Preferences: the Settings sheet on the application's display settings and
  // colours.
  void OnFilePreferences();
  void ShowTipOfTheDay();
  // Adds an empty character n to the font of the active font view and gives it a cell.
  // FALSE without an active font view.
  BOOL CreateCharacterWindow(int number);
  // What the shared application commands are made of in this program, and its answers
  // while they run.
  editorkit::AppCommandSpec CommandSpec() const;
  editorkit::AppCommandHost CommandHost();

  VelmoraSettings m_settings;   // the display settings block, live values
  VelmoraSettings m_factory;    // its factory values
  VelmoraColors m_colors;       // the colour block, live values
  VelmoraColors m_factoryColors;
  VelmoraPrintOptions m_print;
  // The font view's proof text settings: kept while the program runs, never stored.
  using ProofText = editorkit::ProofText;
  ProofText m_proof;
  VelmoraBackgrounds m_backgrounds;
  GuideLineList m_horzGuideLines;  // y positions
  GuideLineList m_vertGuideLines;  // x positions

  // Window tracking.
  CView* m_pActiveView = nullptr;
  CView* m_pActiveCharEditor = nullptr;
  CFrameWnd* m_pCurrentCharFrame = nullptr;
  std::vector<CFrameWnd*> m_charEditorList;
  CVelmoraView* m_pActiveFontView = nullptr;
  // The second em square of every character editor (View>Display), not saved.
  int m_bShowSecondEMSquare = 0;

  int m_nFontsOpened = 0;
  BOOL m_bSettingsRead = FALSE;
  BOOL m_bArchiveDialog = FALSE;
  std::string m_strChaPath;
  CVelmoraDocTemplate* m_pDocTemplate = nullptr;
  std::string m_strRegistryKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";
  CUnitTable* m_pUnitTable = nullptr;
  velmora::VelmoraModel m_model;  // installed while the application lives

 protected:
  void ReportRasterTableMissing(const std::string& path) override;

 private:
  // The rows of the settings: every key Velmora reads and writes, in its order.
  editorkit::SettingsTable SettingsRows();
};

CVelmoraApp* VelmoraApp();

// The unit table of the running application (a program-wide one without it).
CUnitTable& UnitTable();



namespace velmora {
// Lodrix's steps on a QK record file or a QI typeface.
class LodrixLibrary : public editorkit::RecordFontLibrary {
 public:
  LodrixLibrary();
  // A name ending in "QI" (any case) is a QI typeface, any other a record file.
  int ContainerKind(const std::string& path) const override;
  int Reload(KorrinFileAccessParam* file, QKFontHeader* header) const override;
  // Only a record file is held locked for writing.
  bool LocksFile(int kind) const override { return kind == KorrinFileAccessParam::kRecordFileQK; }
  std::string OpenFailure(const std::string& path, int kind, int status) const override;
  std::string Damage(const std::string& path, int kind) const override;
};
const LodrixLibrary& Lodrix();
}  // namespace velmora

class CVelmoraDoc : public editorkit::CFontDocument {
  DECLARE_DYNCREATE(CVelmoraDoc)
 public:
  CVelmoraDoc();
  ~CVelmoraDoc() override;
  BOOL OnOpenDocument(const char* path) override;
  // The framework's save of the document's own file: the font is saved in place by the
  // font library (never rewritten through an archive, so it is never emptied).
  BOOL OnSaveDocument(const char* path) override;
  // The character frames of the font ask their save question first (a Cancel stops the
  // close and clears m_bContinueClose), then the font's own question.
  BOOL SaveModified() override;
  // Save As through a reorganised copy: every character of the index written into a
  // new QK record file; onto the document's own file the copy is renamed over it. A QI
  // typeface saved under a QI name is copied whole.
  BOOL SaveFontAs(const std::string& target) override;
  void OnFileSaveAs();

  // Save onto the document's own file: a read-only font asks for another name.
  void OnFileSave();
  // A read-only font: says so and asks for another name to save the font under; TRUE
  // when the document's font can be written now (it was not read-only, or it was saved
  // under the name given and is open there).
  BOOL SaveUnderAnotherName();
  // Runs the two-pass autohinting of the converter on the font (a QK font) and writes
  // the QI typeface beside it (same title, extension "qi"). The engine's messages or the
  // path written are shown; the text is also the result (empty when nothing ran).
  std::string OnFontAutohint(bool show = true);
  std::string OnFontTrueType(bool show = true);

  // The last values of the Contouring dialog for this font: the six X distances, the six
  // Y distances, fx, fy, then "Cut Corners", "With Original Contour", "Remove Overlaps"
  // and "Keep Base Line" as 0.0 or 1.0 (two spare values follow).
  float m_contourParams[20] = {1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0};
  // The Improve Function settings while the program runs: the tolerances as the edits
  // "extrema:", "curves:", "double points:", "channel:", "peaks:" and "tiny contours:"
  // hold them, and the twenty check boxes in the order of their ids (1107 to 1126).
  float m_improveTolerances[6] = {15, 15, 15, 15, 5, 10};
  int m_improveChecks[20] = {};

 protected:
  void MakeEmptyCharacter(QKCharData& glyph, int number, int bodySize) override;
  void OnFontOpened() override;
  void OnFileOpened(const std::string& path, BOOL readOnly) override;
  QKFontHeader CopyHeader() const override;
};

// The font view: one cell per character, in index order, rows of cells. It scrolls in
// MM_TEXT over the whole font (the platform's scroll range holds any font), starting at
// the first character; the columns follow the window's width.
class CVelmoraView : public editorkit::CFontView, public editorkit::FontSheetPrinter {
  DECLARE_DYNCREATE(CVelmoraView)
 public:
  CVelmoraView();
  ~CVelmoraView() override;
  CVelmoraDoc* GetDocument() const { return static_cast<CVelmoraDoc*>(CView::GetDocument()); }
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnSetFocus() override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  // Window>Close All windows: closes the character windows of the font (each asks
  // about its changes; a Cancel stops).
  void OnWindowCloseAllWindows();
  // The cell record of an index position (null outside the font).
  CCharCellWnd* Cell(int index) { return static_cast<CCharCellWnd*>(FontCell(index)); }
  // The character frames open on this view's document, in the order they were opened.
  std::vector<ViewCharFrame*> CharacterFrames() const;
  // File>Select Character: shows the main frame's character chooser filled with the
  // font's characters.
  void OnFileSelectCharacter();
  // File>Save: writes the font file (a failure is reported).
  void OnFileSave();
  // File>Delete Character: as the Delete key.
  void OnFileDeleteCharacter();
  // File>Printing Option: the print settings of the font printout and the proof text.
  void OnFilePrintingOption();
  // --- printing (File>Print, Print Preview, the shell's direct print): proof sheets of
  // every character of the font, or of the proof text in its fonts.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  // The sheets' side of Velmora: its settings, unit table and documents, Lodrix's
  // read-only open of a QK font or QI typeface, Feylon's drawing.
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
  // Delete and Backspace delete the selected character after the question; TRUE when
  // the key was one of them.
  BOOL DeleteKey(UINT key);
  // Closes the character editors of the font (Window>Close All windows), each changed
  // one after its question; from an editor only that editor closes. FALSE when a
  // question was cancelled or a character could not be saved (the rest stay open).
  BOOL CloseCharacterWindows();
  // Takes the frame out of the application's list and destroys it.
  void CloseCharacterFrame(ViewCharFrame* frame);
  void MapFontCommands();

  // --- the grid's hooks: the QK font's cells read through Lodrix and drawn through
  // Feylon.
  std::unique_ptr<editorkit::CCharCell> MakeCell() override;
  int ReadCellGlyph(int position, QKCharData* glyph) override;
  void DrawCellOutline(CDC* dc, QKCharData* glyph, int body) override;
  // The editors of a cell that leaves lose it; an editor follows its cell's position.
  void ForgetCell(editorkit::CCharCell* cell) override;
  void CellMoved(editorkit::CCharCell* cell, int position) override;
  // Tells once that a character's record cannot be read.
  void ReportDamaged(int number, int status);
  // The font window's metrics editor while it is open (closed by a double click).
  CFrameWnd* m_pMetricsFrame = nullptr;
  CFrameWnd* MetricsFrame() const override { return m_pMetricsFrame; }
  void SetMetricsFrame(CFrameWnd* frame) override { m_pMetricsFrame = frame; }
  // Edit>Metrics Editor: opens the metrics window of the font, or closes it when it is
  // open.
  void OnEditMetricsEditor();
  // Edit>Metrics Table: closes the font's character windows (each asks about its
  // changes), then shows the table of the font's metrics.
  void OnEditMetricsTable();
  // File>Export Font: the font as it is on disk through the format converter's export
  // (its dialog, the font information pages and a listing window).
  void OnFileExportFont();
  // View>Font Administration: opens the font administration window of the font, or
  // closes it when it is open.
  void OnViewFontAdministration();
  FontAdminFrm* m_pFontAdminFrm = nullptr;
  // --- the font administration window's side of the view
  void MakeCurrentFontView() override;
  CFrameWnd* AdminWindow() const override;
  void ToggleFontAdministration() override;
  void AdminWindowClosed(CFrameWnd* frame) override;
  // Characters whose record could not be read (drawn crossed out), each reported once.
  std::set<int> m_damaged;
};

namespace velmora {
// The Font Header dialog on the document's header: on OK the values go into the header
// and the open font's header record, and the document is marked modified. TRUE on OK.
bool EditFontHeader(CVelmoraDoc* doc, CWnd* parent);
// L, CW, R, TW, C, P, XMin, XMax, YMin, YMax of a character.
using editorkit::CharInfoValues;
}  // namespace velmora

// The font window's frame: it enters the main frame's list of font windows while it
// lives.
class CChildFrame : public CFontFrame {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  BOOL PreCreateWindow(CSize& size) override;
  // The character frames of the font ask their save question first; a Cancel keeps
  // every window open.
  void OnClose() override;
};

// The "Tools" palette's commands: the 24 tools of the character editor (600 to 623).
constexpr UINT ID_TOOL_FIRST = 600, ID_TOOL_LAST = 623;

// The measurement read-out (dialog 134 "Measurment"): the current and the previous
// measured position, their difference, distance and angle, as texts.
constexpr UINT IDD_MEASUREMENT = 134;
class CMeasurementDlg : public editorkit::CMeasurementDlg {
  DECLARE_DYNAMIC(CMeasurementDlg)
 public:
  CMeasurementDlg() : editorkit::CMeasurementDlg(IDD_MEASUREMENT) {}
  // Takes the read-out texts of a previous and a current measured position; shown at
  // once while the window is visible.
  void SetReadout(const velmora::MeasuredPoint& previous, const velmora::MeasuredPoint& current);
};

// The point list (dialog 150 "XYK"): a table of the points of the character being
// edited (number, x, y, kind), filled by the editor's point-list command.
constexpr UINT IDD_XYK = 150;
constexpr int IDC_POINT_TABLE = 1084;
// The report list of the point list: owner-drawn rows highlighted across every column,
// cells of the focused row edited in place (never the first column).
class CPointTableCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CPointTableCtrl)
 public:
  // A row whose state image is not the checked one (2) ends with its selection cleared.
  void ResetRowState(int row);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // A click on a cell of the focused row edits it; any other click selects and focuses
  // the row.
  void OnLButtonDown(UINT flags, CPoint point) override;
  // The row and column under a client point (-1 each when none).
  int HitTestEx(CPoint point, int* column) const;
  // Starts editing one cell: the in-place edit (control 2000), or null when the column
  // is not there or narrower than 5 pixels.
  CEdit* EditSubLabel(int row, int column);
  // Invalidates the focused row and, without LVS_SHOWSELALWAYS, every selected row.
  void RepaintSelectedItems();
  // The end of an edit in place: a given text replaces the cell's.
  void OnEndLabelEdit(NMLVDISPINFO* info);
  void OnKillFocus(CWnd* newWnd) override;
  // The left edge of a column in client coordinates (the columns before it added to the
  // row's left edge).
  int ColumnLeft(int row, int column) const;
  int m_nHighlight = 1;  // the whole row is highlighted
};

// The in-place edit of a cell of the point table: Return stores the text, Escape keeps
// the cell as it was; the list's owner gets the end-label-edit notification when the
// edit loses the focus, then the edit goes.
constexpr UINT IDC_POINT_LABEL_EDIT = 2000;
class CPointLabelEdit : public editorkit::CCellEdit {
  DECLARE_DYNAMIC(CPointLabelEdit)
 public:
  CPointLabelEdit(int row, int column, CString text);
  int OnCreate() override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  int m_nItem = 0;
  int m_nSubItem = 0;
  CString m_strInitText;
  int m_bEscape = 0;

 private:
  CPointTableCtrl* m_pList = nullptr;
  bool m_bEnded = false;
};
class CXYKDlg : public CModelessFrameDlg {
  DECLARE_DYNAMIC(CXYKDlg)
 public:
  CXYKDlg() : CModelessFrameDlg(IDD_XYK) {}
  BOOL OnInitDialog() override;
  // Fills the table from m_pCharData.
  void FillPointList();
  QKCharData* m_pCharData = nullptr;
  CPointTableCtrl m_PointTable;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The character chooser on dialog 139 "Select Character"; OK opens the character
// through its cell.
constexpr UINT IDD_SELECT_CHARACTER = 139, ID_FILE_SELECT_CHARACTER = 32834, IDS_CHARACTER_NOT_FOUND = 166;

namespace velmora {
// The splash picture (bitmap 26634) and its size.
constexpr UINT kSplashBitmap = 26634;
using editorkit::kSplashHeight;
using editorkit::kSplashWidth;
// Registers the splash picture and the Tip of the Day's bulb (bitmap 102).
void RegisterStartupPictures();
}  // namespace velmora

// Bar identifiers (the command of the same number shows or hides the bar).
constexpr UINT ID_VIEW_DISPLAYBAR = 59396, ID_VIEW_TOOLPALETTE = 59397, ID_INDICATOR_POSITION = 32861,
               ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_NUM = 0xE702, ID_INDICATOR_SCRL = 0xE703,
               IDR_DISPLAYBAR = 195, IDR_TOOLPALETTE = 182, ID_VIEW_MEASUREBAR = 218, IDD_MEASURE_BAR = 157,
               ID_VIEW_BAR_NONE = 59398;
constexpr int IDC_MEASURE_TEXT = 1087;

class CMainFrame : public CEditorMainFrame {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  int OnCreate() override;

  CSelectCharacterDlg m_dlgSelectCharacter{IDD_SELECT_CHARACTER, IDS_CHARACTER_NOT_FOUND};
  CMeasurementDlg m_dlgMeasurement;
  CXYKDlg m_dlgXYK;
  CToolBar m_wndDisplayBar;
};

namespace velmora {
// Registers the program's string table, menus, accelerators, tool bar and dialogs.
void RegisterResources();
// The tool palette's image strip (bitmap 182): 24 images of 24 x 23 pixels in the
// palette's order; the display toolbar's (bitmap 195, 9 images of 24 x 23) and the
// standard toolbar's (bitmap 128, 4 images of 16 x 15).
void RegisterToolPaletteBitmap();
// The cursors of the character editor's tools.
void RegisterCursorResources();
// An empty glyph as File New makes it: no points, the given size as total width and
// right edge, left edge 0.
using editorkit::MakeEmptyGlyph;
// The shipped program: installs the desktop's dialogs and message boxes (the Qt UI
// services), starts the application with the command line and runs it to its end.
int RunProgram(int argc, char** argv);
// Why a font file cannot be opened, and whether it may only be read (the editors' shared
// checks).
using editorkit::IsReadOnlyFile;
using editorkit::OpenProblem;
// Lays a QK record file of the given characters (simple box glyphs) at path.
}  // namespace velmora

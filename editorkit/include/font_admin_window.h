// The font administration window of both editors: the open font (QK or BE, through the
// program's table of its kind) as a grid of 256 cells, one code
// page of a CHA layout table at a time, each cell a grey image of its character over a
// band with its number or name. Cells are selected with mouse and keys; the selection is
// copied, cut, pasted, merged and deleted through the kind's clipboard format
// ("QKFontAdmin", "BEFontAdmin") and clipboard font ("clipboard.qk", "clipboard.be"), and
// the code page is printed as one page.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_frame.h"
#include "program_helpers.h"
#include "dib.h"
#include "file_access.h"
#include "qk_char_data.h"
#include "editor_model.h"
#include "cha_list.h"
#include "ustral_run.h"

struct CompositeEntry;

namespace editorkit {
class CFontDocument;
class FontAdminFrm;
class CMergeCompositesDlg;
class CDataManagementDlg;
class CEpsOutputDlg;
class CMetricsDlg;
}  // namespace editorkit

// Command ids of the window (menu 129 and its popup menu).
constexpr UINT ID_VIEW_FONT_ADMINISTRATION = 32785, ID_EDIT_PASTE_BY_CHAR_NUMBER = 32866, ID_EDIT_MERGE = 32799,
               ID_FILE_DELETE_CHARACTER = 32838, ID_FONTADMIN_SELECT_ALL = 32771, ID_FONTADMIN_COPY = 57634,
               ID_FONTADMIN_CUT = 57635, ID_FONTADMIN_PASTE = 57637, ID_POPUP_COPY = 1001, ID_POPUP_PASTE = 1002;
// Strings of the window.
constexpr UINT IDS_CLIPBOARD_OPEN_FAILED = 113, IDS_CLIPBOARD_NO_DATA = 114, IDS_POPUP_COPY = 57638,
               IDS_POPUP_PASTE = 57639;
// The header controls.
constexpr UINT IDC_CHA_FILE_BUTTON = 9888, IDC_CODE_PAGE_LIST = 7888, IDC_NUMBER_DISPLAY_LIST = 7889,
               IDC_UNICODE_HIGH_LIST = 7890, IDC_UNICODE_LOW_LIST = 7891;

namespace editorkit {

// A CHA column key and the code-page name the window lists for it.
struct CodePageName {
  const char* key;
  const char* name;
};

// What a program gives the window's Batch menu for Merge Composites, Replace Base
// Characters, EPS Output and Import (Data Management): the kind's character read and
// write with their statuses, the program's dialogs, its EPS export and its command ids.
struct FontAdminBatchTable {
  // 0 when the character was read; a character the font does not hold is not 0.
  int (*readStatus)(KorrinFileAccessParam*, int, QKCharData*);
  // Writes the glyph as that character, replacing one of the same number.
  void (*save)(KorrinFileAccessParam*, int, QKCharData*);
  // The same into the buffer only (the status), and the flush of the buffer once the
  // import has written all its characters; null: every character is saved on its own.
  int (*write)(KorrinFileAccessParam*, int, QKCharData*);
  int (*flush)(KorrinFileAccessParam*);
  std::unique_ptr<CMergeCompositesDlg> (*mergeDialog)(CWnd* parent);
  std::unique_ptr<CDataManagementDlg> (*importDialog)(CWnd* parent);
  std::unique_ptr<CEpsOutputDlg> (*epsDialog)(CWnd* parent);
  // The installed export (null: EPS Output is disabled), and the point model it is
  // called with (0 QK fonts, 1 BE fonts).
  ustral::ExportEntry (*epsEntry)();
  int epsPointModel;
  UINT mergeCommand, replaceBaseCommand, epsCommand, importCommand;
};

// The command ids of the batch part, and the batch part of a program made from its
// dialog classes Merge, Import and Eps (derived from the shared ones).
struct BatchCommands {
  UINT merge, replaceBase, eps, import;
};
template <typename Merge, typename Import, typename Eps>
FontAdminBatchTable MakeBatchTable(int (*readStatus)(KorrinFileAccessParam*, int, QKCharData*),
                                   void (*save)(KorrinFileAccessParam*, int, QKCharData*),
                                   int (*write)(KorrinFileAccessParam*, int, QKCharData*),
                                   int (*flush)(KorrinFileAccessParam*), ustral::ExportEntry (*epsEntry)(),
                                   int epsPointModel, BatchCommands ids) {
  return {readStatus,
          save,
          write,
          flush,
          [](CWnd* parent) -> std::unique_ptr<CMergeCompositesDlg> { return std::make_unique<Merge>(parent); },
          [](CWnd* parent) -> std::unique_ptr<CDataManagementDlg> { return std::make_unique<Import>(parent); },
          [](CWnd* parent) -> std::unique_ptr<CEpsOutputDlg> { return std::make_unique<Eps>(parent); },
          epsEntry,
          epsPointModel,
          ids.merge,
          ids.replaceBase,
          ids.eps,
          ids.import};
}

// What one program's font kind gives the font administration window: a constant table.
struct FontAdminTable {
  // --- the file library of the kind (each step leaves its status in the access record)
  void (*openFont)(KorrinFileAccessParam*, QKFontHeader*);          // makes a missing file
  void (*openExisting)(KorrinFileAccessParam*, QKFontHeader*);      // never makes a file
  void (*index)(KorrinFileAccessParam*, QKFontHeader*, HGLOBAL*);
  void (*read)(KorrinFileAccessParam*, int, QKCharData*);
  // asNew 1: status 19 (nothing written) when the character exists.
  void (*saveNew)(int asNew, KorrinFileAccessParam*, int, QKCharData*, int* status, int* flushStatus);
  void (*remove)(KorrinFileAccessParam*, int);
  void (*close)(KorrinFileAccessParam*);
  int containerKind;  // of the clipboard font
  // --- the clipboard font's records: the record switch of the kind (command "read " or
  // "write"); the status.
  int (*records)(const char* command, int& unit, int& number, char* mode, std::int16_t* buffer, int& length,
                 float* header, std::int16_t* area, int& areaRoom, std::int16_t* points, int& pointRoom, short* kinds,
                 float* x, float* y, int& capacity);
  const char* headerName;     // the 10-character name field of the new file's header
  const char* recordKind;     // "qk", "be": the kind in the new file's header
  const char* recordFormat;   // "QK", "BE": what the file's diagnosis expects
  const char* clipboardFormat;  // "QKFontAdmin", "BEFontAdmin"
  const char* clipboardFile;    // "clipboard.qk", "clipboard.be" in the configuration folder
  // --- the code pages the window lists
  const CodePageName* codePages;
  int codePageCount;
  // --- the cell images: true when the kind's outlines (Bezier) are made special points
  // before they are drawn.
  bool bezierOutlines;
  // --- the frame's menu resource
  UINT frameResource;
  // --- the Batch menu's composites, EPS and import commands (null: not offered here)
  const FontAdminBatchTable* batch = nullptr;
  // --- the column names of the program's character layout (CHA) files; null: the
  // suite's own.
  const ChaKeyNames* layoutNames = nullptr;
};

}  // namespace editorkit

// Values the Batch commands remember while the program runs (shared by all font
// windows, not kept in the profile): Scale's factors in percent and origin choice (0
// centre of the character's box, 1 coordinate origin, 2 centre of the em square), the
// Italic and Rotate angles in whole degrees.
extern float g_fBatchScaleX, g_fBatchScaleY;
extern int g_nBatchScaleOrigin, g_nBatchItalicAngle, g_nBatchRotateAngle;

namespace fontadmin {
// The contouring mode of Batch>Contouring's switches: 1 + 10 x 3 with neither, 2 for
// cut corners, the "Remove Overlaps" value instead of 3 when it is on (11, 12, 31, 32).
int ContouringMode(int cutCorners, int removeOverlaps);
}  // namespace fontadmin

namespace fontadmin {
// Reads a character layout file with the program's column names; the reader's status.
std::int16_t ReadLayoutFile(const editorkit::FontAdminTable& kind, const char* path, CHALIST* table);
// Texts of the number display list, the digit lists and the label tables.
inline constexpr const auto& g_strNumberDisplay = editorkit::kNumberDisplayNames;
inline constexpr const auto& g_strHexDigit = editorkit::kHexDigitTexts;
const char* AnsiLabel(int code);       // the label of a code of code page 1252
const char* QuickDrawLabel(int code);  // the label of a Mac OS Roman code
// The code-page name of a CHA column key, or the key of a code-page name (the last match
// of the 46 entries wins); empty when the name is in neither column.
std::string MapCodePageName(const std::string& name);
// The same over a program's name table.
std::string MapCodePageName(const std::string& name, const editorkit::CodePageName* pairs, int count);
// The QK editor's table (23 pairs) and the BE editor's (25: the Uzbek columns too).
extern const editorkit::CodePageName kQkCodePages[23];
extern const editorkit::CodePageName kBeCodePages[25];

// A BodySize word as the font library reads it: 0 counts as 15000.
int BodySizeOf(std::int16_t word);
// The horizontal offset of a cell's grey image for a character of width W in a font
// of body size B (pixels; 0 for a full-width character, 16 for one of width 0).
int GlyphOffset(int B, int W);

// The grey image of a character for a cell of width by height pixels (the character
// scaled by 12000 / B, its base line D units above the box's bottom): levels 0 (white)
// to 15 (black), width x height of them row by row, and the palette of the levels.
// Empty (width 0) for a character without points.
struct GreyImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t red[16] = {}, green[16] = {}, blue[16] = {};
};
// The renderer's work arrays, kept from one cell to the next by a caller that draws many.
struct RenderWork;
struct RenderWorkDeleter {
  void operator()(RenderWork* work) const;
};
std::unique_ptr<RenderWork, RenderWorkDeleter> MakeRenderWork();
GreyImage RenderCellImage(const QKCharData& glyph, int B, int D, int width, int height, RenderWork* work = nullptr);


// The clipboard data of the "QKFontAdmin" format: the count, the path of the font
// copied from, the layout file of the copying window and the character numbers, in the
// class library's archive form (32-bit little-endian numbers; strings with a 1-byte
// length, or 0xFF and a 16-bit length, or 0xFF 0xFFFF and a 32-bit length).
struct ClipboardBlock {
  std::string sourcePath, layoutFile;
  std::vector<std::int32_t> numbers;
};
std::vector<std::uint8_t> EncodeClipboardBlock(const ClipboardBlock& block);
// False when the count or a string runs past the end of the data (or the count is
// negative): nothing is taken from such a block.
bool DecodeClipboardBlock(const std::uint8_t* data, std::size_t size, ClipboardBlock& block);

// The path of the clipboard font in the configuration folder ("clipboard.qk", or the
// table's file).
std::string ClipboardFilePath();
std::string ClipboardFilePath(const editorkit::FontAdminTable& table);

// A Bezier outline (BE kinds) as the special points the grey renderer draws, through
// work arrays of 30000 points: false (qk left empty) when the conversion fails.
bool BezierCellOutline(const QKCharData& be, QKCharData& qk);
}  // namespace fontadmin

// Rebuilds the clipboard font from the open font (its unit, mode and buffer): status 0
// written and closed; 1 the old file could not be removed, a record could not be
// written, or flushing or closing failed; 1000 no memory (or a path too long for the
// record routines); 1001 the new file could not be created. A character that cannot
// be read is left out (one message a call). Without a table: the QK kind.
void WriteClipboardFile(KorrinFileAccessParam* source, const std::int32_t* charNumbers, int count, int* status);
void WriteClipboardFile(const editorkit::FontAdminTable& table, KorrinFileAccessParam* source,
                        const std::int32_t* charNumbers, int count, int* status);

namespace editorkit {
// The QK kind's table (Lodrix, container kind 0, "QKFontAdmin", "clipboard.qk").
const FontAdminTable& QkFontAdminTable();

// The client window of the font administration frame: it hands its paints, input,
// scroll bar and control notifications to the frame.
class FontAdminClient : public CWnd {
 public:
  explicit FontAdminClient(FontAdminFrm* frame);
  void OnPaint(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonDblClk(UINT flags, CPoint p) override;
  void OnRButtonDown(UINT flags, CPoint p) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL OnCmdMsg(UINT id, UINT code) override;

 private:
  FontAdminFrm* m_pFrame;
};

// What an improver run of the Batch menu keeps for every character: the tolerance and
// check blocks the run was confirmed with and the three work arrays of the marks (120000
// bytes each).
struct BatchImproverWork {
  float tolerances[6] = {};
  int checks[20] = {};
  std::vector<float> markX = std::vector<float>(120000 / sizeof(float));
  std::vector<float> markY = std::vector<float>(120000 / sizeof(float));
  std::vector<int> markCode = std::vector<int>(120000 / sizeof(int));
};

class FontAdminFrm : public CMDIChildWnd {
  DECLARE_DYNAMIC(FontAdminFrm)
 public:
  // The message that closes the window after its font was lost.
  static constexpr UINT kCloseLostFont = 0x0400 + 117;
  // The window of one program's font kind (by default the QK kind's table).
  explicit FontAdminFrm(const FontAdminTable& table = QkFontAdminTable());
  ~FontAdminFrm() override;
  const FontAdminTable& Table() const { return m_table; }
  // Shows the font of the document through the font window that opened the window.
  virtual void Attach(CFontDocument* doc, FontHost* host);
  // The font window's document and view are going: the window forgets them.
  virtual void Detach();
  CFontDocument* Document() const { return m_pDocument; }
  FontHost* Host() const { return m_pHost; }
  // Creates the frame in the main window's MDI area (class name, style and rectangle
  // as the class library takes them; the frame places itself).
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent = nullptr,
              CCreateContext* context = nullptr);
  BOOL PreCreateWindow(CSize& size) override;
  int OnCreate() override;
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible) override;
  void OnClose() override { OnFileClose(); }
  BOOL DestroyWindow() override;

  // --- window, layout and scrolling
  void OnFileClose();
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd) override;
  void GetClientRect(LPRECT rect) const;

  int HasSelection() const;
  void ClearSelection();
  int CharExists(int charNumber) const;
  void GetCellRect(int cell, int& left, int& glyphBottom, int& right, int& top, int& bandBottom) const;
  void GetCellRowColumn(int cell, int& row, int& column) const;
  void InvalidateCell(int cell);
  // The cell under a client point, or 255 (the last cell tested) with hit false.
  int HitTest(CPoint p, bool& hit) const;

  // --- code tables and painting
  void LoadCodeTable(const std::string& chaPath, const std::string& columnKey);
  void OnPaint(CDC* dc) override;
  void DrawCell(CDC* dc, int cell);
  void DrawCellGlyph(CDC* dc, int left, int bottom, QKCharData* charData, int width, int height);
  void OnLoadChaFile();
  void OnSelchangeCombo7888();
  void OnSelchangeCombo7889();
  void OnSelchangeCombo7890();
  void OnSelchangeCombo7891();
  // The label of a cell by the number display choice; the page of the Unicode lists.
  std::string CellLabel(int cell, const std::string& display, int page) const;
  int CurrentPage() const;

  // --- selection, mouse and keys
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonDblClk(UINT flags, CPoint p) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnRButtonDown(UINT flags, CPoint p) override;
  void OnEditSelectAll();
  void OnViewFontAdministration();

  // --- clipboard, delete and merge
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditPasteByCharNumber();
  void OnEditMerge();
  void OnFileDeleteCharacter();
  // Copy and Cut: writes the clipboard font and returns the clipboard data.
  std::vector<std::uint8_t> StoreClipboard(BOOL cut, std::vector<int>* writtenNumbers = nullptr);
  // Paste (byNumber 0: into the selected cells; 1: under the characters' own numbers).
  void PasteFromBlock(const fontadmin::ClipboardBlock& block, int byNumber);
  void MergeFromBlock(const fontadmin::ClipboardBlock& block);
  // Closes and opens the document's font again (an existing file only) and rebuilds the
  // font view's cells. FALSE when the file could not be opened again: the user is told,
  // the document is left without an index and the window closes once the running
  // command is over (nothing more is written).
  BOOL ReopenFont(BOOL closeFirst = TRUE);

  // --- Batch: composites, EPS output and import (through the table's batch part)
  void OnBatchMergeComposites();
  void OnBatchReplaceBaseCharacters();
  void OnBatchEPSOutput();
  void OnBatchImport();
  // Builds and stores the composites the dialog names, then reopens the font.
  void MergeComposites(const CMergeCompositesDlg& dlg);
  // Puts each chosen entry's base contours into its composite (both must be in the font).
  void ReplaceBaseCharacters(const CompositeEntry* entries, int count);
  // Exports the characters the dialog chooses as EPS files beside the font (the font's
  // path without its extension as the base); the export's status.
  int ExportEps(const CEpsOutputDlg& dlg);
  // Runs the installed EPS export on the font with the handler's five buffers (two of
  // 2,000,000 bytes, two of 120,000 and one of 60,000) and ten work buffers of its own;
  // the export's status, or -1 when no export is installed.
  int RunQKtoEPS(const char* fontPath, const char* outputBase, float* params, int selection, int oneFile, int first,
                 int last, int overwrite, void* io, void* points, void* x, void* y, void* kinds);
  // Batch>Import after its dialog: copies from the dialog's source, or carries out the
  // run file it names.
  void ImportFromDialog(CDataManagementDlg& dlg);

  // --- printing
  void OnFilePrint();
  void PrintFontTable(CDC* dc, const CRect& drawRect);

  // --- the Batch menu: one operation over the characters of the selected cells, or over
  // every character of the font when no cell is selected.
  // The characters a batch run visits: the numbers of the selected cells in grid order
  // (a character two cells stand for comes twice; cells without a character number are
  // left out), or every character of the index in index order when no cell is selected.
  std::vector<int> BatchCharacters() const;
  // Reads each character of the run, hands it to the operation and writes it back
  // under its number, with the wait cursor shown. A character the font does not hold or
  // that cannot be read is skipped (nothing is written for it). Nothing is written into
  // a font open only for reading; a write that fails is told once. Returns the number of
  // characters written.
  int RunBatch(const std::function<void(QKCharData&)>& operation);
  void OnBatchScale();
  void OnBatchContouring();
  void OnBatchHiddenLine();
  void OnBatchImprover();
  void OnBatchItalic();
  void OnBatchRotate();
  void OnMirrorLeftRight();
  void OnMirrorTopBottom();
  // Batch>Metrics: side bearings and widths changed, imported or written to a file.
  void OnBatchMetrics();
  // The font's body size as the file library reads it (0 counts as 15000).
  int BatchBodySize() const;
  // The program's command ids of the outline members and Metrics, mapped to them.
  struct BatchCommandIds {
    UINT scale, contouring, hiddenLine, improver, italic, rotate, mirrorLeftRight, mirrorTopBottom, metrics;
  };
  void MapBatchCommands(const BatchCommandIds& ids);

 protected:
  // --- what each program's outline model gives the Batch menu.
  // Contouring's dialog started from the document's values: false when it was not
  // confirmed, else the parameter block (20 floats), the with-original flag and the mode.
  virtual bool AskContouring(float block[20], int& withOriginal, int& mode);
  // The contouring, the hidden-line operation (3 union, 0 intersection, 1 first minus
  // second, 2 second minus first) of the outline model on one character.
  virtual void ContourGlyph(QKCharData& glyph, float block[20], int withOriginal, int mode);
  virtual void HiddenLineGlyph(QKCharData& glyph, int mode);
  // The Improve Function dialog on the document's settings (written back after OK): the
  // operation on one character, or an empty one when the dialog was not confirmed.
  virtual std::function<void(QKCharData&)> AskImprover();
  // The program's Metrics dialog (its font files for "Copy from another font").
  virtual std::unique_ptr<CMetricsDlg> MakeMetricsDlg();

 public:

  int m_nLastCell = -1;
  int m_nAnchorCell = -1;
  CButton* m_pChaFileButton = nullptr;
  CComboBox* m_pCodePageCombo = nullptr;
  CComboBox* m_pNumberDisplayCombo = nullptr;
  CComboBox* m_pUnicodeHighCombo = nullptr;
  CComboBox* m_pUnicodeLowCombo = nullptr;
  std::string m_strChaFile;
  std::string m_strCodeColumn = "ANNumLat1";
  CPoint m_ptCursor{-1, -1};
  int m_bSelected[256] = {};
  int m_nCharNumber[256] = {};
  int m_bRepaint[256] = {};
  int m_nColumns = 16;
  int m_nVisibleRows = 16;
  int m_nRows = 16;
  int m_nTopRow = 0;
  UINT m_nClipboardFormat = 0;
  // Cut deletes only characters a complete write put into the clipboard font.
  int m_nLastClipboardStatus = -1;
  // The font file could not be opened again: the window refuses every change.
  bool m_bFontLost = false;

  std::unique_ptr<FontAdminClient> m_pClient;
  std::unique_ptr<fontadmin::RenderWork, fontadmin::RenderWorkDeleter> m_pRenderWork;

 private:
  void Layout(int cw, int ch);
  void Select(int cell, int value);
  void OpenCharacterOf(int number);
  void RebuildFontView();
  // The open documents of the font kind (the document template's, else this one).
  std::vector<CFontDocument*> OpenDocuments() const;
  // The clipboard font's file.
  std::string ClipboardPath() const;
  void MapBatchCommands();
  // TRUE (the user told that nothing is done) when the font is open only for reading,
  // or there is no font.
  bool RefuseReadOnly(const char* what);
  void ReadOrEmpty(int number, QKCharData& glyph);
  const FontAdminTable& m_table;
  CFontDocument* m_pDocument = nullptr;
  FontHost* m_pHost = nullptr;
  bool m_bClosing = false;
};

}  // namespace editorkit

// CZVXBaseDlg: the batch tool dialog of Tolvane, on the suite's batch tool dialog base.
// The steps of a batch keep the base's names: InitLoop begins the batch (codes 0 to 4),
// InitProcess prepares each file (0 to 6), ApplyZVX runs ProcessFile, ExitProcess and
// ExitLoop end the file and the batch; InterruptProcess asks whether to cancel,
// SetUpCancelButton and ResetCancelButton turn the run button into the cancel button
// and back, EnDaControls runs UpdateControls; Serialize keeps the dialog's sections in
// the program profile. What is this tool's own: the output paths of a file
// (BuildImportPaths), the rule that a check without corrections needs no output, the
// em-square of the selected fonts and the guide lines of a font.
#pragma once
#include "format_converter.h"
#include "gui_tool_dlg.h"

struct QKFontHeader;
class KorrinFileAccessParam;

class CZVXBaseDlg : public CGUIToolDlg {
  DECLARE_DYNAMIC(CZVXBaseDlg)
 public:
  CZVXBaseDlg(UINT templateId, CWnd* parent);
  // Whether another writer holds the file (its lock): such a target is not replaced.
  static bool HeldByWriter(const CString& path);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Quit: the settings are stored only when every control holds a valid value.
  void OnCancel() override;

  // --- the batch
  int InitLoop() override;
  int InitLoopMsgIDs() override;
  int InitProcOutFile() override;
  int ApplyZVX() override;
  void EnDaControls() override;
  // The Start button and dropped files run the import direction.
  void OnOK() override;
  void OnDropFiles(HDROP drop) override;

  // The per-file step of the base: the current input converted by the format converter,
  // in export mode into a TrueType, Type 1 or OpenType font after the export dialog (the
  // KFM and PAR files beside the input kept up to date), otherwise into a BE or QK font.
  // 0 success, 1 the layout table fails its checks, else the converter's status; quitting
  // the export dialog gives 0 and cancels the batch.
  virtual int ProcessFile();
  // The paths of an export: with a directory the output folder and file (".ttf", ".pfb",
  // ".otf", ".ttf" by format; none for another format); the layout table and key from the
  // layout selector; the KFM and PAR files beside the input. 0.
  virtual int BuildExportPaths(const CString* exportDirectory, int format);
  // A command file of the tool: this tool reads none (the overwrite and skip flags are
  // cleared).
  virtual int RunCommandFile(const CString& path);
  // "Delete": the selected target fonts and their companions.
  void DeleteFonts() { OnButtonDeleteFiles(); }
  // BE, QK and QI fonts take their ".kfm", ".tfm" and ".par" files along, PFA and PFB
  // fonts their ".afm" file; other formats and missing files none.
  std::vector<CString> CompanionFiles(const CString& path) override;
  // Fills the id table's listing texts for the coming batch.
  virtual void SetLogMessages();
  // The enabled state of the controls after every change of state.
  virtual void UpdateControls();
  // The target follows the source selection (nothing in the base).
  virtual void SyncTargetSelector() {}
  // The output path of the current input: the output folder and the input's title with
  // ".be" (first output format) or ".qk", or the one output file named; 0.
  virtual int BuildImportPaths();

  // --- font utilities
  // The body size of a BE or QK font file (a stored 0 reads as 15000), -1 when it is missing
  // or not such a font.
  int GetEmSize(CString path);
  // The body size all selected fonts share, 0 when they differ, -1 when it cannot be
  // told (no selection, a missing file).
  int GetCommonEmSize(CPathSelector* selector);
  // Baseline, cap height, x-height and descender of an open font (up to n values; count
  // receives how many): from 'H', 'x', 'p' where the font holds them, else from the
  // header. 1 when all three characters were read, 0 otherwise. qk picks the library.
  int GetGuideLines(KorrinFileAccessParam* access, QKFontHeader* header, float* values, int* count, int n,
                    int qk = 0);
  // The font kind of a file by its contents and name, as the format converter tells it
  // (1 BE, 2 QK, ...).
  int EvalFontFormat(CString path) override { return m_converter.EvalFontFormat(path); }
  // A double click on a file list: the selector's own step; a BE or QK font that it
  // left selected opens in its program.
  void OpenSelectedFont(CPathSelector* selector) { DoDblClickOnDirBox(selector); }

  // The dialog's format converter, writing into the dialog's listing.
  CZVXFormatConverter m_converter;

  // --- state of a batch
  int m_bCheckOnly = 1;
  // Export mode of the default step, and whether its export dialog is skipped for the
  // remaining files.
  int m_bExport = 0;
  int m_bSkipExportDialog = 0;
  // The companions of the input font (beside it) that an export reads and rewrites.
  CString m_strKfmPath, m_strParPath;
  // String ids of the default step's report lines (layout file, key, output folder,
  // export format); a line whose id is not positive is not written.
  int m_msgLayout = 106, m_msgKey = 107, m_msgOutDir = 108, m_msgFormat = -1;
  // The longest font name the export dialog is offered (the file title is cut).
  static constexpr int kMaxExportFontName = 27;
  int m_nLastResult = 0;
  int m_nAboutMenuId = 101;
  int m_nAboutDlgId = 100;
  // A report line of the default step: the string with its %1 filled, when the id is positive.
  void LogLine(int stringId, const char* argument);
  // The working copy of the font being corrected: the first reserved temporary file.
  const CString& WorkingFile() const { return m_strTmpFiles[0]; }
};

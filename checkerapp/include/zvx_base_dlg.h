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
  // The per-file step; the base's converts nothing and writes the paths.
  virtual int ProcessFile();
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
  // The body size of a BE font file (a stored 0 reads as 15000), -1 when it is missing
  // or not a BE font.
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
  int m_nLastResult = 0;
  int m_nAboutMenuId = 101;
  int m_nAboutDlgId = 100;
  // The working copy of the font being corrected: the first reserved temporary file.
  const CString& WorkingFile() const { return m_strTmpFiles[0]; }
};

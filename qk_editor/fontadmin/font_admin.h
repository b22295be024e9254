// Velmora's font administration window: the shared window on the QK kind's table, with
// the document and font view of the QK editor and the window's Batch menu.
#pragma once
#include <functional>
#include <vector>

#include "font_admin_window.h"

class CVelmoraDoc;
class CVelmoraView;

// The Batch menu of the window.
constexpr UINT ID_BATCH_SCALE = 32822, ID_BATCH_CONTOURING = 32802, ID_BATCH_HIDDEN_LINE = 32801,
               ID_BATCH_IMPROVER = 32870, ID_BATCH_ITALIC = 32823, ID_BATCH_ROTATE = 32824,
               ID_BATCH_MIRROR_LEFT_RIGHT = 32819, ID_BATCH_MIRROR_TOP_BOTTOM = 32821, ID_BATCH_METRICS = 32798,
               ID_BATCH_IMPORT = 32867;

using editorkit::FontAdminClient;

class FontAdminFrm : public editorkit::FontAdminFrm {
  DECLARE_DYNCREATE(FontAdminFrm)
 public:
  FontAdminFrm();
  // The window takes the QK editor's document and view (Attach of the shared window
  // with them).
  void Attach(editorkit::CFontDocument* doc, editorkit::FontHost* host) override;
  void Detach() override;

  void OnBatchImport();
  // Batch>Import (Data Management) after its dialog: copies from the dialog's source,
  // or carries out the run file it names.
  void ImportFromDialog(class CDataManagementDlg& dlg);
  // Batch>Merge Composites, Replace Base Characters and EPS Output.
  void OnBatchMergeComposites();
  void OnBatchReplaceBaseCharacters();
  void OnBatchEPSOutput();
  // Builds and stores the composites the dialog names, then reopens the font.
  void MergeComposites(const class CMergeCompositesDlg& dlg);
  // Runs the installed EPS export on the font with the handler's five buffers (two of
  // 2,000,000 bytes, two of 120,000 and one of 60,000) and ten work buffers of its own;
  // the export's status, or -1 when no export is installed.
  int RunQKtoEPS(const char* fontPath, const char* outputBase, float* params, int selection, int oneFile, int first,
                 int last, int overwrite, void* io, void* points, void* x, void* y, void* kinds);

  CVelmoraDoc* m_pFontDoc = nullptr;
  CVelmoraView* m_pFontView = nullptr;

 protected:
  // The QK outline model of the Batch menu: the QK contouring and hidden-line
  // operations, the improver on the QK checks, QK fonts to copy metrics from.
  bool AskContouring(float block[20], int& withOriginal, int& mode) override;
  void ContourGlyph(QKCharData& glyph, float block[20], int withOriginal, int mode) override;
  void HiddenLineGlyph(QKCharData& glyph, int mode) override;
  std::function<void(QKCharData&)> AskImprover() override;
  std::unique_ptr<editorkit::CMetricsDlg> MakeMetricsDlg() override;
};

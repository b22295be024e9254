// Velmora's font administration window: the shared window on the QK kind's table, with
// the document and font view of the QK editor and the window's Batch menu (its
// composites, EPS and import commands through the table's batch part).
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

namespace fontadmin {
// The contouring mode of Batch>Contouring's switches: 1 + 10 x 3 with neither, 2 for
// cut corners, the "Remove Overlaps" value instead of 3 when it is on (11, 12, 31, 32).
int ContouringMode(int cutCorners, int removeOverlaps);
}  // namespace fontadmin

// Values the Batch commands remember while the program runs (shared by all font
// windows, not kept in the profile): Scale's factors in percent and origin choice (0
// centre of the character's box, 1 coordinate origin, 2 centre of the em square), the
// Italic and Rotate angles in whole degrees.
extern float g_fBatchScaleX, g_fBatchScaleY;
extern int g_nBatchScaleOrigin, g_nBatchItalicAngle, g_nBatchRotateAngle;

using editorkit::FontAdminClient;

namespace velmora {
// The QK kind's table with Velmora's Batch dialogs, commands and EPS export.
const editorkit::FontAdminTable& FontAdminTable();
}  // namespace velmora

class FontAdminFrm : public editorkit::FontAdminFrm {
  DECLARE_DYNCREATE(FontAdminFrm)
 public:
  FontAdminFrm();
  // The window takes the QK editor's document and view (Attach of the shared window
  // with them).
  void Attach(editorkit::CFontDocument* doc, editorkit::FontHost* host) override;
  void Detach() override;

  // --- batch functions over the selected characters (all when none is selected)
  void OnBatchScale();
  void OnBatchContouring();
  void OnBatchHiddenLine();
  void OnBatchImprover();
  void OnBatchItalic();
  void OnBatchRotate();
  void OnMirrorLeftRight();
  void OnMirrorTopBottom();
  void OnBatchMetrics();
  // The characters a batch run visits: the numbers of the selected cells in grid order
  // (a character two cells stand for comes twice; cells without a character number are
  // left out), or every character of the index in index order when no cell is selected.
  std::vector<int> BatchCharacters() const;
  // Reads each character of the run, hands it to the operation and writes it back
  // under its number, with the wait cursor shown. A character the font does not hold or
  // that cannot be read is skipped (nothing is written for it). Nothing is written into
  // a font open only for reading. Returns the number of characters written.
  int RunBatch(const std::function<void(QKCharData&)>& operation);
  CVelmoraDoc* m_pFontDoc = nullptr;
  CVelmoraView* m_pFontView = nullptr;
};

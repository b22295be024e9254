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

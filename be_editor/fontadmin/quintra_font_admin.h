// Quintra's font administration window: the shared window over the BE kind's table with
// the Batch menu of the BE outline model (Mirvale's contouring, hidden-line operation and
// point checks; BE fonts to copy metrics from).
#pragma once
#include <functional>
#include <memory>

#include "font_admin_window.h"
#include "ustral_run.h"

class CQuintraDoc;

namespace quintra {

// The Batch menu of the window.
constexpr UINT ID_BATCH_SCALE = 32822, ID_BATCH_CONTOURING = 32802, ID_BATCH_HIDDEN_LINE = 32801,
               ID_BATCH_IMPROVER = 32807, ID_BATCH_ITALIC = 32823, ID_BATCH_ROTATE = 32824,
               ID_BATCH_MIRROR_LEFT_RIGHT = 32818, ID_BATCH_MIRROR_TOP_BOTTOM = 32814, ID_BATCH_METRICS = 32798;

// The BE kind's table of the window.
const editorkit::FontAdminTable& BeFontAdminTable();
// The window's Batch commands of composites, EPS output and import.
constexpr UINT ID_BATCH_MERGE_COMPOSITES = 520, ID_BATCH_REPLACE_BASE_CHARACTERS = 32804, ID_BATCH_EPS_OUTPUT = 32864,
               ID_BATCH_IMPORT = 32867;
// The EPS export Batch>EPS Output calls (the export library's by default; null disables
// the command); the entry installed before.
ustral::ExportEntry SetEpsExportEntry(ustral::ExportEntry entry);

// The contouring engine of Batch>Contouring (Mirvale's by default); a test may put
// another with the same block and modes in its place.
using ContouringEngine = void (*)(QKCharData* glyph, float* block, int withOriginal, int mode);
ContouringEngine& BatchContouringEngine();

// The improver on one character as Batch>Improver runs it: with position 19 of the check
// block set, the missing extremes are inserted first (Mirvale_SetExtrema with T1, the
// block's second tolerance), then Mirvale_ImproveBEPoints1 runs with position 19 cleared;
// otherwise the checks run with the block as it is. The three work arrays hold 120000
// bytes each.
void ImproveCharacter(QKCharData& glyph, const float tolerances[6], const int checks[20], float* markX, float* markY,
                      int* markCode);

class FontAdminFrm : public editorkit::FontAdminFrm {
  DECLARE_DYNCREATE(FontAdminFrm)
 public:
  FontAdminFrm();

 protected:
  bool AskContouring(float block[20], int& withOriginal, int& mode) override;
  void ContourGlyph(QKCharData& glyph, float block[20], int withOriginal, int mode) override;
  void HiddenLineGlyph(QKCharData& glyph, int mode) override;
  std::function<void(QKCharData&)> AskImprover() override;
  std::unique_ptr<editorkit::CMetricsDlg> MakeMetricsDlg() override;

 private:
  CQuintraDoc* QuintraDocument() const;
};

}  // namespace quintra

// Velmora's font administration window: the shared window with the QK editor's document
// and view, its Batch menu, and the font view's side of the window (its toggle, the
// current view, the close).
#include <algorithm>
#include <memory>
#include <vector>

#include "velmora_batch_composites.h"
#include "velmora_batch_import.h"
#include "velmora_batch_metrics.h"
#include "corvex_contouring.h"
#include "corvex_hidden_line.h"
#include "velmora_font_admin.h"
#include "lodrix.h"
#include "velmora_metrics_editor.h"
#include "parameter_dialogs.h"
#include "qk_checks.h"
#include "velmora_app.h"

// Supplies the shared font administration window with what is particular to this editor: the batch
// table, the dialogs that ask for parameters, and the Corvex calls that change a glyph. The Ask
// methods run a dialog once and return its settings, and the glyph operations then work on one
// character at a time. Contouring values last for a single run, while confirmed improver settings
// are written back to the document. The view's toggle creates and closes the window, and the
// pointers between the two are cleared on either side as it goes.
IMPLEMENT_DYNCREATE_IN(FontAdminFrm, editorkit, FontAdminFrm)

namespace {
// GetQKtoEPSEntry is passed as a function and not called here, so building this constant does not
// read the entry, which may be installed later. The four command ids go by position: merge,
// replace base characters, EPS output, import.
const editorkit::FontAdminBatchTable kBatch =
    editorkit::MakeBatchTable<CMergeCompositesDlg, CDataManagementDlg, CQKtoEPSDlg>(
        Lodrix_GetCharKXYStatus, Lodrix_SaveCharKXY, Lodrix_WriteCharKXYStatus, Lodrix_SaveFontStatus,
        velmora::GetQKtoEPSEntry, 0,
        {ID_BATCH_MERGE_COMPOSITES, ID_BATCH_REPLACE_BASE_CHARACTERS, ID_BATCH_EPS_OUTPUT, ID_BATCH_IMPORT});
}  // namespace

const editorkit::FontAdminTable& velmora::FontAdminTable() {
  // A function-local static, so the QK table is fetched at the first call and not during static
  // initialization. The reference returned stays valid for later windows.
  static const editorkit::FontAdminTable table = [] {
    editorkit::FontAdminTable t = editorkit::QkFontAdminTable();
    t.batch = &kBatch;
    return t;
  }();
  return table;
}

FontAdminFrm::FontAdminFrm() : editorkit::FontAdminFrm(velmora::FontAdminTable()) {
  MapBatchCommands({ID_BATCH_SCALE, ID_BATCH_CONTOURING, ID_BATCH_HIDDEN_LINE, ID_BATCH_IMPROVER, ID_BATCH_ITALIC,
                    ID_BATCH_ROTATE, ID_BATCH_MIRROR_LEFT_RIGHT, ID_BATCH_MIRROR_TOP_BOTTOM, ID_BATCH_METRICS});
}

void FontAdminFrm::Attach(editorkit::CFontDocument* doc, editorkit::FontHost* host) {
  // The shared window is attached first; the typed pointers are a second view of the same two
  // objects and own neither. A type that does not match gives null, which AskContouring and
  // AskImprover test for.
  editorkit::FontAdminFrm::Attach(doc, host);
  m_pFontDoc = dynamic_cast<CVelmoraDoc*>(doc);
  m_pFontView = dynamic_cast<CVelmoraView*>(host);
}

void FontAdminFrm::Detach() {
  // The typed pointers stay set while the shared Detach runs and are dropped after it.
  editorkit::FontAdminFrm::Detach();
  m_pFontDoc = nullptr;
  m_pFontView = nullptr;
}

// ------------------------------------------------------------------ the QK model's batch

bool FontAdminFrm::AskContouring(float block[20], int& withOriginal, int& mode) {
  if (!m_pFontDoc) return false;
  const float* p = m_pFontDoc->m_contourParams;
  CContouringDlg dlg(nullptr);
  // Pointer arrays let the loops below reach the dialog's separately named fields by index.
  float* x[6] = {&dlg.m_fContourX1, &dlg.m_fContourX2, &dlg.m_fContourX3,
                 &dlg.m_fContourX4, &dlg.m_fContourX5, &dlg.m_fContourX6};
  float* y[6] = {&dlg.m_fContourY1, &dlg.m_fContourY2, &dlg.m_fContourY3,
                 &dlg.m_fContourY4, &dlg.m_fContourY5, &dlg.m_fContourY6};
  // The document stores six x values, then six y values: for i = 2, X3 comes from p[2] and Y3 from
  // p[8].
  for (int i = 0; i < 6; ++i) *x[i] = p[i], *y[i] = p[6 + i];
  dlg.m_fFx = p[12];
  dlg.m_fFy = p[13];
  dlg.m_bCutCorners = static_cast<int>(p[14]);
  dlg.m_bWithOriginal = static_cast<int>(p[15]);
  dlg.m_bRemoveOverlaps = static_cast<int>(p[16]);
  // Any nonzero value ticks this box, whereas the casts above cut off fractions: 0.5 counts as set
  // here but as 0 there.
  dlg.m_bKeepBaseLine = p[17] != 0.0f ? 1 : 0;
  // On cancel the caller's block, withOriginal and mode are left as they were, so they may be used
  // only after a true result.
  if (dlg.DoModal() != IDOK) return false;
  // The confirmed values serve this run only; the document keeps its own.
  std::fill(block, block + 20, 0.0f);
  for (int i = 0; i < 6; ++i) block[i] = *x[i], block[6 + i] = *y[i];
  block[12] = dlg.m_fFx;
  block[13] = dlg.m_fFy;
  // The block's layout differs from the document's from here on: slot 16 holds the body size, not
  // the overlap flag. The cut-corner, overlap and original choices leave through mode and
  // withOriginal, and slots 14, 15, 18 and 19 stay zero.
  block[16] = static_cast<float>(BatchBodySize());
  block[17] = dlg.m_bKeepBaseLine ? 1.0f : 0.0f;
  mode = fontadmin::ContouringMode(dlg.m_bCutCorners, dlg.m_bRemoveOverlaps);
  withOriginal = dlg.m_bWithOriginal;
  return true;
}

void FontAdminFrm::ContourGlyph(QKCharData& g, float block[20], int withOriginal, int mode) {
  Corvex_Contouring(&g, block, withOriginal, mode);
}

void FontAdminFrm::HiddenLineGlyph(QKCharData& g, int mode) { Corvex_HiddeinLine(&g, mode); }

std::function<void(QKCharData&)> FontAdminFrm::AskImprover() {
  CVelmoraDoc* doc = m_pFontView ? m_pFontView->GetDocument() : m_pFontDoc;
  // An empty function means there is nothing to run. The caller must test for it, since calling an
  // empty std::function throws.
  if (!doc || !m_pFontDoc) return {};
  float* t = doc->m_improveTolerances;  // extrema, curves, double points, channel, peaks, tiny contours
  CImproveFunctionDlg dlg(nullptr);
  dlg.m_fExtrema = t[0];
  dlg.m_fCurves = t[1];
  dlg.m_fDoublePoints = t[2];
  dlg.m_fChannel = t[3];
  dlg.m_fPeaks = t[4];
  dlg.m_fTinyContours = t[5];
  // The dialog keeps its check boxes in another order than their ids.
  for (int i = 0; i < 20; ++i) dlg.m_bChecks[i] = doc->m_improveChecks[CImproveFunctionDlg::kCheckIds[i] - 1107];
  if (dlg.DoModal() != IDOK) return {};  // "Display only" changes nothing here
  // Reached only after OK, so a cancelled dialog leaves the document's tolerances and checks
  // unchanged.
  t[0] = dlg.m_fExtrema;
  t[1] = dlg.m_fCurves;
  t[2] = dlg.m_fDoublePoints;
  t[3] = dlg.m_fChannel;
  t[4] = dlg.m_fPeaks;
  t[5] = dlg.m_fTinyContours;
  // The document's slot is the control id less 1107, so a box with id 1110 belongs in slot 3
  // wherever it stands in the dialog's list. Loading and storing must use the same mapping.
  for (int i = 0; i < 20; ++i) doc->m_improveChecks[CImproveFunctionDlg::kCheckIds[i] - 1107] = dlg.m_bChecks[i];
  // Shared ownership keeps the settings and mark buffers alive after this method returns, and
  // copies of the returned function all use the same ones.
  auto work = std::make_shared<editorkit::BatchImproverWork>();
  // This order is not the document's: curves come before extrema here, so t[0] ends up in slot 1
  // and t[1] in slot 0.
  const float tolerances[6] = {dlg.m_fCurves, dlg.m_fExtrema, dlg.m_fDoublePoints,
                               dlg.m_fChannel, dlg.m_fPeaks,   dlg.m_fTinyContours};
  std::copy(tolerances, tolerances + 6, work->tolerances);
  std::copy(std::begin(doc->m_improveChecks), std::end(doc->m_improveChecks), work->checks);
  // The function captures only the work data, not the frame or document, so later changes to the
  // document's settings do not reach a run already prepared. The mark counter starts at zero for
  // each glyph.
  return [work](QKCharData& g) {
    int counter = 0;
    Corvex_ImproveBEPoints1(&g, work->tolerances, work->checks, work->markX.data(), work->markY.data(),
                            work->markCode.data(), &counter, 1, nullptr);
  };
}

std::unique_ptr<editorkit::CMetricsDlg> FontAdminFrm::MakeMetricsDlg() { return std::make_unique<CMetricsDlg>(nullptr); }

// ------------------------------------------------------------------ the font view's side

void CVelmoraView::MakeCurrentFontView() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this;
}

CFrameWnd* CVelmoraView::AdminWindow() const { return m_pFontAdminFrm; }

void CVelmoraView::AdminWindowClosed(CFrameWnd* frame) {
  // The comparison keeps a late notice from an earlier window from clearing the pointer to a newer
  // one.
  if (m_pFontAdminFrm == frame) m_pFontAdminFrm = nullptr;
}

void CVelmoraView::ToggleFontAdministration() { OnViewFontAdministration(); }

void CVelmoraView::OnViewFontAdministration() {
  if (!m_pFontAdminFrm) {
    CloseCharacterWindows();
    // The metrics editor closes first; kept open (its kerning question cancelled), the
    // command ends.
    if (CFrameWnd* metrics = m_pMetricsFrame) {
      // A frame that is not a MetricsFrmWnd is closed without being asked. The character windows
      // are already closed by now, even if the answer here is no.
      if (auto* m = dynamic_cast<MetricsFrmWnd*>(metrics); m && !m->CanClose()) return;
      m_pMetricsFrame = nullptr;
      metrics->OnClose();
    }
    auto* frame = new FontAdminFrm;
    if (!frame->Create(nullptr, "FontAdmin", WS_OVERLAPPED, CRect(0, 0, 0, 0), nullptr, nullptr)) {
      delete frame;
      return;
    }
    frame->InitialUpdateFrame(GetDocument(), TRUE);
    frame->Attach(GetDocument(), this);
    // Set only once the window exists and is attached. After a failed Create it is still null, so
    // the next command tries to open the window again.
    m_pFontAdminFrm = frame;
    frame->SetWindowText(GetDocument()->GetPathName());
    frame->m_pClient->Invalidate(TRUE);
  } else {
    FontAdminFrm* frame = m_pFontAdminFrm;
    // The local copy keeps the frame reachable while the view already counts it as gone, so a
    // toggle from here on would open a new window.
    m_pFontAdminFrm = nullptr;
    frame->OnFileClose();
  }
}

// Velmora's font administration window: the shared window with the QK editor's document
// and view, its Batch menu, and the font view's side of the window (its toggle, the
// current view, the close).
#include "batch_composites.h"
#include "batch_import.h"
#include "font_admin.h"
#include "lodrix.h"
#include "metrics_editor.h"
#include "velmora.h"

// Ties the shared font administration window to this editor's document and view. A table hands the
// window its Batch dialogs and Lodrix functions, and the constructor maps further Batch commands
// to member handlers. The view's toggle creates the window, attaches the document and itself, and
// keeps a pointer to it until it closes. Frame and view hold raw pointers to each other, so Detach
// clears the frame's side and AdminWindowClosed the view's.
IMPLEMENT_DYNCREATE_IN(FontAdminFrm, editorkit, FontAdminFrm)

namespace {
const editorkit::FontAdminBatchTable kBatch =
    editorkit::MakeBatchTable<CMergeCompositesDlg, CDataManagementDlg, CQKtoEPSDlg>(
        Lodrix_GetCharKXYStatus, Lodrix_SaveCharKXY, nullptr, nullptr, velmora::GetQKtoEPSEntry, 0,
        {ID_BATCH_MERGE_COMPOSITES, ID_BATCH_REPLACE_BASE_CHARACTERS, ID_BATCH_EPS_OUTPUT, ID_BATCH_IMPORT});
}  // namespace

const editorkit::FontAdminTable& velmora::FontAdminTable() {
  // Built once, on the first call. The lambda works on a copy of the QK table and replaces its
  // batch part, so the shared table keeps its own.
  static const editorkit::FontAdminTable table = [] {
    editorkit::FontAdminTable t = editorkit::QkFontAdminTable();
    t.batch = &kBatch;
    return t;
  }();
  return table;
}

FontAdminFrm::FontAdminFrm() : editorkit::FontAdminFrm(velmora::FontAdminTable()) {
  MapCommand(ID_BATCH_SCALE, 0, [this] { OnBatchScale(); });
  MapCommand(ID_BATCH_CONTOURING, 0, [this] { OnBatchContouring(); });
  MapCommand(ID_BATCH_HIDDEN_LINE, 0, [this] { OnBatchHiddenLine(); });
  MapCommand(ID_BATCH_IMPROVER, 0, [this] { OnBatchImprover(); });
  MapCommand(ID_BATCH_ITALIC, 0, [this] { OnBatchItalic(); });
  MapCommand(ID_BATCH_ROTATE, 0, [this] { OnBatchRotate(); });
  MapCommand(ID_BATCH_MIRROR_LEFT_RIGHT, 0, [this] { OnMirrorLeftRight(); });
  MapCommand(ID_BATCH_MIRROR_TOP_BOTTOM, 0, [this] { OnMirrorTopBottom(); });
  MapCommand(ID_BATCH_METRICS, 0, [this] { OnBatchMetrics(); });
}

void FontAdminFrm::Attach(editorkit::CFontDocument* doc, editorkit::FontHost* host) {
  editorkit::FontAdminFrm::Attach(doc, host);
  // The casts give null for a document or host of another type, so users of these members must
  // allow for null.
  m_pFontDoc = dynamic_cast<CVelmoraDoc*>(doc);
  m_pFontView = dynamic_cast<CVelmoraView*>(host);
}

void FontAdminFrm::Detach() {
  editorkit::FontAdminFrm::Detach();
  m_pFontDoc = nullptr;
  m_pFontView = nullptr;
}

// ------------------------------------------------------------------ the font view's side

void CVelmoraView::MakeCurrentFontView() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this;
}

CFrameWnd* CVelmoraView::AdminWindow() const { return m_pFontAdminFrm; }

void CVelmoraView::AdminWindowClosed(CFrameWnd* frame) {
  // A window other than the current one leaves the pointer alone.
  if (m_pFontAdminFrm == frame) m_pFontAdminFrm = nullptr;
}

void CVelmoraView::ToggleFontAdministration() { OnViewFontAdministration(); }

void CVelmoraView::OnViewFontAdministration() {
  if (!m_pFontAdminFrm) {
    CloseCharacterWindows();
    // The metrics editor closes first; kept open (its kerning question cancelled), the
    // command ends.
    if (CFrameWnd* metrics = m_pMetricsFrame) {
      // The question comes before anything of the metrics editor is touched, so a refusal leaves
      // it open and still known to the view.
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
    m_pFontAdminFrm = frame;
    frame->SetWindowText(GetDocument()->GetPathName());
    frame->m_pClient->Invalidate(TRUE);
  } else {
    FontAdminFrm* frame = m_pFontAdminFrm;
    // Cleared before the close, so an AdminWindowClosed call arriving meanwhile finds nothing left
    // to clear.
    m_pFontAdminFrm = nullptr;
    frame->OnFileClose();
  }
}

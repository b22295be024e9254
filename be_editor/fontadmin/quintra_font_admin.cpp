// Quintra's font administration window: the shared window over the BE kind's table
// (Kerbol, container kind 2, "BEFontAdmin", "clipboard.be", the code pages with the Uzbek
// columns, the cells drawn from the special points of the Bezier outlines) with the
// Batch menu of the BE outline model, and the font view's side of it (View>Font
// Administration toggles it).
#include "quintra_font_admin.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "be_checks.h"
#include "be_extrema.h"
#include "quintra_function_dialogs.h"
#include "be_hidden_line.h"
#include "be_records.h"
#include "char_functions.h"
#include "cha_table.h"
#include "quintra_small_dialogs.h"
#include "font_admin_composites.h"
#include "font_admin_window.h"
#include "kerbol.h"
#include "mirvale_contouring.h"
#include "quintra_batch_dialogs.h"
#include "ustral.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"

namespace quintra {
namespace {
// Adapts rwbbe_ to the record function the table expects: the kind is fixed to "be", and whatever
// the routine writes to spare is dropped. By the Fortran calling convention the trailing 5, 1 and
// 2 are the lengths of command, mode and "be", so command must point to at least five characters.
int BeRecords(const char* command, int& unit, int& number, char* mode, std::int16_t* buffer, int& length,
              float* header, std::int16_t* area, int& areaRoom, std::int16_t* points, int& pointRoom, short* kinds,
              float* x, float* y, int& capacity) {
  int status = 0, spare = 0;
  rwbbe_(command, unit, number, mode, "be", spare, buffer, length, header, area, areaRoom, points, pointRoom, kinds, x,
         y, capacity, status, 5, 1, 2);
  return status;
}
void BeRemove(KorrinFileAccessParam* file, int number) { Kerbol_DeleteCharStatus(file, number); }

// The export Batch>EPS Output calls (point model 1: it reads the BE font itself).
QKtoEPSEntry g_pEpsEntry = &qktoeps_interface;
// kBatch is given this function rather than the pointer's value, so an entry installed later by
// SetEpsExportEntry is found although the table is constant and built once.
QKtoEPSEntry EpsEntry() { return g_pEpsEntry; }

// The BE fonts' batch part: the export reads the font itself (point model 1).
const editorkit::FontAdminBatchTable kBatch =
    editorkit::MakeBatchTable<CMergeCompositesDlg, CDataManagementDlg, CBEtoEPSDlg>(
        Kerbol_GetCharKXYStatus, Kerbol_SaveCharKXY, Kerbol_WriteCharKXYStatus, Kerbol_SaveFontStatus, EpsEntry, 1,
        {ID_BATCH_MERGE_COMPOSITES, ID_BATCH_REPLACE_BASE_CHARACTERS, ID_BATCH_EPS_OUTPUT, ID_BATCH_IMPORT});
}  // namespace

// Hand the returned value back to a second call to restore the earlier export.
QKtoEPSEntry SetEpsExportEntry(QKtoEPSEntry entry) {
  QKtoEPSEntry before = g_pEpsEntry;
  g_pEpsEntry = entry;
  return before;
}

const editorkit::FontAdminTable& BeFontAdminTable() {
  // Two letters padded with zero bytes to eleven; static like the table, so that a pointer to it
  // kept there stays valid.
  static const char kName[11] = {'c', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The values are matched to the table's fields by position, so their order must follow its
  // declaration. The table is built at the first call, and later calls return the same object.
  static const editorkit::FontAdminTable table{Kerbol_OpenFont,
                                               Kerbol_OpenExistingFont,
                                               Kerbol_GetRecIndex,
                                               Kerbol_GetCharKXY,
                                               Kerbol_SaveCharKXY_New,
                                               BeRemove,
                                               Kerbol_CloseFont,
                                               KorrinFileAccessParam::kRecordFileBE,
                                               BeRecords,
                                               kName,
                                               "be",
                                               "BE",
                                               "BEFontAdmin",
                                               "clipboard.be",
                                               fontadmin::kBeCodePages,
                                               25,
                                               true,
                                               IDR_QUINTRATYPE,
                                               &kBatch,
                                               &cha_table_keys()};
  return table;
}

// Returns a reference to the one stored pointer, so assigning through it changes the engine for
// later characters; ContourGlyph looks it up again for each one.
ContouringEngine& BatchContouringEngine() {
  static ContouringEngine engine = Mirvale_Contouring;
  return engine;
}

void ImproveCharacter(QKCharData& glyph, const float tolerances[6], const int checks[20], float* markX, float* markY,
                      int* markCode) {
  // Works on copies: a batch run passes the same blocks for one character after another, and
  // clearing position 19 in the caller's block would drop the extrema step from the second
  // character on.
  float t[6];
  int c[20];
  std::copy(tolerances, tolerances + 6, t);
  std::copy(checks, checks + 20, c);
  int count = 0;
  if (c[19]) {
    Mirvale_SetExtrema(&glyph, t[1], markX, markY, markCode, &count, 1, nullptr);
    c[19] = 0;
  }
  // The second pass starts its marks from zero instead of carrying on from the number the extrema
  // pass left.
  count = 0;
  Mirvale_ImproveBEPoints1(&glyph, t, c, markX, markY, markCode, &count, 1, nullptr);
}

// ------------------------------------------------------------------ the window

IMPLEMENT_DYNCREATE_IN(FontAdminFrm, editorkit, FontAdminFrm)

FontAdminFrm::FontAdminFrm() : editorkit::FontAdminFrm(BeFontAdminTable()) {
  MapBatchCommands({ID_BATCH_SCALE, ID_BATCH_CONTOURING, ID_BATCH_HIDDEN_LINE, ID_BATCH_IMPROVER, ID_BATCH_ITALIC,
                    ID_BATCH_ROTATE, ID_BATCH_MIRROR_LEFT_RIGHT, ID_BATCH_MIRROR_TOP_BOTTOM, ID_BATCH_METRICS});
}

// Null when there is no document or it is of another class; the callers here test for that.
CQuintraDoc* FontAdminFrm::QuintraDocument() const { return dynamic_cast<CQuintraDoc*>(Document()); }

// Returns false without touching the outputs when there is no document or the dialog is cancelled.
// Entries of the block not set below stay zero, among them the last, which ContourGlyph reads as
// the failure report.
bool FontAdminFrm::AskContouring(float block[20], int& withOriginal, int& mode) {
  CQuintraDoc* doc = QuintraDocument();
  if (!doc) return false;
  const ContouringParams& p = doc->m_contouring;
  CContouringDlg dlg(nullptr);
  SetContouringFields(dlg, p);
  dlg.m_bKeepBaseLine = p.keepBaseLine != 0.0f ? 1 : 0;
  if (dlg.DoModal() != IDOK) return false;
  // The confirmed values serve this run only; the document keeps its own.
  std::fill(block, block + 20, 0.0f);
  // The X distances take entries 0 to 5 and the Y distances 6 to 11: for i = 2, DistX(2) goes to
  // block[2] and DistY(2) to block[8].
  for (int i = 0; i < 6; ++i) block[i] = *dlg.DistX(i), block[6 + i] = *dlg.DistY(i);
  block[12] = dlg.m_fFx;
  block[13] = dlg.m_fFy;
  block[16] = static_cast<float>(BatchBodySize());
  block[17] = dlg.m_bKeepBaseLine ? 1.0f : 0.0f;
  withOriginal = dlg.m_bWithOriginal ? 1 : 0;
  mode = editorkit::ContouringMode(dlg.m_bCutCorners, dlg.m_bRemoveOverlaps);
  return true;
}

void FontAdminFrm::ContourGlyph(QKCharData& glyph, float block[20], int withOriginal, int mode) {
  // A contouring that reports a failure in the block's last entry leaves the character
  // as it was read (it is written back unchanged).
  QKCharData before;
  before.CopyFrom(glyph);
  BatchContouringEngine()(&glyph, block, withOriginal, mode);
  if (block[19] != 0.0f) {
    // The arrays the engine left are released before the saved copy is taken back; the copy's own
    // arrays are freed below on both paths.
    glyph.FreeArrays();
    glyph.CopyFrom(before);
  }
  before.FreeArrays();
}

void FontAdminFrm::HiddenLineGlyph(QKCharData& glyph, int mode) {
  CQuintraDoc* doc = QuintraDocument();
  Mirvale_HiddenLine(&glyph, mode, doc ? &doc->m_header : nullptr);
}

// Returns an empty function when there is no document or the dialog is not confirmed. Otherwise
// the settings are stored in the document and the returned function improves one character per
// call.
std::function<void(QKCharData&)> FontAdminFrm::AskImprover() {
  CQuintraDoc* doc = QuintraDocument();
  if (!doc) return {};
  ImproveParams& kept = doc->m_improve;
  CImproveFunctionDlg dlg(nullptr);
  // The font keeps extrema before curves; the dialog's block has curves first.
  const float start[6] = {kept.tolerances[1], kept.tolerances[0], kept.tolerances[2],
                          kept.tolerances[3], kept.tolerances[4], kept.tolerances[5]};
  dlg.SetToleranceBlock(start);
  std::copy(kept.checks, kept.checks + 20, dlg.m_bChecks);
  if (dlg.DoModal() != IDOK) return {};  // "Display only" changes nothing here
  // Shared because the returned function outlives this call and may be copied; its copies use the
  // same settings and mark arrays.
  auto work = std::make_shared<editorkit::BatchImproverWork>();
  dlg.GetToleranceBlock(work->tolerances);
  // Copied in the dialog's order, then swapped back to the font's. With 0.5 for extrema and 2 for
  // curves the font keeps {0.5, 2} and the dialog gets {2, 0.5}; if curves become 3, {3, 0.5} is
  // copied and swapped to {0.5, 3}. The run's own block keeps the dialog's order, whose second
  // value ImproveCharacter uses for the extrema.
  std::copy(work->tolerances, work->tolerances + 6, kept.tolerances);
  std::swap(kept.tolerances[0], kept.tolerances[1]);
  // The document keeps the checks as the dialog holds them, so they can be loaded again next time;
  // ToCheckBlock fills the separate block that ImproveCharacter takes.
  std::copy(dlg.m_bChecks, dlg.m_bChecks + 20, kept.checks);
  dlg.ToCheckBlock(work->checks);
  return [work](QKCharData& g) {
    ImproveCharacter(g, work->tolerances, work->checks, work->markX.data(), work->markY.data(),
                     work->markCode.data());
  };
}

std::unique_ptr<editorkit::CMetricsDlg> FontAdminFrm::MakeMetricsDlg() {
  return std::make_unique<quintra::CMetricsDlg>(nullptr);
}

}  // namespace quintra

// ------------------------------------------------------------------ the font view's side

void CQuintraView::MakeCurrentFontView() {
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveFontView = this;
}

CFrameWnd* CQuintraView::AdminWindow() const { return m_pFontAdminFrame; }

void CQuintraView::AdminWindowClosed(CFrameWnd* frame) {
  // The comparison keeps a notice from one window from clearing the pointer to another.
  if (m_pFontAdminFrame == frame) m_pFontAdminFrame = nullptr;
}

void CQuintraView::ToggleFontAdministration() { OnViewFontAdministration(); }

void CQuintraView::OnViewFontAdministration() {
  if (CFrameWnd* open = m_pFontAdminFrame) {
    // Cleared before closing, so the view no longer refers to the frame while it goes away, and an
    // AdminWindowClosed call during the close finds nothing to clear.
    m_pFontAdminFrame = nullptr;
    if (auto* frame = dynamic_cast<editorkit::FontAdminFrm*>(open)) frame->OnFileClose();
    else open->OnClose();
    return;
  }
  // The character editors close first (a cancelled save question ends the command), then
  // the metrics editor.
  if (!CloseCharacterEditors()) return;
  if (CFrameWnd* metrics = m_pMetricsFrame) {
    // Forgotten before it is closed, as with the administration window above.
    m_pMetricsFrame = nullptr;
    metrics->OnClose();
  }
  auto* frame = new quintra::FontAdminFrm;
  if (!frame->Create(nullptr, "FontAdmin", WS_OVERLAPPED, CRect(0, 0, 0, 0), nullptr, nullptr)) {
    delete frame;
    return;
  }
  frame->InitialUpdateFrame(GetDocument(), TRUE);
  frame->Attach(GetDocument(), this);
  // Set only once the window exists: after a failed creation the member is still null, and the
  // next command tries to open again instead of closing.
  m_pFontAdminFrame = frame;
  frame->SetWindowText(GetDocument()->GetPathName());
  frame->m_pClient->Invalidate(TRUE);
}

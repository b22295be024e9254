// Quintra's font administration window: the shared window over the BE kind's table
// (Kerbol, container kind 2, "BEFontAdmin", "clipboard.be", the code pages with the Uzbek
// columns, the cells drawn from the special points of the Bezier outlines), and the font
// view's side of it (View>Font Administration toggles it).
#include "cha_table.h"
#include "be_records.h"
#include "be_small_dialogs.h"
#include "font_admin_composites.h"
#include "font_admin_window.h"
#include "quintra_batch_dialogs.h"
#include "ustral.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"

namespace quintra {
namespace {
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
QKtoEPSEntry EpsEntry() { return g_pEpsEntry; }

// The BE fonts' batch part: the export reads the font itself (point model 1).
const editorkit::FontAdminBatchTable kBatch =
    editorkit::MakeBatchTable<CMergeCompositesDlg, CDataManagementDlg, CBEtoEPSDlg>(
        Kerbol_GetCharKXYStatus, Kerbol_SaveCharKXY, Kerbol_WriteCharKXYStatus, Kerbol_SaveFontStatus, EpsEntry, 1,
        {ID_BATCH_MERGE_COMPOSITES, ID_BATCH_REPLACE_BASE_CHARACTERS, ID_BATCH_EPS_OUTPUT, ID_BATCH_IMPORT});
}  // namespace

QKtoEPSEntry SetEpsExportEntry(QKtoEPSEntry entry) {
  QKtoEPSEntry before = g_pEpsEntry;
  g_pEpsEntry = entry;
  return before;
}

const editorkit::FontAdminTable& BeFontAdminTable() {
  static const char kName[11] = {'c', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0};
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

}  // namespace quintra

// ------------------------------------------------------------------ the font view's side

void CQuintraView::MakeCurrentFontView() {
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveFontView = this;
}

CFrameWnd* CQuintraView::AdminWindow() const { return m_pFontAdminFrame; }

void CQuintraView::AdminWindowClosed(CFrameWnd* frame) {
  if (m_pFontAdminFrame == frame) m_pFontAdminFrame = nullptr;
}

void CQuintraView::ToggleFontAdministration() { OnViewFontAdministration(); }

void CQuintraView::OnViewFontAdministration() {
  if (CFrameWnd* open = m_pFontAdminFrame) {
    m_pFontAdminFrame = nullptr;
    if (auto* frame = dynamic_cast<editorkit::FontAdminFrm*>(open)) frame->OnFileClose();
    else open->OnClose();
    return;
  }
  // The character editors close first (a cancelled save question ends the command), then
  // the metrics editor.
  if (!CloseCharacterEditors()) return;
  if (CFrameWnd* metrics = m_pMetricsFrame) {
    m_pMetricsFrame = nullptr;
    metrics->OnClose();
  }
  auto* frame = new editorkit::FontAdminFrm(quintra::BeFontAdminTable());
  if (!frame->Create(nullptr, "FontAdmin", WS_OVERLAPPED, CRect(0, 0, 0, 0), nullptr, nullptr)) {
    delete frame;
    return;
  }
  frame->InitialUpdateFrame(GetDocument(), TRUE);
  frame->Attach(GetDocument(), this);
  m_pFontAdminFrame = frame;
  frame->SetWindowText(GetDocument()->GetPathName());
  frame->m_pClient->Invalidate(TRUE);
}

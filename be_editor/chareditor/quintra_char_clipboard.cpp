// Edit>Copy, Cut and Paste of Quintra's character editor: the wholly selected contours
// of the BE character under the format "QKCharacter" with the BE model's own MIME type,
// so Velmora's QK contours are never offered here. Repeated pastes step right and up by
// one paste offset each (BodySize x 0.02), unless Shift is held. A block is read whole
// and checked before the character changes: counts against its size, every contour a
// closed BE contour.
#include <algorithm>
#include <vector>

#include "afx_clipboard.h"
#include "afx_input.h"
#include "be_delete.h"
#include "clipboard_contours.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "editor_frames.h"
#include "glyph_header.h"
#include "heptal.h"
#include "quintra_char_editor.h"

namespace quintra {

namespace {
// The most points a character holds.
constexpr std::size_t kMaxPoints = 65535;
}  // namespace

void ViewCharEditor::MapClipboardCommands() {
  m_cfCharacter = platform::RegisterModelClipboardFormat("be", editorkit::kCharacterClipboardFormat);
  MapCommand(ID_EDIT_COPY, 0, [this] { OnEditCopy(); });
  MapCommand(ID_EDIT_CUT, 0, [this] { OnEditCut(); });
  MapCommand(ID_EDIT_PASTE, 0, [this] { OnEditPaste(); });
  for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT})
    platform::MapUpdateCommandUI(this, id,
                                 [this](CCmdUI* ui) { ui->Enable(Corvex_HasContourSelected(&m_CharData) ? TRUE : FALSE); });
  platform::MapUpdateCommandUI(this, ID_EDIT_PASTE,
                               [this](CCmdUI* ui) { ui->Enable(IsClipboardFormatAvailable(m_cfCharacter)); });
}

void ViewCharEditor::OnEditCopy() {
  m_nPasteCount = 0;
  editorkit::PutContoursOnClipboard(this, m_cfCharacter, IDS_CLIPBOARD_OPEN_FAILED,
                                    [this](CArchive& ar) { SerializeSelection(ar, 0); });
}

void ViewCharEditor::OnEditCut() {
  editorkit::PutContoursOnClipboard(this, m_cfCharacter, IDS_CLIPBOARD_OPEN_FAILED,
                                    [this](CArchive& ar) { SerializeSelection(ar, 1); });
  if (CEditorMainFrame* main = EditorMainFrame(); main && main->m_wndCharInfoBar.m_hWnd)
    main->m_wndCharInfoBar.UpdateInfo();
}

void ViewCharEditor::OnEditPaste() {
  editorkit::ReadContoursFromClipboard(this, m_cfCharacter, IDS_CLIPBOARD_OPEN_FAILED, IDS_CLIPBOARD_NO_DATA,
                                       [this](CArchive& ar) { SerializeSelection(ar, 0); });
  if (CEditorMainFrame* main = EditorMainFrame(); main && main->m_wndCharInfoBar.m_hWnd)
    main->m_wndCharInfoBar.UpdateInfo();
}

void ViewCharEditor::SerializeSelection(CArchive& ar, int cut) {
  if (ar.IsStoring()) {
    editorkit::WriteSelectedContours(ar, m_CharData);
    if (cut) {
      SaveUndoState();
      int mode = 0;
      Mirvale_DeletePoints(&m_CharData, &mode);
      Corvex_DeSelectAllPoints(&m_CharData);
      m_bModified = 1;
      Invalidate(TRUE);
      RefreshCharInfoPreview();
    }
    return;
  }
  // The block may come from another program: nothing is added unless all of it reads
  // and every contour is a BE contour the character can take.
  std::vector<editorkit::ClipboardContour> contours;
  bool ok = editorkit::ReadClipboardContours(ar, ar.GetFile()->GetLength(), contours);
  std::size_t points = static_cast<std::size_t>(std::max(0, m_CharData.PointCount()));
  for (const editorkit::ClipboardContour& c : contours) {
    if (!ok) break;
    ok = editorkit::IsBEContour(c);
    points += c.kinds.size();
  }
  if (!ok || points > kMaxPoints) {
    AfxMessageBox(IDS_CLIPBOARD_NO_DATA, MB_OK);
    m_bNoPasteOffset = 0;
    return;
  }
  SaveUndoState();
  Corvex_DeSelectAllPoints(&m_CharData);
  if (GetKeyState(VK_SHIFT) & 0x8000) {
    m_bNoPasteOffset = 1;
  } else {
    ++m_nPasteCount;
  }
  const float offset = m_bNoPasteOffset ? 0.0f : static_cast<float>(m_nPasteCount) * m_fPasteStep;
  const float lsb = static_cast<float>(editorkit::LeftSideBearing(m_CharData));
  // A character that never held a contour gets the empty contour area first.
  if (m_CharData.AreaLength() < 2) {
    std::int16_t empty[2] = {0, 2};
    Jorrel_UpdateContourHeader(&m_CharData, empty);
  }
  std::vector<CorvexContourPoints> added;
  added.reserve(contours.size());
  for (editorkit::ClipboardContour& c : contours) {
    const int m = static_cast<int>(c.kinds.size());
    for (int i = 0; i < m; ++i) {
      c.x[i] = c.x[i] + offset - lsb;
      c.y[i] = c.y[i] + offset;
    }
    added.push_back({c.kinds.data(), c.x.data(), c.y.data(), m});
  }
  // All in one append: the contours' nesting is worked out once, not once a contour.
  const int first = m_CharData.m_nContours;
  Corvex_AddContours(&m_CharData, added.data(), static_cast<int>(added.size()));
  for (int c = first; c < m_CharData.m_nContours; ++c) Corvex_SelectContour(&m_CharData, c);
  if (!contours.empty()) m_bModified = 1;
  Invalidate(TRUE);
  RefreshCharInfoPreview();
  m_bNoPasteOffset = 0;
}

}  // namespace quintra

// The character editor's clipboard: Select all points, Copy, Cut and Paste of the
// wholly selected contours under the format "QKCharacter", read and written through an
// archive on a shared memory block. Repeated pastes step right and up by one paste
// offset each, unless Shift is held.
#include <algorithm>

#include "afx_clipboard.h"
#include "afx_memfile.h"
#include "velmora_char_editor.h"
#include "char_geometry.h"
#include "velmora_character_clipboard.h"
#include "corvex_merge.h"
#include "glyph_header.h"
#include "heptal.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "velmora_font_admin.h"
#include "velmora_app.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

BOOL ViewCharEditor::HasSelection() { return Corvex_HasContourSelected(&m_CharData) ? TRUE : FALSE; }

void ViewCharEditor::OnEditSelectAllPoints() {
  Corvex_SelectAllPoints(&m_CharData);
  if (GetCurrentTool() == ID_TOOLS_ROTATE) {
    // As if the Rotate tool were chosen again: the frame takes in the whole character.
    OnToolCommand(ID_TOOLS_ROTATE);
  } else {
    Invalidate(TRUE);
  }
}

void ViewCharEditor::CopyToClipboard(int cut) {
  editorkit::PutContoursOnClipboard(this, m_cfCharacter, IDS_CLIPBOARD_OPEN_FAILED,
                                    [this, cut](CArchive& ar) { SerializeSelection(ar, cut); });
}

void ViewCharEditor::OnEditCopy() {
  m_nPasteCount = 0;
  CopyToClipboard(0);
}

void ViewCharEditor::OnEditCut() {
  CopyToClipboard(1);
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.UpdateInfo();
}

void ViewCharEditor::OnEditPaste() {
  editorkit::ReadContoursFromClipboard(this, m_cfCharacter, IDS_CLIPBOARD_OPEN_FAILED, IDS_CLIPBOARD_NO_DATA,
                                       [this](CArchive& ar) { SerializeSelection(ar, 0); });
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.UpdateInfo();
}

void ViewCharEditor::SerializeSelection(CArchive& ar, int cut) {
  if (ar.IsStoring()) {
    velmora::WriteSelectedContours(ar, m_CharData);
    if (cut) {
      // Every selected point goes, also those of contours not wholly selected.
      SaveUndoState();
      Corvex_DeleteQKSelPoints(&m_CharData);
      Corvex_DeSelectAllPoints(&m_CharData);
      Invalidate(TRUE);
    }
    return;
  }
  // The block may come from another program: its counts are checked against its size
  // before anything is added.
  std::vector<velmora::ClipboardContour> contours;
  if (!velmora::ReadClipboardContours(ar, ar.GetFile()->GetLength(), contours)) {
    AfxMessageBox(IDS_CLIPBOARD_NO_DATA, MB_OK);
    return;
  }
  SaveUndoState();
  Corvex_DeSelectAllPoints(&m_CharData);
  if (GetKeyState(VK_SHIFT) & 0x8000) {
    m_bPasteInPlace = 1;
  } else {
    ++m_nPasteCount;
  }
  const float offset = m_bPasteInPlace ? 0.0f : static_cast<float>(m_nPasteCount) * m_fPasteStep;
  const float lsb = static_cast<float>(velmora::LeftSideBearing(m_CharData));
  // All contours in one append. A contour the character cannot take (empty, not
  // starting with a start point, holding a second one, or beyond the 65535 points a
  // character holds) is left out.
  std::vector<short> kinds;
  std::vector<float> xs, ys;
  int added = 0;
  const std::size_t room = 65535 - static_cast<std::size_t>(m_CharData.PointCount());
  for (const velmora::ClipboardContour& contour : contours) {
    const std::size_t m = contour.x.size();
    if (m == 0 || contour.kinds[0] != kStartPoint || kinds.size() + m > room) continue;
    if (std::find(contour.kinds.begin() + 1, contour.kinds.end(), kStartPoint) != contour.kinds.end()) continue;
    kinds.insert(kinds.end(), contour.kinds.begin(), contour.kinds.end());
    for (std::size_t i = 0; i < m; ++i) {
      xs.push_back(contour.x[i] + offset - lsb);
      ys.push_back(contour.y[i] + offset);
    }
    ++added;
  }
  if (added > 0) {
    const int first = m_CharData.m_nContours;
    QKCharData pasted;
    const int n = static_cast<int>(kinds.size());
    GetMemory(&pasted.m_hX, n * sizeof(float));
    GetMemory(&pasted.m_hY, n * sizeof(float));
    GetMemory(&pasted.m_hKinds, n * sizeof(short));
    GetMemory(&pasted.m_hSelect, n * sizeof(int));
    {
      LockedArray<float> px(pasted.m_hX), py(pasted.m_hY);
      LockedArray<short> pk(pasted.m_hKinds);
      std::copy(xs.begin(), xs.end(), px.get());
      std::copy(ys.begin(), ys.end(), py.get());
      std::copy(kinds.begin(), kinds.end(), pk.get());
    }
    float header[17] = {};
    header[2] = 3, header[5] = 12, header[7] = static_cast<float>(n), header[16] = 1;
    header[12] = *std::min_element(xs.begin(), xs.end()), header[13] = *std::max_element(xs.begin(), xs.end());
    header[14] = *std::min_element(ys.begin(), ys.end()), header[15] = *std::max_element(ys.begin(), ys.end());
    header[10] = header[13] - header[12];
    Jorrel_UpdateCharHeader(&pasted, header);
    std::vector<std::int16_t> area(static_cast<std::size_t>(6 * added + 8), 0);
    const int capacity = static_cast<int>(area.size());
    int status = 0;
    fkhqk_(kinds.data(), xs.data(), ys.data(), n, area.data(), capacity, status);
    if (status == 0) {
      Jorrel_UpdateContourHeader(&pasted, area.data());
      Corvex_AddChar(&m_CharData, &pasted, 0, 0);
      for (int c = first; c < m_CharData.m_nContours; ++c) Corvex_SelectContour(&m_CharData, c);
    }
    pasted.FreeArrays();
  }
  Invalidate(TRUE);
  m_bPasteInPlace = 0;
}

void ViewCharEditor::MapClipboardCommands() {
  m_cfCharacter = RegisterClipboardFormat(velmora::kCharacterClipboardFormat);
  MapCommand(ID_EDIT_SELECTALL, 0, [this] { OnEditSelectAllPoints(); });
  MapCommand(ID_EDIT_COPY, 0, [this] { OnEditCopy(); });
  MapCommand(ID_EDIT_CUT, 0, [this] { OnEditCut(); });
  MapCommand(ID_EDIT_PASTE, 0, [this] { OnEditPaste(); });
  for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT})
    platform::MapUpdateCommandUI(this, id, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
  platform::MapUpdateCommandUI(this, ID_EDIT_PASTE,
                               [this](CCmdUI* ui) { ui->Enable(IsClipboardFormatAvailable(m_cfCharacter)); });
}

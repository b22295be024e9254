// The character editor's clipboard: Select all points, Copy, Cut and Paste of the
// wholly selected contours under the format "QKCharacter", read and written through an
// archive on a shared memory block. Repeated pastes step right and up by one paste
// offset each, unless Shift is held.
#include "afx_clipboard.h"
#include "afx_memfile.h"
#include "char_editor.h"
#include "character_clipboard.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "font_admin.h"
#include "velmora.h"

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
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
  HGLOBAL block = nullptr;
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
    SerializeSelection(ar, cut);
    ar.Flush();
    ar.Close();
    block = file.Detach();
  } catch (const CException&) {
    block = nullptr;
  }
  if (!block) return;
  if (!OpenClipboard(this)) {
    AfxMessageBox(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
    GlobalFree(block);
    return;
  }
  SetClipboardData(m_cfCharacter, block);
  CloseClipboard();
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
  if (!OpenClipboard(this)) {
    AfxMessageBox(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
  } else if (HGLOBAL h = GetClipboardData(m_cfCharacter); !h) {
    AfxMessageBox(IDS_CLIPBOARD_NO_DATA, MB_OK);
    CloseClipboard();
  } else {
    CSharedFile file;
    file.SetHandle(h, FALSE, FALSE);
    try {
      CArchive ar(&file, CArchive::load, 4096);
      SerializeSelection(ar, 0);
      ar.Close();
    } catch (const CException&) {
    }
    file.Detach();
    CloseClipboard();
  }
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
  for (velmora::ClipboardContour& contour : contours) {
    const int m = static_cast<int>(contour.x.size());
    if (m == 0) continue;
    for (int i = 0; i < m; ++i) {
      contour.x[i] = contour.x[i] + offset - lsb;
      contour.y[i] += offset;
    }
    const int before = m_CharData.m_nContours;
    Corvex_AddContour(&m_CharData, contour.kinds.data(), contour.x.data(), contour.y.data(), m);
    // A contour the character cannot take (no start point, no room) is left out.
    if (m_CharData.m_nContours > before) Corvex_SelectContour(&m_CharData, m_CharData.m_nContours - 1);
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

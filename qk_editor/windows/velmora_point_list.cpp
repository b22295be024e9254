// The point list of the main window: the points of the edited character in a table.
#include <algorithm>
#include <cstdio>

#include "velmora_char_editor.h"
#include "heptal.h"
#include "velmora_app.h"

// Fills a table in the main window's point dialog with the number, position and kind of each point
// of a character. ViewCharEditor::OnViewPointList points the dialog at the editor's character
// data, shows it and calls FillPointList, which reads the four parallel arrays and writes
// formatted copies into the rows. A later change of the character therefore appears only after
// another fill.
IMPLEMENT_DYNAMIC(CPointTableCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CXYKDlg, CModelessFrameDlg)

void CPointTableCtrl::ResetRowState(int row) {
  // The state image index sits in bits 12 to 15: 0x2000 shifted by 12 gives 2.
  if ((GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) != 2) {
    SetItemState(row, LVIS_DROPHILITED, LVIS_SELECTED);
    SetItemState(row, INDEXTOSTATEIMAGEMASK(1), LVIS_SELECTED);
  }
}

void CXYKDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_POINT_TABLE, m_PointTable); }

BOOL CXYKDlg::OnInitDialog() {
  CModelessFrameDlg::OnInitDialog();
  // The table draws its rows itself.
  m_PointTable.ModifyStyle(0, LVS_OWNERDRAWFIXED);
  // FillPointList writes to these columns by index, so their order must match it.
  m_PointTable.InsertColumn(0, "Points", LVCFMT_RIGHT, 80, 0);
  m_PointTable.InsertColumn(1, "X", LVCFMT_RIGHT, 60, 1);
  m_PointTable.InsertColumn(2, "Y", LVCFMT_RIGHT, 60, 2);
  m_PointTable.InsertColumn(3, "K", LVCFMT_LEFT, 120, 3);
  // A click in the table changes nothing.
  MapNotify(IDC_POINT_TABLE, NM_CLICK, [](NMHDR*, LRESULT* result) { *result = 0; });
  return TRUE;
}

void CXYKDlg::FillPointList() {
  // Cleared before the checks, so a missing or empty character leaves an empty table instead of
  // the previous points.
  m_PointTable.DeleteAllItems();
  if (!m_pCharData) return;
  const int n = static_cast<std::uint16_t>(m_pCharData->m_header[7]);
  if (n <= 0 || !m_pCharData->m_hX || !m_pCharData->m_hY || !m_pCharData->m_hKinds || !m_pCharData->m_hSelect) return;
  // The shortest array limits the rows: if the header counts 10 points but the X block holds 32
  // bytes, there are at most 8.
  const SIZE_T have = std::min({GlobalSize(m_pCharData->m_hX) / sizeof(float), GlobalSize(m_pCharData->m_hY) / sizeof(float),
                                GlobalSize(m_pCharData->m_hKinds) / sizeof(short),
                                GlobalSize(m_pCharData->m_hSelect) / sizeof(int)});
  const int count = static_cast<int>(std::min<SIZE_T>(static_cast<SIZE_T>(n), have));
  char text[48];
  // The rows are made first, as SetItemText below can only fill rows that exist.
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "Point (%d)", i);
    m_PointTable.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, text, INDEXTOSTATEIMAGEMASK(1),
                            LVIS_STATEIMAGEMASK, 0, 0);
  }
  // The arrays through the memory library's shared pointers, which are put back
  // afterwards: nothing keeps pointing at the glyph once the table is filled.
  float* const savedX = pfx;
  float* const savedY = pfy;
  short* const savedK = pk;
  int* const savedS = pbSelect;
  {
    HandleClass hx(m_pCharData->m_hX, 1), hy(m_pCharData->m_hY, 1), hk(m_pCharData->m_hKinds, 1),
        hs(m_pCharData->m_hSelect, 1);
    pfx = static_cast<float*>(hx.Lock());
    pfy = static_cast<float*>(hy.Lock());
    pk = static_cast<short*>(hk.Lock());
    pbSelect = static_cast<int*>(hs.Lock());
    for (int i = 0; i < count; ++i) {
      if (pbSelect[i] != 0) {
        m_PointTable.SetTextColor(RGB(255, 0, 0));
        m_PointTable.ResetRowState(i);
      }
      // Rounded to a whole number for display and padded to six characters; the glyph keeps its
      // fraction.
      std::snprintf(text, sizeof text, "%6.0f", pfx[i]);
      m_PointTable.SetItemText(i, 1, text);
      std::snprintf(text, sizeof text, "%6.0f", pfy[i]);
      m_PointTable.SetItemText(i, 2, text);
      // A kind outside 12 to 15 leaves the cell blank.
      const char* kind = pk[i] == 12   ? "Start Point"
                         : pk[i] == 13 ? "Corner Point"
                         : pk[i] == 14 ? "Curve Point"
                         : pk[i] == 15 ? "Tangent Point"
                                       : "";
      m_PointTable.SetItemText(i, 3, kind);
    }
  }
  pfx = savedX;
  pfy = savedY;
  pk = savedK;
  pbSelect = savedS;
}

void ViewCharEditor::OnViewPointList() {
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!main) return;
  // The dialog belongs to the main frame, so editors share it and it shows the character of the
  // one whose command ran last.
  CXYKDlg& dlg = main->m_dlgXYK;
  dlg.m_pCharData = &m_CharData;
  if (!m_bEditCoordinate) {
    m_bEditCoordinate = 1;
    dlg.ShowWindow(SW_SHOWNORMAL);
    dlg.FillPointList();
  } else {
    m_bEditCoordinate = 0;
    dlg.ShowWindow(SW_HIDE);
  }
}

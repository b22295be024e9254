// Quintra's font window: the shared grid over the BE font, its cells read through
// Kerbol and drawn through Tamrix, and the commands of menu 129 on the whole font.
#include "quintra_view.h"

#include "tamrix.h"

using editorkit::CFontView;
IMPLEMENT_DYNCREATE(CQuintraView, CFontView)

namespace {
const std::vector<int> kNoNumbers;
}  // namespace

CQuintraView* quintra::CCharCellWnd::View() const { return static_cast<CQuintraView*>(m_pFontView); }

void quintra::CCharCellWnd::OnLButtonDblClk(UINT, CPoint) { Refresh(); }

CQuintraView::CQuintraView() = default;
CQuintraView::~CQuintraView() { ForgetAllCells(); }

CQuintraDoc* CQuintraView::GetDocument() const { return nullptr; }

const std::vector<int>& CQuintraView::CellNumbers() const { return kNoNumbers; }

std::unique_ptr<editorkit::CCharCell> CQuintraView::MakeCell() { return std::make_unique<quintra::CCharCellWnd>(); }

int CQuintraView::ReadCellGlyph(int, QKCharData*) { return -1; }

void CQuintraView::DrawCellOutline(CDC* dc, QKCharData* glyph, int body) {
  Tamrix_DisplayOrgBeChar(dc, glyph, 1, 0.0f, body);
}

void CQuintraView::FitCellLayout() {
  m_cellSize = 30;
  m_columns = 4;
}

CSize CQuintraView::GridExtent() const {
  return CSize(100, static_cast<LONG>((CellCount() / m_columns + 1) * m_cellSize * 1.5));
}

int CQuintraView::FontBodySize() const { return 0; }
void CQuintraView::ForgetCell(editorkit::CCharCell* cell) { CFontView::ForgetCell(cell); }

void CQuintraView::OnInitialUpdate() { Layout(); }
void CQuintraView::OnUpdate(CView*, LPARAM, CObject*) { Layout(); }
void CQuintraView::OnSetFocus() {}
void CQuintraView::OnKeyDown(UINT, UINT, UINT) {}

quintra::CCharCellWnd* CQuintraView::AddCharacterCell(int position) {
  return static_cast<quintra::CCharCellWnd*>(CFontView::AddCharacterCell(position));
}
void CQuintraView::RemoveCharacterCell(int) { Layout(); }
BOOL CQuintraView::CloseCharacterEditors() { return TRUE; }
int CQuintraView::IsCharacterOpen(int position) {
  quintra::CCharCellWnd* cell = Cell(position);
  return cell && cell->m_pCharFrame ? 1 : 0;
}

void CQuintraView::OnFileSave() {}
void CQuintraView::OnFileSelectCharacter() {}
void CQuintraView::OnEditChangeFontHeader() {}
void CQuintraView::OnFileDeleteCharacter() {}
void CQuintraView::OnFilePrintingOption() {}
void CQuintraView::OnCommand32851() {}
void CQuintraView::OnWindowCloseAllWindows() { CloseCharacterEditors(); }
void CQuintraView::OnFileExportFont() {}

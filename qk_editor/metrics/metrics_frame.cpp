// The metrics editor's frame: its two panes, its place, and the undo list of its
// changes to the font file.
#include <cstring>

#include "dialog_styles.h"
#include "lodrix.h"
#include "metrics_editor.h"
#include "metrics_table.h"
#include "velmora.h"

// Builds the metrics window from two stacked panes, an input row above the character display, and
// undoes or redoes changes to the font file. The undo list holds whole characters: those below
// m_nUndoPos can be undone, those from it upwards redone. Each step reads the character from the
// file, exchanges it with a list entry and writes the result back, so the entry then holds the
// version for the opposite step. The font view and the frame point to each other, and closing
// clears the view's pointer before the window is destroyed.
IMPLEMENT_DYNCREATE(MetricsFrmWnd, CMDIChildWnd)

void velmora::RegisterMetricsEditorResources() {
  using namespace dialog_styles;
  const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The combo box IDC_METRICS_TEXT_INPUT has no WS_VISIBLE and overlaps the edit field, which runs
  // from 9 to 128 while the box starts at 98, so it stays hidden until code shows it.
  platform::RegisterDialogTemplates(
      {{IDD_METRICS_INPUT, "", WS_CHILD | DS_SETFONT, 0, 0, 554, 20,
        {{IDC_METRICS_TEXT, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 9, 2, 119, 14},
         {IDC_METRICS_TEXT_INPUT, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 98, 4, 65, 243},
         {IDC_METRICS_CHAR_NUMBER, "BUTTON", "Char Number", check, 172, 4, 60, 8},
         {IDC_METRICS_GUIDE_LINES, "BUTTON", "GuideLines", check, 231, 4, 51, 8},
         {-1, "STATIC", "Size", WS_VISIBLE, 283, 4, 18, 8},
         {IDC_METRICS_SIZE, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 302, 3, 35, 220},
         {IDC_METRICS_AFM, "BUTTON", "AFM", kButton, 345, 3, 29, 13},
         {IDC_METRICS_NEW, "BUTTON", "New", kButton, 377, 3, 27, 13},
         {IDC_METRICS_SAVE, "BUTTON", "Save", kButton, 407, 3, 34, 13},
         {IDC_METRICS_KERN_CLASS, "BUTTON", "KernClass", kButton, 449, 3, 38, 13},
         {IDC_METRICS_ALL_MEMBERS, "BUTTON", "All members", check, 496, 4, 53, 10}}}});
  platform::RegisterMenu({IDR_METRICSTYPE,
                          {{0, "&File", {{ID_FILE_OPEN, "&Open...\tCtrl+O"}, {}, {ID_APP_EXIT, "E&xit"}}},
                           {0, "&Edit",
                            {{ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
                             {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
                             {},
                             {ID_FONT_METRICS, "&Metrics Editor\tCtrl+K"}}},
                           {0, "&Window", {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile"}}}}});
  // Copies the font window's keys, so the accelerators of IDR_VELMORTYPE must be registered before
  // this runs; otherwise no table is registered here.
  if (const AcceleratorResource* keys = platform::FindAccelerators(IDR_VELMORTYPE))
    platform::RegisterAccelerators({IDR_METRICSTYPE, keys->entries});
}

// Multiplies before dividing, and the division truncates: 10 points at 96 pixels per inch give 960
// / 72 = 13.
int velmora::MetricsPixelSize(int points, int pixelsPerInch) { return points * pixelsPerInch / 72; }

MetricsFrmWnd::MetricsFrmWnd() {
  MapCommand(ID_EDIT_UNDO, 0, [this] { OnEditUndo(); });
  MapCommand(ID_EDIT_REDO, 0, [this] { OnEditRedo(); });
  platform::MapUpdateCommandUI(this, ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(CanUndo()); });
  platform::MapUpdateCommandUI(this, ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(CanRedo()); });
  // Edit>Metrics Editor from this window closes it.
  MapCommand(ID_FONT_METRICS, 0, [this] {
    if (m_pFontView && m_pFontView->m_pMetricsFrame == this) m_pFontView->OnEditMetricsEditor();
    else OnClose();
  });
}

MetricsFrmWnd::~MetricsFrmWnd() = default;

BOOL MetricsFrmWnd::Create(const char* title, CWnd* parent) {
  m_strTitle = CString(title ? title : "");
  if (!LoadFrame(IDR_METRICSTYPE, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, parent ? parent : AfxGetMainWnd()))
    return FALSE;
  SetWindowText(m_strTitle.str().c_str());
  return TRUE;
}

namespace {
// The window's rectangle in the main window's client area.
CRect Placement() {
  CRect c(0, 0, 1000, 800);
  if (CWnd* main = AfxGetMainWnd()) main->GetClientRect(&c);
  const int x = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + 130;
  // A client height of 800 gives top 266 and bottom 266 + 400 + 100 = 766. Below a height of 600
  // the bottom passes the client area: 480 gives 160 + 240 + 100 = 500.
  return CRect(x, c.Height() / 3, c.Width(), c.Height() / 3 + c.Height() / 2 + 100);
}
}  // namespace

BOOL MetricsFrmWnd::PreCreateWindow(CSize& size) {
  const CRect r = Placement();
  size = CSize(std::max<int>(200, r.Width()), r.Height());
  return TRUE;
}

void MetricsFrmWnd::Place() {
  const CRect r = Placement();
  MoveWindow(r.left, r.top, std::max<int>(200, r.Width()), r.Height());
}

int MetricsFrmWnd::OnCreate() {
  CCreateContext context;
  return OnCreateClient(&context) ? 0 : -1;
}

BOOL MetricsFrmWnd::OnCreateClient(CCreateContext* context) {
  if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(MetricsInputWnd), CSize(0, 30), context) ||
      !m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(MetricsMain), CSize(0, 300), context))
    return FALSE;
  m_pInputView = dynamic_cast<MetricsInputWnd*>(m_wndSplitter.GetPane(0, 0));
  m_pMetricsView = dynamic_cast<MetricsMain*>(m_wndSplitter.GetPane(1, 0));
  return TRUE;
}

void MetricsFrmWnd::OnClose() { Close(true); }

// The font view's toggle comes here twice, first directly and then through OnClose; the cleared
// store and file kind -1 keep the second pass from asking again.
BOOL MetricsFrmWnd::CanClose() {
  if (!m_pMetricsView) return TRUE;
  // Changed kerning pairs: Yes saves them, No drops them, Cancel keeps the window open.
  KerningData& kerning = m_pMetricsView->m_kerning;
  if (kerning.AskSaveChanges() == IDCANCEL) return FALSE;
  kerning.Clear();
  kerning.m_nFileKind = -1;  // answered: its destruction asks nothing more
  return TRUE;
}

void MetricsFrmWnd::Close(bool mayCancel) {
  // Close(false) cannot be stopped: changed pairs still bring up the question, but closing goes on
  // whatever the answer.
  if (!mayCancel && m_pMetricsView && m_pMetricsView->m_kerning.IsModified()) m_pMetricsView->m_kerning.AskSave();
  if (mayCancel && !CanClose()) return;
  // Font views must lose their pointer before DestroyWindow, or their next toggle would use a
  // frame that is gone. m_pFontView is checked separately because there may be no document.
  if (m_pDocument)
    for (CView* v : m_pDocument->Views())
      if (auto* fontView = dynamic_cast<CVelmoraView*>(v); fontView && fontView->m_pMetricsFrame == this)
        fontView->m_pMetricsFrame = nullptr;
  if (m_pFontView && m_pFontView->m_pMetricsFrame == this) m_pFontView->m_pMetricsFrame = nullptr;
  DestroyWindow();
}

BOOL MetricsFrmWnd::DestroyWindow() {
  // The display goes first: its kerning store asks about an open kerning file.
  m_pMetricsView = nullptr;
  m_pInputView = nullptr;
  m_wndSplitter.DestroyPanes();
  if (CMainFrame* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); main && !main->HasAcceleratorTable())
    main->LoadAccelTable(IDR_MAINFRAME);
  return CMDIChildWnd::DestroyWindow();
}

// ------------------------------------------------------------------ undo and redo

BOOL MetricsFrmWnd::CanUndo() const { return !m_undoList.empty() && m_nUndoPos >= 1; }

BOOL MetricsFrmWnd::CanRedo() const {
  return !m_undoList.empty() && m_nUndoPos <= kUndoStates - 1 && m_nUndoPos < UndoCount();
}

// Header word 3 is the character number, read as unsigned so that numbers above 32767 do not turn
// negative and look like the -1 for a bad index.
int MetricsFrmWnd::UndoNumber(int index) const {
  if (index < 0 || index >= UndoCount()) return -1;
  return static_cast<std::uint16_t>(m_undoList[static_cast<size_t>(index)]->m_header[3]);
}

// Takes the character as it was before the change, since undo writes this copy back. With three
// states and position 1, states 1 and 2 are dropped, the new one becomes state 1 and the position
// 2.
void MetricsFrmWnd::SaveUndoState(const QKCharData& glyph) {
  // A new change ends the states that could be redone.
  if (m_nUndoPos < UndoCount()) m_undoList.erase(m_undoList.begin() + m_nUndoPos, m_undoList.end());
  if (UndoCount() >= kUndoStates) {
    m_undoList.erase(m_undoList.begin());
    --m_nUndoPos;
  }
  auto state = std::make_unique<QKCharData>();
  state->CopyFrom(glyph);
  m_undoList.push_back(std::move(state));
  m_nUndoPos = UndoCount();
}

namespace {
// The temporary is a full copy because a's arrays are freed before b's data goes in.
void Exchange(QKCharData& a, QKCharData& b) {
  QKCharData temp;
  temp.CopyFrom(a);
  a.FreeArrays();
  a.CopyFrom(b);
  b.FreeArrays();
  b.CopyFrom(temp);
}
}  // namespace

// Steps down, then exchanges: from position 3 it swaps with state 2, which now holds the newer
// version for RedoSwap.
void MetricsFrmWnd::UndoSwap(QKCharData& glyph) {
  if (m_nUndoPos <= 0) return;
  --m_nUndoPos;
  Exchange(glyph, *m_undoList[static_cast<size_t>(m_nUndoPos)]);
}

// Exchanges first and then steps up, the exact reverse of UndoSwap, so one called right after the
// other restores character, state and position.
void MetricsFrmWnd::RedoSwap(QKCharData& glyph) {
  if (m_nUndoPos >= kUndoStates || m_nUndoPos >= UndoCount()) return;
  Exchange(glyph, *m_undoList[static_cast<size_t>(m_nUndoPos)]);
  ++m_nUndoPos;
}

void MetricsFrmWnd::SwapWithFile(int index, bool undo) {
  const int number = UndoNumber(index);
  if (number < 0 || !m_pDocument) return;
  QKCharData current;
  Lodrix_GetCharKXY(&m_pDocument->m_file, number, &current);
  // The swap changes the list before the file is written, which is why a failed write has to run
  // the opposite swap.
  if (undo) UndoSwap(current);
  else RedoSwap(current);
  if (velmora::WriteMetricsCharacter(m_pDocument, current) != 0) {
    // Not written: the state keeps the version it had.
    if (undo) RedoSwap(current);
    else UndoSwap(current);
    return;
  }
  QKCharData back;
  Lodrix_GetCharKXY(&m_pDocument->m_file, number, &back);
  if (m_pMetricsView) m_pMetricsView->Invalidate(TRUE);
}

void MetricsFrmWnd::OnEditUndo() {
  // UndoSwap steps down before exchanging, so the character number must come from the state below
  // the position; redo uses the position itself.
  if (CanUndo()) SwapWithFile(m_nUndoPos - 1, true);
}

void MetricsFrmWnd::OnEditRedo() {
  if (CanRedo()) SwapWithFile(m_nUndoPos, false);
}

// ------------------------------------------------------------------ the font view's toggle

void CVelmoraView::OnEditMetricsEditor() {
  if (CFrameWnd* frame = m_pMetricsFrame) {
    // Kept open when its kerning question is cancelled.
    if (auto* m = dynamic_cast<MetricsFrmWnd*>(frame); m && !m->CanClose()) return;
    m_pMetricsFrame = nullptr;
    frame->OnClose();
    return;
  }
  if (!GetDocument()) return;
  auto* frame = new MetricsFrmWnd;
  frame->m_pDocument = GetDocument();
  frame->m_pFontView = this;
  if (!frame->Create("Metrics Window")) {
    delete frame;
    return;
  }
  // The frame is made here and not by a document template, so the panes get their first update by
  // hand.
  if (frame->m_pInputView) frame->m_pInputView->OnInitialUpdate();
  if (frame->m_pMetricsView) frame->m_pMetricsView->OnInitialUpdate();
  frame->Place();
  frame->ActivateFrame();
  // Set last, so a failed Create leaves the pointer null and the next command tries again.
  m_pMetricsFrame = frame;
}

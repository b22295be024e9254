// The metrics editor's frame: its two panes, its place, and the undo list of its
// changes to the font file.
#include <cstring>

#include "dialog_styles.h"
#include "editor_model.h"
#include "font_document.h"
#include "font_view.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"

using editorkit::CFontDocument;
using editorkit::CFontView;

namespace {
// Edit>Undo and Edit>Redo of the window.
constexpr UINT kEditUndo = 57643, kEditRedo = 57644;
}  // namespace

// Opens, places and closes a window with an input form above a drawing view, and lets changes to
// the font file be undone and redone. ToggleMetricsEditor hands the frame its document and font
// view, has Create build the panes, then runs their initial updates before placing the window.
// Undo states are whole characters in m_undoList, with m_nUndoPos dividing those to undo from
// those to redo; undo and redo exchange a state with the file's current character. Closing settles
// open edits and the kerning question first, then detaches the font views, and destroys the panes
// before the window.
IMPLEMENT_DYNCREATE(MetricsFrmWnd, CMDIChildWnd)

void editorkit::RegisterMetricsEditorResources(const std::array<int, 44>& places, int formHeight, UINT menu,
                                               UINT metricsCommand, UINT fontMenu) {
  using namespace dialog_styles;
  const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The id, kind, text and style of each control, in the order of the places.
  struct Kind {
    int id;
    const char* cls;
    const char* text;
    DWORD style;
  };
  const Kind kinds[11] = {{IDC_METRICS_TEXT, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                          {IDC_METRICS_TEXT_INPUT, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT},
                          {IDC_METRICS_CHAR_NUMBER, "BUTTON", "Char Number", check},
                          {IDC_METRICS_GUIDE_LINES, "BUTTON", "GuideLines", check},
                          {-1, "STATIC", "Size", WS_VISIBLE},
                          {IDC_METRICS_SIZE, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN},
                          {IDC_METRICS_AFM, "BUTTON", "AFM", kButton},
                          {IDC_METRICS_NEW, "BUTTON", "New", kButton},
                          {IDC_METRICS_SAVE, "BUTTON", "Save", kButton},
                          {IDC_METRICS_KERN_CLASS, "BUTTON", "KernClass", kButton},
                          {IDC_METRICS_ALL_MEMBERS, "BUTTON", "All members", check}};
  DialogTemplate form{IDD_METRICS_INPUT, "", WS_CHILD | DS_SETFONT, 0, 0, 554, formHeight, {}};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    // Each control uses four numbers in a row, so the 11 controls take up the 44 entries; the
    // third control, for instance, starts at places[8].
    const int* p = places.data() + 4 * i;
    form.controls.push_back({kinds[i].id, kinds[i].cls, kinds[i].text, kinds[i].style, p[0], p[1], p[2], p[3]});
  }
  platform::RegisterDialogTemplates({form});
  platform::RegisterMenu({menu,
                          {{0, "&File", {{ID_FILE_OPEN, "&Open...\tCtrl+O"}, {}, {ID_APP_EXIT, "E&xit"}}},
                           {0, "&Edit",
                            {{kEditUndo, "&Undo\tCtrl+Z"},
                             {kEditRedo, "&Redo\tCtrl+Y"},
                             {},
                             {metricsCommand, "&Metrics Editor\tCtrl+K"}}},
                           {0, "&Window", {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile"}}}}});
  // The window shares the font menu's shortcuts: the same entries are registered again under this
  // menu's id. A font menu without shortcuts leaves this window without them too.
  if (const AcceleratorResource* keys = platform::FindAccelerators(fontMenu))
    platform::RegisterAccelerators({menu, keys->entries});
}

// The division drops the fraction: 10 points at 96 pixels per inch give 960 / 72 = 13. Small
// values can come out as 0, so GetPixelSize raises the result to at least 1.
int editorkit::MetricsPixelSize(int points, int pixelsPerInch) { return points * pixelsPerInch / 72; }

// The word is taken as unsigned, so a stored -25536 means 40000. Zero stands for 15000, which lets
// callers divide by the result.
int editorkit::MetricsBodySize(std::int16_t word) {
  const int b = static_cast<std::uint16_t>(word);
  return b == 0 ? 15000 : b;
}

// Without a document the answer is -1. Callers compare with 0, so they treat this case like a
// failed read.
int editorkit::ReadMetricsCharacter(CFontDocument* doc, int number, QKCharData& glyph) {
  return doc ? doc->ReadCharacterStatus(number, glyph) : -1;
}

MetricsFrmWnd::MetricsFrmWnd() {
  MapCommand(kEditUndo, 0, [this] { OnEditUndo(); });
  MapCommand(kEditRedo, 0, [this] { OnEditRedo(); });
  platform::MapUpdateCommandUI(this, kEditUndo, [this](CCmdUI* ui) { ui->Enable(CanUndo()); });
  platform::MapUpdateCommandUI(this, kEditRedo, [this](CCmdUI* ui) { ui->Enable(CanRedo()); });
  // Edit>Metrics Editor from this window closes it.
  const editorkit::FontModel* model = editorkit::CurrentModel();
  MapCommand(model ? model->MetricsEditorCommand() : 32791, 0, [this] {
    // The toggle acts on whatever frame the font view holds. It is used only while that is this
    // frame; otherwise it could open a second window or close another one.
    if (m_pFontView && m_pFontView->MetricsFrame() == this) editorkit::ToggleMetricsEditor(m_pFontView);
    else OnClose();
  });
}

MetricsFrmWnd::~MetricsFrmWnd() = default;

BOOL MetricsFrmWnd::Create(const char* title, CWnd* parent) {
  m_strTitle = CString(title ? title : "");
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!LoadFrame(model ? model->MetricsMenu() : 0, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, parent ? parent : AfxGetMainWnd()))
    return FALSE;
  SetWindowText(m_strTitle.str().c_str());
  return TRUE;
}

namespace {
// The window's rectangle in the main window's client area.
CRect Placement() {
  CRect c(0, 0, 1000, 800);
  if (CWnd* main = AfxGetMainWnd()) main->GetClientRect(&c);
  // The left edge leaves room for a scroll bar, an edge and the font strip. The window starts at a
  // third of the client height and is half of it plus 100 high: a height of 800 gives 266 to 766.
  const int x = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + editorkit::FontStripWidth();
  return CRect(x, c.Height() / 3, c.Width(), c.Height() / 3 + c.Height() / 2 + 100);
}
}  // namespace

BOOL MetricsFrmWnd::PreCreateWindow(CSize& size) {
  const CRect r = Placement();
  // A narrow main window could make the width tiny or negative, so it is held at 200 or more here
  // and in Place. Only the size is settled here; Place sets the position as well.
  size = CSize(std::max<int>(200, r.Width()), r.Height());
  return TRUE;
}

void MetricsFrmWnd::Place() {
  const CRect r = Placement();
  MoveWindow(r.left, r.top, std::max<int>(200, r.Width()), r.Height());
}

int MetricsFrmWnd::OnCreate() {
  CCreateContext context;
  // By the Windows convention, -1 from the creation handler makes the creation of the window fail.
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

// A TRUE answer has already emptied the kerning store, so the caller must go on and close the
// window. Only Cancel leaves the pairs as they were.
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
  // An edit still open over the view ends first (its value taken, as a loss of the focus
  // takes it): it holds the kerning pairs the save question then releases.
  if (m_pMetricsView)
    if (const editorkit::FontModel* model = editorkit::CurrentModel()) model->EndMetricsEdits(m_pMetricsView);
  // When the closing cannot be cancelled, only modified pairs bring up the save question, and the
  // window goes whatever the answer is.
  if (!mayCancel && m_pMetricsView && m_pMetricsView->m_kerning.IsModified()) m_pMetricsView->m_kerning.AskSave();
  if (mayCancel && !CanClose()) return;
  // Every font view of the document that still points to this frame must let go of it before
  // DestroyWindow, or it would keep a pointer to a destroyed window.
  if (m_pDocument)
    for (CView* v : m_pDocument->Views())
      if (auto* fontView = dynamic_cast<CFontView*>(v); fontView && fontView->MetricsFrame() == this)
        fontView->SetMetricsFrame(nullptr);
  // This covers the view that opened the window even when there is no document to list it.
  if (m_pFontView && m_pFontView->MetricsFrame() == this) m_pFontView->SetMetricsFrame(nullptr);
  DestroyWindow();
}

BOOL MetricsFrmWnd::DestroyWindow() {
  // The display goes first: its kerning store asks about an open kerning file.
  m_pMetricsView = nullptr;
  m_pInputView = nullptr;
  // The frame's pane pointers are null by now, so code that runs during the destruction and looks
  // for a pane through the frame finds none.
  m_wndSplitter.DestroyPanes();
  // The text line takes away the main window's shortcuts while it has the focus. If the window
  // goes in that state, the table is loaded again here.
  if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main && !main->HasAcceleratorTable()) {
    const editorkit::FontModel* model = editorkit::CurrentModel();
    main->LoadAccelTable(model ? model->MainAccelerators() : 128);
  }
  return CMDIChildWnd::DestroyWindow();
}

// ------------------------------------------------------------------ undo and redo

BOOL MetricsFrmWnd::CanUndo() const { return !m_undoList.empty() && m_nUndoPos >= 1; }

// m_nUndoPos is the number of states that can still be undone, and the index of the next one to
// redo. With three states and position 1, state 0 can be undone and states 1 and 2 redone.
BOOL MetricsFrmWnd::CanRedo() const {
  return !m_undoList.empty() && m_nUndoPos <= kUndoStates - 1 && m_nUndoPos < UndoCount();
}

// The character number is read as unsigned, so numbers above 32767 stay positive and cannot be
// confused with the -1 for an index outside the list.
int MetricsFrmWnd::UndoNumber(int index) const {
  if (index < 0 || index >= UndoCount()) return -1;
  return static_cast<std::uint16_t>(m_undoList[static_cast<size_t>(index)]->m_header[3]);
}

// Undo writes the stored copy back to the file, so the caller must pass the character as it was
// before the change. With four states at position 2, states 2 and 3 are dropped, the new one
// becomes state 2 and the position 3.
void MetricsFrmWnd::SaveUndoState(const QKCharData& glyph) {
  // A new change ends the states that could be redone.
  if (m_nUndoPos < UndoCount()) m_undoList.erase(m_undoList.begin() + m_nUndoPos, m_undoList.end());
  // A full list loses its oldest state, and the position moves down with the indices.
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
void Exchange(QKCharData& a, QKCharData& b) {
  QKCharData temp;
  temp.CopyFrom(a);
  // Each side gives up its arrays before it takes the other's contents. By then temp holds a copy
  // of the first character, so nothing is lost.
  a.FreeArrays();
  a.CopyFrom(b);
  b.FreeArrays();
  b.CopyFrom(temp);
}
}  // namespace

// After the exchange the state holds the version just undone, which is what RedoSwap needs. From
// position 3, undo exchanges state 2 and leaves position 2; redo exchanges state 2 again and
// returns to 3.
void MetricsFrmWnd::UndoSwap(QKCharData& glyph) {
  if (m_nUndoPos <= 0) return;
  --m_nUndoPos;
  Exchange(glyph, *m_undoList[static_cast<size_t>(m_nUndoPos)]);
}

void MetricsFrmWnd::RedoSwap(QKCharData& glyph) {
  if (m_nUndoPos >= kUndoStates || m_nUndoPos >= UndoCount()) return;
  Exchange(glyph, *m_undoList[static_cast<size_t>(m_nUndoPos)]);
  ++m_nUndoPos;
}

// The index must name the state that the following swap will reach: one below the position for
// undo, the position itself for redo. Otherwise the character read would not belong to the state
// exchanged with it.
void MetricsFrmWnd::SwapWithFile(int index, bool undo) {
  const int number = UndoNumber(index);
  if (number < 0 || !m_pDocument) return;
  QKCharData current;
  // A character that cannot be read is never written back.
  if (editorkit::ReadMetricsCharacter(m_pDocument, number, current) != 0) return;
  if (undo) UndoSwap(current);
  else RedoSwap(current);
  // If the write fails, the opposite swap puts back both the state's contents and the position, so
  // the same step can be tried again.
  if (editorkit::WriteMetricsCharacter(m_pDocument, current) != 0) {
    // Not written: the state keeps the version it had.
    if (undo) RedoSwap(current);
    else UndoSwap(current);
    return;
  }
  QKCharData back;
  editorkit::ReadMetricsCharacter(m_pDocument, number, back);
  if (m_pMetricsView) m_pMetricsView->Invalidate(TRUE);
}

void MetricsFrmWnd::OnEditUndo() {
  if (CanUndo()) SwapWithFile(m_nUndoPos - 1, true);
}

void MetricsFrmWnd::OnEditRedo() {
  if (CanRedo()) SwapWithFile(m_nUndoPos, false);
}

// ------------------------------------------------------------------ the font view's toggle

void editorkit::ToggleMetricsEditor(CFontView* view) {
  if (!view) return;
  if (CFrameWnd* frame = view->MetricsFrame()) {
    // Kept open when its kerning question is cancelled.
    if (auto* m = dynamic_cast<MetricsFrmWnd*>(frame); m && !m->CanClose()) return;
    view->SetMetricsFrame(nullptr);
    frame->OnClose();
    return;
  }
  if (!view->FontDocument()) return;
  auto* frame = new MetricsFrmWnd;
  // The panes find their document through the frame, so it is set before Create builds them.
  frame->m_pDocument = view->FontDocument();
  frame->m_pFontView = view;
  // The view has not been given the frame yet, so after a failure it can be deleted with nothing
  // left pointing to it.
  if (!frame->Create("Metrics Window")) {
    delete frame;
    return;
  }
  if (frame->m_pInputView) frame->m_pInputView->OnInitialUpdate();
  if (frame->m_pMetricsView) frame->m_pMetricsView->OnInitialUpdate();
  frame->Place();
  frame->ActivateFrame();
  // From here on the next toggle finds this frame and closes it instead of opening another.
  view->SetMetricsFrame(frame);
}

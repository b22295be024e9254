// The metrics editor's input form: the text line, its mode, the size, the guide lines
// and the kerning file.
#include "afx_dialog.h"
#include "afx_filedlg.h"
#include "editor_model.h"
#include "metrics_window.h"

// Passes what the user enters above the display on to the frame, where the display reads the text,
// the mode and the guide lines, and then has the display redrawn. The AFM, KernClass and New
// buttons first close the open kerning file, then have the display load another into its kerning
// store. m_bAFMOpen and m_bFeatureOpen record which kind is open, and the display applies pairs
// only while one of them is set. UpdateData copies all the form's values at once in either
// direction, so its place within a handler matters.
IMPLEMENT_DYNCREATE(MetricsInputWnd, CFormView)

namespace {
UINT MetricsMenu() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  return model ? model->MetricsMenu() : 0;
}
UINT MainAccelerators() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  return model ? model->MainAccelerators() : 128;
}
const char* const kSizes[] = {"10", "12", "14", "18", "20", "24", "48", "64", "72", "96", "128", "256"};
}

// ------------------------------------------------------------------ the form

MetricsInputWnd::MetricsInputWnd() : CFormView(IDD_METRICS_INPUT) {
  // The size combo's commit callback and the closing of its list lead to the same handler. It only
  // redraws, because the display reads the size itself in GetPixelSize.
  m_cbSize.m_onCommit = [this] { OnCloseupCombo1069(); };
  MapCommand(IDC_METRICS_TEXT, EN_CHANGE, [this] { OnChangeEdit1075(); });
  MapCommand(IDC_METRICS_TEXT, EN_SETFOCUS, [this] { OnSetfocusEdit1075(); });
  MapCommand(IDC_METRICS_TEXT, EN_KILLFOCUS, [this] { OnKillfocusEdit1075(); });
  MapCommand(IDC_METRICS_CHAR_NUMBER, BN_CLICKED, [this] { OnCharNumber(); });
  MapCommand(IDC_METRICS_GUIDE_LINES, BN_CLICKED, [this] { OnGuideLines(); });
  MapCommand(IDC_METRICS_SIZE, CBN_CLOSEUP, [this] { OnCloseupCombo1069(); });
  MapCommand(IDC_METRICS_TEXT_INPUT, CBN_CLOSEUP, [this] { OnCloseupCombo1140(); });
  MapCommand(IDC_METRICS_AFM, BN_CLICKED, [this] { OnAFM(); });
  MapCommand(IDC_METRICS_KERN_CLASS, BN_CLICKED, [this] { OnKernClass(); });
  MapCommand(IDC_METRICS_NEW, BN_CLICKED, [this] { OnNew(); });
  MapCommand(IDC_METRICS_SAVE, BN_CLICKED, [this] { OnSave(); });
}

MetricsInputWnd::~MetricsInputWnd() {
  // The frame's pointer is cleared only if it still names this form, so a form that has taken its
  // place stays known.
  if (MetricsFrmWnd* f = Frame(); f && f->m_pInputView == this) f->m_pInputView = nullptr;
}

// UpdateData(TRUE) runs this to read the controls into the members, UpdateData(FALSE) to write the
// members into the controls. A member changed without the second call does not show on the form.
void MetricsInputWnd::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_METRICS_TEXT_INPUT, m_cbTextInput);
  DDX_Control(dx, IDC_METRICS_SIZE, m_cbSize);
  DDX_Text(dx, IDC_METRICS_TEXT, m_strEditText);
  DDX_Check(dx, IDC_METRICS_CHAR_NUMBER, m_bCharNumberCheck);
  DDX_Check(dx, IDC_METRICS_GUIDE_LINES, m_bGuideLinesCheck);
  DDX_Check(dx, IDC_METRICS_ALL_MEMBERS, m_bAllMembersCheck);
}

// Gives null when the parent frame is of another type or absent, so the callers test the result
// before each use.
MetricsFrmWnd* MetricsInputWnd::Frame() const { return dynamic_cast<MetricsFrmWnd*>(GetParentFrame()); }

MetricsMain* MetricsInputWnd::Display() const {
  MetricsFrmWnd* f = Frame();
  return f ? f->m_pMetricsView : nullptr;
}

void MetricsInputWnd::RedrawDisplay() {
  if (MetricsMain* d = Display()) d->Invalidate(TRUE);
}

void MetricsInputWnd::SetTitle(const std::string& path) {
  if (MetricsFrmWnd* f = Frame()) f->SetWindowText(path.empty() ? "Metrics Editor" : ("Metrics Editor - " + path).c_str());
}

void MetricsInputWnd::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (MetricsFrmWnd* f = Frame()) f->m_pInputView = this;
  // The sizes are added only to an empty list, so a second initial update does not double them.
  if (m_cbSize.GetCount() == 0)
    for (const char* s : kSizes) m_cbSize.AddString(s);
  // SelectString matches by the beginning of an entry, and -1 starts the search at the top. No
  // other size begins with 128, so the match is unique.
  m_cbSize.SelectString(-1, "128");
  // The combos show their field; their lists drop below it.
  for (CComboBox* combo : {static_cast<CComboBox*>(&m_cbSize), &m_cbTextInput}) {
    WINDOWPLACEMENT place{};
    if (combo->GetWindowPlacement(&place))
      combo->MoveWindow(place.rcNormalPosition.left, place.rcNormalPosition.top,
                        place.rcNormalPosition.right - place.rcNormalPosition.left, 23);
  }
  // This box stays disabled until OnKernClass has opened a feature file.
  if (CWnd* w = GetDlgItem(IDC_METRICS_ALL_MEMBERS)) w->EnableWindow(FALSE);
  m_cbTextInput.ShowWindow(SW_HIDE);
  // The places of the text and the class combo in the form (the form's own coordinates:
  // the window is placed on the screen only after this).
  WINDOWPLACEMENT place{};
  // OnKernClass shortens the text line to make room for the class combo. This rectangle is what
  // CloseKerningFile later uses to give it back its full width.
  if (CWnd* w = GetDlgItem(IDC_METRICS_TEXT); w && w->GetWindowPlacement(&place)) m_rcTextEdit = place.rcNormalPosition;
  if (m_cbTextInput.GetWindowPlacement(&place)) m_rcTextInputCombo = place.rcNormalPosition;
  if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(FALSE);
}

void MetricsInputWnd::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  // Sizing can come before the initial update, so the frame learns of its form here as well.
  if (MetricsFrmWnd* f = Frame()) f->m_pInputView = this;
}

void MetricsInputWnd::OnSetFocus() {
  if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) main->SetMenuResource(MetricsMenu());
}

void MetricsInputWnd::OnChangeEdit1075() {
  // Only the line is read: a change made while the members are being shown must not
  // take the other controls' old states back into the members.
  GetDlgItemText(IDC_METRICS_TEXT, m_strEditText);
  // The display lays out the frame's copy of the line, not the form's member.
  if (MetricsFrmWnd* f = Frame()) f->m_strText = m_strEditText;
  // The selection is an index into the line, and after a change the same index could mean another
  // character.
  if (MetricsMain* d = Display()) d->ClearSelection();
  RedrawDisplay();
}

void MetricsInputWnd::OnSetfocusEdit1075() {
  // Keys typed into the line reach the line, not the main window's shortcuts.
  if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) main->DestroyAcceleratorTable();
}

void MetricsInputWnd::OnKillfocusEdit1075() {
  // Gives the main window back the shortcuts that OnSetfocusEdit1075 took away.
  if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) main->LoadAccelTable(MainAccelerators());
}

void MetricsInputWnd::OnCharNumber() {
  // The new state of the check box is read before the line is emptied and written back; without
  // this the second UpdateData would restore the old check mark. The line is cleared because the
  // modes read it differently: "65" is two characters as text, but an unfinished number in number
  // mode.
  UpdateData(TRUE);
  m_strEditText = "";
  UpdateData(FALSE);
  if (MetricsFrmWnd* f = Frame()) {
    f->m_strText = "";
    f->m_bCharNumberMode = m_bCharNumberCheck;
  }
  if (MetricsMain* d = Display()) d->ClearSelection();
  RedrawDisplay();
}

void MetricsInputWnd::OnGuideLines() {
  UpdateData(TRUE);
  if (MetricsFrmWnd* f = Frame()) f->m_bGuideLines = m_bGuideLinesCheck;
  RedrawDisplay();
}

void MetricsInputWnd::OnCloseupCombo1069() { RedrawDisplay(); }

void MetricsInputWnd::OnCloseupCombo1140() {
  const int sel = m_cbTextInput.GetCurSel();
  CString text;
  // With nothing chosen the text stays empty, and only the redraw at the end takes place.
  if (sel >= 0) m_cbTextInput.GetLBText(sel, text);
  if (text.str() == "Text input") {
    m_bCharNumberCheck = 0;
    m_strEditText = "";
    if (MetricsFrmWnd* f = Frame()) {
      f->m_bCharNumberMode = 0;
      f->m_strText = "";
    }
    if (MetricsMain* d = Display()) d->ClearSelection();
    UpdateData(FALSE);
  }
  RedrawDisplay();
}

// The button tells who asks: 1 for AFM, 2 for KernClass, 3 for New. AFM also restores the text
// line and disables the members box, KernClass resets the title and rewrites the controls, and New
// leaves the form alone. FALSE means that no file was open.
BOOL MetricsInputWnd::CloseKerningFile(int button) {
  if (!m_bAFMOpen && !m_bFeatureOpen) return FALSE;
  if (MetricsMain* d = Display()) {
    // The file is closed while its pairs are still in memory; only then are they dropped.
    d->m_kerning.CloseFile();
    d->m_kerning.Clear();
  }
  m_bAFMOpen = m_bFeatureOpen = 0;
  if (button == 1) {
    if (CWnd* w = GetDlgItem(IDC_METRICS_ALL_MEMBERS)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDC_METRICS_TEXT)) {
      CRect r = m_rcTextEdit;
      w->MoveWindow(&r);
    }
    SetTitle("");
  } else if (button == 2) {
    SetTitle("");
    UpdateData(FALSE);
  }
  return TRUE;
}

void MetricsInputWnd::OnAFM() {
  // The open file is closed before the dialog appears, so cancelling the dialog leaves no kerning
  // file open.
  CloseKerningFile(1);
  if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(FALSE);
  CFileDialog dlg(TRUE, "*.afm", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "AFM Files (*.afm)|*.afm||", this);
  if (dlg.DoModal() == IDOK) {
    const std::string path = dlg.GetPathName().str();
    if (MetricsMain* d = Display()) d->OpenAFM(path);
    m_bAFMOpen = 1;
    SetTitle(path);
    UpdateData(TRUE);
    m_cbTextInput.ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(TRUE);
  } else {
    UpdateData(FALSE);
  }
  RedrawDisplay();
}

void MetricsInputWnd::OnKernClass() {
  CloseKerningFile(2);
  if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(FALSE);
  CFileDialog dlg(TRUE, "*.fea", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "KernClass Files (*.fea)|*.fea||",
                  this);
  MetricsMain* d = Display();
  // The tests run in this order: a file must be chosen, the display must exist, and the feature
  // file must open with result 0. If one fails, the form keeps its plain text line.
  if (dlg.DoModal() == IDOK && d && d->OpenFeatureFile(dlg.GetPathName().str()) == 0) {
    const std::string path = dlg.GetPathName().str();
    UpdateData(TRUE);
    if (CWnd* w = GetDlgItem(IDC_METRICS_ALL_MEMBERS)) w->EnableWindow(TRUE);
    m_cbTextInput.ShowWindow(SW_SHOW);
    if (CWnd* w = GetDlgItem(IDC_METRICS_TEXT)) {
      CRect r = m_rcTextEdit;
      // The line now ends 10 pixels before the class combo: a combo starting at 300 puts its right
      // edge at 290.
      r.right = m_rcTextInputCombo.left - 10;
      w->MoveWindow(&r);
    }
    // Entries from an earlier feature file go first, so that "Text input" is the single entry when
    // it is selected.
    m_cbTextInput.ResetContent();
    m_cbTextInput.AddString("Text input");
    m_cbTextInput.SetCurSel(0);
    RedrawDisplay();
    m_bFeatureOpen = 1;
    SetTitle(path);
    if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(TRUE);
  } else {
    UpdateData(FALSE);
  }
  RedrawDisplay();
}

void MetricsInputWnd::OnNew() {
  CloseKerningFile(3);
  CFileDialog dlg(FALSE, "*.afm", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "AFM Files (*.afm)|*.afm||", this);
  dlg.m_ofn.lpstrTitle = "Select name for new AFM file";
  if (dlg.DoModal() != IDOK) {
    UpdateData(FALSE);
    return;
  }
  const std::string path = dlg.GetPathName().str();
  UpdateData(TRUE);
  MetricsMain* d = Display();
  if (d) d->CreateNewAFM(path);
  RedrawDisplay();
  m_cbTextInput.ShowWindow(SW_HIDE);
  // The new file is read back from the disk, so the kerning store works on that file just as on
  // one opened with the AFM button.
  if (d) d->OpenAFM(path);
  m_bAFMOpen = 1;
  SetTitle(path);
  UpdateData(TRUE);
  if (CWnd* w = GetDlgItem(IDC_METRICS_SAVE)) w->EnableWindow(TRUE);
  RedrawDisplay();
}

void MetricsInputWnd::OnSave() {
  if (!m_bAFMOpen && !m_bFeatureOpen) {
    AfxMessageBox("No Kerning file open !", MB_OK);
  } else if (MetricsMain* d = Display()) {
    // The kerning store does the saving itself, for AFM and feature files alike; the form only
    // makes sure that one is open.
    d->m_kerning.AskSave();
  }
  RedrawDisplay();
}

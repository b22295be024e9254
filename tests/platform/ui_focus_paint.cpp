// Focus notices, the Enter key, drawing on a control outside a paint, owner-drawn
// buttons and the simple combo box, as the program's dialogs rely on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_filedlg.h"
#include "afx_frame.h"
#include "afx_gdi.h"


namespace {
// The dialog tests register the templates, create a FocusDialog from one of them, drive it with
// focus changes and key events, and read the counters that the dialog and its swatch keep. Where
// focus or keys matter, Activate comes first, because Enter sends its key to whatever widget the
// application holds as focused. The combo test attaches a CComboBox of its own to the template's
// control. The last three tests need no window: a ScriptedUi answers and records what would be
// shown to the user.
enum { kFocusTmpl = 50101, kNoDefaultTmpl = 50102 };
enum { IDC_A = 200, IDC_B = 201, IDC_HIDDEN = 202, IDC_SWATCH = 203, IDC_FRAME = 204, IDC_SIMPLE = 205 };

// IDC_HIDDEN carries BS_DEFPUSHBUTTON but not WS_VISIBLE, so it is a default button nobody can
// see. The second template has no button at all, and the Enter test relies on that difference.
void Register() {
  platform::RegisterDialogTemplates({
      {kFocusTmpl, "Focus", WS_POPUP | WS_CAPTION, 0, 0, 200, 160,
       {{IDC_A, "EDIT", "", WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12},
        {IDC_B, "EDIT", "", WS_VISIBLE | WS_TABSTOP, 5, 20, 60, 12},
        {IDC_SWATCH, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 80, 5, 30, 20},
        {IDC_FRAME, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 80, 30, 30, 20},
        {IDC_SIMPLE, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE | CBS_SORT, 5, 40, 60, 80},
        {IDC_HIDDEN, "BUTTON", "hidden", BS_DEFPUSHBUTTON, 120, 130, 40, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE, 150, 5, 40, 14}}},
      {kNoDefaultTmpl, "No default", WS_POPUP | WS_CAPTION, 0, 0, 100, 60,
       {{IDC_A, "EDIT", "", WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12}}},
  });
}

// The whole item rectangle gets one flat colour, so a single pixel read from the middle of the
// button shows whether DrawItem painted it.
struct Swatch : CButton {
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    dis->pDC->FillSolidRect(&dis->rcItem, RGB(0, 128, 255));
  }
  int drawn = 0;
};

class FocusDialog : public CDialog {
 public:
  explicit FocusDialog(UINT id = kFocusTmpl) : CDialog(id) {
    MapCommand(IDC_A, EN_KILLFOCUS, [this] {
      // The focus is asked for while the kill notice is still being handled, which is the moment
      // under test. With no focus window the result is -1, distinct from the initial 0 that means
      // the handler never ran.
      CWnd* f = CWnd::GetFocus();
      focusAtKill = f ? f->GetDlgCtrlID() : -1;
    });
    MapCommand(IDC_B, EN_SETFOCUS, [this] { ++setFocusB; });
    MapCommand(IDC_HIDDEN, BN_CLICKED, [this] { ++hiddenClicks; });
  }
  // The base is not called, so Enter is only counted and the test itself destroys the window.
  void OnOK() override { ++okCalls; }
  void DoDataExchange(CDataExchange* dx) override {
    // The template without a default button has no swatch either, so the exchange is skipped
    // there.
    if (GetDlgItem(IDC_SWATCH)) DDX_Control(dx, IDC_SWATCH, swatch);
  }
  Swatch swatch;
  int focusAtKill = 0, setFocusB = 0, hiddenClicks = 0, okCalls = 0;
};

// A window handle is the QWidget pointer itself in this layer, so the result is usable only while
// the window exists.
QWidget* W(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

void Activate(CDialog& d) {
  QWidget* w = W(&d);
  w->show();
  w->activateWindow();
  // Activation may arrive later through the event loop, so up to 50 short pumps wait for it.
  // Running out of rounds is not reported here.
  for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) platform::PumpFor(5);
}

// The key press is handled before this returns. A failed assertion leaves only this helper, and
// the calling test runs on.
void Enter() {
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(f, &press);
}

TEST(DialogKeys, EnterSendsTheHiddenDefaultButtonOrOk) {
  platform::EnsureGuiApplication();
  Register();
  FocusDialog d;
  ASSERT_TRUE(d.Create(kFocusTmpl));
  Activate(d);
  d.GetDlgItem(IDC_A)->SetFocus();
  platform::PumpFor(2);
  Enter();
  EXPECT_EQ(d.hiddenClicks, 1) << "the hidden default button takes Enter";
  EXPECT_EQ(d.okCalls, 0);
  d.DestroyWindow();

  FocusDialog plain(kNoDefaultTmpl);
  ASSERT_TRUE(plain.Create(kNoDefaultTmpl));
  Activate(plain);
  plain.GetDlgItem(IDC_A)->SetFocus();
  platform::PumpFor(2);
  Enter();
  EXPECT_EQ(plain.okCalls, 1) << "without a default button Enter is IDOK";
  plain.DestroyWindow();
}

TEST(DialogFocus, KillFocusSeesTheWindowThatGetsTheFocus) {
  platform::EnsureGuiApplication();
  Register();
  FocusDialog d;
  ASSERT_TRUE(d.Create(kFocusTmpl));
  Activate(d);
  d.GetDlgItem(IDC_A)->SetFocus();
  platform::PumpFor(2);
  d.GetDlgItem(IDC_B)->SetFocus();
  platform::PumpFor(2);
  // Moving from A (200) to B (201) must store 201: the old control's notice already sees the new
  // owner of the focus.
  EXPECT_EQ(d.focusAtKill, IDC_B);
  EXPECT_EQ(d.setFocusB, 1);
  d.DestroyWindow();
}

TEST(ControlPainting, DrawingOnAControlStaysAndOwnerDrawnButtonsPaintThemselves) {
  platform::EnsureGuiApplication();
  Register();
  FocusDialog d;
  ASSERT_TRUE(d.Create(kFocusTmpl));
  Activate(d);
  CWnd* frame = d.GetDlgItem(IDC_FRAME);
  CRect r;
  frame->GetClientRect(&r);
  CDC* dc = frame->GetDC();
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(&r, RGB(200, 10, 10));
  EXPECT_EQ(frame->ReleaseDC(dc), 1);
  EXPECT_EQ(platform::GetWindowPixel(frame->m_hWnd, r.Width() / 2, r.Height() / 2), RGB(200, 10, 10));
  // The pump lets the requested repaint run before the pixel is read again.
  frame->Invalidate();
  platform::PumpFor(5);
  EXPECT_EQ(platform::GetWindowPixel(frame->m_hWnd, 1, 1), RGB(200, 10, 10)) << "kept over a repaint";
  CRect b;
  // The swatch object can be measured directly because the dialog's data exchange bound it to its
  // control.
  d.swatch.GetClientRect(&b);
  EXPECT_EQ(platform::GetWindowPixel(d.swatch.m_hWnd, b.Width() / 2, b.Height() / 2), RGB(0, 128, 255));
  EXPECT_GT(d.swatch.drawn, 0);
  d.DestroyWindow();
}

TEST(SimpleCombo, ShowsItsListUnderTheField) {
  platform::EnsureGuiApplication();
  Register();
  FocusDialog d;
  ASSERT_TRUE(d.Create(kFocusTmpl));
  CComboBox combo;
  ASSERT_TRUE(combo.SubclassDlgItem(IDC_SIMPLE, &d));
  combo.AddString("20");
  combo.AddString("100");
  CRect field;
  combo.GetWindowRect(&field);
  // The template's 80 units of height cover field and list together, so the field alone must be
  // smaller.
  EXPECT_LT(field.Height(), platform::DluToPixelsY(80)) << "the field is one line; the list lies below it";
  CString first;
  combo.GetLBText(0, first);
  // CBS_SORT compares text, so "100" precedes "20" although it was added later and is the larger
  // number.
  EXPECT_EQ(first.str(), "100");
  // The control belongs to the dialog; the local object lets go of it before the dialog destroys
  // it.
  combo.Detach();
  d.DestroyWindow();
}

TEST(FileErrors, ReportNamesTheFileAndTheCause) {
  ScriptedUi ui;
  CFileException(CFileException::ErrnoToCause(EACCES), EACCES, "/x/Raster.Tab").ReportError();
  CFileException(CFileException::ErrnoToCause(ENOSPC), ENOSPC, "/x/Raster.Tab").ReportError();
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "Access to /x/Raster.Tab was denied.");
  EXPECT_EQ(ui.shown[1].text, "Disk full while accessing /x/Raster.Tab.");
}

TEST(FileDialogs, ADefaultExtensionWithItsPointIsTakenWithout) {
  ScriptedUi ui;
  // The scripted path has no extension, so the default is added: "/tmp/x/new" becomes
  // "/tmp/x/new.qk", with a single point.
  ui.fileAnswers.push_back(FileDialogAnswer{{"/tmp/x/new"}, 1});
  CFileDialog save(FALSE, ".qk", "*.qk", 0, "QK Files|*.qk||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(ui.fileRequests[0].defExt, "qk");
  EXPECT_EQ(save.GetPathName().str(), "/tmp/x/new.qk");
}

TEST(FileDialogs, AFilterWithoutItsClosingBarsKeepsItsLastPattern) {
  using Filters = std::vector<std::pair<std::string, std::string>>;
  // Names and patterns alternate between the bars, so "A|*.a|B|*.b|" gives two pairs, with one
  // closing bar, two or none.
  const struct {
    const char* filter;
    Filters filters;
  } cases[] = {
      {"BE Files (*.be)|*.be", {{"BE Files (*.be)", "*.be"}}},
      {"BE Files (*.be)|*.be||", {{"BE Files (*.be)", "*.be"}}},
      {"A|*.a|B|*.b|", {{"A", "*.a"}, {"B", "*.b"}}},
      {"A|*.a|B", {{"A", "*.a"}}},  // a name without patterns offers nothing
      {"", {}},
  };
  for (const auto& c : cases) {
    // A new script for each case keeps the request count at one. It holds no answer, so the dialog
    // reports a cancel.
    ScriptedUi ui;
    CFileDialog open(TRUE, nullptr, nullptr, 0, c.filter);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].filters, c.filters) << c.filter;
  }
}

}  // namespace

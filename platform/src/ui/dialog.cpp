/*
 * Runs dialogs and property sheets on Qt widgets: registered templates become windows with
 * controls, and commands from keys and buttons end them with a result code. CreateFromTemplate
 * builds the window from the template table, then OnInitDialog fills the controls through
 * UpdateData, which runs DoDataExchange with a CDataExchange that either loads or saves. When a
 * check fails while saving, Fail throws, UpdateData catches it and returns FALSE, and OnOK leaves
 * the dialog open. A property sheet holds page pointers and creates a page's window the first time
 * SetActivePage shows it. Its keys and buttons go through PressButton, which asks the pages before
 * it closes anything.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <map>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "string_table.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace {
// The table is a function-local static, so it is constructed on first use and can take
// registrations made while other static objects are still being initialized.
std::map<UINT, DialogTemplate>& templates() {
  static std::map<UINT, DialogTemplate> table;  // the program's dialog resources
  return table;
}

// The window of a child dialog (a property page): its object erases its background.
class DialogPane : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { EraseBackground(this); }
};

// The top-level window of a dialog: Escape and the title bar's close button go to
// OnCancel, Enter to the default button, as the system's dialog manager does.
class DialogWindow : public QDialog {
 public:
  explicit DialogWindow(QWidget* parent) : QDialog(parent) {}
  void paintEvent(QPaintEvent* e) override {
    if (!EraseBackground(this)) QDialog::paintEvent(e);
  }
  void reject() override {
    // With a bound object only the command is sent and QDialog::reject is not called, so the
    // window stays open until the command's handler ends the dialog. An unbound window keeps Qt's
    // own behaviour.
    if (CWnd* w = CWnd::FromHandlePermanent(H(this))) {
      DispatchScope scope;
      w->SendCommandFrom(IDCANCEL, BN_CLICKED, nullptr);
    } else {
      QDialog::reject();
    }
  }
  void accept() override {
    // The same rule as in reject: the handler of IDOK decides whether the dialog closes, so failed
    // validation can keep it open.
    if (CWnd* w = CWnd::FromHandlePermanent(H(this))) {
      DispatchScope scope;
      w->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
    } else {
      QDialog::accept();
    }
  }
 protected:
  // Enter sends the command of the default push button, also of a hidden one (a
  // dialog may keep one only to take the key), or IDOK when there is none.
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Qt reports the keypad's Enter key with KeypadModifier set, so that one counts as unmodified.
    // Return with Ctrl or Shift held goes to QDialog instead.
    const bool plain = !e->modifiers() || (e->modifiers() & Qt::KeypadModifier && e->key() == Qt::Key_Enter);
    CWnd* w = CWnd::FromHandlePermanent(H(this));
    if (!enter || !plain || !w) {
      QDialog::keyPressEvent(e);
      return;
    }
    int id = IDOK;
    HWND from = nullptr;
    // The search covers nested children too. A button counts as the default through Qt's flag or
    // through its template style, and buttons without a WndCore are passed over because they have
    // no command id.
    for (QPushButton* b : findChildren<QPushButton*>()) {
      WndCore* c = Core(b);
      if (!c || !(b->isDefault() || (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)) continue;
      // A disabled default button swallows the key: neither its command nor the IDOK fallback is
      // sent.
      if (!b->isEnabled()) return;
      id = c->id;
      from = H(b);
      break;
    }
    DispatchScope scope;
    w->SendCommandFrom(id, BN_CLICKED, from);
  }
};

// The framework's own message texts; a program may replace them in its string table.
CString framework_text(UINT id) {
  // The program's string wins when it isn't empty. %1 and %2 in the built-in texts are the places
  // for the two arguments of fail_with, and an unknown id gives an empty text.
  const std::string s = AfxLoadString(id);
  if (!s.empty()) return s;
  switch (id) {
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    default: return "";
  }
}

// Does not return, since Fail throws CUserException; callers rely on this and put no return after
// it. The message has to come first for the same reason.
void fail_with(CDataExchange* dx, UINT id, const char* a = nullptr, const char* b = nullptr) {
  AfxMessageBox(AfxFormatText(framework_text(id), a, b).str(), MB_ICONEXCLAMATION);
  dx->Fail();
}

// Checks what follows a parsed number: "42  " leaves only blanks and passes, "42x" does not. An
// empty rest passes as well.
bool only_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

template <typename T>
CWnd* ctrl(CDataExchange* dx, int id) {
  HWND h = dx->PrepareCtrl(id);
  return h ? CWnd::FromHandle(h) : nullptr;
}
}  // namespace

namespace {
// Keyed by template id, then by control id. CreateFromTemplate reads it once the controls exist.
std::map<UINT, std::map<int, std::vector<std::string>>>& init_data() {
  static std::map<UINT, std::map<int, std::vector<std::string>>> table;  // the templates' list entries
  return table;
}
}  // namespace

// A second registration for the same dialog and control replaces the earlier list; it does not
// append to it.
void platform::RegisterDialogInitData(UINT dialogId, int controlId, std::vector<std::string> items) {
  init_data()[dialogId][controlId] = std::move(items);
}

// A template with an id already in the table overwrites the old one.
void platform::RegisterDialogTemplates(const std::vector<DialogTemplate>& list) {
  for (const DialogTemplate& t : list) templates()[t.id] = t;
}

void platform::RemoveDialogTemplate(UINT id) { templates().erase(id); }

// The pointer refers to the map's own node, so adding other templates leaves it valid, but
// RemoveDialogTemplate for this id makes it dangle.
const DialogTemplate* platform::FindDialogTemplate(UINT id) {
  auto it = templates().find(id);
  return it == templates().end() ? nullptr : &it->second;
}

// Dialog units from the dialog font's metrics, as the system computes its dialog base
// units: a horizontal unit is a quarter of the average width of the Latin letters, a
// vertical unit an eighth of the font's height (6 and 13 pixels for the classic 8-point
// dialog font; larger fonts give larger dialogs, so no text is clipped).
namespace {
// A default QSize is invalid, which marks the units as not measured yet. Once measured they stay
// fixed, so a later change of the dialog font has no effect on them.
QSize g_dialogBaseUnits;  // taken once the widget application exists
QSize DialogBaseUnits() {
  if (g_dialogBaseUnits.isValid()) return g_dialogBaseUnits;
  // Font metrics need a QApplication. Until there is one the classic units are returned without
  // being stored, so a later call can still measure.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QSize(6, 13);
  const QFontMetrics m(QApplication::font("QDialog"));
  // The string holds 52 letters. Dividing by 26 and halving with 1 added rounds the average to the
  // nearest pixel: a width of 340 gives 13, then 14 / 2 = 7. The lower bounds keep small fonts
  // from shrinking dialogs below 6 by 13.
  const int width = m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  g_dialogBaseUnits = QSize(std::max(6, (width / 26 + 1) / 2), std::max(13, m.height()));
  return g_dialogBaseUnits;
}
}  // namespace

// Adding 2 before dividing by 4 rounds to the nearest pixel: with a base width of 6, 50 units give
// 302 / 4 = 75 and 7 units give 44 / 4 = 11.
int platform::DluToPixelsX(int dlu) { return (dlu * DialogBaseUnits().width() + 2) / 4; }
// Adding 4 rounds the division by 8 in the same way: with a base height of 13, 14 units give 186 /
// 8 = 23.
int platform::DluToPixelsY(int dlu) { return (dlu * DialogBaseUnits().height() + 4) / 8; }

// ---------------------------------------------------------------------------------------
// Data exchange

HWND CDataExchange::PrepareCtrl(int id) {
  // The id is remembered even when the control does not exist, because Fail uses the last one
  // prepared. Each exchange function must therefore prepare its control before a check can fail on
  // it.
  m_idLastControl = id;
  m_bEditLastControl = FALSE;
  CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
  return w ? w->m_hWnd : nullptr;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Must follow PrepareCtrl, which clears the flag. Fail reads it to decide whether to select the
  // text.
  m_bEditLastControl = TRUE;
  return h;
}

// Puts the focus on the last prepared control, so the user lands on the faulty entry, then throws.
// UpdateData catches the exception, which skips the rest of DoDataExchange.
void CDataExchange::Fail() {
  if (m_pDlgWnd && m_idLastControl) {
    if (CWnd* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
      w->SetFocus();
      if (m_bEditLastControl)
        if (auto* e = qobject_cast<QLineEdit*>(W(w->m_hWnd))) e->selectAll();
    }
  }
  throw CUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // DoDataExchange runs again for each load and save, so a control that is already bound is left
  // alone.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h || !control.Attach(h)) {
    AfxMessageBox("Internal error: control " + std::to_string(id) + " cannot be bound.", MB_ICONSTOP);
    dx->Fail();
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = h ? CWnd::FromHandle(h) : nullptr;
  // A missing control is skipped without an error and the value keeps its content.
  if (!w) return;
  if (dx->m_bSaveAndValidate)
    w->GetWindowText(value);
  else
    w->SetWindowText(value);
}

namespace {
// Shared by the integer overloads of DDX_Text. The text is parsed in the widest type and then
// checked against the limits of T, so 70000 typed for a short is refused, not cut to fit. On
// failure the value stays as it was.
template <typename T>
void ddx_integer(CDataExchange* dx, int id, T& value, bool isSigned) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = h ? CWnd::FromHandle(h) : nullptr;
  if (!w) return;
  if (!dx->m_bSaveAndValidate) {
    CString s;
    if (isSigned) s.Format("%lld", static_cast<long long>(value)); else s.Format("%llu", static_cast<unsigned long long>(value));
    w->SetWindowText(s);
    return;
  }
  CString s;
  w->GetWindowText(s);
  const char* p = s;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  // strtoll and strtoull set errno on overflow but never reset it, so an old error would make a
  // good number fail.
  errno = 0;
  bool ok;
  if (isSigned) {
    const long long v = std::strtoll(p, &end, 10);
    // end == p means that no digit was read, which is how an empty field is refused. errno catches
    // numbers too large even for long long.
    ok = end != p && only_blanks(end) && errno == 0 && v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
         v <= static_cast<long long>(std::numeric_limits<T>::max());
    if (ok) value = static_cast<T>(v);
  } else {
    // strtoull accepts a minus sign and wraps the result, so "-1" would become a huge positive
    // number; the sign is refused up front.
    ok = *p != '-';
    const unsigned long long v = std::strtoull(p, &end, 10);
    ok = ok && end != p && only_blanks(end) && errno == 0 && v <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (ok) value = static_cast<T>(v);
  }
  if (!ok) fail_with(dx, isSigned ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT);
}

template <typename T>
void ddx_real(CDataExchange* dx, int id, T& value, int digits) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = h ? CWnd::FromHandle(h) : nullptr;
  if (!w) return;
  if (!dx->m_bSaveAndValidate) {
    CString s;
    // The digits are the number of decimals the type holds reliably, so a float set to 0.1 shows
    // as 0.1 and not as 0.100000001490116.
    s.Format("%.*g", digits, static_cast<double>(value));
    w->SetWindowText(s);
    return;
  }
  CString s;
  w->GetWindowText(s);
  const char* p = s;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  // fail_with throws, so the assignment below is reached only for text that is a number from start
  // to end.
  if (end == p || !only_blanks(end)) fail_with(dx, AFX_IDP_PARSE_REAL);
  value = static_cast<T>(v);
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, int& v) { ddx_integer(dx, id, v, true); }
void DDX_Text(CDataExchange* dx, int id, UINT& v) { ddx_integer(dx, id, v, false); }
void DDX_Text(CDataExchange* dx, int id, long& v) { ddx_integer(dx, id, v, true); }
void DDX_Text(CDataExchange* dx, int id, short& v) { ddx_integer(dx, id, v, true); }
void DDX_Text(CDataExchange* dx, int id, float& v) { ddx_real(dx, id, v, FLT_DIG); }
void DDX_Text(CDataExchange* dx, int id, double& v) { ddx_real(dx, id, v, DBL_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // The button's state number is stored as it is, not reduced to yes or no.
    value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
  } else {
    dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
  }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  // the group: this button and the radio buttons after it up to the next WS_GROUP
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  QWidget* first = W(h);
  QWidget* parent = first->parentWidget();
  std::vector<QRadioButton*> group;
  bool in = false;
  // Children are visited in their order under the parent, which is the order of creation unless it
  // was changed. Ones without a WndCore are no dialog controls and do not end the group.
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    WndCore* c = Core(w);
    if (!c) continue;
    if (w == first) in = true;
    else if (in && (c->style & WS_GROUP)) break;
    if (!in) continue;
    // A control of another kind ends the group too, even without WS_GROUP. With radio buttons A,
    // B, C and then an edit field, the group is A, B, C.
    if (auto* r = qobject_cast<QRadioButton*>(w)) group.push_back(r); else break;
  }
  if (dx->m_bSaveAndValidate) {
    // The value is the position in the group counted from 0, or -1 when no button is checked: with
    // B of A, B, C checked it is 1.
    value = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (group[i]->isChecked()) value = static_cast<int>(i);
  } else {
    // A group of the template's radio buttons is exclusive only after the writes (so
    // that value -1 clears every button).
    std::vector<QButtonGroup*> exclusive;
    for (QRadioButton* r : group)
      if (QButtonGroup* g = r->group(); g && g->exclusive()) {
        g->setExclusive(false);
        exclusive.push_back(g);
      }
    for (size_t i = 0; i < group.size(); ++i) {
      // Signals are blocked so that loading a value does not look like a click to the program's
      // handlers.
      const QSignalBlocker block(group[i]);
      const bool grouped = group[i]->group() != nullptr;
      // Qt refuses to uncheck the checked button of an exclusive set, so auto-exclusion must be
      // off while the states are written.
      group[i]->setAutoExclusive(false);
      group[i]->setChecked(static_cast<int>(i) == value);
      // Only buttons outside a QButtonGroup get auto-exclusion back, and only automatic ones. For
      // grouped buttons it would span all siblings and break the separation between groups.
      if (!grouped) group[i]->setAutoExclusive(Core(group[i])->style % 16 == BS_AUTORADIOBUTTON);
    }
    for (QButtonGroup* g : exclusive) g->setExclusive(true);
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h || !qobject_cast<QComboBox*>(W(h))) return;
  CWnd* bound = CWnd::FromHandlePermanent(h);
  CComboBox tmp;
  CComboBox* cb = bound && bound->IsKindOf(RUNTIME_CLASS(CComboBox)) ? static_cast<CComboBox*>(bound) : nullptr;
  // Without a CComboBox object of the program's own, a temporary one is attached for the call. It
  // must be detached before it goes out of scope, since the window belongs to the dialog.
  if (!cb) { tmp.Attach(h); cb = &tmp; }
  if (dx->m_bSaveAndValidate) index = cb->GetCurSel(); else cb->SetCurSel(index);
  if (cb == &tmp) tmp.Detach();
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h || !qobject_cast<QComboBox*>(W(h))) return;
  CWnd* bound = CWnd::FromHandlePermanent(h);
  CComboBox tmp;
  CComboBox* cb = bound && bound->IsKindOf(RUNTIME_CLASS(CComboBox)) ? static_cast<CComboBox*>(bound) : nullptr;
  if (!cb) { tmp.Attach(h); cb = &tmp; }
  if (dx->m_bSaveAndValidate) {
    cb->GetWindowText(value);
  } else if (cb->SelectString(-1, value) < 0) {
    cb->SetWindowText(value);
  }
  if (cb == &tmp) tmp.Detach();
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h || !qobject_cast<QComboBox*>(W(h))) return;
  CWnd* bound = CWnd::FromHandlePermanent(h);
  CComboBox tmp;
  CComboBox* cb = bound && bound->IsKindOf(RUNTIME_CLASS(CComboBox)) ? static_cast<CComboBox*>(bound) : nullptr;
  if (!cb) { tmp.Attach(h); cb = &tmp; }
  if (dx->m_bSaveAndValidate) {
    cb->GetWindowText(value);
  } else {
    // Unlike DDX_CBString this asks for an exact match. Without one the value is put in as the
    // window's text.
    const int i = cb->FindStringExact(-1, value);
    if (i >= 0) cb->SetCurSel(i); else cb->SetWindowText(value);
  }
  if (cb == &tmp) tmp.Detach();
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  CWnd* bound = CWnd::FromHandlePermanent(h);
  CListBox tmp;
  CListBox* lb = bound && bound->IsKindOf(RUNTIME_CLASS(CListBox)) ? static_cast<CListBox*>(bound) : nullptr;
  if (!lb) { tmp.Attach(h); lb = &tmp; }
  if (dx->m_bSaveAndValidate) index = lb->GetCurSel(); else lb->SetCurSel(index);
  if (lb == &tmp) tmp.Detach();
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  CWnd* bound = CWnd::FromHandlePermanent(h);
  CListBox tmp;
  CListBox* lb = bound && bound->IsKindOf(RUNTIME_CLASS(CListBox)) ? static_cast<CListBox*>(bound) : nullptr;
  if (!lb) { tmp.Attach(h); lb = &tmp; }
  if (dx->m_bSaveAndValidate) {
    const int i = lb->GetCurSel();
    // Emptied first, so a list without a selection gives an empty string and not the previous
    // value.
    value.Empty();
    if (i >= 0) lb->GetText(i, value);
  } else {
    lb->SelectString(-1, value);
  }
  if (lb == &tmp) tmp.Detach();
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  // Checked only when saving; a text of exactly maxChars characters passes.
  if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
    CString n;
    n.Format("%d", maxChars);
    fail_with(dx, AFX_IDP_PARSE_STRING_SIZE, n);
  }
}

namespace {
template <typename T>
void ddv_int(CDataExchange* dx, T v, T lo, T hi, bool isSigned) {
  // Both limits are allowed values. The check is skipped while loading, so a value out of range
  // can still be shown. For 11 with limits 1 and 10, the built-in message asks for an integer
  // between 1 and 10.
  if (!dx->m_bSaveAndValidate || (v >= lo && v <= hi)) return;
  CString a, b;
  if (isSigned) {
    a.Format("%lld", static_cast<long long>(lo));
    b.Format("%lld", static_cast<long long>(hi));
  } else {
    a.Format("%llu", static_cast<unsigned long long>(lo));
    b.Format("%llu", static_cast<unsigned long long>(hi));
  }
  fail_with(dx, AFX_IDP_PARSE_INT_RANGE, a, b);
}
template <typename T>
void ddv_real(CDataExchange* dx, T v, T lo, T hi, int digits) {
  // A NaN fails both comparisons and is therefore refused like a value out of range.
  if (!dx->m_bSaveAndValidate || (v >= lo && v <= hi)) return;
  CString a, b;
  a.Format("%.*g", digits, static_cast<double>(lo));
  b.Format("%.*g", digits, static_cast<double>(hi));
  fail_with(dx, AFX_IDP_PARSE_REAL_RANGE, a, b);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) { ddv_int(dx, v, lo, hi, true); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) { ddv_int(dx, v, lo, hi, false); }
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) { ddv_int(dx, v, lo, hi, true); }
void DDV_MinMaxShort(CDataExchange* dx, short v, short lo, short hi) { ddv_int(dx, v, lo, hi, true); }
void DDV_MinMaxFloat(CDataExchange* dx, float v, float lo, float hi) { ddv_real(dx, v, lo, hi, FLT_DIG); }
void DDV_MinMaxDouble(CDataExchange* dx, double v, double lo, double hi) { ddv_real(dx, v, lo, hi, DBL_DIG); }

// ---------------------------------------------------------------------------------------
// Dialogs

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog() = default;
CDialog::CDialog(UINT idTemplate, CWnd* parent) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (m_hWnd && m_bOwnsWindow) {
    QWidget* w = W(m_hWnd);
    // The handle is cleared before the widget is deleted, so this object no longer refers to a
    // window that is going away.
    m_hWnd = nullptr;
    m_bOwnsWindow = FALSE;
    DeleteWindowSafely(w);
  }
}

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool child) {
  const DialogTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  // An object has one window at a time, so a second creation while the first exists fails, as does
  // an unknown template id.
  if (!t || m_hWnd) return FALSE;
  platform::EnsureGuiApplication();
  QWidget* parentWidget = parent ? W(parent->m_hWnd) : nullptr;
  QWidget* w = child ? static_cast<QWidget*>(new DialogPane(parentWidget)) : new DialogWindow(parentWidget);
  new WndCore(w, 0, "#32770", t->style);
  Bind(this, w);
  m_bOwnsWindow = TRUE;
  w->setWindowTitle(Q(t->caption));
  w->resize(platform::DluToPixelsX(t->cx), platform::DluToPixelsY(t->cy));
  // Automatic radio buttons are exclusive within their group (from a control with
  // WS_GROUP to the next one), not across the whole window.
  int group = 0;
  // Numbered by the count of WS_GROUP controls seen so far: radio buttons before the first one
  // share group 0, and a radio button that carries WS_GROUP itself already belongs to the new
  // group.
  std::map<int, QButtonGroup*> radioGroups;
  for (const ControlTemplate& c : t->controls) {
    QWidget* cw = CreateControl(w, c.id, c.windowClass, c.text, c.style | WS_CHILD, platform::DluToPixelsX(c.x),
                                platform::DluToPixelsY(c.y), platform::DluToPixelsX(c.cx), platform::DluToPixelsY(c.cy));
    if (auto* b = qobject_cast<QPushButton*>(cw); b && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) b->setDefault(true);
    if (c.style & WS_GROUP) ++group;
    if (auto* r = qobject_cast<QRadioButton*>(cw); r && (c.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      QButtonGroup*& g = radioGroups[group];
      if (!g) {
        g = new QButtonGroup(w);
        g->setExclusive(true);
      }
      // Qt's auto-exclusion works across all radio buttons with the same parent, so it is turned
      // off and the QButtonGroup takes over.
      r->setAutoExclusive(false);
      g->addButton(r);
    }
  }
  // The lists the template starts with, added as the program's AddString would.
  if (auto it = init_data().find(m_nIDTemplate); it != init_data().end())
    for (const auto& [id, items] : it->second) {
      HWND h = nullptr;
      for (QObject* o : w->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        if (WndCore* c = cw ? Core(cw) : nullptr; c && c->id == id) h = H(cw);
      }
      if (!h) continue;
      // Entries go only into combo boxes and list boxes; data registered for another kind of
      // control is ignored. The wrapper is attached just for the filling and detached again, which
      // leaves the control free for DDX_Control.
      if (qobject_cast<QComboBox*>(W(h))) {
        CComboBox box;
        if (!box.Attach(h)) continue;
        for (const std::string& item : items) box.AddString(item.c_str());
        box.Detach();
      } else if (Core(h)->windowClass == "LISTBOX") {
        CListBox box;
        if (!box.Attach(h)) continue;
        for (const std::string& item : items) box.AddString(item.c_str());
        box.Detach();
      }
    }
  return TRUE;
}

BOOL CDialog::Create(UINT idTemplate, CWnd* parent) {
  // A zero id or null parent keeps what the constructor was given.
  if (idTemplate) m_nIDTemplate = idTemplate;
  if (parent) m_pParentWnd = parent;
  if (!CreateFromTemplate(m_pParentWnd, false)) return FALSE;
  m_bModal = false;
  {
    DispatchScope scope;
    OnInitDialog();
    // OnInitDialog may have destroyed the window, hence this test and the ones after it.
    if (m_hWnd) ApplyControlColors(this);
  }
  // Without WS_VISIBLE in the template the dialog is created hidden and the caller has to show it.
  if (m_hWnd && (platform::FindDialogTemplate(m_nIDTemplate)->style & WS_VISIBLE)) W(m_hWnd)->show();
  return m_hWnd != nullptr;
}

namespace {
platform::ModalDialogHook g_modalHook;
platform::ModalSheetHook g_sheetHook;
}

// Returns the hook that was set before, so a caller can put it back afterwards.
platform::ModalDialogHook platform::SetModalDialogHook(ModalDialogHook hook) {
  ModalDialogHook previous = std::move(g_modalHook);
  g_modalHook = std::move(hook);
  return previous;
}

platform::ModalSheetHook platform::SetModalSheetHook(ModalSheetHook hook) {
  ModalSheetHook previous = std::move(g_sheetHook);
  g_sheetHook = std::move(hook);
  return previous;
}

INT_PTR CDialog::DoModal() {
  if (!CreateFromTemplate(m_pParentWnd, false)) return -1;
  // Set before OnInitDialog, so an EndDialog called from there already takes the modal path.
  m_bModal = true;
  m_nResult = 0;
  auto* dlg = static_cast<QDialog*>(W(m_hWnd));
  bool ended = false;
  {
    DispatchScope scope;
    OnInitDialog();
    if (m_hWnd) ApplyControlColors(this);
    // A dialog that ended itself in OnInitDialog must not reach exec, which would show it again
    // and wait for another end.
    ended = !m_hWnd || m_nResult != 0;
  }
  if (!ended && m_hWnd && g_modalHook) {
    DispatchScope scope;
    // The hook runs in place of the event loop. It is called through a copy, so it may replace the
    // global hook while it is running.
    const platform::ModalDialogHook hook = g_modalHook;
    hook(*this);
    // A hook that returns without ending the dialog counts as a cancel, so the call has a definite
    // result.
    if (m_hWnd && m_nResult == 0) EndDialog(IDCANCEL);
    ended = true;
  }
  if (!ended && m_hWnd) {
    QPointer<QDialog> guard(dlg);
    dlg->exec();
  }
  if (m_hWnd) CWnd::DestroyWindow();
  m_bModal = false;
  // The result comes from EndDialog through m_nResult, not from exec. It survives the destruction
  // of the window; -1 above means that no window could be created.
  return m_nResult;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange has already told the user and set the focus, so the dialog just stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  // Stored before the window is looked at, because DoModal reads it later and tests it for 0 to
  // see whether the dialog has ended.
  m_nResult = result;
  if (!m_hWnd) return;
  // done makes the exec call in DoModal return. A modeless dialog is only hidden: its window lives
  // on until it is destroyed.
  if (auto* dlg = qobject_cast<QDialog*>(W(m_hWnd)); dlg && m_bModal)
    dlg->done(result);
  else
    W(m_hWnd)->hide();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    // Values exchanged before a failing check keep their new content, so a FALSE result may leave
    // the members partly updated.
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* ctl) {
  if (ctl) ctl->SetFocus();
}

void CDialog::NextDlgCtrl() {
  if (QWidget* w = QApplication::focusWidget()) w->nextInFocusChain()->setFocus();
}

BOOL CDialog::DestroyWindow() { return CWnd::DestroyWindow(); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The base class goes first, so a command it reports as handled does not reach the default OK
  // and Cancel actions.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// Property sheets

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertyPage::CPropertyPage(UINT idTemplate, UINT idCaption) : CDialog(idTemplate), m_nIDCaption(idCaption) {}

CString CPropertyPage::GetCaption() const {
  // The caption is looked up in the string table first, then in the template; with neither it is
  // empty.
  if (m_nIDCaption) {
    const std::string s = AfxLoadString(m_nIDCaption);
    if (!s.empty()) return s;
  }
  const DialogTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  return t && t->caption ? CString(t->caption) : CString();
}

namespace {
class SheetWindow : public QDialog {
 public:
  SheetWindow(QWidget* parent, CPropertySheet* sheet) : QDialog(parent), m_sheet(sheet) {}
  // The base versions are not called: PressButton may refuse, and when it agrees EndDialog closes
  // the window.
  void reject() override { m_sheet->PressButton(PSBTN_CANCEL); }
  void accept() override { m_sheet->PressButton(PSBTN_OK); }
  CPropertySheet* m_sheet;
};
}  // namespace

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent), m_nActive(static_cast<int>(selectPage)) {}

CPropertySheet::CPropertySheet(UINT idCaption, CWnd* parent, UINT selectPage)
    : m_strCaption(AfxLoadString(idCaption)), m_pParentWnd(parent), m_nActive(static_cast<int>(selectPage)) {}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd) DestroyWindow();
}

void CPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed;
  // A page has no sheet until it is added; the flag is kept and counts as soon as the sheet
  // updates its Apply button.
  if (m_pSheet) m_pSheet->UpdateApplyButton();
}

// Apply is enabled while at least one page is modified. Before the sheet is built there is no such
// button and nothing happens.
void CPropertySheet::UpdateApplyButton() {
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  if (!apply) return;
  bool any = false;
  for (CPropertyPage* p : m_pages) any = any || p->IsModified();
  apply->EnableWindow(any ? TRUE : FALSE);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  // The sheet stores the pointer and does not delete the page, so the page object must outlive its
  // place in the list.
  page->m_pSheet = this;
  m_pages.push_back(page);
  if (m_hWnd) {
    auto* tabs = W(m_hWnd)->findChild<QTabWidget*>();
    // The tab gets an empty holder; the page's own window goes into it when SetActivePage first
    // shows the page.
    auto* holder = new QWidget();
    tabs->addTab(holder, Q(page->GetCaption()));
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return RemovePage(static_cast<int>(i));
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* p = m_pages[static_cast<size_t>(index)];
  if (p->m_hWnd) p->DestroyWindow();
  // The list shrinks before the tab is removed, because removeTab can emit currentChanged and the
  // handler uses the tab's index to look up the page.
  m_pages.erase(m_pages.begin() + index);
  if (m_hWnd) {
    auto* tabs = W(m_hWnd)->findChild<QTabWidget*>();
    QWidget* holder = tabs->widget(index);
    tabs->removeTab(index);
    // The page may be removed by one of its own controls' notifications.
    if (holder) holder->hide();
    DeleteAfterEvent(holder);
  }
  // An index past the end moves to the last page: in an unbuilt sheet, removing the last of three
  // pages turns 2 into 1, and removing a sole page turns 0 into -1.
  if (m_nActive >= GetPageCount()) m_nActive = GetPageCount() - 1;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return SetActivePage(static_cast<int>(i));
  return FALSE;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  // Before the window exists this only chooses the page that Build will open.
  if (!m_hWnd) {
    m_nActive = index;
    return TRUE;
  }
  DispatchScope scope;
  CPropertyPage* cur = GetActivePage();
  // The page being left can refuse, for example because its data is invalid; then nothing has
  // changed yet. Activating the current page again skips this question but still runs OnSetActive.
  if (cur && cur->m_hWnd && index != m_nActive && !cur->OnKillActive()) return FALSE;
  auto* tabs = W(m_hWnd)->findChild<QTabWidget*>();
  CPropertyPage* next = m_pages[static_cast<size_t>(index)];
  if (!next->m_hWnd) {  // pages are made when first shown
    QWidget* holder = tabs->widget(index);
    if (!next->CreateFromTemplate(this, true)) return FALSE;
    QWidget* pw = W(next->m_hWnd);
    // The sheet is at least as large as the page's template.
    pw->setMinimumSize(pw->size());
    pw->setParent(holder);
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(pw);
    pw->show();
    next->m_pSheet = this;
    // Runs once for each window a page gets: a page that was shown before keeps its window and its
    // entries.
    next->OnInitDialog();
    if (next->m_hWnd) ApplyControlColors(next);
  }
  // The new page can refuse as well. m_nActive is set only after this, so the earlier page remains
  // the active one.
  if (!next->OnSetActive()) return FALSE;
  m_nActive = index;
  {
    // The tab is moved with signals blocked, as currentChanged would otherwise report this change
    // back to the sheet.
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(index);
  }
  // The tab control tells the sheet that the page changed.
  NMHDR hdr{H(tabs), static_cast<std::uintptr_t>(AFX_IDC_TAB_CONTROL), TCN_SELCHANGE};
  LRESULT result = 0;
  OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(AFX_IDC_TAB_CONTROL), reinterpret_cast<LPARAM>(&hdr), &result);
  return TRUE;
}

BOOL CPropertySheet::Build(CWnd* parent) {
  if (m_hWnd) return FALSE;
  platform::EnsureGuiApplication();
  if (parent) m_pParentWnd = parent;
  auto* w = new SheetWindow(m_pParentWnd ? W(m_pParentWnd->m_hWnd) : nullptr, this);
  new WndCore(w, 0, "#32770", WS_POPUP | WS_CAPTION);
  Bind(this, w);
  m_bOwnsWindow = TRUE;
  w->setWindowTitle(Q(m_strCaption));
  auto* lay = new QVBoxLayout(w);
  auto* tabs = new QTabWidget(w);
  lay->addWidget(tabs);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply |
                                       QDialogButtonBox::Help,
                                   w);
  lay->addWidget(box);
  if (m_bWizard) {
    // A wizard: the pages follow each other without tabs; Back, Next, Finish, Cancel.
    tabs->tabBar()->hide();
    box->button(QDialogButtonBox::Ok)->hide();
    box->button(QDialogButtonBox::Apply)->hide();
    const std::pair<const char*, int> wizard[] = {{"< &Back", ID_WIZBACK}, {"&Next >", ID_WIZNEXT}, {"Finish", ID_WIZFINISH}};
    for (const auto& [text, id] : wizard) {
      auto* b = box->addButton(Q(text), QDialogButtonBox::ActionRole);
      new WndCore(b, id, "BUTTON", WS_CHILD | WS_VISIBLE);
      const int button = id == ID_WIZBACK ? PSBTN_BACK : id == ID_WIZNEXT ? PSBTN_NEXT : PSBTN_FINISH;
      QObject::connect(b, &QPushButton::clicked, w, [this, button] { PressButton(button); });
    }
  }
  // Each button is connected to PressButton directly and the box's accepted and rejected signals
  // are not used, so one click leads to one call.
  QObject::connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, w, [this] { PressButton(PSBTN_OK); });
  QObject::connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, w, [this] { PressButton(PSBTN_CANCEL); });
  QObject::connect(box->button(QDialogButtonBox::Apply), &QPushButton::clicked, w, [this] { PressButton(PSBTN_APPLYNOW); });
  // The buttons are windows of the sheet with the system's ids; Apply starts disabled.
  new WndCore(box->button(QDialogButtonBox::Ok), IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  new WndCore(box->button(QDialogButtonBox::Cancel), IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE);
  new WndCore(box->button(QDialogButtonBox::Apply), ID_APPLY_NOW, "BUTTON", WS_CHILD | WS_VISIBLE);
  box->button(QDialogButtonBox::Apply)->setEnabled(false);
  // Help is a window of the sheet as well; without help it is hidden.
  new WndCore(box->button(QDialogButtonBox::Help), IDHELP, "BUTTON", WS_CHILD | (m_bHasHelp ? WS_VISIBLE : 0));
  box->button(QDialogButtonBox::Help)->setVisible(m_bHasHelp != FALSE);
  // One holder is added for each page in list order, so tab and page indexes agree. This comes
  // before the connection below because the first addTab emits currentChanged, which would
  // activate a page too early.
  for (CPropertyPage* p : m_pages) tabs->addTab(new QWidget(), Q(p->GetCaption()));
  QObject::connect(tabs, &QTabWidget::currentChanged, w, [this, tabs](int i) {
    // When the user clicks a tab, Qt has already switched. If a page refuses the change, the tab
    // is set back, with signals blocked to avoid another round.
    if (i != m_nActive && !SetActivePage(i)) {
      const QSignalBlocker block(tabs);
      tabs->setCurrentIndex(m_nActive);
    }
  });
  // A start page outside the list, such as 5 with three pages, becomes the first page.
  int start = m_nActive < 0 || m_nActive >= GetPageCount() ? 0 : m_nActive;
  m_nActive = start;
  if (GetPageCount() > 0) {
    CPropertyPage* keep = m_pages[static_cast<size_t>(start)];
    // -1 means that no page is active yet, so the start page is opened as a real change with no
    // earlier page to leave.
    m_nActive = -1;
    SetActivePage(keep);
  }
  {
    DispatchScope scope;
    OnInitDialog();
  }
  UpdateApplyButton();
  // The flags may have been set before the buttons existed, so they are applied now.
  if (m_bWizard) SetWizardButtons(m_dwWizardButtons);
  return TRUE;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  // Kept even without a window, and PressButton checks the same flags, so a disabled step is also
  // refused when it is called from code.
  m_dwWizardButtons = flags;
  if (!m_hWnd || !m_bWizard) return;
  // Next and Finish take turns: either finish flag shows Finish and hides Next, and
  // PSWIZB_DISABLEDFINISH alone shows Finish greyed out.
  const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  if (CWnd* b = GetDlgItem(ID_WIZBACK)) b->EnableWindow((flags & PSWIZB_BACK) != 0);
  if (CWnd* b = GetDlgItem(ID_WIZNEXT)) {
    b->ShowWindow(finish ? SW_HIDE : SW_SHOW);
    b->EnableWindow((flags & PSWIZB_NEXT) != 0);
  }
  if (CWnd* b = GetDlgItem(ID_WIZFINISH)) {
    b->ShowWindow(finish ? SW_SHOW : SW_HIDE);
    b->EnableWindow((flags & PSWIZB_FINISH) != 0);
  }
}

BOOL CPropertySheet::Create(CWnd* parent) {
  if (!Build(parent)) return FALSE;
  m_bModal = false;
  W(m_hWnd)->show();
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  // A null parent keeps the one from the constructor. Build fails when the sheet already has a
  // window, which gives -1.
  if (!Build(nullptr)) return -1;
  m_bModal = true;
  m_nResult = 0;
  if (m_hWnd && g_sheetHook) {
    {
      DispatchScope scope;
      const platform::ModalSheetHook hook = g_sheetHook;
      hook(*this);
    }
    // A sheet left open by the hook is cancelled through the button's path, so its pages get
    // OnReset too.
    if (m_hWnd && m_nResult == 0) PressButton(PSBTN_CANCEL);
  } else if (m_hWnd) {
    static_cast<QDialog*>(W(m_hWnd))->exec();
  }
  if (m_hWnd) DestroyWindow();
  m_bModal = false;
  return m_nResult;
}

// Returns TRUE when the action was carried out and FALSE when a page, the wizard state or a
// missing window prevented it.
BOOL CPropertySheet::PressButton(int button) {
  if (!m_hWnd) return FALSE;
  DispatchScope scope;
  CPropertyPage* cur = GetActivePage();
  switch (button) {
    case PSBTN_OK:
    case PSBTN_APPLYNOW:
      if (cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
      // Pages never shown have no window and nothing to apply. The first page that refuses is
      // brought to the front and the sheet stays open; pages before it in the list have already
      // applied their data.
      for (CPropertyPage* p : m_pages)
        if (p->m_hWnd && !p->OnApply()) {
          SetActivePage(p);
          return FALSE;
        }
      // Reached only when no page refused. Clearing the last flag disables the Apply button again.
      for (CPropertyPage* p : m_pages) p->SetModified(FALSE);
      if (button == PSBTN_OK) EndDialog(IDOK);
      // Apply leaves the focus on the page.
      return TRUE;
    case PSBTN_CANCEL:
      for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnReset();
      EndDialog(IDCANCEL);
      return TRUE;
    case PSBTN_BACK:
    case PSBTN_NEXT: {
      if (!m_bWizard || !cur) return FALSE;
      const bool back = button == PSBTN_BACK;
      // The step must be enabled in the current wizard flags, whichever way the call arrived.
      if (back ? !(m_dwWizardButtons & PSWIZB_BACK) : !(m_dwWizardButtons & PSWIZB_NEXT)) return FALSE;
      const LRESULT to = back ? cur->OnWizardBack() : cur->OnWizardNext();
      // -1 keeps the current page. The window is tested because the page's handler may have closed
      // the sheet.
      if (to == -1 || !m_hWnd) return FALSE;
      // 0 means the neighbouring page; past either end SetActivePage returns FALSE. Other values
      // are taken as the template id of the page to show.
      if (to == 0) return SetActivePage(m_nActive + (back ? -1 : 1));
      for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)]->GetTemplateId() == static_cast<UINT>(to)) return SetActivePage(i);
      return FALSE;
    }
    case PSBTN_FINISH:
      if (!m_bWizard || !cur || !(m_dwWizardButtons & PSWIZB_FINISH)) return FALSE;
      if (!cur->OnWizardFinish()) return FALSE;
      EndDialog(ID_WIZFINISH);
      return TRUE;
    default:
      return FALSE;
  }
}

void CPropertySheet::EndDialog(int result) {
  // As in CDialog: the result is stored first, then a modal sheet leaves exec and a modeless one
  // is only hidden.
  m_nResult = result;
  if (!m_hWnd) return;
  if (m_bModal)
    static_cast<QDialog*>(W(m_hWnd))->done(result);
  else
    W(m_hWnd)->hide();
}

BOOL CPropertySheet::DestroyWindow() {
  // The pages' windows lie inside the sheet's tabs, so they are taken down first, while each page
  // object still has a valid handle. The qualified call runs CWnd's version directly.
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd) p->CWnd::DestroyWindow();
  return CWnd::DestroyWindow();
}

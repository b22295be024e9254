// A page's own background (the erase hook) behind controls drawn without one (the null
// brush), push-like radio buttons, the notifications a window sees from its children and
// the minimise box of a sheet.
#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>
#include <QWidget>
#include <memory>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"

namespace {
enum { kEraseTmpl = 50301, kPageA = 50302, kPageB = 50303 };
enum { IDC_CLEAR = 300, IDC_SOLID = 301, IDC_R1 = 302, IDC_R2 = 303, IDC_R3 = 304, IDC_GO = 305 };
constexpr COLORREF kPictureColor = RGB(200, 40, 40), kSolidColor = RGB(0, 160, 0);

void Register() {
  platform::EnsureGuiApplication();
  const DWORD pushRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
  platform::RegisterDialogTemplates({
      {kEraseTmpl, "Erase", WS_POPUP | WS_CAPTION, 0, 0, 200, 120,
       {{IDC_CLEAR, "STATIC", "clear", WS_VISIBLE, 5, 5, 60, 20},
        {IDC_SOLID, "STATIC", "solid", WS_VISIBLE, 80, 5, 60, 20},
        {IDC_R1, "BUTTON", "One", pushRadio | WS_GROUP, 5, 40, 50, 14},
        {IDC_R2, "BUTTON", "Two", pushRadio, 60, 40, 50, 14},
        {IDC_R3, "BUTTON", "Three", pushRadio, 115, 40, 50, 14},
        {IDC_GO, "BUTTON", "Go", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 5, 70, 50, 14}}},
      {kPageA, "A", WS_CHILD | WS_CAPTION, 0, 0, 150, 80, {{IDC_GO, "BUTTON", "Go", WS_VISIBLE, 5, 5, 40, 14}}},
      {kPageB, "B", WS_CHILD | WS_CAPTION, 0, 0, 150, 80, {}},
  });
}

// Erases with a picture (one colour) over its whole client area; the clear static takes the null
// brush, the solid one a green brush.
class PictureDialog : public CDialog {
 public:
  PictureDialog() : CDialog(kEraseTmpl) {
    MapCommand(IDC_GO, BN_CLICKED, [this] { ++goCommands; });
    MapCommandRange(IDC_R1, IDC_R3, BN_CLICKED, [this](UINT id) { clicked.push_back(static_cast<int>(id)); });
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    solid.CreateSolidBrush(kSolidColor);
    return TRUE;
  }
  BOOL OnEraseBkgnd(CDC* dc) override {
    ++erases;
    if (!withPicture) return CDialog::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kPictureColor);
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override {
    if (control && control->GetDlgCtrlID() == IDC_CLEAR) {
      dc->SetBkMode(TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (control && control->GetDlgCtrlID() == IDC_SOLID) return &solid;
    return CDialog::OnCtlColor(dc, control, kind);
  }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    notices.push_back({message, LOWORD(wParam), HIWORD(wParam), lParam != 0});
    if (takeGo && message == WM_COMMAND && LOWORD(wParam) == IDC_GO) return TRUE;
    return CDialog::OnChildNotify(message, wParam, lParam, result);
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, IDC_R1, radio); }

  struct Notice {
    UINT message, id, code;
    bool from;
  };
  bool withPicture = true, takeGo = false;
  CBrush solid;
  int erases = 0, goCommands = 0, radio = 1;
  std::vector<int> clicked;
  std::vector<Notice> notices;
};

QWidget* W(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

// The colour at the centre of a control, in the dialog's rendering.
QRgb CentreOf(const QImage& image, CWnd& dlg, int id) {
  QWidget* c = W(dlg.GetDlgItem(id));
  const QPoint p = c->mapTo(W(&dlg), c->rect().center());
  return image.pixel(p);
}

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The test dialog, made with or without its picture.
std::unique_ptr<PictureDialog> Open(bool picture) {
  Register();
  auto d = std::make_unique<PictureDialog>();
  d->withPicture = picture;
  if (!d->Create(kEraseTmpl)) return nullptr;
  return d;
}

TEST(EraseBackground, ThePictureShowsBehindTheNullBrushControlsOnly) {
  const auto dlg = Open(true);
  ASSERT_NE(dlg, nullptr);
  PictureDialog& d = *dlg;
  const QImage image = W(&d)->grab().toImage();
  EXPECT_GE(d.erases, 1);
  // The dialog's own area and the clear static show the picture; the solid static its
  // brush.
  EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), Rgb(kPictureColor));
  EXPECT_EQ(CentreOf(image, d, IDC_CLEAR) & 0xFFFFFF, Rgb(kPictureColor) & 0xFFFFFF)
      << std::hex << CentreOf(image, d, IDC_CLEAR);
  EXPECT_EQ(CentreOf(image, d, IDC_SOLID), Rgb(kSolidColor));
  d.DestroyWindow();
}

TEST(EraseBackground, AWindowThatLeavesTheEraseKeepsTheToolkitsBackground) {
  const auto dlg = Open(false);
  ASSERT_NE(dlg, nullptr);
  PictureDialog& d = *dlg;
  QWidget* w = W(&d);
  const QImage image = w->grab().toImage();
  EXPECT_GE(d.erases, 1);
  EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), w->palette().color(w->backgroundRole()).rgb());
  d.DestroyWindow();
}

TEST(PushLikeRadio, ARadioGroupDrawnAsPushButtons) {
  const auto dlg = Open(false);
  ASSERT_NE(dlg, nullptr);
  PictureDialog& d = *dlg;
  // Radio buttons in their group's logic: DDX, exclusive checks, BN_CLICKED.
  auto* two = qobject_cast<QRadioButton*>(W(d.GetDlgItem(IDC_R2)));
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->isChecked());
  const QImage up = W(d.GetDlgItem(IDC_R3))->grab().toImage();
  const QImage down = two->grab().toImage();
  qobject_cast<QRadioButton*>(W(d.GetDlgItem(IDC_R3)))->click();
  EXPECT_EQ(d.clicked, std::vector<int>{IDC_R3});
  EXPECT_FALSE(two->isChecked());
  EXPECT_TRUE(d.UpdateData(TRUE));
  EXPECT_EQ(d.radio, 2);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_R3), static_cast<UINT>(BST_CHECKED));
  // Drawn as push buttons: the whole button is a bevelled face without a radio mark, so
  // the checked one (pressed) looks different from the others but is as large.
  EXPECT_EQ(up.size(), down.size());
  EXPECT_NE(up.pixel(up.width() / 2, 2), down.pixel(down.width() / 2, 2));
  d.DestroyWindow();
}

TEST(ChildNotify, AWindowSeesItsChildrensNotificationsFirst) {
  const auto dlg = Open(true);
  ASSERT_NE(dlg, nullptr);
  PictureDialog& d = *dlg;
  qobject_cast<QAbstractButton*>(W(d.GetDlgItem(IDC_GO)))->click();
  ASSERT_FALSE(d.notices.empty());
  EXPECT_EQ(d.notices.back().message, WM_COMMAND);
  EXPECT_EQ(d.notices.back().id, static_cast<UINT>(IDC_GO));
  EXPECT_EQ(d.notices.back().code, BN_CLICKED);
  EXPECT_TRUE(d.notices.back().from);
  EXPECT_EQ(d.goCommands, 1);
  // Taken by the window: the command handler does not run.
  d.takeGo = true;
  qobject_cast<QAbstractButton*>(W(d.GetDlgItem(IDC_GO)))->click();
  EXPECT_EQ(d.goCommands, 1);
  d.DestroyWindow();
}

class NoticeSheet : public CPropertySheet {
 public:
  NoticeSheet() : CPropertySheet("Sheet") {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && hdr && hdr->code == TCN_SELCHANGE) pagesSeen.push_back(GetActiveIndex());
    return CPropertySheet::OnChildNotify(message, wParam, lParam, result);
  }
  std::vector<int> pagesSeen;
};

TEST(ChildNotify, ASheetHearsItsTabControlAndTakesAMinimiseBox) {
  Register();
  CPropertyPage a(kPageA), b(kPageB);
  NoticeSheet sheet;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  ASSERT_TRUE(sheet.Create());
  sheet.pagesSeen.clear();
  ASSERT_TRUE(sheet.SetActivePage(1));
  ASSERT_TRUE(sheet.SetActivePage(0));
  EXPECT_EQ(sheet.pagesSeen, (std::vector<int>{1, 0}));
  QWidget* w = W(&sheet);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  sheet.ModifyStyle(0, WS_MINIMIZEBOX);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(w->isVisible());
  sheet.DestroyWindow();
}
}  // namespace

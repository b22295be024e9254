// Tool bar buttons by style: rows of buttons after wrapped ones, button and image
// sizes, images cut from a bitmap strip, borders and the edges a bar may dock at; the
// program's bitmap resources.
#include <QAction>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <map>

#include "afx_frame.h"
#include "raster_dc.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace {
// Process-wide state: the program's bitmap resources.
struct Bitmap {
  CSize size;
  // Runs twice for each LoadBitmap, once per scale, so it must draw the same picture every time.
  std::function<void(CDC&)> paint;
};
std::map<UINT, Bitmap> g_bitmaps;

constexpr const char* kGridName = "korrin_button_rows";

// Finds the holder of the wrapped rows by its object name; null while the buttons sit directly in
// the bar.
QWidget* Grid(QToolBar* bar) {
  return bar ? bar->findChild<QWidget*>(kGridName, Qt::FindDirectChildrenOnly) : nullptr;
}
}  // namespace

// Registering an id again replaces its bitmap; icons already cut from the old one stay as they
// are.
void platform::RegisterBitmap(UINT id, SIZE size, std::function<void(CDC&)> paint) {
  g_bitmaps[id] = Bitmap{CSize(size), std::move(paint)};
}

BOOL platform::HasBitmap(UINT id) { return g_bitmaps.count(id) ? TRUE : FALSE; }

namespace platform::ui {

// Puts the rows' buttons in the place of the one action that holds them: a holder of A, B and C
// followed by D gives A, B, C, D.
std::vector<QAction*> BarActions(QToolBar* bar) {
  std::vector<QAction*> out;
  if (!bar) return out;
  QWidget* grid = Grid(bar);
  for (QAction* a : bar->actions()) {
    if (grid && a->property("korrin_rows").toBool()) {
      for (QAction* b : grid->actions()) out.push_back(b);
      continue;
    }
    out.push_back(a);
  }
  return out;
}

// Brings the buttons back into the bar as plain actions. The grid loses its object name because
// its deletion may come later: Grid must not find the old rows once LayoutButtons has made new
// ones.
void ClearButtonGrid(QToolBar* bar) {
  QWidget* grid = Grid(bar);
  if (!grid) return;
  QAction* rows = nullptr;
  for (QAction* a : bar->actions())
    if (a->property("korrin_rows").toBool()) rows = a;
  const QList<QAction*> buttons = grid->actions();
  for (QAction* a : buttons) grid->removeAction(a);
  // The rows of buttons go once the running event has returned (a click on one of
  // them may be what lays the bar out anew); until then they are out of the bar.
  grid->setObjectName(QString());
  grid->hide();
  if (rows) bar->removeAction(rows);
  DeleteAfterEvent(rows ? static_cast<QObject*>(rows) : grid);  // the action takes the rows with it
  for (QAction* a : buttons) bar->addAction(a);
}

}  // namespace platform::ui

UINT CToolBar::GetButtonStyle(int index) const {
  if (index < 0 || index >= static_cast<int>(m_styles.size())) return 0;
  return m_styles[static_cast<size_t>(index)];
}

// Stores the style only; a changed wrap shows after the next LayoutButtons.
void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= static_cast<int>(m_styles.size())) return;
  m_styles[static_cast<size_t>(index)] = style;
}

// The image size also sets how LoadBitmap cuts its strip. Icons already cut are not cut again
// here, so the sizes go before the bitmap.
void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = CSize(button);
  m_sizeImage = CSize(image);
  if (auto* bar = qobject_cast<QToolBar*>(W(m_hWnd))) bar->setIconSize(QSize(image.cx, image.cy));
  LayoutButtons();
}

void CToolBar::SetBorders(int left, int top, int right, int bottom) {
  // The rectangle's fields hold four margins, not the corners of an area.
  m_rcBorders = CRect(left, top, right, bottom);
  if (auto* bar = qobject_cast<QToolBar*>(W(m_hWnd))) bar->setContentsMargins(left, top, right, bottom);
}

void CToolBar::EnableDocking(DWORD style) {
  m_dwDockStyle = style & CBRS_ALIGN_ANY;
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  if (!bar) return;
  Qt::ToolBarAreas areas;
  if (style & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
  if (style & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
  if (style & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
  if (style & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
  bar->setAllowedAreas(areas);
  bar->setFloatable(true);
  bar->setMovable(true);
}

// Gives the buttons their images from left to right. It returns FALSE and changes nothing without
// a widget, for an unknown id or for an empty bitmap.
BOOL CToolBar::LoadBitmap(UINT bitmapId) {
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  const auto it = g_bitmaps.find(bitmapId);
  if (!bar || it == g_bitmaps.end() || it->second.size.cx <= 0 || it->second.size.cy <= 0) return FALSE;
  m_nBitmap = bitmapId;
  // The strip at its own size and at twice it (drawn anew, not enlarged: sharp on a
  // screen of device pixel ratio 2).
  QImage strips[2];
  for (int scale = 1; scale <= 2; ++scale) {
    QImage& strip = strips[scale - 1];
    strip = QImage(it->second.size.cx * scale, it->second.size.cy * scale, QImage::Format_RGB32);
    strip.fill(Qt::white);
    CRasterDC dc(&strip);
    dc.SetDeviceScale(scale);
    it->second.paint(dc);
  }
  // Without an image size the images are squares of the strip's height: a strip of 64 by 16 holds
  // four.
  const int w = m_sizeImage.cx > 0 ? m_sizeImage.cx : it->second.size.cy;
  const int h = m_sizeImage.cy > 0 ? m_sizeImage.cy : it->second.size.cy;
  int k = 0;
  for (QAction* a : BarActions(bar)) {
    // Separators take no image, so k counts buttons and not actions.
    if (a->isSeparator()) continue;
    // Stops before an image that would be cut short: with a width of 16 and a strip of 70, four
    // fit and the fifth would need 80. The buttons left over keep the icons they had.
    if ((k + 1) * w > it->second.size.cx) break;
    QIcon icon;
    for (int scale = 1; scale <= 2; ++scale) {
      QImage image =
          strips[scale - 1].copy(k * w * scale, 0, w * scale, h * scale).convertToFormat(QImage::Format_ARGB32);
      // The light grey of the strip is the button's face.
      for (int y = 0; y < image.height(); ++y) {
        // The alpha byte is masked out of the comparison, and a match becomes 0, fully
        // transparent. Only the exact grey matches; a neighbouring shade stays visible.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
          if ((row[x] & 0xFFFFFF) == 0xC0C0C0) row[x] = 0;
      }
      QPixmap pm = QPixmap::fromImage(image);
      // The ratio makes the double-size pixmap count as the same logical size, so the icon holds
      // one image at two sharpnesses.
      pm.setDevicePixelRatio(scale);
      icon.addPixmap(pm);
    }
    a->setIcon(icon);
    a->setProperty(kLettersIcon, false);
    ++k;
  }
  return TRUE;
}

// Starts from the flat bar each time, so it can run again after any change of sizes or styles.
void CToolBar::LayoutButtons() {
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  if (!bar) return;
  ClearButtonGrid(bar);
  bool rows = false;
  // A wrap on the last button opens no row, as nothing follows it. Writing i + 1 also keeps an
  // empty list from underflowing.
  for (size_t i = 0; i + 1 < m_styles.size(); ++i)
    if (m_styles[i] & TBBS_WRAPPED) rows = true;
  const QSize button(m_sizeButton.cx, m_sizeButton.cy);
  if (!rows) {
    for (QAction* a : bar->actions())
      if (QWidget* b = bar->widgetForAction(a); b && button.isValid() && !button.isEmpty()) b->setFixedSize(button);
  } else {
    const QList<QAction*> buttons = bar->actions();
    for (QAction* a : buttons) bar->removeAction(a);
    auto* grid = new QWidget(bar);
    grid->setObjectName(kGridName);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    int row = 0, col = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      QAction* a = buttons[i];
      // The grid lists the actions too, which is where BarActions and ClearButtonGrid find them
      // again.
      grid->addAction(a);
      if (!a->isSeparator()) {
        auto* b = new QToolButton(grid);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (m_sizeImage.cx > 0 && m_sizeImage.cy > 0) b->setIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
        if (button.isValid() && !button.isEmpty()) b->setFixedSize(button);
        layout->addWidget(b, row, col);
      }
      // A separator gets no widget but uses up its column and its index, so the styles stay in
      // step with the buttons.
      ++col;
      // The wrapped button ends its own row: with the style on index 2 of five buttons, 0 to 2
      // fill the first row and 3 and 4 the second.
      if (GetButtonStyle(i) & TBBS_WRAPPED) {
        ++row;
        col = 0;
      }
    }
    QAction* holder = bar->addWidget(grid);
    holder->setProperty("korrin_rows", true);
  }
  bar->updateGeometry();
  // A floating bar is its own window and has to resize itself; a docked one is sized by the layout
  // around it.
  if (bar->isWindow()) bar->adjustSize();
}

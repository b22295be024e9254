// The map of the program's menus for a driver outside the process (KORRIN_UI_MAP): a
// program started with that variable keeps a text file of where its menu bar titles,
// the items of an open menu and its document windows are on the screen, so that a test
// can click them with the desktop's own input, as a user does. The other windows on the
// screen (dialogs, property sheets, message boxes, file dialogs) are listed too, with
// their buttons, the rows of their lists (list views, and the top rows of tree views
// such as the dialogs' file lists), their edit fields (by object name, or "id" and the
// control id for the fields of our own dialogs) with what they hold, their tabs and texts;
// the checked buttons and the message pane of the status bar.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabBar>
#include <QTextStream>
#include <QTreeView>

#include <cstdlib>

#include "ui_internal.h"

namespace {

QString Plain(QString text) {
  text = text.section('\t', 0, 0);
  text.remove('&');
  return text;
}

void Line(QTextStream& out, const char* kind, const QString& text, const QRect& r, bool enabled = true) {
  out << kind << '|' << Plain(text) << '|' << r.x() << '|' << r.y() << '|' << r.width() << '|' << r.height() << '|'
      << (enabled ? 1 : 0) << '\n';
}

// Writes the whole map anew (into a new file renamed over the old one).
void WriteMap(const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream out(&file);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
          Line(out, "item", a->text(), QRect(menu->mapToGlobal(menu->actionGeometry(a).topLeft()),
                                             menu->actionGeometry(a).size()), a->isEnabled());
      continue;
    }
    // A window of its own (not the frame's main window): its title, buttons, list rows
    // and texts.
    if (!top->findChild<QMenuBar*>()) {
      Line(out, "top", top->windowTitle(), QRect(top->mapToGlobal(QPoint(0, 0)), top->size()), top->isEnabled());
      for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(top) && b->isVisible()) {
          Line(out, "button", b->text(), QRect(b->mapToGlobal(QPoint(0, 0)), b->size()), b->isEnabled());
          if (b->isChecked()) Line(out, "checked", b->text(), QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        }
      auto rows = [&](QAbstractItemView* v) {
        if (!v->isVisible() || !v->model()) return;
        for (int row = 0; row < v->model()->rowCount(v->rootIndex()); ++row) {
          const QModelIndex i = v->model()->index(row, 0, v->rootIndex());
          const QRect r = v->visualRect(i);
          if (r.isEmpty() || !v->viewport()->rect().intersects(r)) continue;
          Line(out, "listitem", i.data().toString(),
               QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size()), v->isEnabled());
        }
      };
      for (QListView* v : top->findChildren<QListView*>()) rows(v);
      for (QTreeView* v : top->findChildren<QTreeView*>()) rows(v);
      for (QLineEdit* e : top->findChildren<QLineEdit*>())
        if (e->isVisible()) {
          QString name = e->objectName();
          if (const platform::ui::WndCore* c = platform::ui::Core(e); name.isEmpty() && c && c->id) name = QString("id%1").arg(c->id);
          Line(out, "edit", name, QRect(e->mapToGlobal(QPoint(0, 0)), e->size()), e->isEnabled());
          // What the field holds, percent-encoded (so that any character typed shows).
          Line(out, "value", QString::fromLatin1(e->text().toUtf8().toPercentEncoding()),
               QRect(e->mapToGlobal(QPoint(0, 0)), e->size()), e->isEnabled());
        }
      for (QTabBar* bar : top->findChildren<QTabBar*>())
        if (bar->isVisible())
          for (int i = 0; i < bar->count(); ++i)
            Line(out, "tab", bar->tabText(i),
                 QRect(bar->mapToGlobal(bar->tabRect(i).topLeft()), bar->tabRect(i).size()), bar->isTabEnabled(i));
      for (QLabel* l : top->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
          Line(out, "text", QString(l->text()).replace('\n', ' '), QRect(l->mapToGlobal(QPoint(0, 0)), l->size()));
    }
    for (QMenuBar* bar : top->findChildren<QMenuBar*>())
      if (bar->isVisible())
        for (QAction* a : bar->actions())
          Line(out, "menubar", a->text(),
               QRect(bar->mapToGlobal(bar->actionGeometry(a).topLeft()), bar->actionGeometry(a).size()));
    // The message pane of the main window's status bar (also while the bar is hidden).
    if (QStatusBar* sb = top->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
      if (auto* pane = sb->findChild<QLabel*>("pane0"))
        Line(out, "status", pane->text(), QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
    for (QMdiSubWindow* sub : top->findChildren<QMdiSubWindow*>())
      if (sub->isVisible())
        Line(out, "window", sub->windowTitle(), QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()));
  }
  out.flush();
  file.commit();
}

class MapWriter : public QObject {
 public:
  MapWriter(QObject* parent, QString path) : QObject(parent), m_path(std::move(path)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Paint:
        // Any widget's painting: a control's new text, state or rows show in the map
        // too (a button's caption during a batch, a list filled after a folder dialog).
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o) || qobject_cast<QMdiSubWindow*>(o) ||
            (o->isWidgetType() && (e->type() == QEvent::Paint || static_cast<QWidget*>(o)->isWindow()))) {
          // Once the event has been handled: the menu has its item places then (one
          // writing for the events of one turn of the event loop).
          if (m_pending) break;
          m_pending = true;
          QMetaObject::invokeMethod(
              this,
              [this] {
                m_pending = false;
                WriteMap(m_path);
              },
              Qt::QueuedConnection);
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QString m_path;
  bool m_pending = false;
};

}  // namespace

void platform::ui::InstallUiMap(QApplication* app) {
  const char* path = std::getenv("KORRIN_UI_MAP");
  if (!app || !path || !*path) return;
  app->installEventFilter(new MapWriter(app, QString::fromLocal8Bit(path)));
}

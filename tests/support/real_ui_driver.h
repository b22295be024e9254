// A driver of the desktop's own dialogs (the Qt UI services) on the offscreen platform:
// it runs a script of steps in the program's event loop; every message box and dialog
// that really appears is recorded and answered as a user would (keys, buttons).
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace real_ui {

// What the driver saw of one modal window.
struct Seen {
  std::string kind;  // "message", "file" or "dialog"
  std::string text;  // the message, or the dialog's title
};

// Runs a script of steps in the program's event loop. Each step runs when no modal
// window is up; every modal window that appears is handed to the next answer.
class Driver {
 public:
  using Step = std::function<void()>;
  using Answer = std::function<void(QWidget*)>;

  void Then(Step s) { m_steps.push_back(std::move(s)); }
  void Answer_(Answer a) { m_answers.push_back(std::move(a)); }
  void Start() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    m_timer.start();
  }
  std::vector<Seen> seen;
  bool unexpected = false;
  std::function<bool()> ready;  // steps wait for it

 private:
  void Tick() {
    // A window answered once stays answered while it is up: a dialog under a message box
    // comes back to the top when the box closes, and may still be up at the next tick
    // (on a busy machine) before the answer's effect closes it too.
    std::erase_if(m_answered, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (std::find(m_answered.begin(), m_answered.end(), modal) != m_answered.end()) return;
      m_answered.emplace_back(modal);
      Seen s;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) s = {"message", box->text().toStdString()};
      else if (qobject_cast<QFileDialog*>(modal)) s = {"file", modal->windowTitle().toStdString()};
      else s = {"dialog", modal->windowTitle().toStdString()};
      seen.push_back(s);
      if (std::getenv("KORRIN_DRIVER_TRACE")) std::fprintf(stderr, "driver: %s [%s]\n", s.kind.c_str(), s.text.c_str());
      if (m_answers.empty()) {
        unexpected = true;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        return;
      }
      auto a = std::move(m_answers.front());
      m_answers.pop_front();
      // Answered outside this timer's handler (an answer may open the next window).
      QTimer::singleShot(0, modal, [a = std::move(a), modal] { a(modal); });
      return;
    }
    if (m_running || m_steps.empty() || (ready && !ready())) return;
    // Run outside this timer's handler: a step's modal loop must see the timer again.
    m_running = true;
    QTimer::singleShot(0, [this] {
      auto s = std::move(m_steps.front());
      m_steps.pop_front();
      s();
      m_running = false;
    });
  }
  QTimer m_timer;
  std::deque<Step> m_steps;
  std::deque<Answer> m_answers;
  std::vector<QPointer<QWidget>> m_answered;  // modal windows answered and still up
  bool m_running = false;
};

inline void Key(QWidget* w, int key) {
  QWidget* target = w->focusWidget() ? w->focusWidget() : w;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}
inline Driver::Answer PressKey(int key) {
  return [key](QWidget* w) { Key(w, key); };
}
inline Driver::Answer Click(QMessageBox::StandardButton b) {
  return [b](QWidget* w) { static_cast<QMessageBox*>(w)->button(b)->click(); };
}

// A file dialog answered as a user does: the folder, then the name typed into the name
// field, then the dialog's own accept (its check of the name runs).
inline Driver::Answer ChooseFile(std::string path) {
  return [path](QWidget* w) {
    auto* d = static_cast<QFileDialog*>(w);
    const std::filesystem::path p(path);
    d->setDirectory(QString::fromStdString(p.parent_path().string()));
    if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(p.filename().string()));
    static_cast<QDialog*>(d)->accept();
  };
}
// The push button of a window by its text (without the mnemonic's '&').
inline QPushButton* Button(QWidget* w, const char* text) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text().remove('&') == text) return b;
  return nullptr;
}
// A dialog with a list: the row of the choice, then OK.
inline Driver::Answer ChooseRow(int row) {
  return [row](QWidget* w) {
    auto* list = w->findChild<QListView*>();
    if (list) list->setCurrentIndex(list->model()->index(row, 0));
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}
// A dialog with one edit field: the text typed in, then OK.
inline Driver::Answer Type(std::string text) {
  return [text](QWidget* w) {
    if (auto* e = w->findChild<QLineEdit*>()) e->setText(QString::fromStdString(text));
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}

}  // namespace real_ui

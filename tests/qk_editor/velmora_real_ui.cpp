// The shipped program with the desktop's own dialogs (the Qt UI services) on the
// offscreen platform: every message box and file dialog really appears; a driver in the
// event loop records each one and answers it as a user would (keys, buttons, a file
// name typed in).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal == m_lastModal && modal->isVisible()) return;  // being answered
      m_lastModal = modal;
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
    m_lastModal = nullptr;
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
  QWidget* m_lastModal = nullptr;
  bool m_running = false;
};

void Key(QWidget* w, int key) {
  QWidget* target = w->focusWidget() ? w->focusWidget() : w;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}
Driver::Answer PressKey(int key) {
  return [key](QWidget* w) { Key(w, key); };
}
Driver::Answer Click(QMessageBox::StandardButton b) {
  return [b](QWidget* w) { static_cast<QMessageBox*>(w)->button(b)->click(); };
}
Driver::Answer ChooseFile(std::string path) {
  return [path](QWidget* w) {
    // As a user does: the folder, then the name typed into the name field, then Enter.
    auto* d = static_cast<QFileDialog*>(w);
    const std::filesystem::path p(path);
    d->setDirectory(QString::fromStdString(p.parent_path().string()));
    if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(p.filename().string()));
    static_cast<QDialog*>(d)->accept();  // the dialog's own check of the name runs  // the dialog's own check of the name runs
  };
}
QPushButton* Button(QWidget* w, const char* text) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text().remove('&') == text) return b;
  return nullptr;
}
// The New File or Character dialog: the row of the choice, then OK.
Driver::Answer ChooseRow(int row) {
  return [row](QWidget* w) {
    auto* list = w->findChild<QListView*>();
    if (list) list->setCurrentIndex(list->model()->index(row, 0));
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}
// A dialog with one edit field: the text typed in, then OK.
Driver::Answer Type(std::string text) {
  return [text](QWidget* w) {
    if (auto* e = w->findChild<QLineEdit*>()) e->setText(QString::fromStdString(text));
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}

struct RealUiTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::EnsureGuiApplication();  // the driver's timer needs the application
    // The raster table the program reads at start (no message about a missing one).
    const std::string korrin = config + "/Korrin/";
    std::filesystem::create_directories(korrin);
    std::ofstream raster(korrin + "Raster.Tab", std::ios::binary);
    const std::vector<char> table(2 + 12 * 256, 0);
    raster.write(table.data(), static_cast<std::streamsize>(table.size()));
  }
  // The shipped start-up path with the given arguments, the driver running its script.
  int RunShipped(std::vector<std::string> args, Driver& driver) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The script starts once the program's start-up is through (settings read).
    driver.ready = [] { return Main() && VelmoraApp()->m_bSettingsRead; };
    driver.Start();
    return velmora::RunProgram(static_cast<int>(argv.size()), argv.data());
  }
  static CMainFrame* Main() { return VelmoraApp() ? dynamic_cast<CMainFrame*>(VelmoraApp()->m_pMainWnd) : nullptr; }
  static void Quit() {
    if (CMainFrame* m = Main()) m->OnClose();
  }
};

TEST_F(RealUiTest, ShippedStartShowsItsMessagesAndDialogsAndTheOverwriteQuestionKeepsTheCharacter) {
  const std::string font = dir / "real.qk", copy = dir / "copy.qk", fresh = dir / "fresh";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 33));
  const std::vector<char> original = Bytes(font);
  const auto glyphs = ReadFont(font, 0);
  Driver d;
  CVelmoraView* view = nullptr;
  bool sawMissing = false;
  // A font that is not there: its message appears, the program goes on.
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->IsWindowVisible());
    sawMissing = d.seen.size() >= 1 && d.seen[0].text == "/nonexistent/font.qk was not found.";
  });
  // File>Open in the desktop's file dialog.
  d.Then([&] {
    d.Answer_(ChooseFile(font));
    Main()->ExecuteCommand(ID_FILE_OPEN);
    view = dynamic_cast<CVelmoraView*>(Main()->GetActiveView());
  });
  // File>New, New Character 65 (taken): the question appears; Enter and Escape keep "A".
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    d.Then([&, key] {
      d.Answer_(ChooseRow(1));
      d.Answer_(Type("65"));
      d.Answer_(PressKey(key));
      Main()->ExecuteCommand(ID_FILE_NEW);
    });
  }
  // Save As in the desktop's file dialog.
  d.Then([&] {
    d.Answer_(ChooseFile(copy));
    Main()->ExecuteCommand(ID_FILE_SAVE_AS);
  });
  // File>New, New Font under a name without extension, first character 66.
  d.Then([&] {
    d.Answer_(ChooseRow(0));
    d.Answer_(ChooseFile(fresh));
    d.Answer_(Type("66"));
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] { Quit(); });
  const int code = RunShipped({"Velmora", "/nonexistent/font.qk"}, d);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(d.unexpected) << "a window appeared that the script did not expect";
  EXPECT_TRUE(sawMissing) << "the first message is the missing font's";
  ASSERT_NE(view, nullptr) << "File>Open opened the font";
  std::vector<std::string> messages, files, dialogs;
  for (const Seen& s : d.seen) (s.kind == "message" ? messages : s.kind == "file" ? files : dialogs).push_back(s.text);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Character exists already - Overwrite ?"), 2);
  EXPECT_EQ(files.size(), 3u) << "Open, Save As and New Font each showed the file dialog";
  EXPECT_GE(dialogs.size(), 6u) << "New File or Character and the character number, three times";
  EXPECT_EQ(Bytes(font), original) << "neither Enter nor Escape overwrote \"A\"";
  EXPECT_EQ(ReadFont(copy, 0), glyphs) << "Save As wrote the whole font";
  EXPECT_EQ(ReadFont(fresh + ".qk", 0).count(66), 1u) << "New Font made fresh.qk with character 66";
}

TEST_F(RealUiTest, AnsweringYesToTheOverwriteReplacesTheCharacter) {
  const std::string font = dir / "yes.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 33));
  ASSERT_FALSE(ReadFont(font, 0).at(65).k.empty());
  Driver d;
  d.Then([&] {
    d.Answer_(ChooseRow(1));
    d.Answer_(Type("65"));
    d.Answer_(Click(QMessageBox::Yes));
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] { Quit(); });
  EXPECT_EQ(RunShipped({"Velmora", font}, d), 0);
  EXPECT_TRUE(ReadFont(font, 0).at(65).k.empty()) << "Yes replaced \"A\" by the empty character";
}

}  // namespace

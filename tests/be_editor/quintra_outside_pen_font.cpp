// An "o" drawn with Quintra's Pen Tool through the shipped start-up: Heros imported from
// the menu, its character 120 (the "T" of the import's numbering) emptied, two closed contours drawn with pulled-out handles, saved
// through the editor's close question, the font exported to OpenType CFF; the OpenType
// Sanitizer passes it, FreeType renders the ring and Shapely finds both contours valid
// with the hole inside the outer one.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export_font_driver.h"
#include "mouse_driver.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using quintra_test::Main;

constexpr const char* kHerosFont = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

struct Pen : mouse_driver::DriverBase<quintra::ViewCharEditor, quintra::CMainFrame> {
  CPoint At(double x, double y) { return ed->GlyphToClient(static_cast<float>(x), static_cast<float>(y)); }
  void Stroke(CPoint a, CPoint b) {
    for (int i = 1; i <= 5; ++i) Move(CPoint(a.x + (b.x - a.x) * i / 5, a.y + (b.y - a.y) * i / 5));
  }
  // A closed circle of four smooth anchors, each handle pulled out of its anchor;
  // counter-clockwise (y up) or clockwise.
  void Circle(double cx, double cy, double r, bool counterClockwise) {
    const double k = 0.5523 * r, turn = counterClockwise ? 1 : -1;
    std::vector<CPoint> anchors, handles;
    for (int i = 0; i < 4; ++i) {
      const double a = turn * i * 3.14159265358979 / 2;
      const double ax = cx + r * std::cos(a), ay = cy + r * std::sin(a);
      const double tx = -std::sin(a) * turn, ty = std::cos(a) * turn;
      anchors.push_back(At(ax, ay));
      handles.push_back(At(ax + k * tx, ay + k * ty));
    }
    for (int i = 0; i < 4; ++i) {
      Press(anchors[static_cast<size_t>(i)]);
      Stroke(anchors[static_cast<size_t>(i)], handles[static_cast<size_t>(i)]);
      Release(handles[static_cast<size_t>(i)]);
    }
    // Closing: the start point hovered, then pressed, the incoming handle pulled out.
    const CPoint start = anchors[0];
    Move(start, false);
    const CPoint in(2 * start.x - handles[0].x, 2 * start.y - handles[0].y);
    Press(start);
    Stroke(start, in);
    Release(in);
  }
};

std::string RunTool(const std::string& command) {
  const std::string log = "/tmp/quintra_pen_" + std::to_string(::getpid()) + ".log";
  const int status = std::system((command + " > " + log + " 2>&1").c_str());
  std::ifstream in(log);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(log.c_str());
  return (status == 0 ? "ok\n" : "failed\n") + out;
}

using QuintraPenFont = quintra_test::QuintraStart;

TEST_F(QuintraPenFont, AnODrawnWithThePenIsSavedAndExportedToOpenTypeCff) {
  ScopedTempDir dir;
  const std::string be = dir / "heros.be", otf = dir / "pen.otf";
  Driver d;
  std::vector<short> kinds;
  std::vector<std::string> asked;
  d.Then([&] {
    d.Answer_(ChooseFile(kHerosFont));
    d.Answer_(ChooseFile(be));
    Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
  });
  d.Then([&] {
    auto* view = dynamic_cast<CQuintraView*>(Main()->GetActiveView());
    Pen g;
    g.ed = quintra_test::DoubleClickCell(view, 120);
    g.main = Main();
    ASSERT_NE(g.ed, nullptr);
    // Edit>Select all points, then Backspace: the character is empty.
    g.main->SendMessage(WM_COMMAND, quintra::ID_EDIT_SELECT_ALL_POINTS, 0);
    g.ed->OnKeyDown(VK_BACK, 1, 0);
    g.ed->OnKeyUp(VK_BACK, 1, 0);
    ASSERT_EQ(g.ed->m_CharData.PointCount(), 0);
    g.Tool(quintra::ID_TOOL_PEN);
    const double em = g.ed->BodySize() / 1000.0;
    g.Circle(300 * em, 350 * em, 250 * em, true);
    g.Circle(300 * em, 350 * em, 140 * em, false);
    kinds = mouse_driver::PointsOf(g.ed->m_CharData).k;
    quintra_test::QuintraStart::Screenshot("quintra_pen_o.png");
    // Closing the editor asks whether to save the changed character.
    d.Answer_([&](QWidget* w) {
      if (auto* label = w->findChild<QLabel*>()) asked.push_back(label->text().toStdString());
      if (QPushButton* b = Button(w, "Save")) b->click();
    });
    g.ed->GetParentFrame()->OnClose();
  });
  d.Then([&] {
    // File>Save in the font window writes the font out before the export reads it.
    EXPECT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    platform::PumpFor(10);
    const export_font::ExportRun run =
        export_font::ExportThroughTheMenu(Main(), QuintraApp(), dir.path(), "TeXGyreHeros-Regular", 2);
    if (run.window) run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
    for (const auto& e : std::filesystem::directory_iterator(run.out))
      if (e.path().extension() == ".otf") std::filesystem::rename(e.path(), otf);
    Quit();
  });
  RunShipped({}, d);
  const std::vector<short> contour = {12, 14, 14, 15, 14, 14, 15, 14, 14, 15, 14, 14, 15};
  std::vector<short> both = contour;
  both.insert(both.end(), contour.begin(), contour.end());
  EXPECT_EQ(kinds, both);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Character 120  has been changed do you want to save it?");
  ASSERT_TRUE(std::filesystem::exists(otf));
  const std::string ots = RunTool("ots-sanitize " + otf);
  EXPECT_EQ(ots.substr(0, 3), "ok\n") << ots;
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_pen_o.py";
  // The circles' areas in the exported font's units (the em of 1000).
  const double outer = 3.14159265 * 250 * 250, inner = 3.14159265 * 140 * 140;
  const std::string shapes =
      RunTool("/usr/bin/python3 " + script + " " + otf + " " + std::to_string(outer) + " " + std::to_string(inner));
  EXPECT_EQ(shapes.substr(0, 3), "ok\n") << shapes;
  std::printf("%s", shapes.c_str());
}

}  // namespace

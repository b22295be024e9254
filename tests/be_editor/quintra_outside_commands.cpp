// Whole fonts through Quintra's shipped start-up with the desktop's own dialogs: File>
// Import Font of TeX Gyre Heros (OpenType CFF), of a QK font made of DejaVu Sans and of a
// BE font of body 1000 makes BE fonts of body 15000 that Kerbol reads back.
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "format_converter.h"
#include "be_fonts.h"
#include "export_font_driver.h"
#include "quintra_view.h"
#include "velmora_fonts.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

constexpr const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

// Body size, characters that did not read, characters with points, and the highest y
// of each character of a font read back.
int BodyOf(const be_fonts::Font& f) { return static_cast<std::uint16_t>(f.header.Word(QKFontHeader::kBodySize)); }
int BadReads(const be_fonts::Font& f) { return static_cast<int>(f.numbers.size() - f.chars.size()); }
int Drawn(const be_fonts::Font& f) {
  return static_cast<int>(std::count_if(f.chars.begin(), f.chars.end(), [](const auto& c) { return c.second.n() > 0; }));
}
float Top(const be_fonts::Char& c) { return c.y.empty() ? 0.0f : *std::max_element(c.y.begin(), c.y.end()); }

TEST_F(QuintraStart, ImportFontOfTexGyreHerosMakesTheBeFontAndOpensIt) {
  ScopedTempDir dir;
  const std::string be = dir / "heros.be";
  Driver d;
  std::string openedPath;
  int cells = -1;
  d.Then([&] {
    d.Answer_(ChooseFile(kHeros));
    d.Answer_(ChooseFile(be));
    Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
  });
  d.Then([&] {
    if (auto* view = dynamic_cast<CQuintraView*>(Main()->GetActiveView())) {
      if (view->CView::GetDocument()) openedPath = view->CView::GetDocument()->GetPathName().str();
      cells = view->CellCount();
    }
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const be_fonts::Font f = be_fonts::Read(be);
  EXPECT_EQ(openedPath, be) << "the new BE font opens";
  EXPECT_EQ(cells, static_cast<int>(f.numbers.size())) << "a cell for each character";
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(BodyOf(f), 15000);
  EXPECT_GT(f.numbers.size(), 200u);
  EXPECT_EQ(BadReads(f), 0);
  EXPECT_GT(Drawn(f), 200);
}

// A QK font of DejaVu Sans (made by the converter's batch import) and a BE font of body
// 1000 both come in through "All Files": each becomes a BE font of body 15000, its
// characters those of the source, scaled.
TEST_F(QuintraStart, ImportFontTakesAQkFontAndABeFontOfAnotherBody) {
  ScopedTempDir dir;
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string qk = dir / "dejavu.qk", small = dir / "small.qk", smallBe = dir / "small.be";
  {
    CZVXFormatConverter converter;
    ASSERT_EQ(converter.ConvertToBEQK(dejavu.c_str(), (std::string(KORRIN_BINARY_DIR) + "/share/tarsel/korrinotf.cha").c_str(),
                                      15000, 1, qk.c_str()),
              0);
    ASSERT_TRUE(velmora_fonts::MakeFont(small, 0, 5, 65, 1000));
    ASSERT_EQ(converter.ConvertQKtoBE(small.c_str(), 1000, smallBe.c_str()), 0);
  }
  const be_fonts::Font bodyThousand = be_fonts::Read(smallBe);
  ASSERT_EQ(BodyOf(bodyThousand), 1000);
  const std::string fromQk = dir / "from_qk.be", fromBe = dir / "from_be.be";
  Driver d;
  for (const auto& road : {std::pair{qk, fromQk}, std::pair{smallBe, fromBe}}) {
    d.Then([&, from = road.first, to = road.second] {
      d.Answer_(ChooseFile(from));
      d.Answer_(ChooseFile(to));
      Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
    });
  }
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const be_fonts::Font a = be_fonts::Read(fromQk);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(BodyOf(a), 15000);
  EXPECT_EQ(BadReads(a), 0);
  EXPECT_GT(Drawn(a), 500) << "DejaVu Sans's characters";
  const be_fonts::Font b = be_fonts::Read(fromBe);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(BodyOf(b), 15000);
  EXPECT_EQ(b.numbers, bodyThousand.numbers);
  ASSERT_EQ(b.chars.size(), bodyThousand.chars.size());
  for (const auto& [number, source] : bodyThousand.chars) {
    ASSERT_EQ(b.chars.count(number), 1u) << number;
    EXPECT_NEAR(Top(b.chars.at(number)), 15.0f * Top(source), 15.0f + 0.01f * 15.0f * Top(source)) << number;
  }
}

// Runs a command line tool, its output kept for the failure message.
int RunTool(const std::string& command, std::string& output) {
  const std::string log = "/tmp/quintra_tool_" + std::to_string(::getpid()) + ".log";
  const int status = std::system((command + " > " + log + " 2>&1").c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(log.c_str());
  return status;
}

// File>Import Font of Heros opens the new BE font in its font window; File>Export Font
// of it to TrueType, OpenType with TrueType outlines, Type 1 and OpenType CFF: the
// OpenType Sanitizer passes the sfnt fonts, t1lint the PFB, and "a", "g" and "@" keep
// the source's area within 1 % (fontTools outlines, Shapely areas).
TEST_F(QuintraStart, ExportFontOfTheImportedHerosPassesTheOutsideChecks) {
  ScopedTempDir dir;
  const std::string be = dir / "heros.be";
  struct Format {
    int index;
    const char* made;  // the extension of the exported font
    const char* kept;
  };
  const Format formats[] = {{0, ".ttf", "tt.ttf"}, {3, ".ttf", "ott.ttf"}, {1, ".pfb", "t1.pfb"}, {2, ".otf", "cff.otf"}};
  Driver d;
  std::string openedPath;
  std::vector<std::string> listings;
  d.Then([&] {
    d.Answer_(ChooseFile(kHeros));
    d.Answer_(ChooseFile(be));
    Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
  });
  d.Then([&] {
    auto* view = dynamic_cast<CQuintraView*>(Main()->GetActiveView());
    if (view && view->CView::GetDocument()) openedPath = view->CView::GetDocument()->GetPathName().str();
    if (!view) return;
    Screenshot("quintra_imported_heros.png");
    for (const Format& f : formats) {
      // The dialog names the font by its header's name.
      const export_font::ExportRun run =
          export_font::ExportThroughTheMenu(Main(), QuintraApp(), dir.path(), "TeXGyreHeros-Regular", f.index);
      listings.push_back(run.text);
      if (run.window) run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
      for (const auto& e : std::filesystem::directory_iterator(run.out))
        if (e.path().extension() == f.made) std::filesystem::rename(e.path(), dir / f.kept);
    }
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(openedPath, be) << "the imported font is opened";
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_font_areas.py";
  for (size_t i = 0; i < std::size(formats); ++i) {
    const Format& f = formats[i];
    const std::string path = dir / f.kept;
    ASSERT_TRUE(std::filesystem::exists(path)) << f.kept << "\n" << (i < listings.size() ? listings[i] : "");
    std::string out;
    if (std::string(f.kept).ends_with(".pfb"))
      EXPECT_EQ(RunTool("t1lint " + path, out), 0) << out;
    else
      EXPECT_EQ(RunTool("ots-sanitize " + path, out), 0) << f.kept << ": " << out;
    EXPECT_EQ(RunTool("/usr/bin/python3 " + script + " " + kHeros + " " + path + " a g @", out), 0) << f.kept << "\n" << out;
    std::printf("%s\n%s", f.kept, out.c_str());
  }
}

}  // namespace

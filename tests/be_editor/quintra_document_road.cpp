// The BE font document through Quintra's shipped start-up (the desktop's own dialogs on
// the offscreen platform): a font named on the command line opens in its font window,
// File>Save Font As... writes it under the name typed into the save dialog, File>Close
// closes it; a file that is no BE font has its message and stays as it was.
#include <fstream>
#include <iterator>

#include "be_fonts.h"
#include "quintra_doc.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using QuintraDocumentRoad = QuintraStart;

TEST_F(QuintraDocumentRoad, TheCommandLineOpensAFontThatSaveFontAsAndCloseWorkOnFromTheMenus) {
  ScopedTempDir fonts;
  const std::string font = fonts / "font.be", copy = fonts / "copy.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  const be_fonts::Font before = be_fonts::Read(font);
  Driver d;
  d.Then([&] {
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = dynamic_cast<CQuintraDoc*>(Documents()[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName().str(), font);
    EXPECT_EQ(doc->Numbers(), (std::vector<int>{65, 66, 67}));
    EXPECT_EQ(QuintraApp()->m_display.DisplayFrameSize, 1000);
    // The font window shows the document.
    ASSERT_FALSE(doc->Views().empty());
    EXPECT_STREQ(doc->Views()[0]->GetRuntimeClass()->m_lpszClassName, "CQuintraView");
    EXPECT_NE(dynamic_cast<quintra::CChildFrame*>(doc->Views()[0]->GetParentFrame()), nullptr);
    Screenshot("quintra_document_open.png");
  });
  d.Answer_(ChooseFile(copy));
  d.Then([&] { EXPECT_TRUE(Choose("&File", "Save Font &As...")); });
  d.Then([&] {
    const be_fonts::Font after = be_fonts::Read(copy);
    EXPECT_EQ(after.numbers, before.numbers);
    for (int n : before.numbers) EXPECT_EQ(after.chars.at(n), before.chars.at(n)) << n;
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName().str(), copy) << "the document is the copy's now";
    EXPECT_TRUE(Choose("&File", "&Close"));
  });
  d.Then([&] {
    platform::PumpFor(20);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(QuintraApp()->m_pUnitPool->FindFree(), 99) << "the unit went back";
    Quit();
  });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].kind, "file");
}

TEST_F(QuintraDocumentRoad, AFileThatIsNoBEFontHasItsMessageAndTheProgramGoesOn) {
  ScopedTempDir fonts;
  const std::string bad = fonts.Write("bad.be", std::string(5000, 'x'));
  Driver d;
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    EXPECT_TRUE(Documents().empty());
    Quit();
  });
  EXPECT_EQ(RunShipped({bad}, d), 0);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].kind, "message");
  EXPECT_EQ(d.seen[0].text.rfind(bad + " is not a font file of this system", 0), 0u) << d.seen[0].text;
  EXPECT_EQ(Bytes(bad), std::string(5000, 'x'));
  EXPECT_FALSE(d.unexpected);
}

}  // namespace

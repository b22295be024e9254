// "Delete" on Tolvane's main dialog: the selected target fonts go with their companion
// files after one question, each deletion listed; Cancel deletes nothing; a font that
// cannot be deleted is listed and the rest go on. The companions by format are asked of
// the base dialog directly (the target list shows BE or QK fonts only).
#include <sys/stat.h>
#include <unistd.h>

#include "tolvane_fixture.h"


namespace {
using namespace tolvane_test;

struct Delete : Fixture {
  std::string Put(const std::string& name, const std::string& text = "x") { return tmp.Write("target/" + name, text); }
  std::string DeletedLine(const std::string& path) { return "+ file \"" + path + "\" has been successfully deleted"; }
};

TEST_F(Delete, OneFontWithItsCompanionsAsksOnceAndListsThreeLines) {
  BEFont("src.be");
  const std::string font = target + "/a.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 1000}}));
  const std::string kfm = Put("a.kfm"), par = Put("a.par"), other = Put("b.be");
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectTargets({"a.be"});
    ASSERT_EQ(d.m_pOutputSelector->LoopCount(), 1);
    ui.shown.clear();
    ASSERT_TRUE(Click(tolvane::IDC_DELETE));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Delete font file \"" + font + "\" and related files ('.kfm','.tfm','.par') ?");
    EXPECT_EQ(ui.shown[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(Listing(), (std::vector<std::string>{DeletedLine(font), DeletedLine(kfm), DeletedLine(par)}))
        << "the font first, nothing for the missing .tfm";
    // The target list no longer shows it.
    for (int i = 0; i < d.m_listTarget.GetItemCount(); ++i) EXPECT_NE(d.m_listTarget.GetItemText(i, 0).str(), "a.be");
    EXPECT_FALSE(d.m_bBusy);
  });
  EXPECT_EQ(Files(target), std::vector<std::string>{"b.be"});
  (void)other;
}

TEST_F(Delete, SeveralFilesOneQuestionAndCancelDeletesNothing) {
  BEFont("src.be");
  BEFont("src2.be");
  for (const char* n : {"a.be", "b.be", "c.be"}) Put(n);
  Put("a.par");
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectSources();  // two sources: the target list takes several files
    SelectTargets({"a.be", "b.be"});
    ASSERT_EQ(d.m_pOutputSelector->LoopCount(), 2);
    ui.shown.clear();
    ui.answers = {IDCANCEL};
    ASSERT_TRUE(Click(tolvane::IDC_DELETE));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("You are about to delete all font files selected in the target directory", 0), 0u);
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(Files(target).size(), 4u);
    ui.shown.clear();
    ui.answers = {IDOK};
    ASSERT_TRUE(Click(tolvane::IDC_DELETE));
    EXPECT_EQ(ui.shown.size(), 1u) << "no question per file";
    EXPECT_EQ(Listing().size(), 3u);
    // One font: its own question, Cancel there deletes nothing.
    SelectTargets({"c.be"});
    ui.shown.clear();
    ui.answers = {IDCANCEL};
    ASSERT_TRUE(Click(tolvane::IDC_DELETE));
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(Listing().empty());
  });
  EXPECT_EQ(Files(target), std::vector<std::string>{"c.be"});
}

TEST_F(Delete, NoSelectionNoQuestion) {
  BEFont("src.be");
  Put("a.be");
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectTargets({});
    ui.shown.clear();
    d.DeleteFonts();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(Listing().empty());
  });
  EXPECT_EQ(Files(target), std::vector<std::string>{"a.be"});
}

// A read-only folder (for the superuser, who deletes there all the same, a font gone
// before its turn) gives the error line of each font, and the rest go on.
TEST_F(Delete, AFontThatCannotBeDeletedIsListedAndTheRestGoOn) {
  const bool root = ::geteuid() == 0;
  BEFont("src.be");
  BEFont("src2.be");
  Put("a.be");
  Put("a.kfm");
  Put("b.be");
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectSources();
    SelectTargets({"a.be", "b.be"});
    ASSERT_EQ(d.m_pOutputSelector->LoopCount(), 2);
    if (root) fs::remove(target + "/a.be");
    else ::chmod(target.c_str(), 0555);
    ASSERT_TRUE(Click(tolvane::IDC_DELETE));
    if (!root) ::chmod(target.c_str(), 0755);
    const std::string failedA = "*** error: an attempt to delete font file \"" + target + "/a.be\" has failed ***";
    const std::string failedB = "*** error: an attempt to delete font file \"" + target + "/b.be\" has failed ***";
    if (root) EXPECT_EQ(Listing(), (std::vector<std::string>{failedA, DeletedLine(target + "/b.be")}));
    else EXPECT_EQ(Listing(), (std::vector<std::string>{failedA, failedB})) << "both fonts tried, the companion silent";
    EXPECT_FALSE(d.m_bBusy);
  });
  const std::vector<std::string> left =
      root ? std::vector<std::string>{"a.kfm"} : std::vector<std::string>{"a.be", "a.kfm", "b.be"};
  EXPECT_EQ(Files(target), left) << "a font gone has no companions to take along";
}

// The companions a deletion takes along, by the font's format.
TEST_F(Delete, CompanionsByFormat) {
  BEFont("src.be");
  const struct {
    const char* font;
    std::vector<const char*> companions;
  } cases[] = {
      {"f.be", {"f.kfm", "f.tfm", "f.par"}}, {"f.qk", {"f.kfm", "f.tfm", "f.par"}},
      {"f.qi", {"f.kfm", "f.tfm", "f.par"}}, {"f.pfb", {"f.afm"}},
      {"f.pfa", {"f.afm"}},                  {"f.ttf", {}},
      {"f.otf", {}},                         {"gone.be", {}},
  };
  Run([&](CTolvaneDlg& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.font);
      const std::string path = target + "/" + c.font;
      if (std::string(c.font) != "gone.be") {
        if (std::string(c.font).ends_with(".be"))
          ASSERT_TRUE(be_fonts::Make(path, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 1000}}));
        else if (std::string(c.font).ends_with(".qk"))
          fs::copy_file(QKFont("q.qk"), path);
        else
          Put(c.font, std::string(c.font).ends_with(".pfb") ? std::string("\x80\x01\x10\0\0\0%!PS-AdobeFont-1.0", 25)
                      : std::string(c.font).ends_with(".pfa") ? "%!PS-AdobeFont-1.0: F 001\n"
                      : std::string(c.font).ends_with(".ttf") ? std::string("\0\1\0\0", 4) : "OTTO");
      }
      std::vector<std::string> got;
      for (const CString& p : d.CompanionFiles(path.c_str())) got.push_back(p.str());
      std::vector<std::string> want;
      for (const char* n : c.companions) want.push_back(target + "/" + n);
      EXPECT_EQ(got, want);
    }
  });
}

}  // namespace

// Quintra's File>Open and Save Font As through the archives, on its shipped start-up
// with the desktop's own dialogs: with the machine-wide ArchiveDialog "1" a BE font is
// opened from an archive and saved into it under a typed name; with it off the file
// dialog asks as before.
#include <QLineEdit>
#include <QListView>
#include <fstream>

#include "afx_profile.h"
#include "archive_dialogs.h"
#include "be_fonts.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

const std::string kSuiteKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";
const std::string kMachineArchives = std::string("HKEY_LOCAL_MACHINE\\") + kArchivesKey;

struct QuintraArchiveRoad : QuintraStart {
  // The archive AR0007 and the switch, as another program of the suite leaves them.
  void Define(const std::string& folder, const char* archiveDialog) {
    ASSERT_TRUE(platform::Registry::CreateKey(kSuiteKey));
    ASSERT_TRUE(platform::Registry::SetString(kSuiteKey, "ArchiveDialog", archiveDialog));
    ASSERT_TRUE(platform::Registry::CreateKey(kMachineArchives));
    ASSERT_TRUE(platform::Registry::SetString(kMachineArchives, "AR0007", folder));
  }
};

TEST_F(QuintraArchiveRoad, ABEFontOpensFromAnArchiveAndIsSavedIntoItUnderATypedName) {
  ScopedTempDir dir;
  const std::string archive = dir / "archive";
  std::filesystem::create_directories(archive);
  const std::string font = archive + "/heros.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  std::ofstream(archive + "/notes.txt") << "not a font";
  Define(archive, "1");
  const be_fonts::Font before = be_fonts::Read(font);
  Driver d;
  std::vector<std::string> listed;
  d.Answer_([&](QWidget* w) {
    // The archive's BE fonts only, the first chosen: Open.
    if (auto* list = w->findChild<QListView*>())
      for (int i = 0; i < list->model()->rowCount(); ++i)
        listed.push_back(list->model()->index(i, 0).data().toString().toStdString());
    Button(w, "Open")->click();
  });
  d.Then([&] { EXPECT_TRUE(Choose("&File", "&Open...")); });
  std::string typedShows;
  d.Answer_([&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    name->insert("My,Font*.BE");
    typedShows = name->text().toStdString();
    platform::PumpFor(5);
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/quintra_save_font_into_archive.png";
    EXPECT_TRUE(w->grab().save(QString::fromStdString(path)));
    Button(w, "Save")->click();
  });
  d.Then([&] {
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName().str(), font) << "opened from the archive";
    EXPECT_TRUE(Choose("&File", "Save Font &As..."));
  });
  d.Then([&] {
    const std::string saved = archive + "/MyFont.be";
    ASSERT_TRUE(std::filesystem::exists(saved));
    const be_fonts::Font after = be_fonts::Read(saved);
    EXPECT_EQ(after.numbers, before.numbers);
    for (int n : before.numbers) EXPECT_EQ(after.chars.at(n), before.chars.at(n)) << n;
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName().str(), saved);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(listed, (std::vector<std::string>{"heros.be"}));
  EXPECT_EQ(typedShows, "MyFont.be");
  ASSERT_EQ(d.seen.size(), 2u);
  EXPECT_EQ(d.seen[0].text, "Open font from archive");
  EXPECT_EQ(d.seen[1].text, "Save font into archive");
  // Only read: the switch stays as it was.
  EXPECT_EQ(platform::Registry::GetString(kSuiteKey, "ArchiveDialog").value_or(""), "1");
}

TEST_F(QuintraArchiveRoad, WithTheSwitchOffFileOpenAsksWithTheFileDialog) {
  ScopedTempDir dir;
  const std::string font = dir / "plain.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65}), {{QKFontHeader::kBodySize, 1000}}));
  Define(dir.path(), "0");
  Driver d;
  d.Answer_(ChooseFile(font));
  d.Then([&] { EXPECT_TRUE(Choose("&File", "&Open...")); });
  d.Then([&] {
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName().str(), font);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].kind, "file");
}

}  // namespace

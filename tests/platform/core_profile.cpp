#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "afx_profile.h"
#include "fault_child.h"
#include "scoped_temp_dir.h"

using platform::IniFile;
using platform::ProgramProfile;
using platform::Registry;

TEST(Profile, IniSemantics) {
  ScopedConfigHome home;
  ProgramProfile p("ProfTest");
  EXPECT_EQ(p.IniPath(), home.korrin() + "ProfTest.ini");
  EXPECT_EQ(p.GetString("Settings", "Missing", "dflt"), "dflt");
  EXPECT_EQ(p.GetInt("Settings", "Missing", 17), 17);
  EXPECT_TRUE(p.WriteString("Settings", "Name", "Arial"));
  EXPECT_TRUE(p.WriteInt("Settings", "Count", -12));
  EXPECT_EQ(p.GetString("settings", "NAME", ""), "Arial");  // no regard to case
  EXPECT_EQ(p.GetInt("Settings", "Count", 0), -12);
  EXPECT_TRUE(p.WriteString("Settings", "Name", "two\nlines"));
  EXPECT_EQ(p.GetString("Settings", "Name", ""), "two lines");
  EXPECT_TRUE(p.WriteString("Settings", "Name", nullptr));  // delete the key
  EXPECT_EQ(p.GetString("Settings", "Name", "gone"), "gone");
  EXPECT_TRUE(p.WriteString("Settings", nullptr, nullptr));  // delete the section
  EXPECT_EQ(p.GetInt("Settings", "Count", 3), 3);

  // written by someone else: read again, quotes stripped, blanks trimmed
  home.path();
  {
    std::ofstream(p.IniPath()) << "; comment\n[Other]\n  Key =  \"quoted value\"  \r\nNum= 42abc\nBad=x\n";
  }
  EXPECT_EQ(p.GetString("Other", "key", ""), "quoted value");
  EXPECT_EQ(p.GetInt("Other", "Num", 0), 42);
  EXPECT_EQ(p.GetInt("Other", "Bad", 5), 0);
  EXPECT_TRUE(p.WriteString("Other", "New", "v"));
  EXPECT_NE(ReadWholeFile(p.IniPath()).find("; comment"), std::string::npos);
}

// A file written back by the profile reads and writes again to the same bytes, whatever
// line ends another editor left: runs of carriage returns, a last line without its end.
TEST(Profile, WrittenBackFileIsStable) {
  ScopedConfigHome home;
  ProgramProfile p("StableTest");
  {
    std::ofstream(p.IniPath(), std::ios::binary)
        << "note\r\r\r\n[S]\r\r\nK=1\r\r\nlone\r\r";
  }
  ASSERT_TRUE(p.WriteString("S", "New", "v"));
  const std::string once = ReadWholeFile(p.IniPath());
  EXPECT_EQ(once, "note\n[S]\nK=1\nlone\nNew=v\n");
  EXPECT_EQ(p.GetString("S", "K", ""), "1");
  ASSERT_TRUE(p.WriteString("S", "New", "w"));
  ASSERT_TRUE(p.WriteString("S", "New", "v"));
  EXPECT_EQ(ReadWholeFile(p.IniPath()), once);
}

TEST(Profile, FailedWriteLeavesTheOldFile) {
  ScopedConfigHome home;
  ProgramProfile p("RoTest");
  ASSERT_TRUE(p.WriteString("S", "K", "old"));
  const std::string before = ReadWholeFile(p.IniPath());
  // the write fails part way, as on a full disk (a file size limit in a child process)
  EXPECT_EQ(fault_child::run([&] { return p.WriteString("S", "K", "new") ? 1 : 0; }, 4), 0);
  EXPECT_EQ(ReadWholeFile(p.IniPath()), before);
  EXPECT_EQ(p.GetString("S", "K", ""), "old");
}

TEST(Profile, HeldReadsAndWritesGoToTheFileOnce) {
  ScopedConfigHome home;
  ProgramProfile p("HoldTest");
  std::filesystem::create_directories(home.korrin());
  std::ofstream(p.IniPath()) << "[S]\nKey=first\nKEY=second\n\n[T]\nA=1\n=[kept as it is\n";
  p.Hold();
  EXPECT_EQ(p.GetString("s", "key", ""), "first");  // the first of two entries
  EXPECT_TRUE(p.WriteString("S", "Key", nullptr));   // deletes the first
  EXPECT_EQ(p.GetString("S", "Key", ""), "second");
  EXPECT_TRUE(p.WriteString("S", "New", "n"));
  EXPECT_TRUE(p.WriteInt("s", "new", 5));
  EXPECT_EQ(p.GetInt("S", "NEW", 0), 5);
  // Changes by someone else are not seen while held; the hold's own are written at
  // its end.
  std::ofstream(p.IniPath(), std::ios::app) << "B=2\n";
  EXPECT_EQ(p.GetInt("T", "B", -1), -1);
  EXPECT_TRUE(p.Release());
  EXPECT_EQ(ReadWholeFile(p.IniPath()), "[S]\nKEY=second\nNew=5\n\n[T]\nA=1\n=[kept as it is\n");
  // A write at the end of a hold that fails leaves the old file.
  const std::string before = ReadWholeFile(p.IniPath());
  EXPECT_EQ(fault_child::run(
                [&] {
                  p.Hold();
                  p.WriteString("T", "Long", std::string(100000, 'x').c_str());
                  return p.Release() ? 1 : 0;
                },
                4),
            0);
  EXPECT_EQ(ReadWholeFile(p.IniPath()), before);
}

TEST(Profile, RegistryStandIn) {
  ScopedConfigHome home;
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";
  EXPECT_FALSE(Registry::GetString(key, "InstallationDir"));
  EXPECT_TRUE(Registry::SetString(key, "InstallationDir", "/opt/korrin"));
  EXPECT_TRUE(Registry::SetString(key + "\\ARCHIVES", "ar9999", "/data/ar"));
  EXPECT_EQ(*Registry::GetString(key, "installationdir"), "/opt/korrin");
  EXPECT_EQ(Registry::ValueNames(key + "\\ARCHIVES").size(), 1u);
  EXPECT_NE(ReadWholeFile(home.korrin() + "registry.ini").find("[HKEY"), std::string::npos);
  EXPECT_TRUE(Registry::DeleteKey(key));
  EXPECT_FALSE(Registry::KeyExists(key + "\\ARCHIVES"));

  ProgramProfile p("RegProg");
  p.SetRegistryKey("Korrin");
  EXPECT_TRUE(p.WriteInt("Settings", "Zoom", 250));
  EXPECT_EQ(*Registry::GetString("HKEY_CURRENT_USER\\Software\\Korrin\\RegProg\\Settings", "Zoom"), "250");
  EXPECT_EQ(p.GetInt("Settings", "Zoom", 0), 250);
}

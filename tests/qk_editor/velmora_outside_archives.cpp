// An archive assigned through the dialogs is a value Python's configparser reads back
// from the registry file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "archive_dialogs.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Returns what the command printed, without trailing line ends so that it compares equal to a bare
// path. The exit status is dropped, and a command that cannot be started gives an empty string.
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST_F(VelmoraTest, AssignedArchiveIsReadBackByConfigparser) {
  Start();
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  const std::string folder = dir / "fonts";
  std::filesystem::create_directories(folder);
  ui.folderAnswers.push_back(folder);
  dialogs.answers.push_back([](CDialog& d) {
    // The number 42 is padded to four digits in the registry key, AR0042.
    d.SetDlgItemText(IDC_ARCHIVE_NUMBER, "42");
    d.OnOK();
  });
  CArchiveRegistry reg;
  std::string name;
  ASSERT_EQ(reg.AssignArchive(name), 1);
  const char* py = std::getenv("KORRIN_PYTHON");
  // Interpolation is off so that a percent sign in a path stays as it is, and optionxform=str
  // stops configparser from lowering the keys' case.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "print(c['HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\(Korrin)++\\\\TARSEL\\\\ARCHIVES']['AR0042'])\n";
  const std::string scriptPath = dir / "read.py";
  {
    FILE* f = std::fopen(scriptPath.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  const std::string registry = config + "/Korrin/registry.ini";
  ASSERT_TRUE(std::filesystem::exists(registry));
  // Error output is joined to the result, so a Python traceback shows up in the failed comparison.
  EXPECT_EQ(RunCommand(std::string(py ? py : "/usr/bin/python3") + " " + scriptPath + " '" + registry + "' 2>&1"), folder);
}

}  // namespace

// "Save" of the Settings sheet writes the profile at once; Python's configparser reads
// the written keys back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "preferences_sheet.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Returns what the command prints. If the pipe cannot be opened the result is empty, which then
// fails the caller's comparison.
std::string RunScript(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
  }
  return out;
}

TEST_F(VelmoraTest, SavedSettingsAreReadBackByConfigparser) {
  Start();
  ScriptedUi ui;
  // The hook runs while the sheet is open, in place of a user, and the previous one is put back
  // afterwards.
  auto previous = platform::SetModalSheetHook([](CPropertySheet& s) {
    auto& sheet = dynamic_cast<CConfigPropertieSheet&>(s);
    sheet.m_pageParameters.SetDlgItemText(1028, "250");
    sheet.m_pageParameters.SetDlgItemText(1014, "7");
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageColors));
    sheet.m_pageColors.SetDlgItemText(1002, "16000");
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageExpImp));
    // Apply does the writing; Cancel then only closes the sheet, so the values read back cannot
    // come from an OK.
    ASSERT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    sheet.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  platform::SetModalSheetHook(previous);
  const std::string profile = config + "/Korrin/Velmora.ini";
  ASSERT_TRUE(std::filesystem::exists(profile));
  const std::string script = dir / "read.py";
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // runs. Setting optionxform to str keeps configparser from lowering the case of the keys.
  std::ofstream(script) << "import configparser,sys\n"
                           "c=configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform=str\n"
                           "c.read(sys.argv[1])\n"
                           "g=c['GuideLines']\n"
                           "print(g['GridSteps'], c['Settings']['StarCorners'], g['DisplayFrameSize'],"
                           " float(g['iSensitiveOfSelection']), int(c['COLOR']['Fit To Guide Line']) >= 0,"
                           " c['FontExpImpConfig']['BodySize'])\n";
  const char* py = std::getenv("KORRIN_PYTHON");
  // Error output is merged in, so a Python traceback shows up in the failed comparison.
  EXPECT_EQ(RunScript(std::string(py ? py : "/usr/bin/python3") + " " + script + " '" + profile + "' 2>&1"),
            "250 7 16000 10.0 True 15000\n");
}

}  // namespace

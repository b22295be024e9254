// Quintra's profile read back by Python's configparser (strict: a key written twice or
// a broken line fails the read).
#include "process_runner.h"
#include "quintra_settings_fixture.h"

namespace {
using namespace quintra_test;

using QuintraProfileOutside = SettingsTest;

TEST_F(QuintraProfileOutside, ConfigparserReadsTheWrittenProfile) {
  WriteRasterTab(0);
  const std::string be = data.Write("fonts/back.be", "x");
  {
    CQuintraApp app;
    app.LoadSettings();
    app.RestoreDefaultSettings();
    // Written as a plain decimal number: 0xFF0000 comes back as 16711680.
    app.m_display.Frame15000 = 0xFF0000;
    // The fraction does not survive the round trip: 30.7 is read back as 30.
    app.m_display.GuideLineAngle = 30.7f;
    std::snprintf(app.m_BEBackground.FileName, sizeof app.m_BEBackground.FileName, "%s", be.c_str());
    app.m_BEBackground.CharNum = 66;
    // Room for three 32-bit positions; the count is set separately and must match.
    GetMemory(&app.m_horzGuideLines.m_hLines, 3 * 4);
    app.m_horzGuideLines.m_nCount = 3;
    {
      // The inner block ends the lock's lifetime before SaveSettings runs.
      HandleClass lock(app.m_horzGuideLines.m_hLines, 1);
      auto* p = static_cast<std::int32_t*>(lock.Lock());
      p[0] = -100, p[1] = 0, p[2] = 15000;
    }
    app.SaveSettings();
  }
  // With optionxform set to str, keys keep their case, so two that differ only in case are not
  // taken for duplicates; without interpolation a percent sign in a value stays literal.
  const std::string script = data.Write("read.py", R"(import configparser, sys
c = configparser.ConfigParser(strict=True, interpolation=None)
c.optionxform = str
with open(sys.argv[1]) as f:
    c.read_file(f)
g = c['GuideLines']
lines = [g['HorzGuideLine%d' % i] for i in range(int(g['TotalHorzGuideLine']))]
print(c['PrintOptions']['LineSpacing'], g['iDisconnectorOverlap'], g['IsBaseLineSet'], g['MeasureCursor'],
      c['COLOR']['Frame15000'], c['COLOR']['Fit To Guide Line'], g['GuideLineAngle'], g['fZoomFactor'],
      ','.join(lines), c['Backgrounds']['BEBackgroundFileName'], c['Backgrounds']['BEBackgroundCharNum'],
      c['Backgrounds']['CurrentFormat'], len(c.sections()))
)");
  const std::string out = data / "out.txt";
  // A duplicate or missing key raises in Python, so the exit status is nonzero and the test stops
  // before comparing.
  ASSERT_EQ(platform::RunProcess({{"/usr/bin/python3", script, Ini()}, "", out, ""}), 0) << ReadWholeFile(out);
  // The closing 5 is the number of sections, so an extra one fails too.
  EXPECT_EQ(ReadWholeFile(out), "15.000000 100 1 1 16711680 12632256 30 2.000000 -100,0,15000 " + be + " 66 3 5\n");
}

}  // namespace

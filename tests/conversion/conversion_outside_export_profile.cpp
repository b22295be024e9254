// The export and import settings of the program profile read back by Python's
// configparser, as any tool that reads INI files would read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "afx_win.h"
#include "conversion_test.h"
#include "format_converter.h"
#include "panelry_resources.h"

namespace {
TEST(ExportProfileOutside, ConfigParserReadsTheExportSettings) {
  UseDataFolder();
  ScopedConfigHome home;
  CWinApp app("ExportProfileOutside");
  PanelryRegisterResources();
  CZVXFormatConverter c;
  // The space in the first path shows that such a value comes back whole.
  CString paths[2] = {"/fonts/true type", "/fonts/type1"};
  c.WriteFontExportParameters("/out/fonts", 2, paths, 2);
  // The name given to CWinApp above is also the name of the INI file.
  const std::string ini = home.korrin() + "ExportProfileOutside.ini";
  // strict=True rejects a section or key written twice, optionxform=str keeps the case of the
  // keys, and the ascii encoding makes any other byte an error. The paths count from 1:
  // ExportPath_1 and ExportPath_2.
  const std::string script =
      "import configparser,sys\n"
      "p=configparser.RawConfigParser(strict=True)\n"
      "p.optionxform=str\n"
      "p.read_file(open(sys.argv[1],encoding='ascii'))\n"
      "s=p['FontExportParameters']\n"
      "assert s['ExportDirectory']=='/out/fonts',s['ExportDirectory']\n"
      "assert s.getint('ExportFormat')==2\n"
      "n=s.getint('FltPathsCount')\n"
      "assert n==2\n"
      "assert [s['ExportPath_%d'%i] for i in range(1,n+1)]==['/fonts/true type','/fonts/type1']\n";
  ScopedTempDir tmp;
  const std::string file = tmp.Write("check.py", script);
  // A failed assertion ends Python with a nonzero status; its message goes to err and is shown
  // with the INI text.
  const std::string cmd = "/usr/bin/python3 '" + file + "' '" + ini + "' 2>'" + (tmp / "err") + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(tmp / "err") << ReadAll(ini);
}
}  // namespace

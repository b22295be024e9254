// Preference files of batch tool dialogs from outside: a dialog reads the file as its
// preferences (a damaged file gives the defaults), then stores and reads them again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gui_tool_dlg.h"
#include "panelry_resources.h"
#include "fuzz_support.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
enum : int { IDD_FUZZ_TOOL = 52400 };

class FuzzTool : public CGUIToolDlg {
 public:
  explicit FuzzTool(const std::string& prefs) : CGUIToolDlg(IDD_FUZZ_TOOL, nullptr) {
    m_nIDs[kLogListBox - 1] = 1001;
    m_nIDs[kOutDirCombo - 1] = 1002;
    m_nIDs[kOutFileList - 1] = 1003;
    m_nIDs[kLayoutCombo - 1] = 1004;
    m_nIDs[kKeyCombo - 1] = 1005;
    m_nIDs[kCodeRangeCombo - 1] = 1006;
    FillFontFilterStandard();
    m_bPrefsInProfile = 0;
    m_strPrefFile = prefs.c_str();
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static CWinApp app("FuzzGuiTool");
  PanelryRegisterResources();
  platform::RegisterDialogTemplates(
      {{IDD_FUZZ_TOOL, "Fuzz", WS_POPUP | WS_CAPTION, 0, 0, 300, 200,
        {{1001, "LISTBOX", "", WS_VISIBLE, 5, 5, 200, 60},
         {1002, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 70, 200, 100},
         {1003, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 5, 85, 200, 60},
         {1004, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 150, 100, 100},
         {1005, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST, 110, 150, 100, 100},
         {1006, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 165, 100, 100},
         {IDOK, "BUTTON", "Start", WS_VISIBLE, 200, 180, 40, 14},
         {IDCANCEL, "BUTTON", "Close", WS_VISIBLE, 250, 180, 40, 14}}}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string name = fuzz_support::temp_base() + "/fuzz-prf-XXXXXX";
  char* path = name.data();
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  {
    FuzzTool tool(path);
    tool.Create(IDD_FUZZ_TOOL);
    // What was read is stored and reads back.
    tool.WritePreferences();
    tool.ReadPreferences();
    tool.DestroyWindow();
  }
  std::remove(path);
  return 0;
}

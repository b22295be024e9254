// Preference files of batch tool dialogs from outside: a dialog reads the file as its
// preferences (a damaged file gives the defaults), then stores and reads them again.
//
// One dialog window serves the whole process: making the window and its controls for
// every input took nearly all of a run (some 17 ms of processor time under the
// sanitizers, about 11 runs a second). Every run starts from one first state: that of a
// dialog just opened without a preference file (its dialog objects made by reading a
// damaged file, the dialog's own way back to the defaults, and the plain values the
// first ones). Bringing the dialog back to it is needed only after an input the dialog
// took: a damaged input (most of what the fuzzer makes) leaves the dialog in the first
// state by itself. So the whole state of the dialog (its values, every field of its
// objects, every control with its items, the folders it lists: tool_dialog_state.h) is
// compared with the record made in the first state, as the PostScript targets compare
// their environment: right after the input is read (a damaged input then ends the run:
// storing the first state and reading it back would be the same work for every such
// input, a third of the target's time) and, after an input the dialog took, before the next
// run, when the dialog is brought back only where anything differs; the record after
// bringing it back must then be the first one. What a run reads therefore never depends
// on an earlier input.
//
// The dialogs' own folder (the personal folder the output selector lists) is a folder
// of the process's scratch space, so that what the runs read does not depend on the
// user's settings either; so is the temporary folder.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dialog_item.h"
#include "fuzz_support.h"
#include "gui_tool_dlg.h"
#include "panelry_resources.h"
#include "tool_dialog_state.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
enum : int { IDD_FUZZ_TOOL = 52400 };
constexpr int kLogList = 1001, kOutDir = 1002, kOutFiles = 1003, kLayout = 1004, kKey = 1005, kRanges = 1006;

class FuzzTool : public CGUIToolDlg {
 public:
  FuzzTool() : CGUIToolDlg(IDD_FUZZ_TOOL, nullptr) {
    m_nIDs[kLogListBox - 1] = kLogList;
    m_nIDs[kOutDirCombo - 1] = kOutDir;
    m_nIDs[kOutFileList - 1] = kOutFiles;
    m_nIDs[kLayoutCombo - 1] = kLayout;
    m_nIDs[kKeyCombo - 1] = kKey;
    m_nIDs[kCodeRangeCombo - 1] = kRanges;
    FillFontFilterStandard();
    m_bPrefsInProfile = 0;
  }

  // The values Serialize reads besides the dialog objects, as the dialog first held them.
  struct Plain {
    CString directory;
    int format = 0, standard = 0;
    unsigned body = 0;
    std::vector<CString> paths;
  };
  Plain plain() const { return {m_strExportDirectory, m_nExportFormat, m_bStandardLayout, m_nBodySize, m_aExportPaths}; }

  // Back to the state of a dialog just opened without preferences (see above).
  void restart(const Plain& first, const std::string& damaged, const std::string& input) {
    // The damaged file empties the combo boxes that collect what a file names; the
    // folder combo and the file list are filled anew by their objects; the log list
    // holds nothing a preference file gives, but is emptied all the same.
    if (CListBox* l = DlgUtil::GetListBox(this, kLogList)) l->ResetContent();
    m_strPrefFile = damaged.c_str();
    ReadPreferences();
    m_strExportDirectory = first.directory;
    m_nExportFormat = first.format;
    m_bStandardLayout = first.standard;
    m_nBodySize = first.body;
    m_aExportPaths = first.paths;
    m_strPrefFile = input.c_str();
  }
};

FuzzTool* g_tool = nullptr;
FuzzTool::Plain g_first;
std::string g_input, g_damaged, g_temp;
std::vector<std::string> g_folders;
std::unique_ptr<tool_state::Record> g_firstState;

// Whether the dialog's state is the first state (the record of which the first call makes).
bool InFirstState() {
  if (!g_firstState) {
    g_firstState = std::make_unique<tool_state::Record>(*g_tool, nullptr);
    tool_state::Make(*g_firstState, *g_tool, g_folders, {g_temp});
    return true;
  }
  tool_state::Record now(*g_tool, g_firstState.get());
  tool_state::Make(now, *g_tool, g_folders, {g_temp});
  return now.Same();
}

// Whether the last check found the dialog in its first state and nothing ran since.
bool g_knownFirst = false;

// Brings the dialog to its first state, checked against the record of that state.
void ToFirstState() {
  if (g_knownFirst || InFirstState()) return;
  g_tool->restart(g_first, g_damaged, g_input);
  if (!InFirstState()) {
    std::fprintf(stderr, "the dialog brought back differs from its first state\n");
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string config = fuzz_support::scratch_path("config");
  ::mkdir(config.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The log list's temporary files (two made and removed for every dialog object set) go
  // to the scratch space too, not to the disk's temporary folder.
  g_temp = fuzz_support::scratch_path("temp");
  ::mkdir(g_temp.c_str(), 0700);
  setenv("TMPDIR", g_temp.c_str(), 1);
  static CWinApp app("FuzzGuiTool");
  PanelryRegisterResources();
  platform::RegisterDialogTemplates(
      {{IDD_FUZZ_TOOL, "Fuzz", WS_POPUP | WS_CAPTION, 0, 0, 300, 200,
        {{kLogList, "LISTBOX", "", WS_VISIBLE, 5, 5, 200, 60},
         {kOutDir, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 70, 200, 100},
         {kOutFiles, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 5, 85, 200, 60},
         {kLayout, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 150, 100, 100},
         {kKey, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST, 110, 150, 100, 100},
         {kRanges, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 165, 100, 100},
         {IDOK, "BUTTON", "Start", WS_VISIBLE, 200, 180, 40, 14},
         {IDCANCEL, "BUTTON", "Close", WS_VISIBLE, 250, 180, 40, 14}}}});
  g_input = fuzz_support::scratch_path("input.prf");
  g_damaged = fuzz_support::scratch_path("damaged.prf");
  // An empty preference file is damaged: the first value is missing.
  fuzz_support::write_file(g_damaged, nullptr, 0);
  static FuzzTool tool;
  tool.m_strPrefFile = fuzz_support::scratch_path("none.prf").c_str();  // no file: the defaults
  tool.Create(IDD_FUZZ_TOOL);
  g_first = tool.plain();
  g_tool = &tool;
  g_folders = {tool.m_strPersonalDir.str(), fuzz_support::scratch_folder()};
  fuzz_support::write_file(g_input, nullptr, 0);  // the input's file is there in every state
  tool.restart(g_first, g_damaged, g_input);
  InFirstState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (!g_tool) return 0;
  ToFirstState();
  g_knownFirst = false;
  if (!fuzz_support::write_file(g_input, data, size)) return 0;
  g_tool->ReadPreferences();
  // A damaged input leaves the dialog in its first state: storing that and reading it
  // back would run the same way for every such input, and is left out.
  if (InFirstState()) {
    g_knownFirst = true;
    return 0;
  }
  // What was read is stored and reads back.
  g_tool->WritePreferences();
  g_tool->ReadPreferences();
  return 0;
}

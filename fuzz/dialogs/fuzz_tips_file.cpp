// Fuzz target: the "Tip of the Day" reader on a tips file from outside.
//   bytes 0-3: the position kept in the profile ("Tip", "FilePos"; little-endian);
//   byte 4:    bit 0 the profile's time stamp is the file's (the position is used),
//              bits 1-3 further tips asked for with "Next Tip";
//   the rest:  the tips file.
// Every tip handed out is a tip line: not empty, not a comment line, shorter than the
// reader's line.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "afx_win.h"
#include "fuzz_support.h"
#include "qk_editor_dialogs.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::time_t kStamp = 1700000000;  // the tips file's fixed modification time

// The time stamp as the reader keeps it: ctime without its line end.
std::string stamp_text() {
  const std::time_t t = kStamp;
  std::string s = std::ctime(&t);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void check_tip(const CString& tip) {
  const std::string& s = tip.str();
  if (s.empty()) return;
  const char c = s[0];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') __builtin_trap();
  if (s.size() >= 1000) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string config = fuzz_support::scratch_path("config");
  ::mkdir(config.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  static CWinApp app("FuzzTips");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || size > (1u << 18)) return 0;
  static const std::string path = fuzz_support::scratch_path("tips.txt");
  if (!fuzz_support::write_file(path, data + 5, size - 5)) return 0;
  const timeval times[2] = {{kStamp, 0}, {kStamp, 0}};
  ::utimes(path.c_str(), times);
  std::int32_t pos;
  std::memcpy(&pos, data, 4);
  CWinApp* app = AfxGetApp();
  app->WriteProfileInt("Tip", "FilePos", pos);
  app->WriteProfileString("Tip", "TimeStamp", data[4] & 1 ? stamp_text().c_str() : "");
  {
    CTipDlg tip(nullptr, path.c_str());
    check_tip(tip.m_strTip);
    for (int i = 0; i < ((data[4] >> 1) & 7); ++i) {
      CString next;
      tip.GetNextTipString(next);
      check_tip(next);
    }
  }
  return 0;
}

#include "ui_services.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "module_state.h"
#include "string_table.h"

namespace {
class SilentUi : public UiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    const UINT buttons = type & 0xF;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
  }
};

SilentUi g_silent;
UiServices* g_ui = &g_silent;
std::map<UINT, std::string>& strings() {
  static std::map<UINT, std::string> table;
  return table;
}
std::string& title() {
  static std::string t = "Korrin";
  return t;
}
}  // namespace

UiServices& Ui() { return *g_ui; }

UiServices* SetUiServices(UiServices* services) {
  UiServices* previous = g_ui;
  g_ui = services ? services : &g_silent;
  return previous == &g_silent ? nullptr : previous;
}

int AfxMessageBox(const std::string& text, UINT type) {
  return Ui().MessageBox(text, platform::AppTitle(), type);
}

int AfxMessageBox(UINT string_id, UINT type) { return AfxMessageBox(AfxLoadString(string_id), type); }

namespace platform {
void RegisterStrings(const std::vector<std::pair<UINT, std::string>>& list) {
  for (const auto& [id, text] : list) strings()[id] = text;
}
void SetAppTitle(const std::string& t) { title() = t; }
const std::string& AppTitle() { return title(); }
std::string LoadStringOr(UINT id, const std::vector<std::pair<UINT, std::string>>& defaults) {
  std::string s = AfxLoadString(id);
  if (!s.empty()) return s;
  for (const auto& [sid, text] : defaults)
    if (sid == id) return text;
  return {};
}
}  // namespace platform

std::string AfxLoadString(UINT id) {
  // The current library's own table first, then the program's.
  if (const AFX_MODULE_STATE* module = AfxGetModuleState()) {
    auto own = module->strings.find(id);
    if (own != module->strings.end()) return own->second;
  }
  auto it = strings().find(id);
  return it == strings().end() ? std::string() : it->second;
}

int LoadString(UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const std::string s = AfxLoadString(id);
  const int n = static_cast<int>(s.size()) < size - 1 ? static_cast<int>(s.size()) : size - 1;
  std::memcpy(buffer, s.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// ---------------------------------------------------------------------------------------
// The shell's "open": xdg-open runs in a grandchild, watched by a short-lived child that
// reports its exit status (or that it is still running after a few seconds, which counts
// as started) through a pipe; the grandchild is then left to init, so no zombie stays.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

int UiServices::ShellOpen(const std::string& path) { return RunXdgOpen(path); }

int RunXdgOpen(const std::string& path) {
  if (path.empty()) return 2;  // ERROR_FILE_NOT_FOUND
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
  }
  if (child == 0) {
    ::close(fds[0]);
    const pid_t viewer = ::fork();
    if (viewer == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int code = 127;
    if (viewer > 0) {
      code = 0;  // still running after the wait: the viewer was started
      for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (::waitpid(viewer, &status, WNOHANG) == viewer) {
          code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
          break;
        }
        ::usleep(100000);
      }
    }
    const unsigned char b = static_cast<unsigned char>(code);
    (void)!::write(fds[1], &b, 1);
    ::_exit(0);
  }
  ::close(fds[1]);
  unsigned char code = 127;
  pollfd p{fds[0], POLLIN, 0};
  if (::poll(&p, 1, 10000) > 0) (void)!::read(fds[0], &code, 1);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // xdg-open: 0 success, 1 syntax, 2 file missing, 3 no tool, 4 action failed
  if (code == 0) return 42;
  if (code == 2) return 2;
  return 31;  // SE_ERR_NOASSOC
}

#include "ui_services.h"

#include <cstdio>
#include <cstring>
#include <map>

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
}  // namespace platform

std::string AfxLoadString(UINT id) {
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

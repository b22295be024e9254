// Quintra's profile from outside: read as the settings, written back, and what was
// written reads and writes again to the same file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "afx_profile.h"
#include "fuzz_support.h"
#include "quintra_app.h"
#include "ui_services.h"
#include "whole_file.h"

namespace {
struct Scratch {
  std::string folder = fuzz_support::temp_base() + "/fuzz-quintra-XXXXXX";
  ScriptedUi ui;  // the missing raster table's message
  Scratch() {
    if (!::mkdtemp(folder.data())) std::abort();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    platform::SetDataFolder(folder + "/data");
    whole_file::set_sync(false);
  }
};
std::string Whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::string ReadAndWrite() {
  CQuintraApp app;
  app.LoadSettings();
  app.SaveSettings();
  return Whole(app.ProfilePath().str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static Scratch scratch;
  scratch.ui.shown.clear();
  const std::string ini = platform::ConfigFolder() + "Quintra.ini";
  std::ofstream(ini, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  const std::string once = ReadAndWrite();
  if (ReadAndWrite() != once) std::abort();
  return 0;
}

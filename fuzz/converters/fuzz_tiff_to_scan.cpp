// Fuzz target: a TIFF file converted into an SC character. The input is the TIFF file;
// every run must end with a status, leave no work file, and leave the SC font (when one
// was written) readable as an SC font.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ambrix.h"
#include "record_file.h"
#include "fuzz_support.h"

namespace {
// The target's folder, removed when the run ends.
struct WorkDir {
  std::string path = "/tmp";
  WorkDir() {
    std::string tmpl = fuzz_support::temp_base() + "/korrin-fuzz-tiff-XXXXXX";
    if (const char* d = ::mkdtemp(tmpl.data())) path = d;
    // The converter's work file goes here too, so that a left-over one is seen.
    ::setenv("TMPDIR", path.c_str(), 1);
  }
  ~WorkDir() {
    std::error_code ec;
    if (path != "/tmp") std::filesystem::remove_all(path, ec);
  }
};

const std::string& work_dir() {
  static const WorkDir dir;
  return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string tif = work_dir() + "/in.tif", sc = work_dir() + "/out.sc";
  if (std::FILE* f = std::fopen(tif.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::remove(sc.c_str());
  TiffToScan(tif.c_str(), sc.c_str(), 7);
  if (std::filesystem::exists(sc)) {
    const std::string why = record_file::diagnose_file(sc.c_str(), "SC");
    if (!why.empty()) {
      std::fprintf(stderr, "SC font left unreadable: %s\n", why.c_str());
      std::abort();
    }
  }
  for (const auto& e : std::filesystem::directory_iterator(work_dir())) {
    const std::string name = e.path().filename().string();
    if (name != "in.tif" && name != "out.sc") {
      std::fprintf(stderr, "work file left behind: %s\n", name.c_str());
      std::abort();
    }
  }
  return 0;
}

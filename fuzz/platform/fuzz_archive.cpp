// Archive files and profiles from outside: strings with their length prefixes, numbers,
// and the INI reader.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "afx_file.h"
#include "afx_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  char path[] = "/tmp/fuzz-archive-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  try {
    CFile f(path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    for (int i = 0; i < 64; ++i) {
      CString s;
      int n;
      double d;
      ar >> s >> n >> d;
    }
  } catch (const CException&) {
  }
  platform::IniFile ini(path);
  for (const std::string& s : ini.Sections())
    for (const std::string& k : ini.Keys(s)) (void)ini.Get(s, k);
  std::remove(path);
  return 0;
}

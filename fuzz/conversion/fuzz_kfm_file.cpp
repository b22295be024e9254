// KFM texts from outside: read into the font information, rewritten with the old text
// in place, and turned into feature include texts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kfm_info.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // The process's scratch folder, made once: every run writes its files over those of
  // the run before (the writers make each file whole; nothing there is read that the
  // run did not write first).
  static const std::string dir = fuzz_support::scratch_folder();
  static const std::string path = dir + "/font.kfm", names = dir + "/name.txt";
  if (!fuzz_support::write_file(path, data, size)) return 0;
  fontinfo::set_sync_writes(false);
  KFMMFCInfo::SeedUniqueID(1);
  KFMMFCInfo info(1000);
  info.ReadKFMFile(path.c_str());
  info.KFMFile = path.c_str();
  info.WriteNameFeatFile(names.c_str());
  info.WriteKFMFile(path.c_str());
  KFMMFCInfo again;
  again.ReadKFMFile(path.c_str());
  kfm2feat(path.c_str(), dir.c_str());
  return 0;
}

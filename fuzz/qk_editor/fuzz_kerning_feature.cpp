// Kerning files from outside, read by the metrics editor's kerning store (ReadFeatureFile).
#include "kerning_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  return FuzzKerningFile(data, size, &KerningData::ReadFeatureFile, &KerningData::WriteFeatureFile);
}

// Kerning files from outside, read by the metrics editor's kerning store (ReadAFM).
#include "kerning_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  return FuzzKerningFile(data, size, &KerningData::ReadAFM, &KerningData::WriteAFM);
}

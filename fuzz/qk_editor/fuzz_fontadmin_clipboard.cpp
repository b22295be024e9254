// "QKFontAdmin" clipboard data from outside (another program instance may have put it
// there): a block that reads gives back the same bytes when written again, and nothing
// read from it lies outside it.
#include <cstdint>
#include <cstdlib>

#include "velmora_font_admin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fontadmin::ClipboardBlock block;
  if (!fontadmin::DecodeClipboardBlock(data, size, block)) {
    if (!block.numbers.empty() || !block.sourcePath.empty()) std::abort();
    return 0;
  }
  if (block.sourcePath.size() + block.layoutFile.size() + 4 * block.numbers.size() > size) std::abort();
  const std::vector<std::uint8_t> again = fontadmin::EncodeClipboardBlock(block);
  fontadmin::ClipboardBlock back;
  if (!fontadmin::DecodeClipboardBlock(again.data(), again.size(), back)) std::abort();
  if (back.sourcePath != block.sourcePath || back.layoutFile != block.layoutFile || back.numbers != block.numbers)
    std::abort();
  return 0;
}

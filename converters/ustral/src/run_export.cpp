/*
 * Runs one export through the function pointer it is given, lending it ten zone-like scratch
 * blocks that exist for the length of the call. A missing entry or a failed block allocation gives
 * -1 before anything is called; otherwise the result is the status the entry stored.
 */
#include <string>

#include "locked_blocks.h"
#include "ustral_run.h"

int ustral::RunQKtoEPS(ExportEntry entry, const char* fontPath, const char* outputBase, const float* params,
                       int selection, int oneFile, int first, int last, int overwrite, void* io, void* points,
                       void* x, void* y, void* kinds, int pointModel) {
  if (!entry) return -1;
  constexpr SIZE_T kPointBlock = 120000, kKindBlock = 60000;
  // Null paths become empty strings, and the entry gets local copies rather than the caller's
  // text.
  std::string font = fontPath ? fontPath : "", base = outputBase ? outputBase : "";
  const heptal::LockedBlocks work({kPointBlock, kPointBlock, kPointBlock, kPointBlock, kPointBlock, kPointBlock,
                                   kPointBlock, kPointBlock, kPointBlock, kKindBlock});
  if (!work.ok()) return -1;
  int status = 0;
  entry(font.data(), selection, oneFile, first, last, overwrite, base.data(), params,
        static_cast<std::int16_t*>(io), static_cast<std::int16_t*>(points), static_cast<float*>(x),
        static_cast<float*>(y), static_cast<short*>(kinds), work[0], work[1], work[2], work[3], work[4], work[5],
        work[6], work[7], work[8], work[9], pointModel, &status);
  return status;
}

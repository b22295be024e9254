/*
 * Runs ScanPicture with two zeroed scratch blocks that last for the call, and returns -1 if either
 * allocation fails.
 */
#include <cstdint>

#include "locked_blocks.h"
#include "lumbra.h"

int lumbra::ScanToSC(const std::string& scPath, int number, HWND owner, void* io, void* points) {
  const heptal::LockedBlocks b({15002 * sizeof(std::int32_t), 1000000 * sizeof(std::int16_t)});
  if (!b.ok()) return -1;
  int status = 0;
  return ScanPicture(scPath, &status, owner, number, std::string(), io, points, b[0], b[1]);
}

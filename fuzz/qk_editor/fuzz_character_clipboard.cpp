// "QKCharacter" clipboard data from outside (another program may have put it there):
// read through an archive on a shared memory block; what reads lies within the block
// and is the block's own leading bytes again when written out.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "afx_memfile.h"
#include "velmora_character_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return 0;
  if (size > 0) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  std::vector<velmora::ClipboardContour> contours;
  bool ok = false;
  {
    CSharedFile file;
    file.SetHandle(block, FALSE, FALSE);
    CArchive ar(&file, CArchive::load, 4096);
    ok = velmora::ReadClipboardContours(ar, file.GetLength(), contours);
    ar.Close();
    file.Detach();
  }
  GlobalFree(block);
  if (!ok) {
    if (!contours.empty()) std::abort();
    return 0;
  }
  std::vector<std::uint8_t> again;
  auto put = [&again](const void* p, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    again.insert(again.end(), b, b + n);
  };
  const auto n = static_cast<std::int32_t>(contours.size());
  put(&n, 4);
  for (const velmora::ClipboardContour& c : contours) {
    if (c.x.size() != c.y.size() || c.x.size() != c.kinds.size()) std::abort();
    const auto m = static_cast<std::int32_t>(c.x.size());
    put(&m, 4);
    for (std::int32_t i = 0; i < m; ++i) {
      put(&c.x[i], 4);
      put(&c.y[i], 4);
      put(&c.kinds[i], 2);
    }
  }
  if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0) std::abort();
  return 0;
}

#include "guide_line_store.h"

#include <cmath>
#include <cstdint>

#include "heptal.h"

namespace editorkit {
namespace {
bool Valid(const GuideLineList* list, int i) {
  return list && list->m_hLines && i >= 0 && i <= list->m_nCount - 1 &&
         static_cast<SIZE_T>(i + 1) * 4 <= GlobalSize(list->m_hLines);
}

// The number of entries the block holds room for (never more than the count).
int Entries(const GuideLineList* list) {
  if (!list || !list->m_hLines || list->m_nCount <= 0) return 0;
  const int room = static_cast<int>(GlobalSize(list->m_hLines) / 4);
  return list->m_nCount < room ? list->m_nCount : room;
}
}  // namespace

int NearestGuideLine(const GuideLineList* list, float p, int shift, float* distance) {
  if (distance) *distance = -1.0f;
  const int n = Entries(list);
  if (n == 0) return -1;
  HandleClass h(list->m_hLines, 1);
  const auto* lines = static_cast<const std::int32_t*>(h.Lock());
  float best = 1000000.0f;
  int index = -1;
  for (int i = 0; i < n; ++i) {
    const float d = std::fabs(p - static_cast<float>(static_cast<double>(lines[i]) - shift));
    if (d < best) {
      best = d;
      index = i;
      if (distance) *distance = d;
    }
  }
  return index;
}

int GuideLinePosition(const GuideLineList* list, int i, int shift) {
  if (!Valid(list, i)) return 0;
  HandleClass h(list->m_hLines, 1);
  return static_cast<const std::int32_t*>(h.Lock())[i] - shift;
}

int SetGuideLinePosition(GuideLineList* list, int i, float p, int shift) {
  if (!Valid(list, i) || !(std::fabs(p) < 2147483520.0f)) return -1;
  HandleClass h(list->m_hLines, 1);
  static_cast<std::int32_t*>(h.Lock())[i] = static_cast<std::int32_t>(static_cast<int>(p) + shift);
  return 0;
}

int AddGuideLine(GuideLineList* list, int position, int shift) {
  if (!list) return -1;
  // The block grows by one entry first.
  const SIZE_T bytes = static_cast<SIZE_T>(list->m_nCount + 1) * 4;
  if (!list->m_hLines) {
    GetMemory(&list->m_hLines, 4);
    list->m_nCount = 0;
  } else if (GlobalSize(list->m_hLines) < bytes) {
    HGLOBAL grown = GlobalReAlloc(list->m_hLines, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return -1;
    list->m_hLines = grown;
  }
  HandleClass h(list->m_hLines, 1);
  auto* lines = static_cast<std::int32_t*>(h.Lock());
  for (int i = 0; i < list->m_nCount; ++i)
    if (std::fabs(static_cast<double>(lines[i]) - shift - position) < 1.0) return -1;
  lines[list->m_nCount] = static_cast<std::int32_t>(static_cast<std::int64_t>(position) + shift);
  ++list->m_nCount;
  return list->m_nCount - 1;
}

void DeleteGuideLine(GuideLineList* list, int i) {
  if (!Valid(list, i)) return;
  HandleClass h(list->m_hLines, 1);
  auto* lines = static_cast<std::int32_t*>(h.Lock());
  lines[i] = lines[list->m_nCount - 1];
  --list->m_nCount;
}

}  // namespace editorkit

// The editor's operations on single guide lines of the program-wide lists: finding the
// nearest, reading and setting one, adding and deleting. Vertical lines are kept
// relative to the left side bearing of the edited character while the setting
// IsShiftVGuideLineSet is on.
#include <cmath>

#include "char_editor.h"
#include "heptal.h"
#include "velmora.h"

namespace {
// Finds, reads, sets, adds and deletes guide lines held as 32-bit integers in global memory
// blocks, one list for horizontal and one for vertical lines, both owned by the application
// object. The member functions pick the list and, for vertical lines, the shift: zero or header
// word 9 of the character. The shift is subtracted from a stored value to get the editor's
// position and added when storing. Lines are named by index, which a deletion can change.
GuideLineList* Horizontal() {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_horzGuideLines : nullptr;
}
GuideLineList* Vertical() {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_vertGuideLines : nullptr;
}

// Checks the block's size as well as the count: index 2 needs at least 12 bytes.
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

// A line stored at 500 with shift 50 stands at 450, which is 10 from p = 440. Of equal distances
// the lowest index wins; with no line found both the result and the distance are -1.
int Nearest(const GuideLineList* list, float p, int shift, float* distance) {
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

int Add(GuideLineList* list, int position, int shift) {
  if (!list) return -1;
  // The block grows by one entry first.
  const SIZE_T bytes = static_cast<SIZE_T>(list->m_nCount + 1) * 4;
  if (!list->m_hLines) {
    GetMemory(&list->m_hLines, 4);
    list->m_nCount = 0;
  } else if (GlobalSize(list->m_hLines) < bytes) {
    // Done before the lock, since the reallocation may give another handle; on failure the old
    // block and count stay.
    HGLOBAL grown = GlobalReAlloc(list->m_hLines, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return -1;
    list->m_hLines = grown;
  }
  HandleClass h(list->m_hLines, 1);
  auto* lines = static_cast<std::int32_t*>(h.Lock());
  // Whole numbers less than 1 apart are equal, so this refuses only an exact duplicate.
  for (int i = 0; i < list->m_nCount; ++i)
    if (std::fabs(static_cast<double>(lines[i]) - shift - position) < 1.0) return -1;
  lines[list->m_nCount] = static_cast<std::int32_t>(static_cast<std::int64_t>(position) + shift);
  ++list->m_nCount;
  return list->m_nCount - 1;
}

void Delete(GuideLineList* list, int i) {
  if (!Valid(list, i)) return;
  HandleClass h(list->m_hLines, 1);
  auto* lines = static_cast<std::int32_t*>(h.Lock());
  // The last entry fills the gap: of five lines, deleting index 1 moves the line at 4 there.
  // Indexes kept from before may name another line.
  lines[i] = lines[list->m_nCount - 1];
  --list->m_nCount;
}
}  // namespace

int ViewCharEditor::FindNearestHorzGuideLine(float y, float* distance) { return Nearest(Horizontal(), y, 0, distance); }

int ViewCharEditor::FindNearestVertGuideLine(float x, float* distance) {
  return Nearest(Vertical(), x, m_IsShiftVGuideLineSet ? m_CharData.m_header[9] : 0, distance);
}

int ViewCharEditor::GetHorzGuideLine(int i) {
  GuideLineList* list = Horizontal();
  if (!Valid(list, i)) return 0;
  HandleClass h(list->m_hLines, 1);
  return static_cast<const std::int32_t*>(h.Lock())[i];
}

int ViewCharEditor::GetVertGuideLine(int i) {
  GuideLineList* list = Vertical();
  if (!Valid(list, i)) return 0;
  HandleClass h(list->m_hLines, 1);
  const int stored = static_cast<const std::int32_t*>(h.Lock())[i];
  return m_IsShiftVGuideLineSet ? stored - m_CharData.m_header[9] : stored;
}

int ViewCharEditor::SetHorzGuideLine(int i, float y) {
  GuideLineList* list = Horizontal();
  // The negated test also refuses NaN, and the bound keeps the conversion to 32 bits in range.
  if (!Valid(list, i) || !(std::fabs(y) < 2147483520.0f)) return -1;
  HandleClass h(list->m_hLines, 1);
  static_cast<std::int32_t*>(h.Lock())[i] = static_cast<std::int32_t>(y);
  return 0;
}

int ViewCharEditor::SetVertGuideLine(int i, float x) {
  GuideLineList* list = Vertical();
  if (!Valid(list, i) || !(std::fabs(x) < 2147483520.0f)) return -1;
  HandleClass h(list->m_hLines, 1);
  const int shift = m_IsShiftVGuideLineSet ? m_CharData.m_header[9] : 0;
  // The fraction is dropped before the shift is added: 120.7 with shift 30 is stored as 150 and
  // read back as 120.
  static_cast<std::int32_t*>(h.Lock())[i] = static_cast<std::int32_t>(static_cast<int>(x) + shift);
  return 0;
}

int ViewCharEditor::AddHorzGuideLine(int y) { return Add(Horizontal(), y, 0); }

int ViewCharEditor::AddVertGuideLine(int x) {
  return Add(Vertical(), x, m_IsShiftVGuideLineSet ? m_CharData.m_header[9] : 0);
}

void ViewCharEditor::DeleteHorzGuideLine(int i) { Delete(Horizontal(), i); }

void ViewCharEditor::DeleteVertGuideLine(int i) { Delete(Vertical(), i); }

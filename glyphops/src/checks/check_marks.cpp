// The list of check marks.
#include "check_marks.h"

#include <cstdint>

// Keeps check marks in three parallel arrays of x, y and code, allocated here at a fixed capacity
// with 4 bytes an entry and freed by the destructor; Add locks them to append one mark and returns
// FALSE once they are full.
CheckMarkList::CheckMarkList() {
  GetMemory(&m_hMarkX, static_cast<SIZE_T>(m_nCapacity) * 4);
  GetMemory(&m_hMarkY, static_cast<SIZE_T>(m_nCapacity) * 4);
  GetMemory(&m_hMarkCode, static_cast<SIZE_T>(m_nCapacity) * 4);
}

CheckMarkList::~CheckMarkList() {
  FreeHandle(&m_hMarkX);
  FreeHandle(&m_hMarkY);
  FreeHandle(&m_hMarkCode);
}

BOOL CheckMarkList::Add(float x, float y, int code) {
  if (m_nCount >= m_nCapacity) return FALSE;
  HandleClass hx(m_hMarkX, 1), hy(m_hMarkY, 1), hc(m_hMarkCode, 1);
  static_cast<float*>(hx.Lock())[m_nCount] = x;
  static_cast<float*>(hy.Lock())[m_nCount] = y;
  static_cast<std::int32_t*>(hc.Lock())[m_nCount] = code;
  ++m_nCount;
  return TRUE;
}

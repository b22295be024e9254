// The marks a check or the point improver found: x, y and a code each, in handles the
// checks fill and the editors draw, at most 1000 by default.
#pragma once
#include "heptal.h"

class CheckMarkList {
 public:
  CheckMarkList();
  ~CheckMarkList();
  CheckMarkList(const CheckMarkList&) = delete;
  CheckMarkList& operator=(const CheckMarkList&) = delete;
  // Appends a mark while there is room; FALSE when the list is full.
  BOOL Add(float x, float y, int code);
  HGLOBAL m_hMarkX = nullptr;
  HGLOBAL m_hMarkY = nullptr;
  HGLOBAL m_hMarkCode = nullptr;
  int m_nCapacity = 1000;
  int m_nCount = 0;
};

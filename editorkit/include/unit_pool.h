// The pool of the 100 file unit numbers that open fonts use: 0 free, 1 taken. Each
// document takes the highest free unit (99 first) and gives it back when it closes.
#pragma once

class CUnitTable {
 public:
  CUnitTable() { Clear(); }
  void Clear() {
    for (int& u : m_units) u = 0;
  }
  // The highest free slot from 99 down to 0, or -1 when every slot is taken.
  int FindFree() const {
    for (int u = 99; u >= 0; --u)
      if (m_units[u] == 0) return u;
    return -1;
  }
  // Marks the slot taken (or free) and returns it; a slot outside 0..99 is left alone.
  int Take(int unit) {
    if (unit >= 0 && unit < 100) m_units[unit] = 1;
    return unit;
  }
  int Release(int unit) {
    if (unit >= 0 && unit < 100) m_units[unit] = 0;
    return unit;
  }
  bool InUse(int unit) const { return unit >= 0 && unit < 100 && m_units[unit] != 0; }

  // The QK editor's names of the same operations.
  void ClearUnits() { Clear(); }
  int FindFreeUnit() const { return FindFree(); }
  void MarkUnitUsed(int unit) { Take(unit); }
  void MarkUnitFree(int unit) { Release(unit); }

 private:
  int m_units[100];
};
using CUnitPool = CUnitTable;

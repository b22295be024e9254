// Collections of the class library: string arrays and list positions.
#pragma once
#include <vector>

#include "afx_string.h"

// Keeps strings in a vector addressed by int indexes, element reads and writes going through
// bounds-checked access, and declares list positions as pointers to an incomplete type.
struct __POSITION;
using POSITION = __POSITION*;

class CStringArray {
 public:
  int GetSize() const { return static_cast<int>(m_a.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_a.empty(); }
  void SetSize(int n) { m_a.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  int Add(const CString& s) { m_a.push_back(s); return GetSize() - 1; }
  // A negative index casts to a huge size_t, so at() throws std::out_of_range for it too.
  const CString& GetAt(int i) const { return m_a.at(static_cast<size_t>(i)); }
  CString& ElementAt(int i) { return m_a.at(static_cast<size_t>(i)); }
  void SetAt(int i, const CString& s) { m_a.at(static_cast<size_t>(i)) = s; }
  // Index 5 in an array of 2 resizes it to 6, leaving 2 to 4 default-constructed.
  void SetAtGrow(int i, const CString& s) {
    if (i >= GetSize()) SetSize(i + 1);
    SetAt(i, s);
  }
  void InsertAt(int i, const CString& s) { m_a.insert(m_a.begin() + i, s); }
  // The range i to i + count - 1 must lie within the array.
  void RemoveAt(int i, int count = 1) { m_a.erase(m_a.begin() + i, m_a.begin() + i + count); }
  void RemoveAll() { m_a.clear(); }
  const CString& operator[](int i) const { return GetAt(i); }
  CString& operator[](int i) { return ElementAt(i); }

 private:
  std::vector<CString> m_a;
};

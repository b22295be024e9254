// CString: the narrow-character string of the window layer, with the semantics the
// suite's code relies on (implicit conversion to const char*, zero-based indices,
// Find returning -1, Mid/Left/Right clamping their arguments, Format in printf style).
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

#include "wintypes.h"

using LPCSTR = const char*;
using LPCTSTR = const char*;
using LPSTR = char*;
using LPTSTR = char*;

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}  // NOLINT: implicit as in the class library
  CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? static_cast<size_t>(n) : 0) : std::string()) {}
  CString(char c, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, c) {}
  CString(const std::string& s) : m_s(s) {}  // NOLINT
  CString(std::string&& s) : m_s(std::move(s)) {}  // NOLINT
  CString(std::string_view s) : m_s(s) {}  // NOLINT

  operator const char*() const { return m_s.c_str(); }  // NOLINT: LPCTSTR conversion
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }

  int GetLength() const { return static_cast<int>(m_s.size()); }
  BOOL IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[static_cast<size_t>(i)] : '\0'; }
  void SetAt(int i, char c) {
    if (i >= 0 && i < GetLength()) m_s[static_cast<size_t>(i)] = c;
  }
  char operator[](int i) const { return GetAt(i); }

  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator=(char c) { m_s.assign(1, c); return *this; }
  CString& operator=(const std::string& s) { m_s = s; return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char c) { m_s += c; return *this; }

  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;
  int Collate(const char* s) const { return Compare(s); }
  int CollateNoCase(const char* s) const { return CompareNoCase(s); }

  CString Mid(int first) const { return Mid(first, GetLength()); }
  CString Mid(int first, int count) const;
  CString Left(int count) const { return Mid(0, count); }
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  int Find(char c, int start = 0) const;
  int Find(const char* s, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim() { TrimRight(); return TrimLeft(); }
  CString& TrimLeft(char c);
  CString& TrimRight(char c);
  CString& TrimLeft(const char* set);
  CString& TrimRight(const char* set);
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  void Format(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void FormatV(const char* fmt, va_list args);
  void AppendFormat(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // Loads the string of that id from the program's string table; FALSE when it has none.
  BOOL LoadString(UINT id);

  // Direct buffer access: GetBuffer makes room for at least minLength characters;
  // ReleaseBuffer(-1) takes the length up to the first terminator.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_s;
};

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

// Replaces %1 (and %2) of the string with that id, as the framework's message helpers do.
void AfxFormatString1(CString& result, UINT id, const char* s1);
void AfxFormatString2(CString& result, UINT id, const char* s1, const char* s2);
// The same substitution on a given pattern.
CString AfxFormatText(const char* pattern, const char* s1, const char* s2 = nullptr);

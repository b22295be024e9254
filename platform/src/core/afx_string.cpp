/*
 * Wraps a std::string, m_s, in a CString interface with int positions and lengths, where -1 means
 * not found. Searches and slices leave m_s alone, while the editing methods change it in place.
 * Format and AppendFormat both go through FormatV, and LoadString and the AfxFormatString
 * functions take their text from AfxLoadString. A caller that writes through GetBuffer must call
 * ReleaseBuffer afterwards, because the length is not adjusted until then.
 */
#include "afx_string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "string_table.h"

namespace {
// The cast matters because tolower is undefined for negative values other than EOF, and a plain
// char above 127 can be negative.
int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const {
  const char* a = m_s.c_str();
  const char* b = s ? s : "";
  for (;; ++a, ++b) {
    const int ca = lower(*a), cb = lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both strings ended together. If just one has ended, its 0 already differed above and sorts
    // lower: "ab" against "ABC" gives -1.
    if (!ca) return 0;
  }
}

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  const int n = GetLength();
  if (first >= n) return CString();
  // Comparing with n - first avoids the overflow that first + count could cause. Mid(3, INT_MAX)
  // on "hello" cuts count to 2 and returns "lo".
  if (count > n - first) count = n - first;
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  const int n = GetLength();
  if (count < 0) count = 0;
  if (count >= n) return *this;
  return CString(m_s.substr(static_cast<size_t>(n - count)));
}

CString CString::SpanIncluding(const char* set) const {
  const size_t p = m_s.find_first_not_of(set ? set : "");
  // When each character belongs to the set, p is npos and substr returns the whole string.
  return CString(m_s.substr(0, p));
}

CString CString::SpanExcluding(const char* set) const {
  const size_t p = m_s.find_first_of(set ? set : "");
  return CString(m_s.substr(0, p));
}

int CString::Find(char c, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t p = m_s.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const {
  // A start equal to the length is allowed here, unlike in the char overload, since an empty s can
  // still be found at the end.
  if (!s || start < 0 || start > GetLength()) return -1;
  const size_t p = m_s.find(s, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  const size_t p = m_s.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  const size_t p = m_s.find_first_of(set ? set : "");
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
  for (char& c : m_s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = static_cast<char>(lower(c));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && is_space(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && is_space(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimLeft(char c) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == c) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight(char c) {
  while (!m_s.empty() && m_s.back() == c) m_s.pop_back();
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  // If nothing but set characters remain, the search gives npos and min turns that into the full
  // size, so the string becomes empty.
  m_s.erase(0, std::min(m_s.size(), m_s.find_first_not_of(set ? set : "")));
  return *this;
}

CString& CString::TrimRight(const char* set) {
  const size_t p = m_s.find_last_not_of(set ? set : "");
  m_s.erase(p == std::string::npos ? 0 : p + 1);
  return *this;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : m_s)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  // An empty search text would match at each position, so it counts as no replacement.
  if (!from || !*from) return 0;
  // Copies keep the search and replacement text intact even if the arguments point into m_s.
  const std::string f(from), t(to ? to : "");
  int n = 0;
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // matched again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
  for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
    m_s.replace(p, f.size(), t);
    ++n;
  }
  return n;
}

int CString::Remove(char c) {
  const size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
  // Out-of-range positions are pulled to the nearest end, so a negative index prepends and a large
  // one appends.
  index = std::clamp(index, 0, GetLength());
  m_s.insert(static_cast<size_t>(index), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  index = std::clamp(index, 0, GetLength());
  m_s.insert(static_cast<size_t>(index), s ? s : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && index < GetLength() && count > 0) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::FormatV(const char* fmt, va_list args) {
  if (!fmt) {
    m_s.clear();
    return;
  }
  va_list copy;
  // Measuring the length consumes a va_list, so the first pass runs on a copy and args stays fresh
  // for the second.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) {
    m_s.clear();
    return;
  }
  // Formatting into a separate buffer lets an argument point at this string's own text, as m_s is
  // replaced only afterwards.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  m_s.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  CString tail;
  va_list args;
  va_start(args, fmt);
  tail.FormatV(fmt, args);
  va_end(args);
  m_s += tail.m_s;
}

BOOL CString::LoadString(UINT id) {
  const std::string s = AfxLoadString(id);
  // An empty result counts as failure and leaves the current text untouched.
  if (s.empty()) return FALSE;
  m_s = s;
  return TRUE;
}

char* CString::GetBuffer(int minLength) {
  // Growing pads with null characters and changes the length at once; ReleaseBuffer cuts the
  // string back to the text really written.
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
  m_s.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_s.resize(std::strlen(m_s.c_str()));
  } else if (static_cast<size_t>(newLength) <= m_s.size()) {
    m_s.resize(static_cast<size_t>(newLength));
  }
}

CString AfxFormatText(const char* pattern, const char* s1, const char* s2) {
  CString r;
  for (const char* p = pattern ? pattern : ""; *p; ++p) {
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      const char* s = p[1] == '1' ? s1 : s2;
      r += s ? s : "";
      // Skips the digit. Inserted text is not scanned again, so a "%2" inside s1 stays literal;
      // "%1 of %2" with "3" and "7" gives "3 of 7".
      ++p;
    } else {
      r += *p;
    }
  }
  return r;
}

void AfxFormatString1(CString& result, UINT id, const char* s1) {
  result = AfxFormatText(AfxLoadString(id).c_str(), s1);
}

void AfxFormatString2(CString& result, UINT id, const char* s1, const char* s2) {
  result = AfxFormatText(AfxLoadString(id).c_str(), s1, s2);
}

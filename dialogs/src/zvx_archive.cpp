/*
 * Streams values through one set of << and >> operators into either a CArchive or the
 * application's profile; the constructor decides which, and each value operator tests m_pArchive.
 * Profile entries are addressed by the current section and key, so a key is streamed before its
 * value. An archive ignores both, so values must be read back in the order they were written.
 */
#include "zvx_archive.h"

#include <cstdio>

#include "afx_win.h"

CZVXArchive::CZVXArchive(unsigned mode)
    : m_pArchive(nullptr), m_pApp(AfxGetApp()), m_nMode(mode), m_strSection("ZVXArchiveDefaultSection"),
      m_strKey("ZVXArchiveDefaultEntry") {}

// The file is not deleted here: the caller keeps it and must let it outlive this object.
CZVXArchive::CZVXArchive(CFile* file, unsigned mode)
    : m_pArchive(new CArchive(file, mode, 4096, nullptr)), m_pApp(AfxGetApp()), m_nMode(mode) {}

CZVXArchive::~CZVXArchive() { delete m_pArchive; }

void CZVXArchive::ChangeSection(const char* section) { m_strSection = section; }
void CZVXArchive::ChangeKey(const char* key) { m_strKey = key; }

BOOL CZVXArchive::IsStoring() const { return m_pArchive ? m_pArchive->IsStoring() : m_nMode == 0; }

void CZVXArchive::Close() {
  if (m_pArchive) m_pArchive->Close();
}

// Selects the entry and stores nothing, so text meant as a value must be passed as a CString.
CZVXArchive& CZVXArchive::operator<<(const char* key) {
  ChangeKey(key);
  return *this;
}

CZVXArchive& CZVXArchive::operator>>(const char* key) {
  ChangeKey(key);
  return *this;
}

CZVXArchive& CZVXArchive::operator<<(CString value) {
  if (m_pArchive)
    *m_pArchive << value;
  else
    WriteString(value);
  return *this;
}

CZVXArchive& CZVXArchive::operator>>(CString& value) {
  if (m_pArchive)
    *m_pArchive >> value;
  else
    value = GetString(value);
  return *this;
}

CZVXArchive& CZVXArchive::operator<<(int value) {
  if (m_pArchive)
    *m_pArchive << value;
  else
    WriteInt(value);
  return *this;
}

// In profile mode the variable's current value is the default, so set it before reading.
CZVXArchive& CZVXArchive::operator>>(int& value) {
  if (m_pArchive)
    *m_pArchive >> value;
  else
    value = GetInt(value);
  return *this;
}

// The profile holds a signed int: 4000000000 is written as -294967296, and the cast on reading
// restores it.
CZVXArchive& CZVXArchive::operator<<(unsigned value) {
  if (m_pArchive)
    *m_pArchive << static_cast<DWORD>(value);
  else
    WriteInt(static_cast<int>(value));
  return *this;
}

CZVXArchive& CZVXArchive::operator>>(unsigned& value) {
  if (m_pArchive) {
    DWORD d;
    *m_pArchive >> d;
    value = d;
  } else {
    value = static_cast<unsigned>(GetInt(static_cast<int>(value)));
  }
  return *this;
}

CZVXArchive& CZVXArchive::operator<<(float value) {
  if (m_pArchive)
    *m_pArchive << value;
  else
    WriteFloat(value);
  return *this;
}

CZVXArchive& CZVXArchive::operator>>(float& value) {
  if (m_pArchive)
    *m_pArchive >> value;
  else
    value = GetFloat(value);
  return *this;
}

// Only an archive keeps full double precision; the profile path narrows to float.
CZVXArchive& CZVXArchive::operator<<(double value) {
  if (m_pArchive)
    *m_pArchive << value;
  else
    WriteFloat(static_cast<float>(value));
  return *this;
}

CZVXArchive& CZVXArchive::operator>>(double& value) {
  if (m_pArchive)
    *m_pArchive >> value;
  else
    value = static_cast<double>(GetFloat(static_cast<float>(value)));
  return *this;
}

CString CZVXArchive::GetString(CString& def) {
  return m_pApp ? m_pApp->GetProfileString(m_strSection, m_strKey, def) : def;
}

int CZVXArchive::GetInt(int def) {
  return m_pApp ? static_cast<int>(m_pApp->GetProfileInt(m_strSection, m_strKey, def)) : def;
}

float CZVXArchive::GetFloat(float def) {
  if (!m_pApp) return def;
  const CString text = m_pApp->GetProfileString(m_strSection, m_strKey, nullptr);
  float v;
  // A missing or non-numeric entry yields the default.
  if (std::sscanf(text, "%e", &v) != 1) return def;
  return v;
}

void CZVXArchive::WriteString(CString& text) {
  if (m_pApp) m_pApp->WriteProfileString(m_strSection, m_strKey, text);
}

void CZVXArchive::WriteInt(int value) {
  if (m_pApp) m_pApp->WriteProfileInt(m_strSection, m_strKey, value);
}

void CZVXArchive::WriteFloat(float value) {
  CString text;
  // Seven significant digits are kept: 16777213 becomes "1.677721e+07" and reads back as 16777210.
  text.Format("%e", static_cast<double>(value));
  WriteString(text);
}

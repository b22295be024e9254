// CZVXArchive: the one persistence channel of the dialog objects. Profile mode: each
// value is an entry (key) of a section of the program's profile. File mode: the bare
// values in call order in a class-library archive over the caller's file (keys are
// not stored). Archive and file errors reach the caller as their exceptions.
#pragma once
#include "afx_file.h"
#include "afx_string.h"

class CWinApp;

class CZVXArchive {
 public:
  explicit CZVXArchive(unsigned mode);          // profile mode: 0 store, other values load
  CZVXArchive(CFile* file, unsigned mode);      // file mode: 0 store, 1 load
  virtual ~CZVXArchive();
  CZVXArchive(const CZVXArchive&) = delete;
  CZVXArchive& operator=(const CZVXArchive&) = delete;

  void ChangeSection(const char* section);
  void ChangeKey(const char* key);
  BOOL IsStoring() const;
  void Close();

  // A key name: only names the key, in both modes.
  CZVXArchive& operator<<(const char* key);
  CZVXArchive& operator>>(const char* key);
  CZVXArchive& operator<<(CString value);
  CZVXArchive& operator>>(CString& value);
  CZVXArchive& operator<<(int value);
  CZVXArchive& operator>>(int& value);
  CZVXArchive& operator<<(unsigned value);
  CZVXArchive& operator>>(unsigned& value);
  CZVXArchive& operator<<(float value);
  CZVXArchive& operator>>(float& value);
  CZVXArchive& operator<<(double value);
  CZVXArchive& operator>>(double& value);

  // Profile access on the current section and key.
  CString GetString(CString& def);
  int GetInt(int def);
  float GetFloat(float def);
  void WriteString(CString& text);
  void WriteInt(int value);
  void WriteFloat(float value);

  const CString& Section() const { return m_strSection; }
  const CString& Key() const { return m_strKey; }

 protected:
  CArchive* m_pArchive;
  CWinApp* m_pApp;
  unsigned m_nMode;
  CString m_strSection;
  CString m_strKey;
};

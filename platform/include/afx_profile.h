// Profiles (INI files named after the program) and the registry stand-in, both under
// the configuration folder $XDG_CONFIG_HOME/Korrin/ (default ~/.config/Korrin/).
//
// INI semantics are those of the system's private-profile functions: sections and keys
// are found without regard to case, values are trimmed and lose one pair of enclosing
// quotes, an integer entry is read as an optional sign and decimal digits. Every write
// goes to disk at once (written beside the file and renamed over it, so a failed write
// leaves the old file), and a file changed by someone else is read again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "wintypes.h"

namespace platform {

// The configuration folder with a trailing '/', created when missing.
std::string ConfigFolder();

class IniFile {
 public:
  explicit IniFile(std::string path);
  const std::string& Path() const { return m_path; }

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  // Sets a value; a null value deletes the key, a null key the whole section.
  // FALSE when the file cannot be written (the old file is then left as it was).
  BOOL Set(const std::string& section, const char* key, const char* value);
  // Adds an empty section unless it is there; FALSE when the file cannot be written.
  BOOL AddSection(const std::string& section);
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& section) const;
  // Between Hold and Release (they nest) the file is read once and changes are kept
  // in memory; the last Release writes them in one go (FALSE when that write fails,
  // the old file then left as it was).
  void Hold();
  BOOL Release();
  bool Held() const { return m_hold > 0; }

 private:
  struct Entry {
    std::string key, value;  // an empty key keeps a comment or blank line as it was
  };
  struct Section {
    Section(std::string n = {}, std::vector<Entry> e = {}) : name(std::move(n)), entries(std::move(e)) {}
    std::string name;
    std::vector<Entry> entries;
    // The first entry of each key (lower case), built when first looked up.
    mutable std::unordered_map<std::string, size_t> index;
    mutable bool indexed = false;
  };
  // The position of the key's first entry in the section, or -1.
  static std::ptrdiff_t FindEntry(const Section& s, const std::string& key);
  void Reload() const;
  BOOL Save() const;
  Section* FindSection(const std::string& name) const;

  std::string m_path;
  mutable std::vector<Section> m_sections;
  mutable std::int64_t m_stamp = -2;  // modification time and size of what we read
  mutable std::int64_t m_size = -2;
  int m_hold = 0;
  mutable bool m_dirty = false;
};

// The registry stand-in: "registry.ini" in the configuration folder; a section per key
// path (for example "HKEY_LOCAL_MACHINE\SOFTWARE\(Korrin)++\TARSEL"), an entry per value.
class Registry {
 public:
  static IniFile& File();
  static std::optional<std::string> GetString(const std::string& key, const std::string& name);
  static BOOL SetString(const std::string& key, const std::string& name, const std::string& value);
  static std::optional<DWORD> GetDword(const std::string& key, const std::string& name);
  static BOOL SetDword(const std::string& key, const std::string& name, DWORD value);
  static BOOL DeleteValue(const std::string& key, const std::string& name);
  static BOOL DeleteKey(const std::string& key);
  static std::vector<std::string> ValueNames(const std::string& key);
  static BOOL KeyExists(const std::string& key);
  // Creates the key (an empty section) unless it exists.
  static BOOL CreateKey(const std::string& key);
};

// A program's profile: its INI file "<name>.ini" in the configuration folder, or, after
// SetRegistryKey, the registry key "HKEY_CURRENT_USER\Software\<company>\<name>\<section>".
class ProgramProfile {
 public:
  explicit ProgramProfile(std::string programName);
  void SetRegistryKey(const std::string& company);
  const std::string& ProgramName() const { return m_name; }
  std::string IniPath() const;
  BOOL UsesRegistry() const { return !m_company.empty(); }
  // Reads and writes of many keys: the INI file read once and written once (IniFile).
  void Hold();
  BOOL Release();

  std::string GetString(const char* section, const char* key, const char* def) const;
  int GetInt(const char* section, const char* key, int def) const;
  BOOL WriteString(const char* section, const char* key, const char* value);
  BOOL WriteInt(const char* section, const char* key, int value);

 private:
  std::string RegistryKey(const char* section) const;
  platform::IniFile& Ini() const;
  std::string m_name, m_company;
  mutable std::optional<IniFile> m_ini;
};

// Parses an integer entry the way the profile functions do: optional blanks, optional
// sign, decimal digits; anything else gives 0.
int ParseProfileInt(const std::string& text);

}  // namespace platform

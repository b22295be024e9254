/*
 * Keeps program settings as INI text, either in a file for each program or in one registry file
 * whose sections are named by full key paths. ProgramProfile picks one of the two for each call,
 * and both end in an IniFile. An IniFile holds the parsed sections in memory: its queries and
 * changes first call Reload, which parses again only if the file looks different, and changes end
 * in Save, which writes the whole text. Between Hold and the matching Release, changes stay in
 * memory and are written once.
 */
#include "afx_profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "whole_file.h"

namespace platform {
namespace {

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A value cannot span lines in an INI file: line breaks become blanks.
std::string one_line(const char* v) {
  std::string s(v ? v : "");
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// Makes each parent in turn, then the folder itself: "/a/b" makes "/a/" and then "/a/b". Results
// are ignored, as mkdir simply fails for a folder that exists; a real failure shows when the file
// is written.
void make_dirs(const std::string& dir) {
  std::string part;
  for (size_t i = 0; i < dir.size(); ++i) {
    part += dir[i];
    if (dir[i] == '/' && part.size() > 1) ::mkdir(part.c_str(), 0755);
  }
  ::mkdir(dir.c_str(), 0755);
}

}  // namespace

std::string ConfigFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as not set. Either branch leaves base non-empty, which
  // base.back() below relies on.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.config";
  }
  if (base.back() != '/') base += '/';
  base += "Korrin/";
  make_dirs(base);
  return base;
}

// Reads blanks, one sign and digits, and stops at the first other character: "12abc" gives 12 and
// "abc" gives 0. "4294967295" gives -1, which GetDword casts back to 4294967295.
int ParseProfileInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  long long v = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    v = v * 10 + (text[i++] - '0');
    if (v > 0xFFFFFFFFLL) v = 0xFFFFFFFFLL;  // saturate; the result wraps like a DWORD
  }
  return static_cast<int>(static_cast<std::uint32_t>(neg ? -v : v));
}

// ---------------------------------------------------------------------------------------

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

// Compares the file's time and size with those of the last read and parses only on a difference. A
// stamp of -1 stands for a file that is not there, and Save sets -2 to force a new read. Parsing
// replaces m_sections, so Section pointers from before the call must not be used after it.
void IniFile::Reload() const {
  if (m_hold > 0 && m_stamp != -2) return;  // held: what was read, with the changes made
  struct stat st {};
  std::int64_t stamp = -1, size = -1;
  if (::stat(m_path.c_str(), &st) == 0) {
    stamp = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    size = static_cast<std::int64_t>(st.st_size);
  }
  if (stamp == m_stamp && size == m_size) return;
  // Taken before the file is read, so that a change made during the read can still be noticed by
  // the next call.
  m_stamp = stamp;
  m_size = size;
  m_sections.clear();
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return;
  m_sections.push_back({"", {}});  // lines before the first section
  std::string line;
  while (std::getline(in, line)) {
    // every carriage return at the end goes: a line written back then reads the same
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    if (!t.empty() && t.front() == '[') {
      const size_t close = t.find(']');
      // Text after the closing bracket is dropped, and without one the rest of the line is the
      // name: "[ Main ] x" gives "Main".
      m_sections.push_back({trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
      continue;
    }
    const size_t eq = line.find('=');
    // a line without a key ("=value") is kept as it is, like a comment
    if (t.empty() || t.front() == ';' || eq == std::string::npos || trim(line.substr(0, eq)).empty()) {
      // An empty key marks a line kept as text; Save writes its value alone, so comments and blank
      // lines survive a rewrite.
      m_sections.back().entries.push_back({"", line});
      continue;
    }
    // Only the first equals sign divides: "a = b=c" gives the key "a" and the value "b=c".
    m_sections.back().entries.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1))});
  }
}

// Skips element 0, which holds the lines before the first header and has no name to be found by.
// Of several sections with the same name, the first is found.
IniFile::Section* IniFile::FindSection(const std::string& name) const {
  for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
    if (it != m_sections.begin() && same_name(it->name, name)) return &*it;
  return nullptr;
}

// Finds a key through an index from lower-case key to position, built at the first lookup. emplace
// does not replace an entry, so the first of several equal keys counts. The index holds positions,
// so code that shifts keyed entries must reset indexed.
std::ptrdiff_t IniFile::FindEntry(const Section& s, const std::string& key) {
  if (!s.indexed) {
    s.index.clear();
    for (size_t i = 0; i < s.entries.size(); ++i)
      if (!s.entries[i].key.empty()) s.index.emplace(lower(s.entries[i].key), i);
    s.indexed = true;
  }
  const auto it = s.index.find(lower(key));
  return it == s.index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  Reload();
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  const std::ptrdiff_t at = FindEntry(*s, key);
  if (at < 0) return std::nullopt;
  std::string v = s->entries[static_cast<size_t>(at)].value;
  // One pair of matching quotes is taken off the returned copy only; the stored value keeps them,
  // so Save writes them back. A lone quote character is shorter than two and stays.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

std::vector<std::string> IniFile::Sections() const {
  Reload();
  std::vector<std::string> names;
  for (size_t i = 1; i < m_sections.size(); ++i) names.push_back(m_sections[i].name);
  return names;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  Reload();
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries)
      if (!e.key.empty()) keys.push_back(e.key);
  return keys;
}

// A null key removes the section, a null value removes the entry, and otherwise the entry is
// changed or added. Removing something that is not there succeeds without writing the file.
BOOL IniFile::Set(const std::string& section, const char* key, const char* value) {
  Reload();
  // Element 0 must be the part without a header, since Save writes no header for it and
  // FindSection skips it. It is added before the lookup because push_back may move the sections
  // and leave s dangling.
  if (m_sections.empty()) m_sections.push_back({"", {}});
  Section* s = FindSection(section);
  if (!key) {
    if (!s) return TRUE;
    m_sections.erase(m_sections.begin() + (s - m_sections.data()));
    return Save();
  }
  const std::string k = trim(key);
  if (!s) {
    if (!value) return TRUE;
    m_sections.push_back({section, {}});
    s = &m_sections.back();
  }
  if (const std::ptrdiff_t at = FindEntry(*s, k); at >= 0) {
    if (value) {
      s->entries[static_cast<size_t>(at)].value = one_line(value);
    } else {
      s->entries.erase(s->entries.begin() + at);
      // The entries behind the erased one have moved up, so their indexed positions no longer
      // hold.
      s->indexed = false;
    }
    return Save();
  }
  if (!value) return TRUE;
  // new entries go after the last entry, before trailing blank lines (which hold no
  // key, so the index stays right)
  auto pos = s->entries.end();
  while (pos != s->entries.begin() && (pos - 1)->key.empty() && trim((pos - 1)->value).empty()) --pos;
  // Taken before the insert, which makes pos invalid. With "a=1", "b=2" and a blank line, the new
  // entry gets position 2 and the blank line moves to 3.
  const size_t at = static_cast<size_t>(pos - s->entries.begin());
  s->entries.insert(pos, {k, one_line(value)});
  if (s->indexed) s->index.emplace(lower(k), at);
  return Save();
}

BOOL IniFile::AddSection(const std::string& section) {
  Reload();
  if (m_sections.empty()) m_sections.push_back({"", {}});
  if (FindSection(section)) return TRUE;
  m_sections.push_back({section, {}});
  return Save();
}

// Reads the file before counting the hold, because Reload leaves the sections alone while one is
// active. Holds nest, and each needs its own Release.
void IniFile::Hold() {
  Reload();
  ++m_hold;
}

BOOL IniFile::Release() {
  // Only the last Release writes, and only if a Save was put off meanwhile. The count is already 0
  // when Save is called, so that Save really writes. A Release without a hold does nothing and
  // returns TRUE.
  if (m_hold == 0 || --m_hold > 0 || !m_dirty) return TRUE;
  m_dirty = false;
  return Save();
}

BOOL IniFile::Save() const {
  // During a hold TRUE means only that the change was noted; whether it could be written is known
  // from the last Release.
  if (m_hold > 0) {
    m_dirty = true;
    return TRUE;
  }
  std::ostringstream out;
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const Section& s = m_sections[i];
    if (i > 0) out << '[' << s.name << "]\n";
    for (const Entry& e : s.entries) {
      if (e.key.empty())
        out << e.value << '\n';
      else
        out << e.key << '=' << e.value << '\n';
    }
  }
  const std::string data = out.str();
  const size_t slash = m_path.rfind('/');
  if (slash != std::string::npos) make_dirs(m_path.substr(0, slash));
  if (!whole_file::write_file(m_path, data.data(), data.size())) {
    m_stamp = m_size = -2;  // forget the change: read the file again next time
    return FALSE;
  }
  struct stat st {};
  // Remembers the file's new time and size, so that the next Reload does not parse what was just
  // written.
  if (::stat(m_path.c_str(), &st) == 0) {
    m_stamp = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    m_size = static_cast<std::int64_t>(st.st_size);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------

IniFile& Registry::File() {
  // One object per configuration folder, so that tests that change XDG_CONFIG_HOME see
  // their own registry.
  static std::vector<std::unique_ptr<IniFile>> files;
  const std::string path = ConfigFolder() + "registry.ini";
  for (auto& f : files)
    if (f->Path() == path) return *f;
  // Each object is held by pointer, so references handed out earlier stay valid when the vector
  // grows.
  files.push_back(std::make_unique<IniFile>(path));
  return *files.back();
}

std::optional<std::string> Registry::GetString(const std::string& key, const std::string& name) {
  // The value without a name is stored under the key "@", here as in SetString and DeleteValue.
  return File().Get(key, name.empty() ? "@" : name);
}

BOOL Registry::SetString(const std::string& key, const std::string& name, const std::string& value) {
  return File().Set(key, name.empty() ? "@" : name.c_str(), value.c_str());
}

std::optional<DWORD> Registry::GetDword(const std::string& key, const std::string& name) {
  auto v = GetString(key, name);
  if (!v) return std::nullopt;
  return static_cast<DWORD>(ParseProfileInt(*v));
}

BOOL Registry::SetDword(const std::string& key, const std::string& name, DWORD value) {
  // Written as unsigned decimal text, which GetDword reads back over the full 32-bit range.
  return SetString(key, name, std::to_string(value));
}

BOOL Registry::DeleteValue(const std::string& key, const std::string& name) {
  return File().Set(key, name.empty() ? "@" : name.c_str(), nullptr);
}

// Removes the key and all keys below it. The prefix ends in a backslash, so deleting "A\B" takes
// "A\B\C" along but leaves "A\BC". One failed removal makes the result FALSE, but the others are
// still tried.
BOOL Registry::DeleteKey(const std::string& key) {
  BOOL ok = TRUE;
  const std::string prefix = key + "\\";
  // Sections() returns a copy of the names, so sections can be erased during the loop.
  for (const std::string& s : File().Sections())
    if (same_name(s, key) || (s.size() > prefix.size() && same_name(s.substr(0, prefix.size()), prefix)))
      ok &= File().Set(s, nullptr, nullptr);
  return ok;
}

std::vector<std::string> Registry::ValueNames(const std::string& key) { return File().Keys(key); }

BOOL Registry::CreateKey(const std::string& key) { return KeyExists(key) || File().AddSection(key); }

// Needs a section with exactly this key: if only "A\B\C" is stored, "A\B" does not exist.
BOOL Registry::KeyExists(const std::string& key) {
  for (const std::string& s : File().Sections())
    if (same_name(s, key)) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------------------------------

ProgramProfile::ProgramProfile(std::string programName) : m_name(std::move(programName)) {}

void ProgramProfile::SetRegistryKey(const std::string& company) { m_company = company; }

std::string ProgramProfile::IniPath() const { return ConfigFolder() + m_name + ".ini"; }

std::string ProgramProfile::RegistryKey(const char* section) const {
  return "HKEY_CURRENT_USER\\Software\\" + m_company + "\\" + m_name + "\\" + (section ? section : "");
}

IniFile& ProgramProfile::Ini() const {
  // While held, the file of the hold (the configuration folder is not looked up again).
  if (m_ini && m_ini->Held()) return *m_ini;
  const std::string path = IniPath();
  // A changed path replaces the object, which ends references returned by earlier calls.
  if (!m_ini || m_ini->Path() != path) m_ini.emplace(path);
  return *m_ini;
}

void ProgramProfile::Hold() {
  if (!UsesRegistry()) Ini().Hold();
}

BOOL ProgramProfile::Release() {
  // Uses m_ini directly, so the hold is ended on the object that has it, even if the configuration
  // folder has changed since.
  return UsesRegistry() || !m_ini ? TRUE : m_ini->Release();
}

std::string ProgramProfile::GetString(const char* section, const char* key, const char* def) const {
  std::optional<std::string> v;
  if (section && key) {
    if (UsesRegistry()) {
      v = Registry::GetString(RegistryKey(section), key);
    } else {
      v = Ini().Get(section, key);
    }
  }
  // The default stands in for a missing value or a null section or key; a stored empty value is
  // returned as empty.
  return v ? *v : std::string(def ? def : "");
}

int ProgramProfile::GetInt(const char* section, const char* key, int def) const {
  if (!section || !key) return def;
  std::optional<std::string> v;
  if (UsesRegistry()) {
    v = Registry::GetString(RegistryKey(section), key);
  } else {
    v = Ini().Get(section, key);
  }
  // A stored text without leading digits gives 0, not the default.
  return v ? ParseProfileInt(*v) : def;
}

// A null key deletes the section and a null value deletes the entry. In the registry, deleting a
// section also removes those below it, while in the INI file only the named section goes.
BOOL ProgramProfile::WriteString(const char* section, const char* key, const char* value) {
  if (!section) return FALSE;
  if (UsesRegistry()) {
    // The key is tested first because a null key deletes the section whatever the value is.
    if (!key) return Registry::DeleteKey(RegistryKey(section));
    if (!value) return Registry::DeleteValue(RegistryKey(section), key);
    return Registry::SetString(RegistryKey(section), key, value);
  }
  return Ini().Set(section, key, value);
}

BOOL ProgramProfile::WriteInt(const char* section, const char* key, int value) {
  return WriteString(section, key, std::to_string(value).c_str());
}

}  // namespace platform

// The registry's string values under HKEY_LOCAL_MACHINE.
#include "registry_access.h"

#include "afx_profile.h"

namespace {
std::string Machine(const std::string& key) { return "HKEY_LOCAL_MACHINE\\" + key; }
// Long value names: over 255 characters a name is passed over.
constexpr std::size_t kLongName = 255;
}  // namespace

// The visitor gets each name until it returns false. The result is 0 for an absent key or a broken
// limit, and 1 otherwise, also when the visitor stopped early.
template <class Visit>
int CRegistryAccess::Walk(const std::string& key, bool passOverLong, Visit visit) const {
  const std::string path = Machine(key);
  if (!platform::Registry::KeyExists(path)) return 0;
  for (const std::string& n : platform::Registry::ValueNames(path)) {
    if (m_nameLimit == kAnyLength) {
      if (passOverLong && n.size() > kLongName) continue;
    } else if (n.size() > m_nameLimit) {
      // One name over the limit ends the whole walk; names visited before it have already been
      // handed on.
      return 0;
    }
    if (m_dataLimit != kAnyLength) {
      const auto v = platform::Registry::GetString(path, n);
      // With a data limit of 10, nine characters pass and ten do not.
      if (v && v->size() + 1 > m_dataLimit) return 0;  // the data holds its final zero
    }
    if (!visit(n)) break;
  }
  return 1;
}

// Names are appended, and those added before a failure stay in the list.
int CRegistryAccess::EnumValueNames(const std::string& key, std::vector<std::string>& names) const {
  return Walk(key, true, [&](const std::string& n) {
    names.push_back(n);
    return true;
  });
}

// Long names are not passed over here. A value that is found but empty gives 1 with an empty
// result.
int CRegistryAccess::ReadString(const std::string& key, const std::string& valueName, std::string& result) const {
  result.clear();
  bool found = false;
  const int walked = Walk(key, false, [&](const std::string& n) {
    if (n != valueName) return true;
    const auto v = platform::Registry::GetString(Machine(key), n);
    if (v && !v->empty()) result = *v;
    found = true;
    return false;
  });
  return walked && found ? 1 : 0;
}

int CRegistryAccess::WriteString(const std::string& key, const std::string& valueName, const std::string& value) const {
  // Writing does not make the key; CreateKey has to come first.
  if (!platform::Registry::KeyExists(Machine(key))) return 0;
  return platform::Registry::SetString(Machine(key), valueName, value) ? 1 : 0;
}

int CRegistryAccess::CreateKey(const std::string& key) const {
  return platform::Registry::CreateKey(Machine(key)) ? 1 : 0;
}

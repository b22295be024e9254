// String values under HKEY_LOCAL_MACHINE (the registry stand-in of the platform); every
// call opens the key, works and closes it. Results 1 success, 0 failure.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CRegistryAccess {
 public:
  // No limit on a value's data or name.
  static constexpr std::size_t kAnyLength = 0;
  // With limits, enumerating stops (a failure) at the first value whose name is longer
  // than `nameLimit` characters or whose data is longer than `dataLimit` bytes;
  // without them a name over 255 characters is passed over when listing.
  explicit CRegistryAccess(std::size_t dataLimit = kAnyLength, std::size_t nameLimit = kAnyLength)
      : m_dataLimit(dataLimit), m_nameLimit(nameLimit) {}

  // Appends the key's value names (the list is not emptied first): 1 when the key was
  // opened and every value listed, else 0 (the names listed so far stay).
  int EnumValueNames(const std::string& key, std::vector<std::string>& names) const;
  // The value of that exact name (empty data gives an empty result): 1 when found.
  int ReadString(const std::string& key, const std::string& valueName, std::string& result) const;
  // Sets the value of an existing key (the key is not made): 1 on success.
  int WriteString(const std::string& key, const std::string& valueName, const std::string& value) const;
  // Makes the key unless it is there: 1 on success.
  int CreateKey(const std::string& key) const;

 private:
  // Walks the key's values in order; `visit` returns false to stop. 0 when the key is
  // missing or a value breaks the limits, else 1.
  template <class Visit>
  int Walk(const std::string& key, bool passOverLong, Visit visit) const;
  std::size_t m_dataLimit, m_nameLimit;
};

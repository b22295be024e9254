// The CHA name map.
#include "cha_name_map.h"

#include <cstdio>

ChaNameMap::ChaNameMap() {
  chalist_init(&m_chaList);
  SetSourceColumn("KorrinNum");
  SetTargetColumn("PSName");
}

ChaNameMap::~ChaNameMap() { chalist_free(&m_chaList); }

// The old table is dropped before reading, so a failed load leaves an empty, initialised table and
// not the previous one. The loaded flag is set even then; only the returned status, 0 for success,
// tells the outcome.
int ChaNameMap::LoadChaTable(const char* path) {
  chalist_free(&m_chaList);
  chalist_init(&m_chaList);
  m_bLoaded = 1;
  const int status = chalist_read(path ? path : "", &m_chaList);
  if (status != 0) {
    // Whatever a failed read left behind is no table.
    chalist_free(&m_chaList);
    chalist_init(&m_chaList);
  }
  return status;
}

void ChaNameMap::SetSourceColumn(const char* column) {
  std::snprintf(m_szSourceColumn, sizeof m_szSourceColumn, "%s", column ? column : "");
}

void ChaNameMap::SetTargetColumn(const char* column) {
  std::snprintf(m_szTargetColumn, sizeof m_szTargetColumn, "%s", column ? column : "");
}

// The target column decides what out must point to: a const char* for a string column, otherwise a
// 32-bit integer. The result is 1 only when the lookup reports a count of one, and out is written
// only then.
int ChaNameMap::Translate(const void* key, void* out) {
  if (!key || !out) return 0;
  const int from = chalist_find_key(m_chaList, m_szSourceColumn);
  const int to = chalist_find_key(m_chaList, m_szTargetColumn);
  if (from < 0 || to < 0) return 0;
  // The table keeps some numeric columns as 16-bit values; the caller's are 32-bit.
  std::int16_t shortKey = 0;
  const void* k = key;
  if (chalist_value_kind(from) == CHA_SHORT) {
    const std::int32_t v = *static_cast<const std::int32_t*>(key);
    // A key beyond 16 bits is refused, not cut: 40000 would otherwise be looked up as -25536.
    if (v < INT16_MIN || v > INT16_MAX) return 0;
    shortKey = static_cast<std::int16_t>(v);
    k = &shortKey;
  }
  std::int16_t count = 0;
  switch (chalist_value_kind(to)) {
    case CHA_STRING: {
      const char* value = nullptr;
      chalist_lookup(m_chaList, from, to, k, &count, &value, 1);
      if (count != 1 || !value) return 0;
      *static_cast<const char**>(out) = value;
      return 1;
    }
    case CHA_SHORT: {
      std::int16_t value = 0;
      chalist_lookup(m_chaList, from, to, k, &count, &value, 1);
      if (count != 1) return 0;
      *static_cast<std::int32_t*>(out) = value;
      return 1;
    }
    default: {
      std::int32_t value = 0;
      chalist_lookup(m_chaList, from, to, k, &count, &value, 1);
      if (count != 1) return 0;
      *static_cast<std::int32_t*>(out) = value;
      return 1;
    }
  }
}

// The column choice is state of the object: this and the two lookups below set both columns anew
// and leave them set, which changes what a later direct Translate call does. The found name is
// copied into the caller's string.
bool ChaNameMap::NameOfNumber(std::int32_t number, std::string& name) {
  SetSourceColumn("KorrinNum");
  SetTargetColumn("PSName");
  const char* value = nullptr;
  if (!Translate(&number, &value) || !value) return false;
  name = value;
  return true;
}

bool ChaNameMap::NumberOfCode(std::int32_t code, std::int32_t& number) {
  SetSourceColumn("ANNumLat1");
  SetTargetColumn("KorrinNum");
  return Translate(&code, &number) != 0;
}

bool ChaNameMap::CodeOfNumber(std::int32_t number, std::int32_t& code) {
  SetSourceColumn("KorrinNum");
  SetTargetColumn("ANNumLat1");
  return Translate(&number, &code) != 0;
}

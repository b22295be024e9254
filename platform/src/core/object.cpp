/*
 * Gives classes a run-time identity: registration objects add their descriptors to one list, which
 * is searched by name to find a class or create an object of it.
 */
#include "afx_object.h"

#include <cstring>
#include <vector>

namespace {
std::vector<const CRuntimeClass*>& registry() {
  // Being local, the list is built on first use, whichever source file registers first.
  static std::vector<const CRuntimeClass*> classes;  // filled during static initialisation
  return classes;
}
}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// A class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls) { registry().push_back(cls); }

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  for (const CRuntimeClass* c : registry())
    if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* name) {
  const CRuntimeClass* c = FromName(name);
  return c ? c->CreateObject() : nullptr;
}

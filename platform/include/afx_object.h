// CObject and run-time class information with creation by class name.
#pragma once
#include "wintypes.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF: no serialisation schema
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // The registered class of that name, or null.
  static const CRuntimeClass* FromName(const char* name);
  static CObject* CreateObject(const char* name);
};

// Registers a run-time class for lookup by name; used by IMPLEMENT_DYNCREATE.
struct CRuntimeClassRegistration {
  explicit CRuntimeClassRegistration(const CRuntimeClass* cls);
};

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive&) {}
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext&) const {}
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNCREATE(class_name)                         \
 public:                                                      \
  static const CRuntimeClass class##class_name;               \
  const CRuntimeClass* GetRuntimeClass() const override;      \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name, base_name)                                          \
  CObject* class_name::CreateObject() { return new class_name; }                            \
  const CRuntimeClass class_name::class##class_name = {                                     \
      #class_name, sizeof(class_name), 0xFFFF, &class_name::CreateObject,                   \
      RUNTIME_CLASS(base_name)};                                                            \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
  static const CRuntimeClassRegistration register_##class_name(RUNTIME_CLASS(class_name));

// A serialisable class: created by name, with the schema number of its stored form in
// its run-time class (a reader compares it to decide how to read an object).
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                     \
  CObject* class_name::CreateObject() { return new class_name; }                            \
  const CRuntimeClass class_name::class##class_name = {                                     \
      #class_name, sizeof(class_name), (schema), &class_name::CreateObject,                 \
      RUNTIME_CLASS(base_name)};                                                            \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
  static const CRuntimeClassRegistration register_##class_name(RUNTIME_CLASS(class_name));

// Run-time class information without creation by name (abstract or window classes).
#define DECLARE_DYNAMIC(class_name)                      \
 public:                                                 \
  static const CRuntimeClass class##class_name;          \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_name)                                           \
  const CRuntimeClass class_name::class##class_name = {                                    \
      #class_name, sizeof(class_name), 0xFFFF, nullptr, RUNTIME_CLASS(base_name)};         \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
// The same for a class whose base lives in a namespace (a shared class that a program's
// class of the same name derives from).
#define RUNTIME_CLASS_IN(name_space, class_name) (&name_space::class_name::class##class_name)
#define IMPLEMENT_DYNAMIC_IN(class_name, base_space, base_name)                            \
  const CRuntimeClass class_name::class##class_name = {                                    \
      #class_name, sizeof(class_name), 0xFFFF, nullptr, RUNTIME_CLASS_IN(base_space, base_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
#define IMPLEMENT_DYNCREATE_IN(class_name, base_space, base_name)                                \
  CObject* class_name::CreateObject() { return new class_name; }                                \
  const CRuntimeClass class_name::class##class_name = {                                         \
      #class_name, sizeof(class_name), 0xFFFF, &class_name::CreateObject,                       \
      RUNTIME_CLASS_IN(base_space, base_name)};                                                 \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
  static const CRuntimeClassRegistration register_##class_name(RUNTIME_CLASS(class_name));

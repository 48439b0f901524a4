/*
 * Holds the process-wide registry of class and enumeration tables and the lookups by name over
 * them. Registration fills the lists and maps; member searches then walk from a class up its base
 * chain, while AllFields flattens that chain base first. Field lists and reference checks are
 * computed on first use and cached without locking, so a class's fields must be complete before
 * either is asked for.
 */
#include "engine/core/Reflection.h"

#include <cstring>
#include <mutex>

namespace engine {

namespace {
struct Registry {
  std::vector<const ClassInfo*> all;
  std::unordered_map<std::string, const ClassInfo*> byFull;
  std::unordered_map<std::string, const ClassInfo*> bySimple;
  std::vector<const EnumInfo*> enums;
};
// Created on first use, so registrations running during static initialisation in other .cpp files
// find it whatever their order. It is never deleted, which keeps it usable during shutdown.
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}
}  // namespace

const char* KindName(TypeKind k) {
  switch (k) {
    case TypeKind::Bool: return "bool";
    case TypeKind::Int: return "int";
    case TypeKind::Int64: return "long";
    case TypeKind::Float: return "float";
    case TypeKind::Double: return "double";
    case TypeKind::String: return "string";
    case TypeKind::Enum: return "enum";
    case TypeKind::Vec2: return "Vector2";
    case TypeKind::Vec3: return "Vector3";
    case TypeKind::Vec4: return "Vector4";
    case TypeKind::Quat: return "Quaternion";
    case TypeKind::Color: return "Color";
    case TypeKind::Rect: return "Rect";
    case TypeKind::ObjectRef: return "object reference";
    case TypeKind::Record: return "record";
    case TypeKind::List: return "list";
    case TypeKind::Array: return "array";
  }
  return "?";
}

const ClassInfo& Object::StaticClass() {
  static const ClassInfo* info = [] {
    auto* c = new ClassInfo();
    c->name = "Object";
    c->fullName = "Engine.Object";
    c->isObject = true;
    c->isAbstract = true;
    c->size = sizeof(Object);
    ClassInfo::Register(c);
    return c;
  }();
  return *info;
}

namespace detail {
const char* SimpleOf(const char* fullName) {
  const char* dot = std::strrchr(fullName, '.');
  return dot ? dot + 1 : fullName;
}
}  // namespace detail

// When two members share a value, the first one declared supplies the name.
const std::string& EnumInfo::NameOf(int64_t value) const {
  static const std::string empty;
  for (auto& m : members)
    if (m.second == value) return m.first;
  return empty;
}

// out is written only on success, so a caller's default survives an unknown name.
bool EnumInfo::ValueOf(std::string_view n, int64_t& out) const {
  for (auto& m : members)
    if (m.first == n) {
      out = m.second;
      return true;
    }
  return false;
}

bool EnumInfo::Has(int64_t value) const {
  for (auto& m : members)
    if (m.second == value) return true;
  return false;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  // Compares table addresses, not names, and counts a class as being itself.
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  // The nearest class wins, so a field registered again in a derived class hides the base one of
  // the same name.
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& p : c->properties)
      if (p.name == n) return &p;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& m : c->methods)
      if (m.name == n) return &m;
  return nullptr;
}

const std::vector<const FieldInfo*>& ClassInfo::AllFields() const {
  // A flag is needed because an empty list is a valid result. The cache keeps pointers into each
  // class's fields vector, and adding a field later could leave them dangling.
  if (!allFieldsReady_) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (auto& f : (*it)->fields) allFields_.push_back(&f);
    allFieldsReady_ = true;
  }
  return allFields_;
}

namespace {
bool TypeHasRefs(const TypeInfo* t, int depth) {
  // Stops a record that holds a list of itself from recursing forever. Answering true is the
  // cautious side: the caller may do needless work but won't miss a reference.
  if (depth > 16) return true;  // deep or recursive record chains: assume so
  switch (t->kind) {
    case TypeKind::ObjectRef: return true;
    case TypeKind::List:
    case TypeKind::Array: return TypeHasRefs(t->element, depth + 1);
    case TypeKind::Record:
      for (const FieldInfo* f : t->Class()->AllFields())
        if (TypeHasRefs(f->type, depth + 1)) return true;
      return false;
    default: return false;
  }
}
}  // namespace

bool ClassInfo::ContainsRefs() const {
  // -1 means not computed yet; afterwards it holds 0 or 1.
  if (containsRefs_ < 0) {
    bool any = false;
    for (const FieldInfo* f : AllFields())
      if (TypeHasRefs(f->type, 0)) any = true;
    containsRefs_ = any ? 1 : 0;
  }
  return containsRefs_ == 1;
}

void ClassInfo::Register(ClassInfo* c) {
  auto& r = Reg();
  r.all.push_back(c);
  // emplace keeps an existing entry, so on a name clash the first class stays in the map, though
  // both appear in All().
  r.byFull.emplace(c->fullName, c);
  r.bySimple.emplace(c->name, c);
  // Copies the flag one level only, so the base must be registered first; BuildClass ensures that
  // by calling the base's StaticClass beforehand.
  if (c->base) c->isComponent = c->isComponent || c->base->isComponent;
}

const ClassInfo* ClassInfo::Find(std::string_view n) {
  auto& r = Reg();
  std::string key(n);
  // Full names take priority, so a simple name equal to another class's full name can't shadow it.
  if (auto it = r.byFull.find(key); it != r.byFull.end()) return it->second;
  if (auto it = r.bySimple.find(key); it != r.bySimple.end()) return it->second;
  return nullptr;
}

std::vector<const ClassInfo*> ClassInfo::All() { return Reg().all; }

const std::vector<const EnumInfo*>& AllEnums() { return Reg().enums; }

const EnumInfo* FindEnum(std::string_view n) {
  for (auto* e : Reg().enums)
    if (e->fullName == n || e->name == n) return e;
  return nullptr;
}

void RegisterEnum(const EnumInfo* e) { Reg().enums.push_back(e); }

}  // namespace engine

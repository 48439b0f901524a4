/*
 * Walks a hierarchy of live scene objects through their class metadata and builds the JSON tree
 * that stands for it. Write registers the objects and components under all roots, then runs
 * WriteObject over them twice. WriteObject covers transform, components and children and passes
 * field values to WriteValue, which recurses into records and lists and hands references to
 * WriteRef. The id tables restart with each Write, while cached default instances last as long as
 * the writer.
 */
#include "tools/level_baker/DocumentWriter.h"

#include <cmath>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"

namespace smk::tools {

using namespace engine;
using nlohmann::json;

namespace {
// JSON has no infinities or NaN (they would be written as null, which the loader refuses).
bool NonFinite(const TypeInfo* t, const void* addr) {
  if (t->kind == TypeKind::Float) return !std::isfinite(*static_cast<const float*>(addr));
  if (t->kind == TypeKind::Double) return !std::isfinite(*static_cast<const double*>(addr));
  return false;
}
// Any kind other than Float is read as a double, so call this only after NonFinite has accepted
// the type.
bool SameNonFinite(const TypeInfo* t, const void* a, const void* b) {
  double x = t->kind == TypeKind::Float ? *static_cast<const float*>(a) : *static_cast<const double*>(a);
  double y = t->kind == TypeKind::Float ? *static_cast<const float*>(b) : *static_cast<const double*>(b);
  // NaN never equals itself, so a pair of NaNs needs its own test; x == y settles infinities,
  // where +inf matches +inf but not -inf.
  return (std::isnan(x) && std::isnan(y)) || x == y;
}
}  // namespace

// A default instance of a class, to tell a default infinity (a joint that never breaks) from a
// value somebody set.
const void* DocumentWriter::DefaultOf(const ClassInfo* cls) {
  auto it = defaults_.find(cls);
  if (it != defaults_.end()) return it->second.get();
  std::shared_ptr<void> inst;
  if (cls->isObject && cls->factory) {
    Object* raw = cls->factory().release();
    // The stored pointer is a void*, which cannot be deleted as such, so the deleter captures the
    // Object* and deletes through that.
    inst = std::shared_ptr<void>(static_cast<void*>(raw), [raw](void*) { delete raw; });
  } else if (!cls->isObject && cls->newRecord && cls->deleteRecord) {
    inst = std::shared_ptr<void>(cls->newRecord(), cls->deleteRecord);
  }
  // A class that offers no way to make an instance is cached as null, so callers must check the
  // result. The instance stays owned by defaults_.
  defaults_[cls] = inst;
  return inst.get();
}

// Whether a field holding an infinity or NaN can be left out (the loader then keeps the class
// default, which is that same value); otherwise it cannot be written and a warning says so.
bool DocumentWriter::SkipNonFinite(const ClassInfo* cls, const FieldInfo* f, const void* addr, const std::string& where) {
  if (!NonFinite(f->type, addr)) return false;
  const void* d = DefaultOf(cls);
  if (d) {
    // DefaultOf stored an object as a void* made from an Object*, so it must be cast back to
    // exactly that type before the field address is taken; a record's pointer is used as it is.
    const void* dv = cls->isObject ? f->address(static_cast<Object*>(const_cast<void*>(d))) : f->address(const_cast<void*>(d));
    if (SameNonFinite(f->type, addr, dv)) return true;
  }
  warnings.push_back(where + ": an infinite or NaN value cannot be written; left at the class default");
  return true;
}

// Being a key in ids_ is what marks an object as inside the document, so every root must be
// collected before any reference is written. The empty string means no id has been given yet.
void DocumentWriter::Collect(const SceneObject* o) {
  ids_[o] = "";
  for (size_t i = 0; i < o->componentCount(); ++i) ids_[o->componentAt(i)] = "";
  for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i));
}

// Ids are handed out in the order references are met: o1, o2 and so on. A later call for the same
// object returns the same id, which keeps both passes consistent. Call it only for collected
// objects, since the lookup would insert others.
std::string DocumentWriter::IdOf(const Object* o) {
  std::string& id = ids_[o];
  if (id.empty()) id = "o" + std::to_string(next_++);
  used_[o] = true;
  return id;
}

// Two passes are needed because a reference may come after its target. If B, written second,
// refers to A, nothing yet shows that A needs an id when A is first written; the first pass
// records that in used_, and the second puts the id on A.
json DocumentWriter::Write(const std::vector<SceneObject*>& roots) {
  ids_.clear();
  used_.clear();
  next_ = 1;
  for (auto* r : roots) Collect(r);
  // First pass assigns ids to every referenced object; the second writes ids where used.
  json objs = json::array();
  for (auto* r : roots) objs.push_back(WriteObject(r));
  warnings.clear();  // the second pass finds the same problems again
  json pass2 = json::array();
  for (auto* r : roots) pass2.push_back(WriteObject(r));
  return json{{"objects", pass2}};
}

json DocumentWriter::WriteObject(const SceneObject* o) {
  json j;
  j["name"] = o->name();
  // Only objects that some reference points at carry an id, so unreferenced ones stay free of it.
  if (used_.count(o)) j["id"] = ids_[o];
  if (!o->activeSelf()) j["active"] = false;
  if (o->layer() != 0) {
    const std::string& ln = ProjectSettings::Get().LayerToName(o->layer());
    if (!ln.empty()) j["layer"] = ln;
    else j["layer"] = o->layer();
  }
  if (o->tag() != "Untagged") j["tag"] = o->tag();

  const Transform* t = o->transform();
  json tj;
  Vec3 p = t->localPosition(), s = t->localScale();
  Quat q = t->localRotation();
  if (&t->GetClass() != &Transform::StaticClass()) tj["kind"] = t->GetClass().name;
  // Position, rotation and scale are written only when they differ from zero, identity and one, so
  // an untouched plain transform adds no entry at all.
  if (!(p == Vec3{})) tj["localPosition"] = {p.x, p.y, p.z};
  if (!(q == Quat::Identity())) tj["localRotation"] = {q.x, q.y, q.z, q.w};
  if (!(s == Vec3::One())) tj["localScale"] = {s.x, s.y, s.z};
  if (used_.count(t)) tj["id"] = ids_[t];
  // transform-derived kinds (rect transforms) carry fields of their own
  json tf = json::object();
  for (const FieldInfo* f : t->GetClass().AllFields())
    tf[f->name] = WriteValue(f->type, f->address(const_cast<Object*>(static_cast<const Object*>(t))), o->name() + "." + f->name);
  if (!tj.empty()) j["transform"] = tj;
  if (!tf.empty()) j["rectTransform"] = tf;

  json comps = json::array();
  // Starts at 1 because the transform, written above, holds slot 0.
  for (size_t i = 1; i < o->componentCount(); ++i) {
    const Component* c = o->componentAt(i);
    json cj;
    cj["class"] = c->GetClass().name;
    if (used_.count(c)) cj["id"] = ids_[c];
    if (c->HasEnabledFlag() && !c->enabled()) cj["enabled"] = false;
    json fields = json::object();
    for (const FieldInfo* f : c->GetClass().AllFields()) {
      const void* addr = f->address(const_cast<Object*>(static_cast<const Object*>(c)));
      std::string where = o->name() + "/" + c->GetClass().name + "." + f->name;
      // A skipped field must leave no key behind, since even a null would be refused on loading.
      if (SkipNonFinite(&c->GetClass(), f, addr, where)) continue;
      fields[f->name] = WriteValue(f->type, addr, where);
    }
    if (!fields.empty()) cj["fields"] = fields;
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  if (o->childCount() > 0) {
    json ch = json::array();
    for (size_t i = 0; i < o->childCount(); ++i) ch.push_back(WriteObject(o->child(i)));
    j["children"] = ch;
  }
  return j;
}

// The order of the tests matters: membership in the written set comes first, so an internal target
// becomes a local id before the asset and template lookups are tried.
json DocumentWriter::WriteRef(const Object* target, const std::string& where) {
  if (!target) return nullptr;
  if (ids_.count(target)) return json{{"ref", IdOf(target)}};
  if (auto* a = dynamic_cast<const Asset*>(target)) {
    if (!a->resourceName().empty()) return json{{"asset", a->resourceName()}};
    warnings.push_back(where + ": asset without a resource name written as null");
    return nullptr;
  }
  const SceneObject* root = dynamic_cast<const SceneObject*>(target);
  // A reference to a component is resolved through its owning object, so one to a component on a
  // template's root is written as that template's name.
  if (!root)
    if (auto* c = dynamic_cast<const Component*>(target)) root = c->sceneObject();
  if (root && namer_) {
    std::string name = namer_(root);
    if (!name.empty()) return json{{"template", name}};
  }
  warnings.push_back(where + ": reference to " + target->name() + " outside the document written as null");
  return nullptr;
}

json DocumentWriter::WriteValue(const TypeInfo* t, const void* addr, const std::string& where) {
  switch (t->kind) {
    case TypeKind::Bool: return *static_cast<const bool*>(addr);
    case TypeKind::Int: return *static_cast<const int*>(addr);
    case TypeKind::Int64: return *static_cast<const int64_t*>(addr);
    case TypeKind::Float: return *static_cast<const float*>(addr);
    case TypeKind::Double: return *static_cast<const double*>(addr);
    case TypeKind::String: return *static_cast<const std::string*>(addr);
    case TypeKind::Enum: {
      int64_t v = t->getEnum(addr);
      const std::string& n = t->enumInfo->NameOf(v);
      // An enum value without a name is written as its number, so it is not lost.
      if (!n.empty()) return n;
      return v;
    }
    case TypeKind::Vec2: {
      auto v = *static_cast<const Vec2*>(addr);
      return {v.x, v.y};
    }
    case TypeKind::Vec3: {
      auto v = *static_cast<const Vec3*>(addr);
      return {v.x, v.y, v.z};
    }
    case TypeKind::Vec4: {
      auto v = *static_cast<const Vec4*>(addr);
      return {v.x, v.y, v.z, v.w};
    }
    case TypeKind::Quat: {
      auto v = *static_cast<const Quat*>(addr);
      return {v.x, v.y, v.z, v.w};
    }
    case TypeKind::Color: {
      auto v = *static_cast<const Color*>(addr);
      return {v.r, v.g, v.b, v.a};
    }
    case TypeKind::Rect: {
      auto v = *static_cast<const Rect*>(addr);
      return {v.x, v.y, v.width, v.height};
    }
    case TypeKind::ObjectRef: return WriteRef(static_cast<const RefBase*>(addr)->object(), where);
    case TypeKind::Record: {
      json j = json::object();
      for (const FieldInfo* f : t->Class()->AllFields()) {
        const void* fa = f->address(const_cast<void*>(addr));
        // The path grows with each level, so a warning deep in a record or list reads like
        // Object/Class.items[2].field.
        if (SkipNonFinite(t->Class(), f, fa, where + "." + f->name)) continue;
        j[f->name] = WriteValue(f->type, fa, where + "." + f->name);
      }
      return j;
    }
    case TypeKind::List:
    case TypeKind::Array: {
      json j = json::array();
      size_t n = t->count(addr);
      for (size_t i = 0; i < n; ++i) {
        void* e = t->at(const_cast<void*>(addr), i);
        // An element without an address becomes null rather than being dropped, so later elements
        // keep their index.
        j.push_back(e ? WriteValue(t->element, e, where + "[" + std::to_string(i) + "]") : json());
      }
      return j;
    }
  }
  return nullptr;
}

}  // namespace smk::tools

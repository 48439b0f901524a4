// Baked override application: single changed values re-applied to a pooled character, through
// the well-known members of objects, transforms and engine components, or by name.
#include <cfenv>
#include <climits>
#include <cmath>

#include "characters/CharacterPool.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

using namespace engine;

// Only a Float record is read from f; the other kinds fall back to i, so an Int record holding 3
// gives 3.0f.
float CharacterPool::Num(const BakedOverride& ov) {
  return ov.kind == OverrideKind::Float ? ov.f : static_cast<float>(ov.i);
}

bool CharacterPool::Flag(const BakedOverride& ov) { return ov.kind == OverrideKind::Float ? ov.f != 0 : ov.i != 0; }

// Records run in list order, so when two of them address the same member the later one wins.
void CharacterPool::ApplyOverrides(CharacterSpawn* spawn) {
  for (auto& ov : spawn->overrides) Apply(ov);
}

namespace {

// Looks the class up by name, so an engine kind can be tested without including its header. A null
// result makes Is answer false, and the record is then treated as not being of that kind.
const ClassInfo* Kind(const char* name) { return ClassInfo::Find(name); }
bool Is(const Component* c, const ClassInfo* k) { return k && c->IsA(*k); }

// Rounds to the nearest integer with halves going to the even neighbour; values beyond the
// int range are clamped.
int RoundHalfEven(float f) {
  // Must come before the clamps: comparisons with NaN are false, so it would pass both of them and
  // reach the integer cast, which is undefined for NaN.
  if (std::isnan(f)) return 0;
  // 2.5 gives 2 and 3.5 gives 4, where adding a half and truncating would give 3 and 4.
  double r = std::nearbyint(static_cast<double>(f));  // default rounding mode: to nearest, ties to even
  // The limits are compared as double, which holds INT_MAX exactly; as float it would become
  // 2147483648. Past both checks the cast is in range.
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// Throws rather than returns, so a refused value leaves SetMember before its setter is called and
// ends up in the catch block that logs it.
[[noreturn]] void Refuse(const char* what, const TypeInfo* member) {
  throw std::invalid_argument(std::string("Object of type '") + what + "' cannot be converted to type '" +
                              member->name + "'.");
}

// Writes `value` (of type `valueType`) into the member named `prop` of `comp`: a writable
// property of that name first (so a live component applies it), else a field. False when the
// class has neither.
template <class V>
bool WriteMember(Component* comp, const std::string& prop, const V& value) {
  const ClassInfo& cls = comp->GetClass();
  const TypeInfo& vt = TypeOf<V>();
  void* inst = static_cast<Object*>(comp);
  if (const PropertyInfo* p = cls.FindProperty(prop)) {
    // A property of the wrong kind ends the search: a field with the same name is not tried, and
    // the caller gets false as if nothing had been found.
    if (p->type != &vt && p->type->kind != vt.kind) return false;
    p->set(inst, &value);
    return true;
  }
  if (const FieldInfo* f = cls.FindField(prop)) {
    if (f->type->kind != vt.kind) return false;
    // The member may be a reference to a more specific class than Object, so only the handle is
    // written through the common base instead of assigning a Ref<Object> over it.
    if constexpr (std::is_same_v<V, Ref<Object>>) {
      static_cast<RefBase*>(f->address(inst))->SetHandle(value.handle());
    } else {
      *static_cast<V*>(f->address(inst)) = value;
    }
    return true;
  }
  return false;
}

// Stores a handle in a reference member of whatever class, with a null object clearing it. Only
// the member's kind is checked, not the class it refers to, so callers filter the object with
// IfKind first.
bool WriteRef(Component* comp, const std::string& prop, Object* o) {
  Ref<Object> r(o);
  const ClassInfo& cls = comp->GetClass();
  void* inst = static_cast<Object*>(comp);
  if (const PropertyInfo* p = cls.FindProperty(prop)) {
    if (p->type->kind != TypeKind::ObjectRef) return false;
    RefBase rb(o ? o->handle() : Handle{});
    p->set(inst, &rb);
    return true;
  }
  if (const FieldInfo* f = cls.FindField(prop)) {
    if (f->type->kind != TypeKind::ObjectRef) return false;
    static_cast<RefBase*>(f->address(inst))->SetHandle(o ? o->handle() : Handle{});
    return true;
  }
  return false;
}

// An int member, or an engine enumeration member given the value with that number.
bool WriteInteger(Component* comp, const std::string& prop, int value) {
  // A false result here may only mean that the member is not an int, so the lookup is repeated
  // below for an enumeration.
  if (WriteMember(comp, prop, value)) return true;
  const ClassInfo& cls = comp->GetClass();
  void* inst = static_cast<Object*>(comp);
  if (const PropertyInfo* p = cls.FindProperty(prop)) {
    if (p->type->kind != TypeKind::Enum) return false;
    // The storage size of the enumeration is known only at run time, so the value is built in a
    // buffer of that size before the property setter reads it.
    std::vector<unsigned char> buf(p->type->size);
    p->type->setEnum(buf.data(), value);
    p->set(inst, buf.data());
    return true;
  }
  if (const FieldInfo* f = cls.FindField(prop)) {
    if (f->type->kind != TypeKind::Enum) return false;
    f->type->setEnum(f->address(inst), value);
    return true;
  }
  return false;
}

// Turns an object of the wrong kind into null, so the reference that is written afterwards is
// cleared instead of pointing at something of another class.
Object* IfKind(Object* o, const char* kind) {
  const ClassInfo* k = Kind(kind);
  return (o && k && o->IsA(*k)) ? o : nullptr;
}

Vec3 V3(const BakedOverride& ov) { return {ov.v.x, ov.v.y, ov.v.z}; }

}  // namespace

// Routes one record by its type name: empty means the scene object itself, the two transform names
// mean its transform, and the rest a component. For components the specially named members come
// first, then the table in TrySetBuiltin, then the lookup by name. A target that does not resolve
// drops the record without a warning.
void CharacterPool::Apply(const BakedOverride& ov) {
  if (ov.type.empty()) {
    Transform* t = Resolve(ov.path);
    if (!t) return;
    SceneObject* o = t->sceneObject();
    // The names compared here are the stored ones, matched to setters by hand. A name outside the
    // list is dropped silently, unlike an unknown component member, which is logged.
    if (ov.prop == "m_Layer") o->SetLayer(ov.i);
    else if (ov.prop == "m_Name") o->SetName(ov.s);
    else if (ov.prop == "m_IsActive") o->SetActive(ov.i != 0);
    else if (ov.prop == "m_TagString") (void)o->SetTag(ov.s);  // an unknown tag is refused and ignored
    return;
  }
  if (ov.type == "Transform" || ov.type == "RectTransform") {
    Transform* t = Resolve(ov.path);
    if (!t) return;
    // m_RootOrder moves the transform among its siblings and thereby shifts the others, so the
    // final order depends on the order of such records.
    if (ov.prop == "localPosition") t->SetLocalPosition(V3(ov));
    else if (ov.prop == "localRotation") t->SetLocalRotation({ov.v.x, ov.v.y, ov.v.z, ov.v.w});
    else if (ov.prop == "localScale") t->SetLocalScale(V3(ov));
    else if (ov.prop == "m_RootOrder") t->SetSiblingIndex(ov.i);
    return;
  }
  Component* comp = ResolveComponent(ov.path, ov.type, ov.typeIndex);
  if (!comp) return;
  if (ov.prop == "m_Enabled") {
    // behaviours, renderers and colliders carry an enabled flag; other kinds ignore it
    if (comp->HasEnabledFlag()) comp->SetEnabled(ov.i != 0);
    // Returns even when the component has no enabled flag, so the name never reaches the table or
    // the lookup by member name.
    return;
  }
  if (ov.prop == "m_Materials") {
    if (!Is(comp, Kind("Renderer"))) return;
    const FieldInfo* f = comp->GetClass().FindField("sharedMaterials");
    if (!f || !f->type->IsList()) return;
    void* list = f->address(static_cast<Object*>(comp));
    size_t count = f->type->count(list);
    // Only slots that already exist are written and the list is not grown: with two materials,
    // elements 0 and 1 are set and element 2 is ignored.
    if (ov.elem < 0 || static_cast<size_t>(ov.elem) >= count) return;
    Object* mat = IfKind(ov.o.get(), "Material");
    if (void* slot = f->type->at(list, static_cast<size_t>(ov.elem)))
      static_cast<RefBase*>(slot)->SetHandle(mat ? mat->handle() : Handle{});
    return;
  }
  // The next three names differ from the members they set, so they are translated here. On a
  // component that is not an AnimationPlayer they are swallowed without a warning.
  const ClassInfo* animator = Kind("AnimationPlayer");
  if (ov.prop == "m_Controller") {
    if (Is(comp, animator)) WriteRef(comp, "controller", IfKind(ov.o.get(), "AnimatorController"));
    return;
  }
  if (ov.prop == "m_Avatar") {
    if (Is(comp, animator)) WriteRef(comp, "avatar", IfKind(ov.o.get(), "Avatar"));
    return;
  }
  if (ov.prop == "m_ApplyRootMotion") {
    if (Is(comp, animator)) WriteMember(comp, "applyRootMotion", ov.i != 0);
    return;
  }
  // The lookup by name also gets its turn when a table row matched but its write failed, for
  // instance because the member has another type.
  if (!TrySetBuiltin(comp, ov)) ApplyByReflection(comp, ov);
}

// Finds the rows whose member name and component kind both fit and writes the value in the form
// the row asks for. A row may name a base kind, as Collider does for isTrigger, so one row serves
// the kinds derived from it. False means that nothing was written.
bool CharacterPool::TrySetBuiltin(Component* comp, const BakedOverride& ov) {
  enum class Read { I, Flag, Num, V3, Mesh, PhysMat, Body, Material };
  struct Row {
    const char* kind;
    const char* prop;
    Read read;
  };
  static const Row rows[] = {
      {"RigidBody", "constraints", Read::I},          {"RigidBody", "isKinematic", Read::Flag},
      {"RigidBody", "interpolation", Read::I},        {"RigidBody", "drag", Read::Num},
      {"RigidBody", "angularDrag", Read::Num},        {"RigidBody", "mass", Read::Num},
      {"RigidBody", "collisionDetectionMode", Read::I}, {"RigidBody", "useGravity", Read::Flag},
      {"BoxCollider", "center", Read::V3},            {"BoxCollider", "size", Read::V3},
      {"CapsuleCollider", "center", Read::V3},        {"CapsuleCollider", "radius", Read::Num},
      {"CapsuleCollider", "height", Read::Num},       {"CapsuleCollider", "direction", Read::I},
      {"SphereCollider", "center", Read::V3},         {"SphereCollider", "radius", Read::Num},
      {"MeshCollider", "convex", Read::Flag},         {"MeshCollider", "sharedMesh", Read::Mesh},
      {"Collider", "isTrigger", Read::Flag},          {"Collider", "sharedMaterial", Read::PhysMat},
      {"Joint", "breakTorque", Read::Num},            {"Joint", "connectedBody", Read::Body},
      {"Joint", "anchor", Read::V3},                  {"Joint", "connectedAnchor", Read::V3},
      {"Joint", "enableCollision", Read::Flag},       {"Joint", "axis", Read::V3},
      {"Joint", "breakForce", Read::Num},             {"Joint", "autoConfigureConnectedAnchor", Read::Flag},
      {"Renderer", "shadowCastingMode", Read::I},     {"Renderer", "receiveShadows", Read::Flag},
      {"Renderer", "sharedMaterial", Read::Material}, {"Renderer", "sortingOrder", Read::I},
  };
  for (const Row& row : rows) {
    // The cheap name comparison comes first, so the class lookup runs only for rows with the right
    // member. For "center" on a sphere, the box and capsule rows are passed over by kind before
    // the sphere row applies.
    if (ov.prop != row.prop || !Is(comp, Kind(row.kind))) continue;
    bool done = false;
    switch (row.read) {
      // A number of either kind, as a by-name store converts it (a float rounds half to even).
      case Read::I:
        done = WriteInteger(comp, row.prop, ov.kind == OverrideKind::Float ? RoundHalfEven(ov.f) : ov.i);
        break;
      case Read::Flag: done = WriteMember(comp, row.prop, Flag(ov)); break;
      case Read::Num: done = WriteMember(comp, row.prop, Num(ov)); break;
      case Read::V3: done = WriteMember(comp, row.prop, V3(ov)); break;
      case Read::Mesh: done = WriteRef(comp, row.prop, IfKind(ov.o.get(), "Mesh")); break;
      case Read::PhysMat: done = WriteRef(comp, row.prop, IfKind(ov.o.get(), "PhysicsMaterial")); break;
      case Read::Body: done = WriteRef(comp, row.prop, IfKind(ov.o.get(), "RigidBody")); break;
      case Read::Material: done = WriteRef(comp, row.prop, IfKind(ov.o.get(), "Material")); break;
    }
    // A failed write does not end the search; a later row with the same member name may still fit.
    if (done) return true;
  }
  return false;
}

// A plain name is looked up as a field first and as a property second, the reverse of WriteMember.
// A name containing a dot is a path into nested members and goes to SetByPath.
void CharacterPool::ApplyByReflection(Component* comp, const BakedOverride& ov) {
  const ClassInfo& cls = comp->GetClass();
  void* inst = static_cast<Object*>(comp);
  if (ov.prop.find('.') == std::string::npos) {
    if (const FieldInfo* f = FindField(&cls, ov.prop)) {
      // Both setters receive a pointer to a value already converted to the member's own type;
      // SetMember guarantees this by refusing combinations it cannot convert.
      SetMember(comp, ov, f->type, [f, inst](const void* v) { f->type->copy(f->address(inst), v); });
    } else if (const PropertyInfo* p = cls.FindProperty(ov.prop)) {
      SetMember(comp, ov, p->type, [p, inst](const void* v) { p->set(inst, v); });
    } else {
      Log::Warning("CharacterPool: no member '" + ov.prop + "' on " + cls.name + " at '" + ov.path +
                       "' -- override dropped.",
                   comp);
    }
    return;
  }
  if (ov.kind != OverrideKind::ObjectRef) return;  // member paths carry only references
  if (!SetByPath(comp, ov.prop, ov.o.get()))
    Log::Warning("CharacterPool: could not set nested '" + ov.prop + "' on " + cls.name + " at '" + ov.path + "'",
                 comp);
}

// Converts the recorded value by the pair of record kind and member kind, then hands the setter a
// pointer to it. The pointer often refers to a local variable, so a setter must copy the value
// before it returns.
void CharacterPool::SetMember(Component* comp, const BakedOverride& ov, const TypeInfo* memberType,
                              const Setter& setter) {
  try {
    const TypeKind mk = memberType->kind;
    switch (ov.kind) {
      case OverrideKind::Float: {
        if (mk == TypeKind::Int) {
          // A float aimed at an int member is rounded, so 2.5 stores 2; aimed at an enumeration or
          // a bool it is refused.
          int v = RoundHalfEven(ov.f);
          setter(&v);
        } else if (mk == TypeKind::Float) {
          setter(&ov.f);
        } else {
          Refuse("Single", memberType);
        }
        break;
      }
      case OverrideKind::Int: {
        if (mk == TypeKind::Enum) {
          std::vector<unsigned char> buf(memberType->size);
          memberType->setEnum(buf.data(), ov.i);
          setter(buf.data());
        } else if (mk == TypeKind::Bool) {
          bool b = ov.i != 0;
          setter(&b);
        } else if (mk == TypeKind::Float) {
          float f = static_cast<float>(ov.i);
          setter(&f);
        } else if (mk == TypeKind::Int) {
          setter(&ov.i);
        } else {
          Refuse("Int32", memberType);
        }
        break;
      }
      case OverrideKind::Bool: {
        if (mk != TypeKind::Bool) Refuse("Boolean", memberType);
        bool b = ov.i != 0;
        setter(&b);
        break;
      }
      case OverrideKind::String: {
        if (mk != TypeKind::String) Refuse("String", memberType);
        setter(&ov.s);
        break;
      }
      case OverrideKind::ObjectRef: {
        // Adapts the object before any check, so a scene object recorded for a transform member
        // can pass as its transform.
        Object* value = Coerce(ov.o.get(), memberType);
        if (mk != TypeKind::ObjectRef) Refuse(value ? value->GetClass().name.c_str() : "Object", memberType);
        // Coerce may hand back an object that still does not fit, hence the second test. Null
        // skips it and clears the member.
        if (value && !value->IsA(*memberType->Class())) Refuse(value->GetClass().name.c_str(), memberType);
        RefBase r(value ? value->handle() : Handle{});
        setter(&r);
        break;
      }
      case OverrideKind::Vector: {
        // Smaller vectors take the leading components: (1, 2, 3, 4) becomes (1, 2, 3) for a Vec3
        // and (1, 2) for a Vec2.
        if (mk == TypeKind::Vec3) {
          Vec3 v{ov.v.x, ov.v.y, ov.v.z};
          setter(&v);
        } else if (mk == TypeKind::Vec2) {
          Vec2 v{ov.v.x, ov.v.y};
          setter(&v);
        } else if (mk == TypeKind::Quat) {
          Quat q{ov.v.x, ov.v.y, ov.v.z, ov.v.w};
          setter(&q);
        } else if (mk == TypeKind::Vec4) {
          setter(&ov.v);
        } else {
          Refuse("Vector4", memberType);
        }
        break;
      }
      default: break;  // a kind this build does not know: nothing to set
    }
  } catch (const std::exception& e) {
    // The exception stops here, so ApplyOverrides goes on with the next record.
    Log::Warning("CharacterPool: failed to set " + comp->GetClass().name + "." + ov.prop + " at '" + ov.path +
                     "': " + e.what(),
                 comp);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Pooling

/*
 * Turns the character markers of a level into finished characters. Build copies a marker's
 * template under a parked root, moves the copy to the marker and applies the baked differences in
 * stages; BuildLevel then runs the stages that link characters, once the copies exist, and sets
 * their active state. The stages find objects through the shared static PathMap, which describes
 * one copy at a time and must be rebuilt before work on another. Links are written by walking
 * member names through the reflection data. Release destroys the copy instead of keeping it for
 * reuse.
 */
#include "characters/CharacterPool.h"

#include <charconv>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/data/JsonState.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

using namespace engine;

CharacterPool::PathMapType CharacterPool::PathMap = [] {
  PathMapType m;
  m.reserve(256);
  return m;
}();
CharacterPool::PathMapType CharacterPool::TargetMap = [] {
  PathMapType m;
  m.reserve(256);
  return m;
}();
std::vector<Ref<Component>> CharacterPool::ToRemove;

namespace {
Ref<SceneObject> g_parkedRoot;

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty string gives one empty piece.
// The result therefore has at least one element, which lets ResizeByPath call back() on it.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

// Overwrites `target` with the persistent state of `tmpl` through the JSON state copy; an
// empty state leaves it alone. Throws with the reader's message when the text does not apply.
void CopyState(const Component* tmpl, Component* target) {
  std::string json = ToJson(tmpl);
  if (json.empty() || json == "{}") return;
  std::string error;
  if (!FromJsonOverwrite(json, target, &error)) throw std::runtime_error(error);
}

std::vector<CharacterSpawn*> MarkersUnder(SceneObject* root) {
  return root->GetComponentsInChildren<CharacterSpawn>(true);
}

// Writes an object reference into a member of type `t` the way a reflective store would:
// anything that is not a reference member, or an object of the wrong class, is refused.
void StoreObject(const TypeInfo* t, void* addr, Object* value) {
  if (t->kind != TypeKind::ObjectRef)
    throw std::invalid_argument("Object of type '" + (value ? value->GetClass().name : std::string("null")) +
                                "' cannot be converted to type '" + t->name + "'.");
  if (value && !value->IsA(*t->Class()))
    throw std::invalid_argument("Object of type '" + value->GetClass().name + "' cannot be converted to type '" +
                                t->Class()->name + "'.");
  // The kind check above is what makes this cast valid. A null value stores an empty handle, which
  // clears the reference.
  static_cast<RefBase*>(addr)->SetHandle(value ? value->handle() : Handle{});
}
}  // namespace

SceneObject* CharacterPool::ParkedRoot() {
  // Created on first use, and again if the earlier root has since been destroyed.
  if (!g_parkedRoot) {
    SceneObject* root = SceneObject::Create("~CharacterPool");
    root->SetActive(false);
    World::Get().KeepAcrossLoads(root);
    g_parkedRoot = root;
  }
  return g_parkedRoot.get();
}

void CharacterPool::LogStageFailure(CharacterSpawn* spawn, const char* name, const std::string& what) {
  Log::Error(std::string("CharacterPool: '") + name + "' failed on " + spawn->sceneObject()->name() + ": " + what +
                 "\n  at CharacterPool.Stage(" + name + ")",
             spawn);
}

// ------------------------------------------------------------------ level

void CharacterPool::BuildLevel(SceneObject* levelRoot) {
  if (!levelRoot) return;
  // The list is taken before the first build, so markers that arrive inside a copied template are
  // not built by this pass.
  std::vector<CharacterSpawn*> markers = MarkersUnder(levelRoot);
  for (CharacterSpawn* s : markers) Build(s);
  // A pass of its own over the markers, because the first character may refer to the last, whose
  // copy must exist by then. Sizes come before references: a list grown from 2 to 3 entries has to
  // have its element 2 before a reference can be stored there.
  for (CharacterSpawn* s : markers) Stage(s, "array-sizes", ApplyArraySizes);
  for (CharacterSpawn* s : markers) Stage(s, "back-references", ApplyBackReferences);
  // Done after both linking passes, so a character switched on here already has its sizes and
  // references.
  for (CharacterSpawn* s : markers)
    if (SceneObject* copy = s->Spawned.get()) copy->SetActive(s->rootActive);
}

void CharacterPool::ReleaseLevel(SceneObject* levelRoot) {
  if (!levelRoot) return;
  for (CharacterSpawn* s : MarkersUnder(levelRoot)) Release(s);
}

SceneObject* CharacterPool::Rent(SceneObject* templateRoot) {
  return Instantiate(templateRoot, ParkedRoot()->transform(), false);
}

void CharacterPool::Build(CharacterSpawn* spawn) {
  // A marker without a template keeps Spawned empty, and the linking stages pass over it for that
  // reason.
  if (!spawn || !spawn->sourcePrefab) return;
  SceneObject* copy = Rent(spawn->sourcePrefab.get());
  Transform* marker = spawn->transform();
  // The first build moves the marker's placement into the record, and the marker is reset to
  // identity below. The flag stops a later build from reading that identity as the placement: a
  // marker at (3,0,5) stores (3,0,5) once, and a rebuild uses the stored value.
  if (!spawn->rootTrsBaked) {
    spawn->rootLocalPosition = marker->localPosition();
    spawn->rootLocalRotation = marker->localRotation();
    spawn->rootLocalScale = marker->localScale();
    spawn->rootTrsBaked = true;
  }
  Transform* ct = copy->transform();
  ct->SetParent(marker, false);
  ct->SetLocalPositionAndRotation(spawn->rootLocalPosition, spawn->rootLocalRotation);
  ct->SetLocalScale(spawn->rootLocalScale);
  // With the marker at identity, the copy's local placement counts from the marker's parent, so
  // the character stands where the marker stood and the placement is not applied twice.
  marker->SetLocalPositionAndRotation(Vec3::Zero(), Quat::Identity());
  marker->SetLocalScale(Vec3::One());
  if (!spawn->rootName.empty()) copy->SetName(spawn->rootName);
  BuildPathMap(copy);
  // The order matters. Removals change which component a type index means, so the later stages
  // count what is left. Added components exist before states and overrides look for them, and
  // whole states are written before overrides so as not to wipe them out. Attachments come last,
  // so the attached objects are not in the path map that these stages use.
  Stage(spawn, "removals", ApplyRemovals);
  Stage(spawn, "additions", ApplyAdditions);
  Stage(spawn, "component-states", ApplyComponentStates);
  Stage(spawn, "overrides", ApplyOverrides);
  Stage(spawn, "attachments", ApplyAttachments);
  // Set only now, since the linking stages take a filled Spawned as the sign that there is a copy
  // to work on.
  spawn->Spawned = copy;
}

void CharacterPool::Release(CharacterSpawn* spawn) {
  if (!spawn) return;
  SceneObject* copy = spawn->Spawned.get();
  if (!copy) return;
  spawn->Spawned = nullptr;
  // Attached children are objects of the level, not of the copy. They go back under the marker
  // first, because destroying the copy would take its descendants along; a later Build can then
  // attach them again.
  for (auto& a : spawn->attachments)
    if (Transform* child = a.child.get()) child->SetParent(spawn->transform(), false);
  DestroySafe(copy);
}

void CharacterPool::DestroySafe(Object* o) {
  if (o) Destroy(o);
}

// ------------------------------------------------------------------ paths

void CharacterPool::BuildPathMap(SceneObject* root) { BuildMapInto(PathMap, root); }

void CharacterPool::BuildMapInto(PathMapType& map, SceneObject* root) {
  map.clear();
  if (!root) return;
  map.emplace(std::string(), root->transform());
  Walk(map, root->transform(), std::string());
}

// Goes depth first in sibling order. With two children named "Arm", the path "Arm" means the first
// one. The second is still walked, so its "Hand" is entered as "Arm/Hand" if the first has no such
// child.
void CharacterPool::Walk(PathMapType& map, Transform* parent, const std::string& prefix) {
  int n = parent->childCount();
  for (int i = 0; i < n; ++i) {
    Transform* child = parent->GetChild(i);
    const std::string& name = child->sceneObject()->name();
    std::string path = prefix.empty() ? name : prefix + "/" + name;
    map.emplace(path, child);  // the first one met owns the path
    Walk(map, child, path);
  }
}

// Answers from the map as last built. The map holds plain pointers, so it must be rebuilt after
// objects in it are destroyed.
Transform* CharacterPool::Resolve(const std::string& path) {
  auto it = PathMap.find(path);
  return it == PathMap.end() ? nullptr : it->second;
}

namespace {
// Matches the exact class name, so a derived class does not count. For components A, B, A the pair
// "A" and 1 gives the third. An index that is negative or too large gives null.
Component* ComponentAt(Transform* t, const std::string& typeName, int typeIndex) {
  SceneObject* o = t->sceneObject();
  int seen = 0;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (c->GetClass().name == typeName) {
      if (seen == typeIndex) return c;
      ++seen;
    }
  }
  return nullptr;
}
}  // namespace

Component* CharacterPool::ResolveComponent(const std::string& path, const std::string& typeName, int typeIndex) {
  Transform* t = Resolve(path);
  if (!t || typeName.empty()) return nullptr;
  return ComponentAt(t, typeName, typeIndex);
}

// Unlike ResolveComponent, this can return something other than a listed component: an empty type
// name means the object itself and "Transform" its transform.
Object* CharacterPool::ResolveIn(PathMapType& map, const std::string& path, const std::string& typeName,
                                 int typeIndex) {
  auto it = map.find(path);
  if (it == map.end()) return nullptr;
  if (typeName.empty()) return it->second->sceneObject();
  if (typeName == "Transform") return it->second;
  return ComponentAt(it->second, typeName, typeIndex);
}

// ------------------------------------------------------------------ stages

void CharacterPool::ApplyRemovals(CharacterSpawn* spawn) {
  // Resolve every record against the copy as it is before any removal, then remove. The copy
  // is parked and inactive, so removing at once is safe and keeps later stages' paths and type
  // indices true to the finished character.
  // Weak references: in level-designer mode a removed component's steps may remove others.
  ToRemove.clear();
  // Removing while resolving would shift the indices: with records for the first and second of two
  // equal components, taking away the first would leave nothing at index 1.
  for (auto& r : spawn->removedComponents)
    if (Component* c = ResolveComponent(r.path, r.typeName, r.typeIndex)) ToRemove.emplace_back(c);
  for (auto& r : ToRemove)
    if (Component* c = r.get()) DestroyImmediate(c);
  ToRemove.clear();
  // Objects likewise: records may name one object twice, or an object and a descendant of it,
  // so each is resolved first and held weakly; what an earlier removal took reads as gone.
  Transform* root = Resolve("");
  std::vector<Ref<SceneObject>> objects;
  for (auto& r : spawn->removedObjects)
    if (Transform* t = Resolve(r.path))
      if (t != root) objects.emplace_back(t->sceneObject());  // the copy itself is never removed
  for (auto& o : objects)
    if (SceneObject* so = o.get()) DestroyImmediate(so);
  // The old map still points at the destroyed transforms. The rebuild also gives a path to a
  // same-named sibling that a removed object had hidden.
  if (!spawn->removedObjects.empty() && root) BuildPathMap(root->sceneObject());
}

void CharacterPool::ApplyAdditions(CharacterSpawn* spawn) {
  for (auto& r : spawn->addedComponents) {
    Transform* t = Resolve(r.path);
    Component* tmpl = r.template_.get();
    if (!t || !tmpl) continue;
    const ClassInfo& cls = tmpl->GetClass();
    // The try block covers one record, so a failure costs a warning and the remaining records
    // still run. A component whose state copy fails stays on the object.
    try {
      Component* added = t->sceneObject()->AddComponent(cls);
      if (!added) continue;
      CopyState(tmpl, added);
    } catch (const std::exception& e) {
      Log::Warning("CharacterPool: could not copy added component " + cls.name + " onto '" + r.path + "': " + e.what(),
                   spawn);
    }
  }
}

void CharacterPool::ApplyComponentStates(CharacterSpawn* spawn) {
  for (auto& r : spawn->componentStates) {
    Component* tmpl = r.template_.get();
    if (!tmpl) continue;
    Component* target = ResolveComponent(r.path, r.typeName, r.typeIndex);
    if (!target) continue;
    try {
      CopyState(tmpl, target);
    } catch (const std::exception& e) {
      Log::Warning("CharacterPool: could not restore " + r.typeName + " state at '" + r.path + "': " + e.what(), spawn);
    }
  }
}

void CharacterPool::ApplyAttachments(CharacterSpawn* spawn) {
  for (auto& a : spawn->attachments) {
    Transform* child = a.child.get();
    if (!child) continue;
    Transform* parent = Resolve(a.parentPath);
    // Without a matching parent the child stays where it is, at its present placement.
    if (!parent) continue;
    child->SetParent(parent, false);
    child->SetLocalPositionAndRotation(a.localPosition, a.localRotation);
    child->SetLocalScale(a.localScale);
    // Checked after the child has joined, so the count includes it: a parent that had two children
    // accepts 0 to 2. Outside that range the child keeps the place SetParent gave it.
    if (a.siblingIndex >= 0 && a.siblingIndex < parent->childCount()) child->SetSiblingIndex(a.siblingIndex);
  }
}

void CharacterPool::ApplyArraySizes(CharacterSpawn* spawn) {
  if (spawn->arraySizes.empty() || !spawn->Spawned) return;
  // After the build loop the map describes the character built last, not necessarily this one.
  BuildPathMap(spawn->Spawned.get());
  for (auto& r : spawn->arraySizes) {
    Object* owner = r.owner.get();
    if (!owner) owner = ResolveComponent(r.ownerPath, r.ownerType, r.ownerTypeIndex);
    if (!owner) continue;
    try {
      // The result is not read, so a path that leads to no list passes without a log; only an
      // exception gives a warning.
      ResizeByPath(owner, r.arrayPath, r.size);
    } catch (const std::exception& e) {
      Log::Warning("CharacterPool: could not resize " + r.arrayPath + " on " + owner->GetClass().name + ": " + e.what(),
                   spawn);
    }
  }
}

void CharacterPool::ApplyBackReferences(CharacterSpawn* spawn) {
  if (spawn->backReferences.empty() || !spawn->Spawned) return;
  BuildPathMap(spawn->Spawned.get());
  for (auto& r : spawn->backReferences) {
    if (r.field.empty()) continue;
    Object* owner = r.owner.get();
    if (!owner) owner = ResolveComponent(r.ownerPath, r.ownerType, r.ownerTypeIndex);
    if (!owner) continue;
    Object* target = r.directTarget.get();
    // The order of preference is a direct target, then a path in another marker's copy, then a
    // path in this one.
    if (!target) {
      CharacterSpawn* other = r.targetSpawn.get();
      if (other && other != spawn) {
        if (!other->Spawned) continue;
        // Uses the second map so that PathMap goes on describing this character, as the owner
        // lookups of the following records need.
        BuildMapInto(TargetMap, other->Spawned.get());
        target = ResolveIn(TargetMap, r.targetPath, r.targetType, r.targetTypeIndex);
      } else {
        target = ResolveIn(PathMap, r.targetPath, r.targetType, r.targetTypeIndex);
      }
    }
    // An unresolved target leaves the field with the value it had; it is not cleared.
    if (!target) continue;
    try {
      if (!SetByPath(owner, r.field, target))
        Log::Warning("CharacterPool: could not rebind " + owner->GetClass().name + "." + r.field + " -> '" +
                         r.targetPath + "'",
                     owner);
    } catch (const std::exception& e) {
      Log::Warning("CharacterPool: could not rewire " + owner->GetClass().name + "." + r.field + " -> '" +
                       r.targetPath + "': " + e.what(),
                   owner);
    }
  }
}

// ------------------------------------------------------------------ member paths

const FieldInfo* CharacterPool::FindField(const ClassInfo* type, const std::string& name) {
  return type ? type->FindField(name) : nullptr;
}

// "data[12]" gives 12. Missing brackets, "data[]", "data[1x]" and a number too large for int give
// -1. "data[-3]" gives -3, so callers must test for below zero and not for -1 alone.
int CharacterPool::ParseIndex(const std::string& seg) {
  size_t open = seg.find('[');
  if (open == std::string::npos) return -1;
  size_t close = seg.find(']');
  if (close == std::string::npos || close <= open) return -1;
  const char* b = seg.data() + open + 1;
  const char* e = seg.data() + close;
  if (b == e) return -1;
  int v = 0;
  auto res = std::from_chars(b, e, v);
  if (res.ec != std::errc() || res.ptr != e) return -1;
  return v;
}

namespace {
// Where a member walk stands: an object, a record held in place, or a list/array value.
struct Cursor {
  // FromObject and Enter set either cls or list beside this address, and the walks test those two
  // to learn what it points at.
  void* addr = nullptr;
  const ClassInfo* cls = nullptr;  // object or record class (null for a list)
  const TypeInfo* list = nullptr;  // set when standing on a list or array
};

Cursor FromObject(Object* o) { return {static_cast<void*>(o), &o->GetClass(), nullptr}; }

// Steps into the value of a member; false for none and for values that a change would not reach.
bool Enter(const TypeInfo* t, void* addr, Cursor& out) {
  switch (t->kind) {
    // Following a reference leaves the starting object: the rest of the path changes the object
    // referred to.
    case TypeKind::ObjectRef: {
      Object* o = static_cast<RefBase*>(addr)->object();
      if (!o) return false;
      out = FromObject(o);
      return true;
    }
    case TypeKind::Record:
      if (t->valueType) return false;
      out = {addr, t->Class(), nullptr};
      return true;
    case TypeKind::List:
    case TypeKind::Array:
      out = {addr, nullptr, t};
      return true;
    default: return false;
  }
}
}  // namespace

bool CharacterPool::ResizeByPath(Object* root, const std::string& arrayPath, int size) {
  if (!root || size < 0 || arrayPath.empty()) return false;
  std::vector<std::string> segs = Split(arrayPath, '.');
  Cursor cur = FromObject(root);
  // Walks every name but the last: "a.b.items" enters a, then b, and leaves items for the resize.
  // A list on the way ends the walk with false, since this function has no step into elements.
  for (size_t i = 0; i + 1 < segs.size(); ++i) {
    if (!cur.cls) return false;
    const FieldInfo* f = FindField(cur.cls, segs[i]);
    if (!f) return false;
    Cursor next;
    if (!Enter(f->type, f->address(cur.addr), next) || !next.cls) return false;
    cur = next;
  }
  if (!cur.cls) return false;
  const FieldInfo* f = FindField(cur.cls, segs.back());
  if (!f) return false;
  const TypeInfo* t = f->type;
  if (!t->IsList()) return false;  // not an array and not a list
  // Arrays are replaced by a new one of the wanted size keeping the prefix; lists shrink from
  // the end and grow with fresh elements (records constructed, values defaulted, references
  // none). Both come down to a resize of the stored vector.
  t->resize(f->address(cur.addr), static_cast<size_t>(size));
  return true;
}

// Bridges the gap between an object and its parts: a component meant for a Transform member
// becomes its transform, and a Transform meant for a component member becomes that component on
// the same object. What has no conversion comes back unchanged, and StoreObject then throws if the
// class does not fit.
Object* CharacterPool::Coerce(Object* target, const TypeInfo* wanted) {
  if (!target || !wanted || wanted->kind != TypeKind::ObjectRef) return target;
  const ClassInfo* w = wanted->Class();
  if (target->IsA(*w)) return target;
  if (auto* t = dynamic_cast<Transform*>(target)) {
    if (w == &SceneObject::StaticClass()) return t->sceneObject();
    if (w->isComponent) return t->sceneObject()->GetComponent(*w);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (w == &SceneObject::StaticClass()) return c->sceneObject();
    if (w == &Transform::StaticClass()) return c->transform();
  }
  return target;
}

// For "slots.Array.data[2].icon" the walk enters slots, takes element 2 of the list, enters it and
// stores into icon. False means the path could not be followed; a value or member of the wrong
// type shows up as an exception from StoreObject. ApplyBackReferences handles both.
bool CharacterPool::SetByPath(Object* root, const std::string& path, Object* value) {
  if (!root || path.empty()) return false;
  std::vector<std::string> segs = Split(path, '.');
  Cursor cur = FromObject(root);
  for (size_t i = 0; i < segs.size(); ++i) {
    const std::string& seg = segs[i];
    // "Array" is special only when a "data[" piece follows; otherwise it is looked up as an
    // ordinary member name.
    if (seg == "Array" && i + 1 < segs.size() && segs[i + 1].rfind("data[", 0) == 0) {
      int n = ParseIndex(segs[i + 1]);
      if (n < 0 || !cur.list) return false;
      size_t count = cur.list->count(cur.addr);
      // The list is not grown here, so the element must already exist: a list of 2 refuses index
      // 2.
      if (static_cast<size_t>(n) >= count) return false;
      const TypeInfo* et = cur.list->element;
      void* elem = cur.list->at(cur.addr, static_cast<size_t>(n));
      if (!elem) return false;
      // The path ends at the element, so the reference goes into the list itself and not into a
      // member of the element.
      if (i + 2 == segs.size()) {
        StoreObject(et, elem, Coerce(value, et));
        return true;
      }
      Cursor next;
      if (!Enter(et, elem, next)) return false;
      cur = next;
      // Two pieces were used up: this skips the "data[" piece, and the loop's own step moves past
      // "Array".
      ++i;
      continue;
    }
    // On a list no member name applies, only the element step above.
    if (!cur.cls) return false;
    const FieldInfo* f = FindField(cur.cls, seg);
    if (!f) return false;
    void* addr = f->address(cur.addr);
    if (i + 1 == segs.size()) {
      StoreObject(f->type, addr, Coerce(value, f->type));
      return true;
    }
    Cursor next;
    if (!Enter(f->type, addr, next)) return false;
    cur = next;
  }
  return false;
}

}  // namespace Torvik::Smackaroo::Scripts::Pooling

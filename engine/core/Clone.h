#pragma once
// Copies of templates and live objects.
//
// A copy gets every registered field of every component (see Reflection.h); references that
// point inside the copied hierarchy are remapped to their counterparts in the copy, references
// to anything outside (other objects, assets) stay. Own active flags, enabled flags and local
// placement are kept. A copy made under an inactive parent runs nothing until it is activated.
#include "engine/core/World.h"

namespace engine {

// Parent given: keep the original's local placement under it (worldPositionStays = false), or
// its world placement. No parent: a root of the active scene at the original's world placement.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// The copy's counterpart of a component of the original's hierarchy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Copies every registered field of `src` into `dst` (same class or a base of it). References
// are copied as they are.
void CopyFields(const ClassInfo& cls, void* dst, const void* src);

class Cloner {
 public:
  // Copy of the subtree, detached (in no scene, inactive), references remapped. When `of` is
  // a component of the original's subtree, *counterpart receives its copy.
  static std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original, const Component* of = nullptr,
                                                    Component** counterpart = nullptr);
  enum class Placement { KeepLocal, KeepWorld, At };
  // Clone, place under `parent` (null: active scene root), then activate if the parent is.
  static SceneObject* Make(const SceneObject* original, const Component* of, Component** counterpart,
                           Transform* parent, Placement placement, Vec3 position = {}, Quat rotation = {});
};

template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  const Component* c = static_cast<const Component*>(original);
  Component* counterpart = nullptr;
  Cloner::Make(c->sceneObject(), c, &counterpart, parent,
               (!parent || worldPositionStays) ? Cloner::Placement::KeepWorld : Cloner::Placement::KeepLocal);
  return static_cast<T*>(counterpart);
}

template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent) {
  if (!original) return nullptr;
  const Component* c = static_cast<const Component*>(original);
  Component* counterpart = nullptr;
  Cloner::Make(c->sceneObject(), c, &counterpart, parent, Cloner::Placement::At, position, rotation);
  return static_cast<T*>(counterpart);
}

}  // namespace engine

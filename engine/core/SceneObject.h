#pragma once
// Scene objects: a name, an own active flag, a layer, a tag, a transform (always the first
// component) and an ordered list of components. Parents own their children; a scene owns its
// root objects. Objects of templates live in the asset scene and are never active.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ChunkPool.h"
#include "engine/core/Component.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object, public ChunkPooled<SceneObject> {
  SMK_CLASS(SceneObject, Object)
 public:
  // Prefer SceneObject::Create: a bare object belongs to no scene until adopted.
  SceneObject();
  ~SceneObject() override;

  // A new object at the root of the active scene, or under `parent` at local position zero.
  static SceneObject* Create(const std::string& name, Transform* parent = nullptr);
  // Swap the transform for a derived kind (the UI's rect transform); placement and
  // hierarchy are kept. The new transform becomes the first component.
  Transform* ReplaceTransform(std::unique_ptr<Transform> t);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  // False (and nothing changes) when the tag is not in the project's tag table.
  bool SetTag(const std::string& t);

  // Components -------------------------------------------------------------
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>()));
  }
  // A component of a run-time class; null when the class cannot be made or is not a component.
  Component* AddComponent(const ClassInfo& cls);
  Component* AddComponentInstance(std::unique_ptr<Component> c);

  size_t componentCount() const { return components_.size(); }
  // Whether a component of a class with a contact or trigger begin handler is on it.
  bool HearsContacts() const { return contactHearers_ > 0; }
  Component* componentAt(size_t i) const { return components_[i].get(); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = Cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = Cast<T>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  Component* GetComponent(const ClassInfo& cls) const;

  // Own object first, then descendants depth first. Active-only skips inactive objects
  // (and their subtrees) and, for components with an enabled flag, nothing else.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const SceneObject* o) {
      found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same appended to `out`, for code that keeps its vector from frame to frame.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    VisitDepthFirst(includeInactive, [&](const SceneObject* o) {
      o->GetComponents(out);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Hierarchy (Transform offers the same with transforms) ----------------------
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  // Visit this object and its descendants depth first, parent before children, until fn
  // returns false. Inactive subtrees are skipped unless includeInactive.
  template <class Fn>
  bool VisitDepthFirst(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(this)) return false;
    for (size_t i = 0; i < children_.size(); ++i)
      if (!children_[i]->VisitDepthFirst(includeInactive, fn)) return false;
    return true;
  }

  bool isDestroyPending() const { return destroyPending_; }
  void SetSceneInternal(Scene* s) { scene_ = s; }  // engine-internal

  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Object, T>) {
      if constexpr (std::is_same_v<T, Component>) return c;
      return c->IsA(T::StaticClass()) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);  // capability interfaces
    }
  }

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  friend class Cloner;

  std::vector<std::unique_ptr<Component>> components_;
  uint32_t contactHearers_ = 0;  // components whose class hears contacts
  std::vector<std::unique_ptr<SceneObject>> children_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine

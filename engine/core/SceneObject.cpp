/*
 * Builds scene objects and keeps their components, parent links and contact count in step. The
 * transform holds slot 0 from construction on, and swapping it takes a separate path from adding a
 * component. New components are stored in the list before the World hears of them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

SMK_REGISTER(SceneObject, "Engine.SceneObject") { r.Method("SetActive", &SceneObject::SetActive); }

SceneObject::SceneObject() {
  name_ = "GameObject";
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

// With transform, A and B in the list, B goes first, then A, then the transform. Popping from the
// back fixes this order, which clear() alone does not promise.
SceneObject::~SceneObject() {
  // Children first, then components (the transform last), so handles die bottom-up.
  children_.clear();
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>();
  obj->name_ = name;
  // Taken before either branch moves obj away and leaves it null.
  SceneObject* raw = obj.get();
  if (parent) {
    SceneObject* p = parent->sceneObject();
    raw->parent_ = p;
    raw->scene_ = p->scene_;
    p->children_.push_back(std::move(obj));
    World::Get().UpdateActivation(raw);
  } else {
    World::Get().AdoptRoot(World::Get().activeScene(), std::move(obj));
  }
  return raw;
}

Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->owner_ = this;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  t->MarkDirtyForce();  // a new transform starts dirty, while the children may be clean
  transform_ = t.get();
  contactHearers_ += t->GetClass().hearsContacts;
  contactHearers_ -= old->GetClass().hearsContacts;
  // Frees the old transform, so its placement and class are read above; pointers kept to it dangle
  // from here on.
  components_[0] = std::move(t);
  World::Get().ComponentAdded(transform_);
  return transform_;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  World::Get().UpdateActivation(this);
}

bool SceneObject::SetTag(const std::string& t) {
  if (!ProjectSettings::Get().HasTag(t)) return false;
  tag_ = t;
  return true;
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
  // Transform and classes derived from it are refused, as slot 0 already holds the object's
  // transform.
  if (!cls.isComponent || !cls.factory || cls.IsA(Transform::StaticClass())) return nullptr;
  std::unique_ptr<Object> o = cls.factory();
  if (!o) return nullptr;
  std::unique_ptr<Component> c(static_cast<Component*>(o.release()));
  return AddComponentInstance(std::move(c));
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (raw->GetClass().hearsContacts) ++contactHearers_;
  components_.push_back(std::move(c));
  // Taken before the World runs the creation step: a plain pointer would dangle if that destroyed
  // the component.
  Ref<Component> added(raw);
  World::Get().ComponentAdded(raw);
  return added.get();  // none when its creation step destroyed it
}

// The first match in list order wins, so asking for Component itself gives the transform.
Component* SceneObject::GetComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (c->IsA(cls)) return c.get();
  return nullptr;
}

}  // namespace engine

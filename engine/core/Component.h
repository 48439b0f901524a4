#pragma once
// Components: attached to exactly one scene object, called at the engine's fixed moments.
//
// Lifecycle (see World.h for the frame order):
//   OnCreated     the first time the object is active in the hierarchy (even if disabled)
//   OnEnabled     each time the component becomes "active in hierarchy and enabled"
//   OnFirstFrame  once, before the first frame step after it was enabled
//   OnFrame / OnFixedStep / OnLateFrame   only while active and enabled, after OnFirstFrame
//   OnDisabled    each time it stops being active and enabled (also before destruction)
//   OnDestroyed   when destroyed, if it was ever created
// A copy made under an inactive parent runs nothing until it becomes active.
#include <string>
#include <type_traits>

#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class RigidBody;

// What a contact-begin reports to the behaviours of both participants.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};
struct Collision {
  Collider* collider = nullptr;   // the other collider
  RigidBody* rigidBody = nullptr; // the other collider's body, or null
  SceneObject* sceneObject = nullptr;
  Transform* transform = nullptr;
  Vec3 relativeVelocity;
  ContactPoint contact;  // the first contact point
};

class Component : public Object {
  SMK_CLASS(Component, Object)
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject* sceneObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const override;
  void SetName(const std::string& n) override;

  // The enabled flag (behaviours, colliders, renderers; transforms ignore it).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabledState_; }
  // Whether the class has an enabled flag at all (the "can be enabled" test of overrides).
  virtual bool HasEnabledFlag() const { return false; }

  bool CompareTag(const std::string& tag) const;

  // Lookups on the owner (shorthands).
  template <class T>
  T* GetComponent() const;

  // Engine state, read by schedulers: bumps every time the component stops being active in
  // the hierarchy or is destroyed, so work started earlier can tell it must end.
  uint32_t deactivationCount() const { return deactivations_; }
  bool wasCreated() const { return awoken_; }
  bool hasStarted() const { return started_; }
  bool isDestroyPending() const { return destroyPending_; }

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnContactBegin(const Collision&) {}
  virtual void OnTriggerBegin(Collider*) {}

 protected:
  bool enabled_ = true;

 private:
  friend class SceneObject;
  friend class World;
  friend class Cloner;
  SceneObject* owner_ = nullptr;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnabled ran and OnDisabled has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  uint32_t deactivations_ = 0;
  int32_t frameSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
};

// Behaviours are the components that game code writes.
class Behaviour : public Component {
  SMK_CLASS(Behaviour, Component)
 public:
  bool HasEnabledFlag() const override { return true; }
};

namespace detail {
template <class C>
struct LifecycleFlags<C, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Fill(ClassInfo& info) {
    info.isComponent = true;
    info.hasFrameStep = !std::is_same_v<decltype(&C::OnFrame), void (Component::*)()>;
    info.hasFixedStep = !std::is_same_v<decltype(&C::OnFixedStep), void (Component::*)()>;
    info.hasLateFrameStep = !std::is_same_v<decltype(&C::OnLateFrame), void (Component::*)()>;
    info.hearsContacts = !std::is_same_v<decltype(&C::OnContactBegin), void (Component::*)(const Collision&)> ||
                         !std::is_same_v<decltype(&C::OnTriggerBegin), void (Component::*)(Collider*)>;
  }
};
}  // namespace detail

}  // namespace engine

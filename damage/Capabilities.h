#pragma once
// The capabilities through which weapons act on whatever they reach. A weapon looks each one
// up on the node it reached (the node owning the touched or hit collider) and calls every one
// the node has; the node decides what happens.
#include <vector>

#include "core/RopeType.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {
class RigidBody;
class SkinnedMeshRenderer;
class Material;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Interfaces {

using Torvik::Smackaroo::Scripts::Enums::RopeType;

// The node is struck; the direction's length carries the dealer's strength.
class IHitAble {
 public:
  virtual ~IHitAble() = default;
  virtual void Hit(engine::Vec3 direction) = 0;
};

// A rope or drag weapon grabs the node.
class IAttachable {
 public:
  virtual ~IAttachable() = default;
  // The body to join the rope to, or none (the weapon then does not attach).
  virtual engine::RigidBody* Attach() = 0;
  virtual std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() = 0;
  virtual void Release(engine::Vec3 direction, RopeType type) = 0;
  virtual void ShowTheAttachedRope(bool val, RopeType type) = 0;
};

class IFreezable {
 public:
  virtual ~IFreezable() = default;
  virtual void SetIsFreezing(bool value) = 0;
  // The node that was frozen, or none when nothing new was frozen.
  virtual engine::SceneObject* Freeze() = 0;
};

class IDissolvable {
 public:
  virtual ~IDissolvable() = default;
  virtual void SetIsDissolved(bool value) = 0;
  virtual void ApplyAcid() = 0;
};

// A light prop: pushed along a direction, or given the freezer's material.
class IProp {
 public:
  virtual ~IProp() = default;
  virtual void Interact(engine::Vec3 interactTransform) = 0;
  virtual void Freeze(engine::Material* freezeMat) = 0;
};

class IBreakable {
 public:
  virtual ~IBreakable() = default;
  virtual void Break() = 0;
};

class IReusable {
 public:
  virtual ~IReusable() = default;
  virtual void RecycleMe() = 0;
};

class IAction {
 public:
  virtual ~IAction() = default;
  virtual void DoAction() = 0;
};

}  // namespace Torvik::Smackaroo::Scripts::Interfaces

#pragma once
// Every capability a reached node has, looked up once and called one by one.
//
//   NodeCapabilities caps = NodeCapabilities::Of(collision.sceneObject);
//   if (IHitAble* h = caps.hitAble()) h->Hit(direction);
//   if (IBreakable* b = caps.breakable()) b->Break();
//
// For each interface the node's first component that implements it counts (enabled or not,
// as the weapons expect of a lookup on the node). The lookups are kept as weak references and
// resolved on every access, so a capability whose component went away while an earlier one
// ran (a breakable destroying itself, say) reads as none instead of dangling.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class NodeCapabilities {
 public:
  NodeCapabilities() = default;

  static NodeCapabilities Of(engine::SceneObject* node) {
    NodeCapabilities c;
    if (!node) return c;
    c.node_ = node;
    c.hitAble_ = node->GetComponent<Interfaces::IHitAble>();
    c.attachable_ = node->GetComponent<Interfaces::IAttachable>();
    c.freezable_ = node->GetComponent<Interfaces::IFreezable>();
    c.dissolvable_ = node->GetComponent<Interfaces::IDissolvable>();
    c.prop_ = node->GetComponent<Interfaces::IProp>();
    c.breakable_ = node->GetComponent<Interfaces::IBreakable>();
    c.reusable_ = node->GetComponent<Interfaces::IReusable>();
    c.action_ = node->GetComponent<Interfaces::IAction>();
    return c;
  }

  // Every component of the node implementing `I`, in component order.
  template <class I>
  static std::vector<I*> All(engine::SceneObject* node) {
    return node ? node->GetComponents<I>() : std::vector<I*>{};
  }

  engine::SceneObject* node() const { return node_.get(); }
  Interfaces::IHitAble* hitAble() const { return hitAble_.get(); }
  Interfaces::IAttachable* attachable() const { return attachable_.get(); }
  Interfaces::IFreezable* freezable() const { return freezable_.get(); }
  Interfaces::IDissolvable* dissolvable() const { return dissolvable_.get(); }
  Interfaces::IProp* prop() const { return prop_.get(); }
  Interfaces::IBreakable* breakable() const { return breakable_.get(); }
  Interfaces::IReusable* reusable() const { return reusable_.get(); }
  Interfaces::IAction* action() const { return action_.get(); }

 private:
  engine::Ref<engine::SceneObject> node_;
  engine::Ref<Interfaces::IHitAble> hitAble_;
  engine::Ref<Interfaces::IAttachable> attachable_;
  engine::Ref<Interfaces::IFreezable> freezable_;
  engine::Ref<Interfaces::IDissolvable> dissolvable_;
  engine::Ref<Interfaces::IProp> prop_;
  engine::Ref<Interfaces::IBreakable> breakable_;
  engine::Ref<Interfaces::IReusable> reusable_;
  engine::Ref<Interfaces::IAction> action_;
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers

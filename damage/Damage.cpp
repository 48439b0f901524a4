/*
 * Turns the engine's contact and trigger callbacks into calls on whatever the touched node
 * supports. A contact takes either the hit path or the miss path, then goes on to action, prop and
 * breakable in that order whichever path it took. Contacts share one flag, _hasHit, which a
 * delayed call resets.
 */
#include "damage/Damage.h"

#include "core/GameEvents.h"
#include "damage/HitProp.h"
#include "damage/NodeCapabilities.h"
#include "damage/SceneServices.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::NodeCapabilities;
using Helpers::SceneServices;
using Managers::GameEvents;

// directionToUse is not normalised, so its own length counts too: (0, 0, 2) with forceMultiplier 3
// gives (0, 0, 6).
engine::Vec3 Damage::HitDirection() const {
  engine::Vec3 dir = forceDirection ? directionToUse : transform()->forward();
  return dir * forceMultiplier;
}

void Damage::ClearHitLater() {
  // Looked up again when the call fires, so a dealer destroyed during the wait is skipped.
  engine::Ref<Damage> self(this);
  engine::Tweens::DelayedCall(kSingleHitWindow, [self] {
    if (Damage* d = self.get()) d->_hasHit = false;
  }).SetTarget(this);
}

void Damage::OnContactBegin(const engine::Collision& collision) {
  engine::SceneObject* node = collision.sceneObject;
  if (!node) return;
  engine::Vec3 forward = transform()->forward();
  engine::Vec3 direction = HitDirection();
  engine::Vec3 point = collision.contact.point;
  NodeCapabilities caps = NodeCapabilities::Of(node);

  if (Interfaces::IHitAble* hitAble = caps.hitAble()) {
    if (!checkForSingle) {
      hitAble->Hit(direction);
      GameEvents::HitPointReceive.Send(point, true);
      ClearHitLater();
      SceneServices::PlaySound("HitPerson");
    } else if (!_hasHit) {
      // Set before Hit, so a contact arising from the hit itself already finds the window closed.
      _hasHit = true;
      hitAble->Hit(direction);
      GameEvents::HitPointReceive.Send(point, true);
      ClearHitLater();
    }
  } else {
    if (node->CompareTag("Ground")) GameEvents::HitPointReceive.Send(point, false);
    SceneServices::MarkMiss(node, point, collision.contact.normal);
  }

  if (Interfaces::IAction* action = caps.action(); action && !SceneServices::IsOnAimLayer(node)) action->DoAction();
  if (Interfaces::IProp* prop = caps.prop()) prop->Interact(forward);
  if (Interfaces::IBreakable* breakable = caps.breakable()) breakable->Break();
}

void Damage::OnTriggerBegin(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* node = other->sceneObject();
  engine::Vec3 forward = transform()->forward();
  // Asks for HitProp rather than IProp, so a DamageReceiverObjects node is pushed on contact but
  // not through a trigger.
  if (Systems::Props::HitProp* prop = node->GetComponent<Systems::Props::HitProp>()) prop->Interact(forward);
  if (auto* action = node->GetComponent<Interfaces::IAction>(); action && !SceneServices::IsOnAimLayer(node))
    action->DoAction();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::Damage;

// The four settings are registered under their member names; the run-time flag _hasHit is not
// among them.
SMK_REGISTER(Damage, "Torvik.Smackaroo.Scripts.Components.Damage") {
  SMK_FIELD(forceMultiplier);
  SMK_FIELD(forceDirection);
  SMK_FIELD(directionToUse);
  SMK_FIELD(checkForSingle);
}

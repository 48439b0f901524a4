/*
 * Spawns a copy, makes it movable, pushes it with one impulse and books its removal, then
 * optionally runs callbacks and this node's own action. Each step needs the one before, so a
 * failure ends the call early and nothing after it runs.
 */
#include "damage/SpawnTrash.h"

#include "damage/Capabilities.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

void SpawnTrash::SpawnTheTrashAndThrow() {
  engine::SceneObject* tmpl = trashPrefab.get();
  engine::Transform* from = spawnPos.get();
  if (!tmpl || !from) {
    engine::Log::Warning("SpawnTrash: no trash template or spawn point", this);
    return;
  }
  engine::SceneObject* copy = engine::Instantiate(tmpl, from->position(), from->rotation());
  if (!copy) return;
  engine::RigidBody* body = copy->GetComponent<engine::RigidBody>();
  if (!body) return;
  // Must come before the push, because a kinematic body does not respond to forces.
  body->SetKinematic(false);
  engine::Vec3 along = useParentDirection ? from->forward() : transform()->forward();
  body->AddForce(along * forceAmount, engine::ForceMode::Impulse);
  // The copy may be destroyed before the delay is over, so the callback checks the reference
  // instead of keeping the raw pointer.
  engine::Ref<engine::SceneObject> trash(copy);
  engine::Tweens::DelayedCall(kTrashLifetime, [trash] {
    if (engine::SceneObject* t = trash.get()) engine::Destroy(t);
  }).SetTarget(copy);
  if (doActionOnSpawning) {
    eventToInvoke.Invoke();
    if (auto* action = sceneObject()->GetComponent<Interfaces::IAction>()) action->DoAction();
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::SpawnTrash;

SMK_REGISTER(SpawnTrash, "Torvik.Smackaroo.Scripts.Components.SpawnTrash") {
  SMK_FIELD(forceAmount);
  SMK_FIELD(trashPrefab);
  SMK_FIELD(spawnPos);
  SMK_FIELD(doActionOnSpawning);
  SMK_FIELD(useParentDirection);
  SMK_FIELD(eventToInvoke);
  SMK_METHOD(SpawnTheTrashAndThrow);
}

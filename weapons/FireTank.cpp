/*
 * Restarts a tank's firing animations and triggers the camera shake, looking the shaker up on the
 * first shot that needs it and keeping it for later ones.
 */
#include "weapons/FireTank.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Components {

namespace {
// Returns the first match in the order of the root objects, or null without an active scene or a
// CameraShake.
CameraShake* SceneShaker() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (auto* s = root->GetComponentInChildren<CameraShake>()) return s;
  return nullptr;
}
}  // namespace

void FireTank::FireTheTank() {
  if (engine::TweenAnimation* recoil = anim.get()) recoil->Restart();
  if (engine::TweenAnimation* fireball = fireballAnim.get()) {
    fireball->sceneObject()->SetActive(true);
    fireball->Restart();
  }
  // A failed search leaves this empty, so the next shot searches again.
  if (!shaker) shaker = SceneShaker();
  if (CameraShake* s = shaker.get()) s->ApplyCameraShake(nullptr);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::FireTank;
SMK_REGISTER(FireTank, "Torvik.Smackaroo.Scripts.Components.FireTank") {
  SMK_FIELD(anim);
  SMK_FIELD(fireballAnim);
  SMK_FIELD(shaker);
  SMK_METHOD(FireTheTank);
}

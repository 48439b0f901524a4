/*
 * Fades one mesh part by tweening a float on its material while the colliders of its character are
 * switched off. Dissolve hides the extra mesh and then runs DissolveMe, which can also be bound on
 * its own. Both need a renderer on the same object: without one, DissolveMe returns before it
 * touches colliders or runs callbacks.
 */
#include "characters/Dissolver.h"

#include "engine/physics/Collider.h"
#include "engine/render/RendererComponent.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Components {

void Dissolver::OnCreated() { _renderer = GetComponent<engine::RendererComponent>(); }

void Dissolver::Dissolve() {
  if (engine::SceneObject* extra = extraMeshToHide.get()) extra->SetActive(false);
  DissolveMe();
}

void Dissolver::DissolveMe() {
  // Covers a call that comes before OnCreated has found the renderer.
  if (!_renderer) _renderer = GetComponent<engine::RendererComponent>();
  engine::RendererComponent* renderer = _renderer.get();
  if (!renderer) return;
  // Without an acid material the part fades with the look it has.
  if (acidMat) renderer->SetMaterial(acidMat.get());
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  StopAllCollisions();
  // The tween outlives this call, so each step goes through a Ref and checks it: the renderer may
  // be gone before dissolvingTime ends.
  engine::Ref<engine::RendererComponent> target(renderer);
  engine::Tweens::Virtual(0.0f, 1.0f, dissolvingTime, [target](float amount) {
    if (engine::RendererComponent* r = target.get()) r->material()->SetFloat(DissolveAmount, amount);
  }).SetTarget(renderer);
  actionAfterDissolving.Invoke();
}

void Dissolver::StopAllCollisions() {
  engine::SceneObject* root = controller.get();
  // Without a controller the colliders stay as they are, but the fade still runs.
  if (!root) return;
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(false))
    if (c->enabled()) c->SetEnabled(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::Dissolver;

SMK_REGISTER(Dissolver, "Torvik.Smackaroo.Scripts.Components.Dissolver") {
  SMK_FIELD(controller);
  SMK_FIELD(extraMeshToHide);
  SMK_FIELD(acidMat);
  SMK_FIELD(dissolvingTime);
  SMK_FIELD(actionAfterDissolving);
  SMK_METHOD(Dissolve);
  SMK_METHOD(DissolveMe);
}

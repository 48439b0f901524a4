/*
 * While enabled, this listens for game state changes and releases the glow's meshes when the level
 * is complete; the glow itself comes from the base class.
 */
#include "weapons/MeshRenderUpdater.h"

#include "core/GameEvents.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::GameEvents;

void MeshRenderUpdater::OnEnabled() { GameEvents::GameActionEvent.Listen(this, &MeshRenderUpdater::OnGameAction); }

// Must name the same object and method as OnEnabled, so that the pair cancels out.
void MeshRenderUpdater::OnDisabled() { GameEvents::GameActionEvent.Remove(this, &MeshRenderUpdater::OnGameAction); }

void MeshRenderUpdater::OnGameAction(Enums::GameState state) {
  if (state == Enums::GameState::LevelComplete) ReleaseMeshes();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::MeshRenderUpdater;
SMK_REGISTER(MeshRenderUpdater, "Torvik.Smackaroo.Scripts.Components.MeshRenderUpdater") {}

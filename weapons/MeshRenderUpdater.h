#pragma once
// The magic wand's glow over a seized body (a mesh glow, see engine::MeshGlow). It lets go of
// the body's meshes at LevelComplete, before the level tear-down removes them.
#include "core/GameState.h"
#include "engine/render/MeshGlow.h"

namespace Torvik::Smackaroo::Scripts::Components {

class MeshRenderUpdater : public engine::MeshGlow {
  SMK_CLASS(MeshRenderUpdater, engine::MeshGlow)
 public:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnGameAction(Enums::GameState state);
};

}  // namespace Torvik::Smackaroo::Scripts::Components

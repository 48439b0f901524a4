#pragma once
// A kill counter in the world: shows the stored "Killed" total read when it was created and,
// on each kill, that value plus one; it changes neither its count nor the store.
#include "engine/render/TextMesh.h"

namespace Torvik::Smackaroo::Scripts::Components {

class KillCounter3D : public engine::Behaviour {
  SMK_CLASS(KillCounter3D, engine::Behaviour)
 public:
  engine::Ref<engine::TextMesh> text;
  int _puppetsKilled = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // Handler of HitReceive.
  void CountPuppets(engine::Transform* killed);
};

}  // namespace Torvik::Smackaroo::Scripts::Components

#pragma once
// Glass (a pane or a bottle), pre-cut: the whole model and its shards are in the template.
// Break() swaps the model for the shards (unless simplyDrop: the shards show from the start)
// and frees them, moved to the "Props" layer unless keepSameLayer. A glass held by a rope
// ignores Break(); released, it flies with 4 x the throw direction and breaks 0.1 s later.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::Breakables {

class GlassProfile : public engine::Behaviour, public Interfaces::IBreakable, public Interfaces::IAttachable {
  SMK_CLASS(GlassProfile, engine::Behaviour)
 public:
  static constexpr float kThrowFactor = 4;
  static constexpr float kBreakAfterRelease = 0.1f;

  std::vector<engine::Ref<engine::RigidBody>> rb;
  engine::Ref<engine::RigidBody> myRb;
  engine::Ref<engine::SceneObject> placementObj;
  engine::Ref<engine::SceneObject> layersObj;
  engine::Ref<engine::AudioClip> clipToPlayOnBreak;
  bool simplyDrop = false;
  bool cantAttach = false;
  bool keepSameLayer = false;
  engine::Ref<engine::Collider> _myCol;
  bool IsAttached = false;

  void OnFirstFrame() override;
  void Break() override;
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool, Interfaces::RopeType) override {}

  bool GetIsAttached() const { return IsAttached; }
  void SetIsAttached(bool v) { IsAttached = v; }
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Breakables

#pragma once
// One worn prop of a skin (on the root of each prop template). Initialize joins it to the
// wearer's bookkeeping, so ice and acid reach its meshes; UnRegister takes it out again.
// Loose parts (`nonSkinnedBodyParts`) stay kinematic until EnableRigidbody lets them fall.
#include <vector>

#include "characters/Dissolver.h"
#include "engine/core/SceneObject.h"

namespace engine {
class RigidBody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Components {

class AlienProfile;

class Skin : public engine::Behaviour {
  SMK_CLASS(Skin, engine::Behaviour)
 public:
  std::vector<engine::Ref<Dissolver>> skinDissolvers;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshes;
  std::vector<engine::Ref<engine::RigidBody>> nonSkinnedBodyParts;
  engine::Ref<AlienProfile> _alienProfile;
  engine::Ref<engine::Transform> _levelsTransform;

  void Initialize(AlienProfile* profile, engine::Transform* parent);
  void AddDissolvers();
  void AddSkinnedMeshToCharacter();
  void EnableRigidbody();
  void UnRegister();
  void RemoveDissolvers();
  void RemoveSkinnedMeshToCharacter();
  // Hands `transformToChangeParent` over to the wearer's skin-handler node, keeping where it is.
  void ChangeParent(engine::Transform* transformToChangeParent);
};

}  // namespace Torvik::Smackaroo::Scripts::Components

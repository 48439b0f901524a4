#pragma once
// The speech bubble over a labelled character (the bubble template's root). It shows the label
// text on both faces and, while it hangs kinematic over the head, turns every 0.1 s so that its
// front faces the camera; once knocked free it stops turning for good.
#include "engine/core/SceneObject.h"

namespace engine {
class RigidBody;
class TextMesh;
class Transform;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Components {

class AlienProfile;
class DamageReceiverForNameLabel;

class BubbleProfile : public engine::Behaviour {
  SMK_CLASS(BubbleProfile, engine::Behaviour)
 public:
  engine::Ref<engine::TextMesh> bubbleText;
  engine::Ref<engine::TextMesh> backBubbleText;
  engine::Ref<engine::RigidBody> bubbleRigidbody;
  engine::Ref<DamageReceiverForNameLabel> damager;
  engine::Ref<engine::Transform> _mainCamera;

  void Initialize(AlienProfile* playerProfile);
  void UpdateText();
  void StartRepeatingLookAt();
  void CancelCameraLookAt();
  void LookAtCamera();
};

}  // namespace Torvik::Smackaroo::Scripts::Components

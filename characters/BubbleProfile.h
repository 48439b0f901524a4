#pragma once
// The speech bubble over a labelled character (the bubble template's root). It shows the label
// text on both faces and, while it hangs kinematic over the head, turns every 0.1 s so that its
// front faces the camera (the main camera, else the camera that draws its layer: a level's own);
// once knocked free it stops turning for good.
//
// While it hangs, it also keeps inside the screen's sides (on a narrow screen a character near
// the edge would have its bubble cut off): every frame it goes back to the place it was hung at
// and, if its balloon would stand past the left or right edge (less kEdgeMargin of the screen's
// width), moves along the camera's right axis just enough to come in. A balloon wider than the
// screen is centred. A free bubble is left to the physics.
#include "engine/core/Math.h"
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
  // Back to the hanging place, then the sideways step that brings the balloon inside the
  // screen's sides, if it needs one.
  void KeepInsideScreen();

  void OnLateFrame() override;

  static constexpr float kEdgeMargin = 0.02f;  // of the screen's width

 private:
  bool _hung = false;  // the hanging place is known
  engine::Vec3 _hungAt;  // local position it was hung at
};

}  // namespace Torvik::Smackaroo::Scripts::Components

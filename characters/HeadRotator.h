#pragma once
// Keeps an animated figure's head aimed at an object through the animation player's look-at
// IK. The look-at weight follows `ikActive` (towards 1 while on, 0 while off) by the fraction
// min(1, frame time) of the remaining difference each frame once AnimateViaIK or
// CompleteAnimationViaIK has run; the goal is applied only while there is an object to look at.
// The operations are bound to callback lists and animation events in templates.
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Components {

class HeadRotator : public engine::Behaviour, public engine::IIKPassReceiver {
  SMK_CLASS(HeadRotator, engine::Behaviour)
 public:
  engine::Ref<engine::AnimationPlayer> animator;  // found on its own object at the first frame
  engine::Ref<engine::Transform> lookAtObject;
  bool ikActive = false;
  float lookAtWeight = 0;
  bool _animateFlag = false;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnIKPass(int layerIndex) override;

  void AnimateViaIK(bool flag);
  void SetObjectNull();
  void SetLookAtObject(engine::Transform* ob);
  void CompleteAnimationViaIK(float wait);

 private:
  engine::Routine CompleteAfter(float wait);
};

}  // namespace Torvik::Smackaroo::Scripts::Components

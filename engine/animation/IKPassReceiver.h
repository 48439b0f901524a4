#pragma once
// Behaviours that take part in an animation player's IK pass implement this interface.
//
// After the player has posed its bones for the frame, and only while it is active and
// enabled, it calls OnIKPass(layer) on every active and enabled behaviour of its own object
// that implements IIKPassReceiver, once for each controller layer with its IK pass on. Inside
// the call a receiver may set the look-at goal (AnimationPlayer::SetLookAtWeight and
// SetLookAtPosition); the goal is cleared before each pass, so a receiver that sets nothing
// leaves the head as animated.
namespace engine {

class IIKPassReceiver {
 public:
  virtual ~IIKPassReceiver() = default;
  virtual void OnIKPass(int layerIndex) = 0;
};

}  // namespace engine

#pragma once
// Keeps the fallen in the picture at the win: from the level's last take-down until the next
// level is built, the level's camera backs away along its view as far as it takes for every
// character body (each rigid body on the "Ragdoll" and "ActiveRagdoll" layers of the level,
// with `bodyRadius` around it) to stay inside the picture: inside `sideMargin` of either edge,
// below `topMargin` (the counters and the banner are up there), above `bottomMargin`, and at
// least `nearest` units in front of the camera, so no body passes through it. It backs away
// quickly, framing each body where it is and where its velocity takes it `lookAhead` seconds on
// (a body flying at the camera is outrun), and never comes forward again, so the picture does
// not bob. Bodies further than `maxPullBack` would need are left to leave the frame. A linear
// scene fog recedes by as much as the camera backs away, so the stage is no more fogged than
// before (the level's fog manager sets its own distances again when the next level comes).
//
// The camera is moved by the step it needs each frame, so the camera shake's own offset (added
// and taken back every frame) stays as it was. Looks at nothing before the last take-down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace Torvik::Smackaroo::Scripts::Managers {
class PuppetCountManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelCompleteCamera : public engine::Behaviour {
  SMK_CLASS(LevelCompleteCamera, engine::Behaviour)
 public:
  float sideMargin = 0.08f;    // of the picture's width, each side
  float topMargin = 0.2f;      // of its height, kept free at the top
  float bottomMargin = 0.06f;  // of its height, at the bottom
  float nearest = 1.5f;        // units in front of the camera
  float bodyRadius = 0.25f;
  float maxPullBack = 14;      // units
  float followRate = 24;       // per second: how fast it closes on the distance it needs
  float lookAhead = 0.25f;     // seconds of real time: bodies are framed where they are heading too

  void OnLateFrame() override;

  // How far the camera has backed away from where the level put it.
  float pulledBack() const { return _pulled; }
  // The distance `camera` must back away along its view so that a body at `point` (world)
  // shows inside the margins; 0 when it already does. Uses the camera's current placement.
  float PullBackFor(const engine::Camera& camera, engine::Vec3 point) const;

 private:
  engine::Ref<Managers::PuppetCountManager> _counter;
  engine::Ref<engine::Camera> _camera;
  float _pulled = 0;
  bool _watching = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui

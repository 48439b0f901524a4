#pragma once
// The automatic player's way with the freezer and the acid hand (part of --autoplay).
//
// With a hand equipped it presses on a standing character and, keeping the finger down, sweeps
// the beam over every standing character, placeholder figure and prop it can see, left to
// right, resting a moment on each, then lifts. The acid hand then waits for the dissolves; the
// freezer's next sweep shatters what the last one froze (a frozen character the beam comes back
// to breaks). The hand in play is the hand that finishes the level: it never changes weapon.
//
// The main automatic player calls Frame() first on every frame; while it returns true the
// frame is the hands' and the main player does nothing else.
#include <string>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
namespace Torvik::Smackaroo::Scripts::Systems::Controllers {
class ControllerBase;
}

namespace smackaroo {

struct HandsFrame {
  Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase* controller = nullptr;  // active one, or null
  engine::Camera* camera = nullptr;        // the level camera
  engine::SceneObject* level = nullptr;    // the level root
  bool levelDone = false;                  // the level's counter has completed
  bool settled = false;                    // the level has been shown long enough to play
  int* presses = nullptr;                  // the level's press count, to add to
};

class AutoPlayHands {
 public:
  // Plays one frame; false when no hand is in play (the main player goes on).
  static bool Frame(const HandsFrame& f);
  // Forgets what it was doing (a new level, a reset world), lifting a finger still down.
  static void Reset();
};

}  // namespace smackaroo

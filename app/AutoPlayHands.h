#pragma once
// The automatic player's way with the freezer and the acid hand (part of --autoplay).
//
// With a hand equipped it presses on a standing character and, keeping the finger down, sweeps
// the beam over every standing character and prop it can see, left to right, resting a moment
// on each, then lifts. The acid hand then waits for the dissolves. With the freezer, once a
// frozen character shows, it chooses the punching arm (as a person would in the weapon choice),
// punches each frozen character to shatter it and chooses the freezer again; a frozen character
// that three punches did not reach gets the freezer's beam again instead (a second freeze
// shatters too). Figures that a hand cannot take down (placeholders) are punched the same way,
// aimed at whatever part of them shows.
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
  // Forgets what it was doing (a new level). With keepWeaponChoice a shattering round cut short
  // by the level's end still chooses the hand again on the next level; a reset world passes
  // false.
  static void Reset(bool keepWeaponChoice = true);
};

}  // namespace smackaroo

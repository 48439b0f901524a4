#pragma once
// The automatic player (--autoplay): plays the equipped weapon the way a person would, through
// the same pointer input a finger gives, so it exercises the whole path from touch to next level.
//
// Each round: pick a standing character of the current level (one that has not gone down yet,
// placeholder figures included), pick one of its body parts that shows on the screen above the
// aim floor with nothing in front of it and no button over it, press there, hold a few frames
// while following the part with the finger, release, and wait until the weapon has come back
// (the punching arm at rest again). A character that keeps being missed is tried less often
// and from other body parts. Between levels, and for a moment after a level appears, it waits.
// Each finished level is logged (info) with the presses it took.
// A weapon that seizes and drags is held longer and dragged towards another character instead
// (app/AutoPlayRope.h).
//
// It only reads the game and injects pointer events (engine::Input::InjectPointer*), which the
// next frame's input step applies; nothing of the game knows it exists. Timing is in unscaled
// seconds, so it plays the same in the window and headless; with a seed a headless run repeats.
namespace smackaroo {

class AutoPlayer {
 public:
  struct Settings {
    float settleSeconds = 0.3f;     // look at a new level before the first press
    float holdSeconds = 0.12f;      // aiming time between press and release
    float recoverSeconds = 0.45f;   // wait after a release for weapons without an arm to watch
    float giveUpSeconds = 3.0f;     // longest wait for a weapon to come back
    float pauseSeconds = 0.05f;     // between one round and the next
  };

  // Registers the player in the frame loop (once; later calls change the settings).
  static void Enable(const Settings& settings);
  static void Enable() { Enable(Settings{}); }
  static bool enabled();
  // The run ends: logs the totals of what it played.
  static void Finish();
};

}  // namespace smackaroo

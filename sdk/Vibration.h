#pragma once
// Stand-in for the device-vibration plug-in: Init() once, then VibrateSequence() for a short
// pattern (two quick buzzes).
//
// With a haptic device that can rumble (SDL's haptics: a phone's vibrator, a force-feedback
// pad) the pattern plays on it; the second buzz is timed by the engine's frame loop on real
// time. Without one (desktops, headless runs, tests) each pattern is one logged pulse
// ("Vibration: pulse"). Either way PulseCount() counts the patterns played, and nothing here is
// ever an error: a missing or failing device only falls back to the logged pulse.
//
// VibrateSequence before Init initialises first. World::Reset clears the count and any buzz
// still waiting. Main thread only, like the game code that calls it.
#include <vector>

class Vibration {
 public:
  struct Buzz {
    float delaySeconds;  // after the pattern starts
    float strength;      // 0..1
    unsigned int milliseconds;
  };

  // Opens the first haptic device that can rumble, if any. Calling it again does nothing.
  static void Init();
  // Plays the pattern (on the device, or as a logged pulse).
  static void VibrateSequence();

  // Patterns played since start-up or the last World::Reset.
  static int PulseCount();
  // Whether patterns go to a device.
  static bool HasDevice();
  static const std::vector<Buzz>& Pattern();

  // Keeps Init from touching haptic devices (tests, runs that must not rumble a pad). Takes
  // effect at the next Init; a device already open is closed.
  static void SetDeviceAllowed(bool allowed);
};

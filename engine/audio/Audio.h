#pragma once
// Audio output: which back end plays the sources.
//
// Two back ends: OpenAL (a sound device) and a silent one that plays nothing but keeps time,
// so game logic that asks "is this still playing?" behaves the same in headless runs and
// tests: a silent source plays for its clip's length divided by its pitch, counting the
// frames' scaled time (Time::deltaTime) from the frame after it started; a looping one plays
// until stopped. Note that this differs from a device in one way: with Time::timeScale 0 a
// silent sound never ends, while a device keeps playing in real time.
//
// Until the program calls Init the silent back end is used (tests get it by default). A
// machine without a sound device is not an error: Init falls back to silent and logs one
// line. Sources push their placement and settings to the back end once per frame
// (Phase::Render), so a moved source is heard at its new place from that frame on.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;

class Audio {
 public:
  // headless: the silent back end. Otherwise the default sound device (or the one named),
  // falling back to silent. Sounds playing on the previous back end stop.
  static void Init(bool headless, const char* deviceName = nullptr);
  // Headless listening: from now on every sound is mixed, as a device would play it, into this
  // WAV file (WavMixBackend.h); the file is complete once the back end is replaced or Shutdown
  // runs. False, with *error set and nothing changed, when the file cannot be written.
  static bool MixToFile(const std::filesystem::path& file, std::string* error = nullptr);
  // Releases the device (program exit); the silent back end takes over.
  static void Shutdown();
  static bool IsSilent();
  static const char* BackendName();
  // Holds every sound (the app is in the background) or lets them go on; a back end installed
  // while held starts held.
  static void SetPaused(bool paused);
  static bool paused();

  // Engine-internal ------------------------------------------------------------------
  static AudioBackend& Backend();
  // Installs a back end made elsewhere (tests record what sources push).
  static void UseBackend(std::unique_ptr<AudioBackend> backend);
  // Bumps whenever the back end is replaced: voices of an older generation are gone.
  static uint32_t Generation();
};

}  // namespace engine

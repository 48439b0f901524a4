#pragma once
// Engine-internal: the live sources and listeners, and the per-frame audio update
// (Phase::Render) that advances the back end and pushes every source's settings.
namespace engine {

class AudioSource;
class AudioListener;

struct AudioSystem {
  static void AddSource(AudioSource* s);
  static void RemoveSource(AudioSource* s);
  static void AddListener(AudioListener* l);
  static void RemoveListener(AudioListener* l);
  static AudioListener* ActiveListener();
  static void Update();
};

}  // namespace engine

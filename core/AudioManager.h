#pragma once
// Plays the game's sounds by name. Keeps itself in `Instance` (one per game scene).
//
// A named sound is the first entry of `sounds` with that name; its clip is the resource
// "Sounds/" + name, loaded each time it plays. Each entry has its own source, so different
// sounds overlap while repeats of one sound cut each other off.
//
// First cut: PlaySound, the entry point the level flow calls. One-shots, music and the
// settings reactions come with the audio work.
#include <string>
#include <vector>

#include "core/Sounds.h"
#include "engine/audio/AudioClip.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class AudioManager : public engine::Behaviour {
  SMK_CLASS(AudioManager, engine::Behaviour)
 public:
  static inline engine::Ref<AudioManager> Instance;
  static inline const std::string SoundsPath = "Sounds/";

  bool playBg = false;
  std::vector<Sounds> sounds;
  bool _isMuted = false;

  void OnCreated() override { Instance = this; }
  void OnFirstFrame() override;

  // Plays a named sound, restarting it if it is already playing. Nothing while muted or for
  // a name without an entry; a missing clip logs "No Clip Found In Resources".
  void PlaySound(const std::string& sound);
  engine::AudioClip* LoadAudioClip(const std::string& clipName);
};

}  // namespace Torvik::Smackaroo::Scripts::Managers

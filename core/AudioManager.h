#pragma once
// Plays the game's sounds and music by name. One per game scene; `Instance` is the current one.
//
// A named sound is the first entry of `sounds` with that name (ordinal comparison); its clip is
// the resource "Sounds/" + name, loaded by name the first time it plays and kept by name after
// that (loaded again once the resource has gone). Each entry has its own
// source (a child object with one is made on creation for an entry that names none), so different
// sounds overlap while repeats of one sound cut each other off (PlaySound) or are skipped
// (PlaySoundOneShot).
//
// Settings (the stored flags hold 1 for "off"):
//   "Sound" = 1   no effect sound plays. `_isMuted` is taken from it once, on the first frame,
//                 so switching sound back on is heard from the next load of the game scene.
//   "Music" = 1   the music still plays, at volume 0; AdjustSettingsEvent (the settings' music
//                 toggle) re-reads it and sets the "BG" entry's volume at once.
// Names without an entry are ignored; an entry whose clip is missing logs
// "No Clip Found In Resources" and plays nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Sounds.h"
#include "engine/audio/AudioClip.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class AudioManager : public engine::Behaviour {
  SMK_CLASS(AudioManager, engine::Behaviour)
 public:
  static inline engine::Ref<AudioManager> Instance;
  static inline const std::string SoundsPath = "Sounds/";
  static inline const std::string MusicName = "BG";

  bool playBg = false;                         // start the music on the first frame
  engine::Ref<engine::AudioSource> dadoSource;  // for sounds given as clips
  std::vector<Sounds> sounds;
  bool _isMuted = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  // Plays a named sound, restarting it if it is already playing.
  void PlaySound(const std::string& sound);
  // Plays a named sound unless its entry is already playing.
  void PlaySoundOneShot(const std::string& sound);
  // As PlaySoundOneShot, with the entry's source moved to `pos` first.
  void PlaySoundOneShotAt(const std::string& sound, engine::Vec3 pos);
  // Plays a clip on dadoSource at `volume`, unless dadoSource is already playing.
  void PlaySound(engine::AudioClip* clip, float volume);
  // Starts the named music: looping as its entry says, at volume 0 while "Music" is 1.
  void PlayBgSound(const std::string& sound);
  // Handler of AdjustSettingsEvent: the "BG" entry's volume follows "Music".
  void AdjustTheMusic();
  engine::AudioClip* LoadAudioClip(const std::string& clipName);

  // The first entry with that name, or null.
  Sounds* FindSound(const std::string& name);

 private:
  // The named entry's settings onto its own source, then play; a one-shot leaves a playing
  // source alone, and the positional one moves the source first.
  void PlayEntry(const std::string& sound, bool skipIfPlaying, const engine::Vec3* at);
  bool EffectsOff() const;
  // Loads the entry's clip, logging when it is missing (the entry then plays nothing).
  engine::AudioClip* ClipFor(const std::string& name);
  // Clips already loaded, by sound name (playing a sound then builds no path and asks no file).
  std::unordered_map<std::string, engine::Ref<engine::AudioClip>> clips_;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers

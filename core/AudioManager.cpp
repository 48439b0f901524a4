/*
 * Turns a sound name into a playing source: the name finds an entry in `sounds` and a clip in
 * `clips_`, and both are put on the entry's own source just before it plays. Named effects go
 * through PlayEntry, while sounds given as clips use dadoSource; both are stopped first by
 * EffectsOff. Music skips that check and is silenced by volume alone, so AdjustTheMusic can bring
 * it back without restarting it. OnCreated has to run before any of this, since it supplies
 * missing sources.
 */
#include "core/AudioManager.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PrefsData;

void AudioManager::OnCreated() {
  Instance = this;
  // An entry needs a source of its own, on an object of its own so that placing one sound
  // (PlaySoundOneShotAt) moves no other; the scene may leave that to us.
  for (Sounds& s : sounds) {
    // A source assigned in the scene is kept with its own placement and settings.
    if (s.source) continue;
    engine::SceneObject* holder = engine::SceneObject::Create("Sound " + s.name, transform());
    engine::AudioSource* source = holder->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    s.source = source;
  }
}

void AudioManager::OnEnabled() { GameEvents::AdjustSettingsEvent.Listen(this, &AudioManager::AdjustTheMusic); }

void AudioManager::OnDisabled() { GameEvents::AdjustSettingsEvent.Remove(this, &AudioManager::AdjustTheMusic); }

void AudioManager::OnFirstFrame() {
  // Latched once, and the stored flag uses 1 for off, so equality with 1 means muted.
  _isMuted = PrefsData::IsSoundOn == 1;
  if (playBg) PlayBgSound(MusicName);
}

engine::AudioClip* AudioManager::LoadAudioClip(const std::string& clipName) {
  return engine::Resources::Load<engine::AudioClip>(SoundsPath + clipName);
}

Sounds* AudioManager::FindSound(const std::string& name) {
  for (Sounds& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

// The latch and the live flag are both asked. Switching sound off works at once, but if the scene
// began with the flag at 1 and it later becomes 0, _isMuted is still true and effects stay off.
bool AudioManager::EffectsOff() const { return _isMuted || PrefsData::IsSoundOn == 1; }

engine::AudioClip* AudioManager::ClipFor(const std::string& name) {
  auto it = clips_.find(name);
  // An entry in the map is not enough: the reference may have gone empty since it was stored, and
  // then the clip is loaded again.
  if (it != clips_.end())
    if (engine::AudioClip* kept = it->second.get()) return kept;
  engine::AudioClip* clip = LoadAudioClip(name);
  if (!clip) {
    engine::Log::Error("No Clip Found In Resources", this);
    return nullptr;
  }
  // Loading does not touch clips_, so the iterator from the lookup is still valid and the stale
  // reference is replaced in place. Failed loads are not remembered, so the next request tries and
  // logs again.
  if (it != clips_.end())
    it->second = clip;
  else
    clips_.emplace(name, clip);
  return clip;
}

void AudioManager::PlaySound(const std::string& sound) { PlayEntry(sound, false, nullptr); }

void AudioManager::PlaySoundOneShot(const std::string& sound) { PlayEntry(sound, true, nullptr); }

// PlayEntry uses the address only during the call, so pointing at the parameter is enough.
void AudioManager::PlaySoundOneShotAt(const std::string& sound, engine::Vec3 pos) { PlayEntry(sound, true, &pos); }

void AudioManager::PlayEntry(const std::string& sound, bool skipIfPlaying, const engine::Vec3* at) {
  if (EffectsOff()) return;
  Sounds* entry = FindSound(sound);
  if (!entry) return;
  engine::AudioClip* clip = ClipFor(sound);
  engine::AudioSource* source = entry->source.get();
  // This check comes before any setting is written, so a skipped one-shot neither changes nor
  // moves the sound that is still playing.
  if (!source || (skipIfPlaying && source->isPlaying())) return;
  source->loop = entry->loop;
  source->clip = clip;
  source->volume = entry->volume;
  if (at) source->transform()->SetPosition(*at);
  source->pitch = entry->pitch;
  source->Play();  // a sound already playing on this source restarts
}

void AudioManager::PlaySound(engine::AudioClip* clip, float volume) {
  if (EffectsOff()) return;
  engine::AudioSource* source = dadoSource.get();
  if (!source || !clip) return;
  source->clip = clip;
  source->volume = volume;
  if (!source->isPlaying()) source->Play();
}

void AudioManager::PlayBgSound(const std::string& sound) {
  engine::AudioClip* clip = ClipFor(sound);
  Sounds* entry = FindSound(sound);
  if (!entry || !entry->source) {
    engine::Log::Error("AudioManager: no sound entry named \"" + sound + "\" for the music", this);
    return;
  }
  engine::AudioSource* source = entry->source.get();
  source->loop = entry->loop;
  source->clip = clip;
  // Started even when music is off, at volume 0, so that a later volume change is all it takes to
  // hear it.
  source->volume = PrefsData::IsMusicOn == 1 ? 0.0f : entry->volume;
  source->pitch = entry->pitch;
  source->Play();
}

void AudioManager::AdjustTheMusic() {
  // Looks up MusicName, whatever name PlayBgSound was last given.
  Sounds* entry = FindSound(MusicName);
  if (!entry || !entry->source) {
    engine::Log::Error("AudioManager: no sound entry named \"" + MusicName + "\" for the music", this);
    return;
  }
  entry->source->volume = PrefsData::IsMusicOn == 1 ? 0.0f : entry->volume;
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::AudioManager;
using Torvik::Smackaroo::Scripts::Managers::Sounds;
SMK_REGISTER(Sounds, "Torvik.Smackaroo.Scripts.Managers.Sounds") {
  SMK_FIELD(name);
  SMK_FIELD(source);
  SMK_FIELD(volume);
  SMK_FIELD(pitch);
  SMK_FIELD(loop);
}
SMK_REGISTER(AudioManager, "Torvik.Smackaroo.Scripts.Managers.AudioManager") {
  SMK_FIELD(playBg);
  SMK_FIELD(dadoSource);
  SMK_ARRAY(sounds);
  SMK_FIELD(_isMuted);
  // PlaySound is overloaded, so the cast is needed to select the version taking a name.
  r.Method("PlaySound", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlaySound));
  SMK_METHOD(PlaySoundOneShot);
  SMK_METHOD(PlayBgSound);
  SMK_METHOD(AdjustTheMusic);
}

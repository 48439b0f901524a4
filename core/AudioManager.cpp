#include "core/AudioManager.h"

#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Helpers::PrefsData;

void AudioManager::OnFirstFrame() { _isMuted = PrefsData::IsSoundOn == 1; }

engine::AudioClip* AudioManager::LoadAudioClip(const std::string& clipName) {
  return engine::Resources::Load<engine::AudioClip>(SoundsPath + clipName);
}

void AudioManager::PlaySound(const std::string& sound) {
  if (_isMuted || PrefsData::IsSoundOn == 1) return;
  Sounds* entry = nullptr;
  for (Sounds& s : sounds)
    if (s.name == sound) {
      entry = &s;
      break;
    }
  if (!entry) return;
  engine::AudioClip* clip = LoadAudioClip(sound);
  if (!clip) engine::Log::Error("No Clip Found In Resources", this);
  engine::AudioSource* source = entry->source.get();
  if (!source) return;
  source->loop = entry->loop;
  source->clip = clip;
  source->volume = entry->volume;
  source->pitch = entry->pitch;
  source->Play();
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
  SMK_ARRAY(sounds);
  r.Method("PlaySound", &AudioManager::PlaySound);
}

/*
 * Plays a source's sounds through voices of the current back end: one main voice that is kept and
 * restarted, and one voice per one-shot that is freed once it ends. Voice ids count only while the
 * source's generation equals the one in Audio; Ready drops stale ids and adopts the new generation
 * before a sound starts. Fill turns the source's fields into voice settings, both at the start and
 * in the frame update. The listener's methods at the end only forward to the audio system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

SMK_REGISTER(AudioSource, "Engine.AudioSource") {
  SMK_FIELD(clip);
  SMK_FIELD(volume);
  SMK_FIELD(pitch);
  SMK_FIELD(loop);
  SMK_FIELD(playOnAwake);
  SMK_FIELD(spatialBlend);
  SMK_METHOD(Play);
  SMK_METHOD(Stop);
}

SMK_REGISTER(AudioListener, "Engine.AudioListener") {}

namespace {
constexpr float kMinPitch = 0.01f;
}

AudioSource::~AudioSource() {
  // Leaves the update list as well as freeing the voices, or the next frame update would call a
  // destroyed source.
  AudioSystem::RemoveSource(this);
  ReleaseVoices();
}

bool AudioSource::SameGeneration() const { return generation_ == Audio::Generation(); }

void AudioSource::ReleaseVoices() {
  // Back ends number their voices from 1, so after a switch an old id could name another source's
  // voice and must not be freed.
  if (SameGeneration()) {
    AudioBackend& b = Audio::Backend();
    if (main_) b.FreeVoice(main_);
    for (auto& [v, scale] : oneShots_) b.FreeVoice(v);
  }
  main_ = 0;
  oneShots_.clear();
}

// Voices belong to the back end they were made on; after a switch they are simply gone.
bool AudioSource::Ready(const char* what) {
  if (!isActiveAndEnabled()) {
    Log::Warning(std::string("AudioSource: cannot ") + what + " on a source that is not active and enabled", this);
    return false;
  }
  if (!SameGeneration()) {
    main_ = 0;
    oneShots_.clear();
    generation_ = Audio::Generation();
  }
  return true;
}

void AudioSource::Fill(VoiceParams& p, float gainScale) const {
  // Both factors are clamped before they are multiplied: volume 0.5 with scale 0.5 gives 0.25, and
  // a scale of 3 counts as 1.
  p.gain = std::clamp(volume, 0.0f, 1.0f) * std::clamp(gainScale, 0.0f, 1.0f);
  p.pitch = std::max(pitch, kMinPitch);
  p.loop = loop;
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend <= 0) {
    p.relativePosition = Vec3();
    return;
  }
  Vec3 pos = transform() ? transform()->position() : Vec3();
  if (AudioListener* l = AudioSystem::ActiveListener()) {
    Transform* lt = l->transform();
    // Undoing the listener's rotation turns the world offset into its own frame. For an unturned
    // listener at x 10 and a source at x 14 the offset is 4 to the right, and a blend of 0.5
    // brings it to 2.
    pos = lt->rotation().Inverse() * (pos - lt->position());
  }
  p.relativePosition = pos * blend;
}

void AudioSource::Play() {
  if (!Ready("play")) return;
  AudioBackend& b = Audio::Backend();
  AudioClip* c = clip.get();
  if (!c) {
    // Without a clip, Play ends the earlier sound but keeps the voice for the next call.
    if (main_) b.Stop(main_);
    return;
  }
  if (!main_) main_ = b.NewVoice();
  if (!main_) return;  // the device has no voice left: this sound is dropped
  VoiceParams p;
  Fill(p, 1);
  b.Start(main_, *c, 0, p);
}

void AudioSource::Stop() {
  if (!SameGeneration()) return;
  AudioBackend& b = Audio::Backend();
  // The main voice is only stopped, since Play reuses it. One-shot voices are never restarted, so
  // they are given back at once.
  if (main_) b.Stop(main_);
  for (auto& [v, scale] : oneShots_) b.FreeVoice(v);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource: PlayOneShot was given no clip", this);
    return;
  }
  if (!Ready("play a one-shot")) return;
  AudioBackend& b = Audio::Backend();
  uint32_t v = b.NewVoice();
  if (!v) return;
  VoiceParams p;
  Fill(p, volumeScale);
  p.loop = false;  // a one-shot plays once whatever the source's loop flag says
  b.Start(v, *oneShot, 0, p);
  // The scale is kept with the voice so that each frame can combine it with the source's volume at
  // that time.
  oneShots_.emplace_back(v, volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!SameGeneration()) return false;
  AudioBackend& b = Audio::Backend();
  if (main_ && b.IsPlaying(main_)) return true;
  for (auto& [v, scale] : oneShots_)
    if (b.IsPlaying(v)) return true;
  return false;
}

float AudioSource::time() const {
  if (!SameGeneration() || !main_) return 0;
  return Audio::Backend().Offset(main_);
}

void AudioSource::SetTime(float seconds) {
  AudioClip* c = clip.get();
  if (!c || !SameGeneration() || !main_) return;
  AudioBackend& b = Audio::Backend();
  if (!b.IsPlaying(main_)) return;
  VoiceParams p;
  Fill(p, 1);
  // Seeking is a restart at an offset on the same voice, with freshly computed settings.
  b.Start(main_, *c, std::clamp(seconds, 0.0f, c->length()), p);
}

void AudioSource::OnEnabled() {
  AudioSystem::AddSource(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() {
  // Stopping here also frees the one-shots, which no frame update would clean up once the source
  // has left the list.
  Stop();
  AudioSystem::RemoveSource(this);
}

void AudioSource::UpdateVoices() {
  if (!SameGeneration()) return;
  AudioBackend& b = Audio::Backend();
  VoiceParams p;
  if (main_ && b.IsPlaying(main_)) {
    Fill(p, 1);
    b.Set(main_, p);
  }
  for (size_t i = 0; i < oneShots_.size();) {
    auto [v, scale] = oneShots_[i];
    if (!b.IsPlaying(v)) {
      b.FreeVoice(v);
      // Erasing moves the next entry into this index, so the index stays put.
      oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
      continue;
    }
    Fill(p, scale);
    // Fill copies the source's loop flag, so it must be cleared again here, or a one-shot would
    // start looping at its first update.
    p.loop = false;
    b.Set(v, p);
    ++i;
  }
}

// ------------------------------------------------------------------ listener

AudioListener::~AudioListener() { AudioSystem::RemoveListener(this); }
void AudioListener::OnEnabled() { AudioSystem::AddListener(this); }
void AudioListener::OnDisabled() { AudioSystem::RemoveListener(this); }
AudioListener* AudioListener::Active() { return AudioSystem::ActiveListener(); }

}  // namespace engine

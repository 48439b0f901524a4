#pragma once
// A sound emitter on a scene object: one main clip (Play/Stop) plus any number of
// overlapping one-shots (PlayOneShot).
//
// Play restarts the main clip from the beginning; a one-shot never interrupts it. isPlaying
// is true while the main clip or any one-shot still plays; Stop ends them all. Volume,
// pitch, loop and placement changes reach sounds already playing at the next frame's audio
// update. A source that is not active and enabled cannot play (one warning); disabling or
// deactivating it stops it; with playOnAwake it starts its clip each time it is enabled.
//
// spatialBlend 0 is a 2D sound (same loudness everywhere); 1 is placed in the world and heard
// from the active AudioListener, with distance attenuation; values between scale the offset
// from the listener. Pitch below 0.01 is treated as 0.01.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

struct VoiceParams;

class AudioSource : public Behaviour {
  SMK_CLASS(AudioSource, Behaviour)
 public:
  AudioSource() = default;
  ~AudioSource() override;

  Ref<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0: 2D, 1: 3D

  void Play();
  void Stop();
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  bool isPlaying() const;
  // Seconds into the main clip (at pitch 1); 0 when it is not playing.
  float time() const;
  // Moves the main clip's play position (seconds, clamped to the clip).
  void SetTime(float seconds);

  void OnEnabled() override;
  void OnDisabled() override;

  // Once per frame from the audio update: push settings and placement, drop ended one-shots.
  void UpdateVoices();

 private:
  bool Ready(const char* what);
  bool SameGeneration() const;
  void ReleaseVoices();
  void Fill(VoiceParams& p, float gainScale) const;

  uint32_t main_ = 0;
  std::vector<std::pair<uint32_t, float>> oneShots_;  // voice, volume scale
  uint32_t generation_ = 0;
};

}  // namespace engine

#pragma once
// Audio back ends: what plays voices. Engine-internal; game code uses AudioSource.
//
// A voice is one playing sound (a source's main clip or one of its one-shots). Voices start
// from a clip at an offset; the owner pushes gain, pitch, loop and listener-relative position.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
  float gain = 1;
  float pitch = 1;  // > 0
  bool loop = false;
  // Position in the listener's frame (x right, y up, z forward), already scaled by the
  // source's spatial blend: zero for a 2D sound.
  Vec3 relativePosition;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsSilent() const = 0;
  // 0 when no voice can be made (the device's limit).
  virtual uint32_t NewVoice() = 0;
  virtual void FreeVoice(uint32_t voice) = 0;
  virtual void Start(uint32_t voice, const AudioClip& clip, float offsetSeconds, const VoiceParams& p) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual void Set(uint32_t voice, const VoiceParams& p) = 0;
  virtual bool IsPlaying(uint32_t voice) = 0;
  // Seconds into the clip (at pitch 1), 0 when stopped.
  virtual float Offset(uint32_t voice) = 0;
  // Once per frame, with the frame's scaled time.
  virtual void Advance(float deltaSeconds) = 0;
  // The clip is going away: voices playing it stop and its copy is released.
  virtual void ForgetClip(const AudioClip& clip) = 0;
  // The app went to the background (true) or came back (false): every voice holds where it is
  // and goes on from there. A held voice still counts as playing.
  virtual void SetPaused(bool paused) = 0;
};

std::unique_ptr<AudioBackend> MakeSilentBackend();
// Null, with *error set, when the device cannot be opened.
std::unique_ptr<AudioBackend> MakeOpenALBackend(const char* deviceName, std::string* error);

}  // namespace engine

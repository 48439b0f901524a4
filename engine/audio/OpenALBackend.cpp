// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (made when the
// clip is first played, released when the clip goes away).
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// OpenALs without OpenAL Soft's extension header (the browser's, on Web Audio) offer no device
// pause; the name is only needed for the lookup that then finds nothing.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice* device);
#endif

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Owns the device and context given to it and expects the context to be current already, as
// MakeOpenALBackend leaves it. Callers see ids from a private counter instead of OpenAL source
// names, and an id that is not in the map is ignored.
class OpenALBackend final : public AudioBackend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  // The order matters: sources go before buffers, because an attached buffer cannot be deleted,
  // and the context must stop being current before it is destroyed, which in turn comes before
  // closing the device.
  ~OpenALBackend() override {
    alcMakeContextCurrent(context_);
    for (auto& [id, v] : voices_) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* Name() const override { return "openal"; }
  bool IsSilent() const override { return false; }

  uint32_t NewVoice() override {
    ALuint src = 0;
    // Clears any earlier error, so the check below speaks only for this call.
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedVoices_) Log::Warning("Audio: the sound device has no more voices; some sounds are dropped");
      warnedVoices_ = true;
      return 0;
    }
    // Positions are always given relative to the listener (see VoiceParams).
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    uint32_t id = next_++;
    voices_[id] = Voice{src, 0};
    return id;
  }

  void FreeVoice(uint32_t v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }

  void Start(uint32_t v, const AudioClip& clip, float offset, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    ALuint buf = BufferFor(clip);
    ALuint src = it->second.source;
    // OpenAL refuses to change the buffer of a source that is playing, so it is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
    // For an empty or refused clip the buffer is 0: the line above has then detached the old
    // sound, and the voice stays silent instead of replaying it.
    it->second.clipKey = buf ? clip.handle().ToId() : 0;
    if (!buf) return;
    Apply(src, p);
    // Set after the buffer is attached, since the offset refers to that buffer, and before
    // playing, so the start of the clip is not heard.
    alSourcef(src, AL_SEC_OFFSET, offset);
    alSourcePlay(src);
  }

  void Stop(uint32_t v) override {
    if (auto it = voices_.find(v); it != voices_.end()) alSourceStop(it->second.source);
  }

  void Set(uint32_t v, const VoiceParams& p) override {
    if (auto it = voices_.find(v); it != voices_.end()) Apply(it->second.source, p);
  }

  bool IsPlaying(uint32_t v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A paused source counts as playing only while the back end is held. Without this, the frame
    // update in AudioSource would take held one-shots for finished and free them.
    return state == AL_PLAYING || (paused_ && state == AL_PAUSED);
  }

  float Offset(uint32_t v) override {
    auto it = voices_.find(v);
    if (it == voices_.end() || !IsPlaying(v)) return 0;
    ALfloat sec = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &sec);
    return sec;
  }

  void Advance(float) override {}  // the device keeps its own time

  // OpenAL Soft stops the whole device (its mixer thread sleeps); elsewhere each playing source
  // is paused and resumed.
  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
      auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
          alcGetProcAddress(device_, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
      // If the function cannot be found, control falls through to pausing source by source.
      if (fn) {
        fn(device_);
        return;
      }
    }
    for (auto& [id, v] : voices_) {
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(v.source);
      // Sources are paused nowhere else, so each one found paused here was held by an earlier call
      // and can be resumed.
      if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
  }

  void ForgetClip(const AudioClip& clip) override {
    int64_t key = clip.handle().ToId();
    auto b = buffers_.find(key);
    // No buffer means the clip has not been played here, or was refused, so no voice can be using
    // it.
    if (b == buffers_.end()) return;
    // A buffer still attached to a source cannot be deleted: detach it everywhere first.
    for (auto& [id, v] : voices_)
      if (v.clipKey == key) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clipKey = 0;
      }
    alDeleteBuffers(1, &b->second.buffer);
    buffers_.erase(b);
  }

 private:
  struct Voice {
    ALuint source;
    int64_t clipKey;  // handle id of the clip whose buffer is attached, 0 for none
  };
  struct Buffer {
    ALuint buffer;
  };

  // Used by both Start and Set, so a new voice and a running one follow the same rules. A sound 3
  // units ahead arrives with z 3 and is passed on as -3, which is in front of OpenAL's listener.
  static void Apply(ALuint src, const VoiceParams& p) {
    alSourcef(src, AL_GAIN, p.gain);
    alSourcef(src, AL_PITCH, p.pitch);
    alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Ours is left-handed with +z forward; OpenAL's listener looks down -z.
    alSource3f(src, AL_POSITION, p.relativePosition.x, p.relativePosition.y, -p.relativePosition.z);
  }

  ALuint BufferFor(const AudioClip& clip) {
    int64_t key = clip.handle().ToId();
    // All voices playing a clip share one buffer, filled once. Changed samples are therefore heard
    // only after ForgetClip has dropped the old buffer, which AudioClip::SetData sees to.
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.buffer;
    if (clip.frames() == 0) return 0;
    ALuint buf = 0;
    alGetError();
    alGenBuffers(1, &buf);
    const auto& s = clip.samples();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(buf, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip.frequency());
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
      Log::Error("Audio: the sound device refused clip \"" + clip.name() + "\" (OpenAL error " + std::to_string(err) +
                 ")");
      // A refused clip is not remembered, so each later attempt to play it tries again and logs
      // again.
      alDeleteBuffers(1, &buf);
      return 0;
    }
    buffers_[key] = Buffer{buf};
    return buf;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<uint32_t, Voice> voices_;
  bool paused_ = false;
  std::unordered_map<int64_t, Buffer> buffers_;
  uint32_t next_ = 1;
  bool warnedVoices_ = false;
};

}  // namespace

// A null device name asks OpenAL for the default device. Each failure path releases what was
// opened so far, the context before the device, so the caller gets either a complete back end or
// nothing to clean up.
std::unique_ptr<AudioBackend> MakeOpenALBackend(const char* deviceName, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    if (error) *error = deviceName ? std::string("cannot open \"") + deviceName + "\"" : "cannot open the default device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (error) *error = "cannot create a context on the device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // Needs the current context set just above. Sources keep OpenAL's default reference distance and
  // rolloff of 1, so a sound is at full gain up to distance 1 and at a quarter at distance 4. A 2D
  // sound sits at distance 0 and is not weakened.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace engine

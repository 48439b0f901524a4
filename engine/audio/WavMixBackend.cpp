/*
 * Mixes every playing voice in software into a 16-bit stereo WAV file, so a run without a sound
 * device can still be listened to. Advance turns each frame's elapsed time into a number of output
 * frames, and Mix resamples, pans and sums the voices and appends the result. The header holds the
 * data size, which is unknown until the end, so WriteHeader goes back to rewrite it during the run
 * and once more on destruction. Voices keep plain pointers to their clips, so ForgetClip has to
 * run before a clip is destroyed.
 */
#include "engine/audio/WavMixBackend.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kHeaderBytes = 44;

// Writes the low byte first whatever the host's byte order, as WAV header fields require.
void PutU16(std::ostream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void PutU32(std::ostream& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v & 0xffff));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

class WavMixBackend final : public AudioBackend {
 public:
  // The first header reserves the 44 bytes that the samples follow; its data size is still zero.
  explicit WavMixBackend(std::ofstream out) : out_(std::move(out)) { WriteHeader(); }
  ~WavMixBackend() override {
    WriteHeader();
    out_.flush();
  }

  const char* Name() const override { return "wav"; }
  bool IsSilent() const override { return true; }  // nothing reaches a device

  // Ids start at 1 because 0 means "no voice" to callers.
  uint32_t NewVoice() override {
    const uint32_t id = next_++;
    voices_[id] = Voice{};
    return id;
  }
  void FreeVoice(uint32_t v) override { voices_.erase(v); }

  void Start(uint32_t v, const AudioClip& clip, float offset, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    Voice& s = it->second;
    s.clip = &clip;
    s.params = p;
    const double frames = static_cast<double>(clip.frames());
    // The position counts the clip's own sample frames, not output frames: 0.5 s into a 22050 Hz
    // clip is 11025. An offset at or past the end starts a looping voice from the beginning and
    // leaves any other voice stopped.
    s.position = std::clamp<double>(static_cast<double>(offset) * clip.frequency(), 0.0, frames);
    s.playing = frames > 0 && (s.position < frames || p.loop);
    if (s.playing && s.position >= frames) s.position = 0;
  }
  void Stop(uint32_t v) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.playing = false;
  }
  void Set(uint32_t v, const VoiceParams& p) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.params = p;
  }
  bool IsPlaying(uint32_t v) override {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing;
  }
  float Offset(uint32_t v) override {
    auto it = voices_.find(v);
    if (it == voices_.end() || !it->second.playing || !it->second.clip) return 0;
    return static_cast<float>(it->second.position / it->second.clip->frequency());
  }
  void SetPaused(bool paused) override { paused_ = paused; }
  void ForgetClip(const AudioClip& clip) override {
    for (auto& [id, s] : voices_)
      if (s.clip == &clip) s.playing = false, s.clip = nullptr;
  }

  // The frame's real time becomes sound; the scaled time handed in is not what a device hears.
  void Advance(float) override {
    due_ += static_cast<double>(Time::unscaledDeltaTime) * kRate;
    // Only whole frames are written and the fraction is carried, so rounding never builds up into
    // drift: a frame of 1/144 s owes 306.25, writes 306 and keeps 0.25.
    const auto n = static_cast<size_t>(due_);
    if (n == 0) return;
    due_ -= static_cast<double>(n);
    Mix(n);
    // About every two seconds of sound, so a run that ends abruptly leaves a header that covers
    // most of the data.
    if (written_ - lastHeaderAt_ >= 2u * kRate) WriteHeader();
  }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;  // in the clip's sample frames
    VoiceParams params;
    bool playing = false;
  };

  // Left and right gains of a voice: its gain, the device's distance attenuation and a balance.
  static void Gains(const VoiceParams& p, float& left, float& right) {
    left = right = p.gain;
    const Vec3& r = p.relativePosition;
    const float d = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Zero distance is a 2D sound, or one exactly at the listener: full gain on both sides, and no
    // division by zero below.
    if (d <= 0) return;
    // No attenuation within one unit, then 1/d. With gain 1 at (3, 0, 4), d is 5, attenuation 0.2
    // and pan 0.6, giving left 0.08 and right 0.2.
    const float attenuation = 1.0f / std::max(d, 1.0f);
    const float pan = std::clamp(r.x / d, -1.0f, 1.0f);
    left = p.gain * attenuation * (pan > 0 ? 1 - pan : 1);
    right = p.gain * attenuation * (pan < 0 ? 1 + pan : 1);
  }

  void Mix(size_t frames) {
    mix_.assign(frames * kChannels, 0.0f);
    // While paused, silence is still written and positions stay put, so the file keeps pace with
    // real time.
    if (!paused_) {
      for (auto& [id, s] : voices_) {
        if (!s.playing || !s.clip) continue;
        const AudioClip& c = *s.clip;
        const std::vector<int16_t>& data = c.samples();
        const size_t count = c.frames();
        const int ch = c.channels();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 advances 0.5. The floor on
        // pitch keeps the position moving forward.
        const double step = static_cast<double>(c.frequency()) * std::max(s.params.pitch, 0.01f) / kRate;
        float gl = 0, gr = 0;
        Gains(s.params, gl, gr);
        for (size_t i = 0; i < frames && s.playing; ++i) {
          const auto at = static_cast<size_t>(s.position);
          const float f = static_cast<float>(s.position - static_cast<double>(at));
          // Linear between this sample frame and the next (the first again when looping).
          const size_t next = at + 1 < count ? at + 1 : (s.params.loop ? 0 : at);
          // For mono, ch - 1 is 0, so both sides read the same sample.
          const float l0 = data[at * ch], l1 = data[next * ch];
          const float r0 = data[at * ch + ch - 1], r1 = data[next * ch + ch - 1];
          mix_[i * 2] += (l0 + (l1 - l0) * f) * gl;
          mix_[i * 2 + 1] += (r0 + (r1 - r0) * f) * gr;
          s.position += step;
          if (s.position < static_cast<double>(count)) continue;
          // The remainder keeps the fractional position across the seam, and copes with a step
          // longer than the whole clip.
          if (s.params.loop) s.position = std::fmod(s.position, static_cast<double>(count));
          else s.playing = false, s.position = 0;
        }
      }
    }
    pcm_.resize(mix_.size());
    // Voices are summed as floats and limited only here, since a loud sum would not fit in 16
    // bits.
    for (size_t i = 0; i < mix_.size(); ++i)
      pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -32768.0f, 32767.0f)));
    // Little-endian hosts write the samples as they are (every platform the game targets).
    out_.write(reinterpret_cast<const char*>(pcm_.data()), static_cast<std::streamsize>(pcm_.size() * 2));
    written_ += frames;
  }

  void WriteHeader() {
    const uint64_t dataBytes = written_ * kChannels * 2;
    // Capped so that adding 36 below cannot overflow the 32-bit size field.
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, 0xFFFFFFFFu - kHeaderBytes));
    const std::streampos end = out_.tellp();
    out_.seekp(0);
    out_.write("RIFF", 4);
    PutU32(out_, 36 + size);
    out_.write("WAVEfmt ", 8);
    PutU32(out_, 16);
    PutU16(out_, 1);  // PCM
    PutU16(out_, kChannels);
    PutU32(out_, kRate);
    PutU32(out_, kRate * kChannels * 2);
    PutU16(out_, kChannels * 2);
    PutU16(out_, 16);
    out_.write("data", 4);
    PutU32(out_, size);
    // Returns to the end of the samples; on the first call the position is already right, just
    // after the header.
    if (end > kHeaderBytes) out_.seekp(end);
    out_.flush();
    lastHeaderAt_ = written_;
    if (!out_ && !warned_) {
      warned_ = true;
      Log::Error("Audio: writing the sound file failed; it is incomplete");
    }
  }

  std::ofstream out_;
  std::unordered_map<uint32_t, Voice> voices_;
  uint32_t next_ = 1;
  bool paused_ = false;
  double due_ = 0;  // output frames owed to the file, with the fraction carried over
  uint64_t written_ = 0, lastHeaderAt_ = 0;
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeWavMixBackend(const std::filesystem::path& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return nullptr;
  }
  return std::make_unique<WavMixBackend>(std::move(out));
}

bool Audio::MixToFile(const std::filesystem::path& file, std::string* error) {
  auto backend = MakeWavMixBackend(file, error);
  if (!backend) return false;
  UseBackend(std::move(backend));
  return true;
}

}  // namespace engine

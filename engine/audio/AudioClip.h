#pragma once
// A sound: 16-bit PCM samples, mono or stereo, at a sample rate.
//
// Loaded from .wav resources ("Sounds/Win" -> Sounds/Win.wav): PCM 8, 16, 24 or 32 bit and
// 32/64-bit float, mono or stereo; everything is converted to 16 bit on load. A file that is
// not a readable WAV (wrong header, missing chunks, more than two channels, a compressed
// format) loads as none with one error naming the file and the reason.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
  SMK_CLASS(AudioClip, Asset)
 public:
  AudioClip() = default;
  ~AudioClip() override;  // the audio back end drops its copy; sources playing it stop

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel).
  size_t frames() const { return channels_ ? samples_.size() / channels_ : 0; }
  // Seconds at pitch 1.
  float length() const { return frequency_ ? static_cast<float>(static_cast<double>(frames()) / frequency_) : 0.0f; }
  // Interleaved, frames() * channels() values.
  const std::vector<int16_t>& samples() const { return samples_; }

  // Replaces the sound. False (and nothing changes) for channels outside 1..2, a frequency
  // that is not positive, or a sample count that is not a whole number of frames.
  bool SetData(int channels, int frequency, std::vector<int16_t> interleaved);

  // Parses a WAV file held in memory; null and *error set on failure.
  static std::unique_ptr<AudioClip> FromWav(std::string_view bytes, std::string* error = nullptr);
  // Reads and parses a WAV file; null and *error set on failure.
  static std::unique_ptr<AudioClip> LoadWavFile(const std::filesystem::path& file, std::string* error = nullptr);

 private:
  int channels_ = 0;
  int frequency_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace engine

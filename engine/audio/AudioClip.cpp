/*
 * Turns WAV bytes into interleaved 16-bit samples and makes that conversion the resource loader
 * for ".wav" files. LoadWavFile reads the file whole and hands it to FromWav, which walks the
 * chunks, checks the format and converts sample by sample. On failure the reason travels back
 * through the error string, and the loader logs it with the file name. A clip that is destroyed or
 * given new samples first tells the back end to forget it, because the back end may hold a copy.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

SMK_REGISTER(AudioClip, "Engine.AudioClip") {}

AudioClip::~AudioClip() { Audio::Backend().ForgetClip(*this); }

bool AudioClip::SetData(int channels, int frequency, std::vector<int16_t> interleaved) {
  // The channel test must come before the remainder, or zero channels would divide by zero. Seven
  // samples in stereo are refused; an empty vector passes and gives a clip of length 0.
  if (channels < 1 || channels > 2 || frequency <= 0 || interleaved.size() % channels != 0) return false;
  // Sources playing the old sound would keep reading the old buffer; stop them cleanly.
  Audio::Backend().ForgetClip(*this);
  channels_ = channels;
  frequency_ = frequency;
  samples_ = std::move(interleaved);
  return true;
}

namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t FromFloat(double v) {
  // NaN is caught first because clamping would let it through and it has no integer value to round
  // to.
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0, 1.0);
  // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
  // 16384.
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string* error) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // The length test comes first so that the comparisons never read past a short input.
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    Fail(error, "not a RIFF/WAVE file");
    return nullptr;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // Chunks: id, size, body padded to an even length. Sizes are not trusted past the end.
  for (size_t pos = 12; pos + 8 <= n;) {
    const unsigned char* id = d + pos;
    size_t size = U32(d + pos + 4);
    size_t body = pos + 8;
    // Cannot wrap below zero, since the loop condition guarantees that the 8 header bytes fit.
    size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 16 of the body, so both the stated size and the
      // bytes present must cover them.
      if (size < 16 || size > avail) {
        Fail(error, "format chunk is cut short");
        return nullptr;
      }
      const unsigned char* f = d + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible) {
        if (size < 40) {
          Fail(error, "extensible format chunk is cut short");
          return nullptr;
        }
        format = U16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) {
        Fail(error, "data chunk before the format chunk");
        return nullptr;
      }
      data = d + body;
      dataSize = std::min(size, avail);  // writers that never fixed the size up, or a cut file
      break;
    }
    // An unknown chunk that claims more than is left ends the walk. This also bounds the next
    // position to at most one past the end.
    if (size > avail) break;
    // The size field leaves out the pad byte, so a chunk of 5 bytes moves the position on by 6.
    pos = body + size + (size & 1);
  }
  if (!haveFormat) {
    Fail(error, "no format chunk");
    return nullptr;
  }
  if (!data) {
    Fail(error, "no data chunk");
    return nullptr;
  }
  if (channels < 1 || channels > 2) {
    Fail(error, "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)");
    return nullptr;
  }
  if (rate == 0) {
    Fail(error, "sample rate is zero");
    return nullptr;
  }
  // By now an extensible format has been replaced by its sub-format, so these two tests cover both
  // ways of writing the header.
  const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
  if (!pcm && !flt) {
    Fail(error, "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits); PCM 8/16/24/32 bit or 32/64-bit float only");
    return nullptr;
  }
  const size_t bytesPerSample = bits / 8;
  const size_t frameBytes = bytesPerSample * channels;
  // A zero block size is tolerated; any other value must match tightly packed samples. Stereo
  // 16-bit needs 4, and mono 24-bit stored in 4-byte slots is refused because the loop below steps
  // by 3.
  if (blockAlign != 0 && blockAlign != frameBytes) {
    Fail(error, "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(frameBytes));
    return nullptr;
  }
  // Only whole frames count: 10 bytes of 16-bit stereo give 2 frames, so 4 samples, and the last 2
  // bytes are dropped.
  const size_t count = (dataSize / frameBytes) * channels;
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * bytesPerSample;
    if (flt) {
      if (bits == 32) {
        float v;
        // Copied rather than cast, because the data may start at an address that is not aligned
        // for a float.
        std::memcpy(&v, s, 4);
        out[i] = FromFloat(v);
      } else {
        double v;
        std::memcpy(&v, s, 8);
        out[i] = FromFloat(v);
      }
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with 128 as silence: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      out[i] = static_cast<int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else {
      // Little-endian signed: the top two bytes are the 16-bit sample.
      out[i] = static_cast<int16_t>(U16(s + bytesPerSample - 2));
    }
  }
  auto clip = std::make_unique<AudioClip>();
  clip->channels_ = channels;
  // Capped so that a huge unsigned rate cannot turn negative as an int.
  clip->frequency_ = static_cast<int>(std::min<uint32_t>(rate, 1u << 30));
  clip->samples_ = std::move(out);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWavFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, "cannot be read");
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(bytes, error);
}

namespace {

// The constant exists for the side effect of its initializer, which registers the loader during
// static initialization.
[[maybe_unused]] const bool kWavLoader = [] {
  Resources::RegisterLoader(".wav", AudioClip::StaticClass(),
                            [](const std::filesystem::path& file, const std::string& name) -> std::unique_ptr<Object> {
                              std::string why;
                              auto clip = AudioClip::LoadWavFile(file, &why);
                              if (!clip) {
                                Log::Error("AudioClip: " + file.string() + ": " + why);
                                return nullptr;
                              }
                              // The clip is named after the file without folder or ending, so
                              // Sounds/Win.wav becomes "Win".
                              clip->SetName(file.stem().string());
                              return clip;
                            });
  return true;
}();

}  // namespace

}  // namespace engine

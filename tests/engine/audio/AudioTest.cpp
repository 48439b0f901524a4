#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// OpenAL Soft's "null" driver: a device that plays to nowhere, so the OpenAL back end can run
// on machines without sound hardware. Must be set before the library's first call.
[[maybe_unused]] const int kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0);

constexpr float kDt = 0.25f;  // exact in binary: elapsed times compare exactly

std::unique_ptr<AudioClip> Clip(float seconds, int channels = 1, int rate = 8000) {
  auto c = std::make_unique<AudioClip>();
  EXPECT_TRUE(c->SetData(channels, rate, std::vector<int16_t>(static_cast<size_t>(seconds * rate) * channels)));
  return c;
}

// A WAV file in memory: format tag, channels, rate, bits, raw sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  auto u16 = [](std::string& s, uint16_t v) { s.append({char(v & 0xff), char(v >> 8)}); };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, static_cast<uint16_t>(v & 0xffff));
    u16(s, static_cast<uint16_t>(v >> 16));
  };
  std::string fmt;
  u16(fmt, format);
  u16(fmt, channels);
  u32(fmt, rate);
  u32(fmt, rate * channels * bits / 8);
  u16(fmt, static_cast<uint16_t>(channels * bits / 8));
  u16(fmt, bits);
  std::string out = "RIFF";
  u32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + 4 + 8 + data.size()));
  out += "WAVE";
  out += "fmt ";
  u32(out, static_cast<uint32_t>(fmt.size()));
  out += fmt;
  out += "LIST";  // an unrelated chunk before the data, as many writers add
  u32(out, 4);
  out += "INFO";
  out += "data";
  u32(out, static_cast<uint32_t>(data.size()));
  out += data;
  return out;
}
template <class T>
std::string Bytes(std::initializer_list<T> v) {
  std::string s(v.size() * sizeof(T), '\0');
  std::memcpy(s.data(), v.begin(), s.size());
  return s;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Audio::Init(true);
  }
  void TearDown() override {
    World::Get().Reset();
    Audio::SetPaused(false);
    Audio::Init(true);
  }
  AudioSource* NewSource(const char* name = "source") {
    return SceneObject::Create(name)->AddComponent<AudioSource>();
  }
  // Frames until the source stops (capped).
  static int FramesPlaying(AudioSource* s, int cap = 100) {
    int n = 0;
    while (s->isPlaying() && n < cap) {
      World::Get().Frame(kDt);
      ++n;
    }
    return n;
  }
};

// Silent sources play for the clip's length divided by the pitch, counted from the frame
// after the one that started them; a looping one keeps going.
TEST_F(AudioTest, SilentSourcePlaysForLengthOverPitch) {
  auto clip = Clip(1.0f);
  struct Case {
    float pitch;
    bool loop;
    int frames;  // frames of kDt until it stops; 0: never stops
  } cases[] = {{1, false, 4}, {2, false, 2}, {0.5f, false, 8}, {1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
    AudioSource* s = NewSource();
    s->clip = clip.get();
    s->pitch = c.pitch;
    s->loop = c.loop;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    World::Get().Frame(kDt);
    EXPECT_FLOAT_EQ(s->time(), kDt * c.pitch);
    int frames = 1 + FramesPlaying(s, 40);
    EXPECT_EQ(frames, c.frames ? c.frames : 41);
    if (c.loop) {
      EXPECT_LT(s->time(), 1.0f);
      s->Stop();
      EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_EQ(s->time(), 0.0f);
  }
}

// While the app is in the background every sound holds its place and still counts as playing;
// it goes on from there when the app comes back. A back end installed meanwhile starts held.
TEST_F(AudioTest, PausedSoundsHoldTheirPlaceAndGoOn) {
  auto clip = Clip(1.0f);
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->Play();
  World::Get().Frame(kDt);
  Audio::SetPaused(true);
  EXPECT_TRUE(Audio::paused());
  for (int i = 0; i < 10; ++i) World::Get().Frame(kDt);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), kDt);
  Audio::SetPaused(false);
  EXPECT_EQ(FramesPlaying(s), 3) << "the rest of the clip (0.75 s), no more";

  Audio::SetPaused(true);
  Audio::Init(false);
  if (!Audio::IsSilent()) {
    auto longClip = Clip(2.0f, 1, 22050);
    AudioSource* a = NewSource("device");
    a->clip = longClip.get();
    a->Play();
    EXPECT_TRUE(a->isPlaying()) << "held from the start, but playing";
    Audio::SetPaused(false);
    EXPECT_TRUE(a->isPlaying());
    Audio::SetPaused(true);
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
  }
  Audio::SetPaused(false);
  Audio::Init(true);
}

TEST_F(AudioTest, PlayRestartsAndDisablingStops) {
  auto clip = Clip(1.0f);
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->Play();
  World::Get().Frame(kDt);
  World::Get().Frame(kDt);
  s->Play();  // from the start again: a full second more
  EXPECT_EQ(FramesPlaying(s), 4);

  s->Play();
  s->sceneObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  LogCapture log;
  s->Play();  // not active: refused
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning, "not active"), 1);

  // playOnAwake starts the clip when the source is enabled again.
  s->playOnAwake = true;
  s->sceneObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

// One-shots overlap each other and the main clip; isPlaying covers them all; Stop ends all.
TEST_F(AudioTest, PlayOneShotOverlapsAndNeverInterrupts) {
  auto main = Clip(1.0f), shot = Clip(0.5f);
  AudioSource* s = NewSource();
  s->PlayOneShot(shot.get(), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  World::Get().Frame(kDt);
  s->PlayOneShot(shot.get());  // ends one frame after the first
  EXPECT_EQ(FramesPlaying(s), 2);

  s->clip = main.get();
  s->loop = true;  // one-shots ignore the loop flag
  s->Play();
  World::Get().Frame(kDt);
  s->PlayOneShot(shot.get());
  World::Get().Frame(kDt);
  EXPECT_FLOAT_EQ(s->time(), 2 * kDt);  // the main clip went on
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  s->loop = false;
  s->clip = nullptr;
  LogCapture log;
  s->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no clip"), 1);
  s->Play();  // no clip: nothing plays
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipGoneStopsItsSources) {
  auto clip = Clip(1.0f);
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->Play();
  clip.reset();
  EXPECT_FALSE(s->isPlaying());
}

// What a source pushes to the back end: gains, pitch and listener-relative positions.
class RecordingBackend final : public AudioBackend {
 public:
  std::map<uint32_t, VoiceParams>* last;
  explicit RecordingBackend(std::map<uint32_t, VoiceParams>* out) : last(out) {}
  const char* Name() const override { return "recording"; }
  bool IsSilent() const override { return true; }
  uint32_t NewVoice() override { return next_++; }
  void FreeVoice(uint32_t) override {}
  void Start(uint32_t v, const AudioClip&, float, const VoiceParams& p) override { (*last)[v] = p; }
  void Stop(uint32_t) override {}
  void Set(uint32_t v, const VoiceParams& p) override { (*last)[v] = p; }
  bool IsPlaying(uint32_t) override { return true; }
  float Offset(uint32_t) override { return 0; }
  void Advance(float) override {}
  void ForgetClip(const AudioClip&) override {}
  void SetPaused(bool) override {}

 private:
  uint32_t next_ = 1;
};

TEST_F(AudioTest, SourcesAreHeardFromTheActiveListener) {
  std::map<uint32_t, VoiceParams> pushed;
  Audio::UseBackend(std::make_unique<RecordingBackend>(&pushed));
  auto clip = Clip(1.0f);
  auto* ears = SceneObject::Create("camera")->AddComponent<AudioListener>();
  ears->transform()->SetPosition({0, 0, 10});
  ears->transform()->SetRotation(Quat::Euler({0, 90, 0}));  // facing +x
  EXPECT_EQ(AudioListener::Active(), ears);
  struct Case {
    float blend;
    Vec3 expected;
  } cases[] = {{0, {0, 0, 0}}, {1, {0, 2, 5}}, {0.5f, {0, 1, 2.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    AudioSource* s = NewSource();
    s->transform()->SetPosition({5, 2, 10});  // 5 ahead of the listener, 2 above
    s->clip = clip.get();
    s->spatialBlend = c.blend;
    s->volume = 3;  // clamped to 1
    s->pitch = -1;  // clamped to the minimum
    s->Play();
    uint32_t v = pushed.rbegin()->first;
    World::Get().Frame(kDt);
    const VoiceParams& p = pushed[v];
    EXPECT_NEAR(p.relativePosition.x, c.expected.x, 1e-4);
    EXPECT_NEAR(p.relativePosition.y, c.expected.y, 1e-4);
    EXPECT_NEAR(p.relativePosition.z, c.expected.z, 1e-4);
    EXPECT_EQ(p.gain, 1.0f);
    EXPECT_FLOAT_EQ(p.pitch, 0.01f);
  }
  // The source moves: the next frame's update carries the new place.
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->spatialBlend = 1;
  s->Play();
  uint32_t v = pushed.rbegin()->first;
  s->transform()->SetPosition({0, 0, 13});  // 3 to the listener's left
  World::Get().Frame(kDt);
  EXPECT_NEAR(pushed[v].relativePosition.x, -3, 1e-4);
  EXPECT_NEAR(pushed[v].relativePosition.z, 0, 1e-4);
}

TEST_F(AudioTest, WavFilesParseInEveryEncoding) {
  struct Case {
    const char* name;
    std::string file;
    int channels, frames;
    std::vector<int16_t> samples;
  } cases[] = {
      {"16-bit mono", Wav(1, 1, 8000, 16, Bytes<int16_t>({0, 1000, -1000, 32767})), 1, 4, {0, 1000, -1000, 32767}},
      {"8-bit stereo", Wav(1, 2, 8000, 8, Bytes<uint8_t>({128, 255, 0, 192})), 2, 2, {0, 32512, -32768, 16384}},
      {"float stereo", Wav(3, 2, 8000, 32, Bytes<float>({0.0f, 1.0f, -1.0f, 2.0f})), 2, 2, {0, 32767, -32767, 32767}},
      {"24-bit mono", Wav(1, 1, 8000, 24, std::string("\x00\x00\x40\xff\xff\xff", 6)), 1, 2, {16384, -1}},
      {"odd trailing byte", Wav(1, 1, 8000, 16, std::string("\x10\x00\x20", 3)), 1, 1, {16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    auto clip = AudioClip::FromWav(c.file, &err);
    ASSERT_NE(clip, nullptr) << err;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(static_cast<int>(clip->frames()), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), c.frames / 8000.0f);
    EXPECT_EQ(clip->samples(), c.samples);
  }
  struct Bad {
    const char* name;
    std::string file;
    const char* reason;
  } bad[] = {
      {"not a wav", "hello, this is text", "RIFF"},
      {"three channels", Wav(1, 3, 8000, 16, std::string(12, '\0')), "channel"},
      {"compressed", Wav(2, 1, 8000, 4, std::string(8, '\0')), "unsupported encoding"},
      {"no data", Wav(1, 1, 8000, 16, "").substr(0, 36), "no data"},
      {"zero rate", Wav(1, 1, 0, 16, std::string(4, '\0')), "rate"},
      {"cut header", std::string("RIFF\x10\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22), "cut short"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    std::string err;
    EXPECT_EQ(AudioClip::FromWav(b.file, &err), nullptr);
    EXPECT_NE(err.find(b.reason), std::string::npos) << err;
  }
}

TEST_F(AudioTest, WavResourcesLoadByName) {
  std::string tmpl = (fs::temp_directory_path() / "smk-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path root = tmpl;
  fs::create_directories(root / "Sounds");
  std::ofstream(root / "Sounds" / "Beep.wav", std::ios::binary) << Wav(1, 1, 4000, 16, std::string(4000 * 2, '\0'));
  std::ofstream(root / "Sounds" / "Broken.wav", std::ios::binary) << "not audio";
  fs::path oldRoot = Resources::Root();
  Resources::SetRoot(root);

  AudioClip* beep = Resources::Load<AudioClip>("Sounds/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_FLOAT_EQ(beep->length(), 1.0f);
  EXPECT_EQ(beep->resourceName(), "Sounds/Beep");
  LogCapture log;
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
  EXPECT_GE(log.Count(LogLevel::Error, "Broken.wav"), 1);

  Resources::SetRoot(oldRoot);
  fs::remove_all(root);
}

// No sound device: silent back end, one log line, and sources still keep time.
TEST_F(AudioTest, MissingDeviceFallsBackToSilentWithOneLine) {
  LogCapture log;
  Audio::Init(false, "smackaroo: no such device");
  EXPECT_TRUE(Audio::IsSilent());
  auto clip = Clip(0.5f);
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->Play();
  EXPECT_EQ(FramesPlaying(s), 2);
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no sound device"), 1);
}

// With a device (OpenAL Soft's null output), sources play through OpenAL.
TEST_F(AudioTest, OpenALDevicePlaysAndStops) {
  Audio::Init(false);
  if (Audio::IsSilent()) GTEST_SKIP() << "no OpenAL device available";
  EXPECT_STREQ(Audio::BackendName(), "openal");
  auto clip = Clip(2.0f, 2, 22050);
  AudioSource* s = NewSource();
  s->clip = clip.get();
  s->spatialBlend = 1;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(clip.get(), 0.5f);
  World::Get().Frame(kDt);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  clip.reset();  // its buffer is released while a source holds it
  EXPECT_FALSE(s->isPlaying());
  Audio::Shutdown();
  EXPECT_TRUE(Audio::IsSilent());
}

}  // namespace

// The WAV mix: what lands in the file is each clip's own samples at the source's volume and
// pitch, starting at the frame the sound started, in real time (a slowed game does not slow
// its sounds), with silence while the app is in the background.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr float kDt = 0.25f;  // 11025 output samples per frame, exactly

class WavMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    file = fs::temp_directory_path() / ("wavmix-" + std::to_string(getpid()) + ".wav");
    std::string error;
    ASSERT_TRUE(Audio::MixToFile(file, &error)) << error;
  }
  void TearDown() override {
    World::Get().Reset();
    Time::timeScale = 1;
    Audio::SetPaused(false);
    Audio::Init(true);
    fs::remove(file);
  }
  // Ends the mix and reads the file back.
  std::unique_ptr<AudioClip> Finish() {
    Audio::Init(true);
    std::string error;
    auto wav = AudioClip::LoadWavFile(file, &error);
    EXPECT_TRUE(wav) << error;
    return wav;
  }
  AudioSource* NewSource(AudioClip* clip, float volume, float pitch) {
    auto* s = SceneObject::Create("source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->volume = volume;
    s->pitch = pitch;
    return s;
  }
  fs::path file;
};

// A ramp 0, step, 2 step, ... at 22050 Hz: every output sample says where in the clip it was read.
std::unique_ptr<AudioClip> Ramp(size_t frames, int step) {
  std::vector<int16_t> v(frames);
  for (size_t i = 0; i < frames; ++i) v[i] = static_cast<int16_t>(i * static_cast<size_t>(step));
  auto c = std::make_unique<AudioClip>();
  EXPECT_TRUE(c->SetData(1, 22050, std::move(v)));
  return c;
}

TEST_F(WavMixTest, ClipsPlayAtTheirVolumeAndPitchFromTheFrameTheyStart) {
  auto ramp = Ramp(300, 100);
  struct Case {
    float volume, pitch;
    int frame;  // the frame (1-based) it starts in
  } cases[] = {{1, 1, 1}, {0.5f, 1, 2}, {1, 2, 3}, {0.25f, 0.5f, 4}};
  std::vector<AudioSource*> sources;
  for (const Case& c : cases) sources.push_back(NewSource(ramp.get(), c.volume, c.pitch));
  for (int f = 1; f <= 5; ++f) {
    for (size_t i = 0; i < std::size(cases); ++i)
      if (cases[i].frame == f) sources[i]->Play();
    World::Get().Frame(kDt);
  }
  auto wav = Finish();
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->frequency(), kRate);
  EXPECT_EQ(wav->channels(), 2);
  ASSERT_EQ(wav->frames(), static_cast<size_t>(5 * kDt * kRate));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
    const size_t start = static_cast<size_t>((c.frame - 1) * kDt * kRate);
    // 22050 Hz read at 44100 Hz: half a clip sample per output sample, times the pitch.
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{100}}) {
      const float expected = 100.0f * 0.5f * c.pitch * static_cast<float>(i) * c.volume;
      EXPECT_NEAR(wav->samples()[(start + i) * 2], expected, 1.0f) << "sample " << i;
      EXPECT_NEAR(wav->samples()[(start + i) * 2 + 1], expected, 1.0f) << "a 2D sound is the same on both sides";
    }
    // The clip ends after 300 / (22050 * pitch) s: silence from there (nothing else overlaps it).
    const size_t end = start + static_cast<size_t>(300 * 2 / c.pitch);
    EXPECT_EQ(wav->samples()[(end + 2) * 2], 0);
  }
}

// Slow motion slows the game, not the sounds: a frame's real time is what lands in the file.
// In the background the file goes on with silence and the sound goes on afterwards.
TEST_F(WavMixTest, RealTimeAndSilenceInTheBackground) {
  auto ramp = Ramp(30000, 1);  // 1.36 s
  AudioSource* s = NewSource(ramp.get(), 1, 1);
  Time::timeScale = 0.25f;
  s->Play();
  World::Get().Frame(kDt);  // 0 .. 0.25 s
  Audio::SetPaused(true);
  World::Get().Frame(kDt);  // 0.25 .. 0.5 s: held
  Audio::SetPaused(false);
  World::Get().Frame(kDt);  // 0.5 .. 0.75 s: goes on from 0.25 s into the clip
  auto wav = Finish();
  ASSERT_TRUE(wav);
  ASSERT_EQ(wav->frames(), static_cast<size_t>(3 * kDt * kRate));
  const size_t frame = static_cast<size_t>(kDt * kRate);
  EXPECT_NEAR(wav->samples()[(frame - 1) * 2], 0.5f * static_cast<float>(frame - 1), 1.0f);
  EXPECT_EQ(wav->samples()[(frame + 10) * 2], 0) << "held";
  EXPECT_NEAR(wav->samples()[(2 * frame + 10) * 2], 0.5f * static_cast<float>(frame + 10), 1.0f);
}

TEST_F(WavMixTest, AFileThatCannotBeWrittenIsRefused) {
  std::string error;
  EXPECT_FALSE(Audio::MixToFile("/nonexistent-dir/x.wav", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace

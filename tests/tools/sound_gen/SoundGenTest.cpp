// The sound clips in assets are what tools/sound_gen makes, one for every sound the game names,
// each a WAV the engine reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/WeaponTable.h"
#include "engine/audio/AudioClip.h"
#include "tools/sound_gen/Synth.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(SMK_ASSETS_DIR) / "Resources" / "Sounds";

// Binary mode keeps every byte as stored, which the WAV comparison needs. A file that cannot be
// opened gives an empty string and no error, so callers check for the file or for the parse result
// themselves.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SoundGenTest, TheCommittedClipsAreWhatTheToolMakes) {
  for (const sound_gen::Clip& clip : sound_gen::MakeAllClips()) {
    SCOPED_TRACE(clip.name);
    const std::filesystem::path file = kSounds / (clip.name + ".wav");
    // An assertion rather than an expectation: it ends the whole test at the first missing clip,
    // before an empty read could be compared as if it were a WAV.
    ASSERT_TRUE(std::filesystem::exists(file)) << "run sound_gen";
    // CompareWav returns an empty string for a match and otherwise a description, so comparing
    // with "" prints what differs.
    EXPECT_EQ(sound_gen::CompareWav(sound_gen::EncodeWav(clip.samples), ReadFile(file)), "") << "run sound_gen";
  }
}

TEST(SoundGenTest, EveryClipIsAShortReadableSoundAndTheMusicLoops) {
  std::string error;
  for (const sound_gen::Clip& clip : sound_gen::MakeAllClips()) {
    SCOPED_TRACE(clip.name);
    auto decoded = engine::AudioClip::FromWav(sound_gen::EncodeWav(clip.samples), &error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->channels(), 1);
    EXPECT_EQ(decoded->frequency(), sound_gen::kSampleRate);
    EXPECT_EQ(decoded->samples(), clip.samples);
    // The peak is held as an int because the absolute value of -32768 does not fit an int16_t.
    // Such a sample counts as 32768 and fails the upper limit below.
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32767) << "never clipped";
    // No click at either end: the loop's seam and every effect start and stop at silence.
    EXPECT_LT(std::abs(clip.samples.front()), 64);
    EXPECT_LT(std::abs(clip.samples.back()), 64);
    if (clip.name == "BG")
      EXPECT_NEAR(decoded->length(), 8.0f, 1e-3f);
    else
      EXPECT_LT(decoded->length(), 1.5f);
  }
}

TEST(SoundGenTest, AComparisonNamesWhatDiffers) {
  const std::string a = sound_gen::EncodeWav({0, 100, -100});
  EXPECT_EQ(sound_gen::CompareWav(a, a), "");
  EXPECT_EQ(sound_gen::CompareWav(a, sound_gen::EncodeWav({0, 101, -100})), "") << "within the tolerance";
  EXPECT_NE(sound_gen::CompareWav(a, sound_gen::EncodeWav({0, 400, -100})).find("samples differ"), std::string::npos);
  EXPECT_NE(sound_gen::CompareWav(a, sound_gen::EncodeWav({0, 100})).find("size"), std::string::npos);
  // The samples are the same and just the rate differs, so the difference must be found in the
  // header.
  EXPECT_NE(sound_gen::CompareWav(a, sound_gen::EncodeWav({0, 100, -100}, 44100)).find("header"), std::string::npos);
}

}  // namespace

TEST(SoundGenTest, EverySoundOfTheWeaponTableIsMadeAndKnownToTheSoundManager) {
  // The names of the sound manager's clips in the game scene.
  std::vector<std::string> managed;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the
  // assertion below turns into a test failure.
  const nlohmann::json scene = nlohmann::json::parse(
      ReadFile(std::filesystem::path(SMK_ASSETS_DIR) / "Scenes" / "Game.scene.json"), nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  // A std::function, because the lambda has to call itself by name. The flag says that the value
  // lies inside an AudioManager, and it passes down through arrays and nested objects.
  std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& j, bool inManager) {
    if (j.is_object()) {
      // This tests the flag handed in, not the one worked out below, so the manager's own name is
      // not collected, while a named entry in one of its lists is.
      if (inManager && j.contains("name") && j["name"].is_string()) managed.push_back(j["name"]);
      const bool manager = inManager || (j.value("class", "") == "AudioManager");
      // The walk still enters "children", but with the flag cleared, so names of objects below the
      // manager do not pass for sounds.
      for (auto& [key, value] : j.items()) walk(value, manager && key != "children");
    } else if (j.is_array()) {
      for (auto& e : j) walk(e, inManager);
    }
  };
  walk(scene, false);
  const std::vector<std::string> made = sound_gen::ClipNames();
  for (const auto& w : smk::weapon_table::kWeapons) {
    SCOPED_TRACE(w.name);
    EXPECT_NE(w.sounds[0], nullptr) << "a weapon plays at least one sound";
    // The list ends with a null pointer, so an empty one has null as its first entry.
    for (const char* const* s = w.sounds; *s; ++s) {
      EXPECT_NE(std::find(made.begin(), made.end(), *s), made.end()) << *s << ": tools/sound_gen makes no such clip";
      EXPECT_NE(std::find(managed.begin(), managed.end(), *s), managed.end())
          << *s << ": the AudioManager in Game.scene.json has no such sound";
    }
  }
}

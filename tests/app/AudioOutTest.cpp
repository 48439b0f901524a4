// --audio-out end to end: a headless punch run of Level_01 writes what a player would hear, and
// the punch, the hit on the character and the win are found in that file where the run's own
// trace says they happened, each at the volume and pitch the game's sound table gives it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";
const fs::path kAssets = SMK_ASSETS_DIR;
constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;  // the headless frame is 1/60 s

struct Entry {
  float volume = 0, pitch = 1;
};

// The game scene's sound table: name -> volume and pitch.
std::map<std::string, Entry> SoundTable() {
  std::ifstream in(kAssets / "Scenes" / "Game.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  std::map<std::string, Entry> out;
  for (const auto& root : scene["objects"])
    for (const auto& c : root.value("components", nlohmann::json::array()))
      if (c.value("class", "") == "AudioManager")
        for (const auto& s : c["fields"]["sounds"]) out[s["name"]] = {s.value("volume", 0.5f), s.value("pitch", 1.0f)};
  return out;
}

// The clip as the mix holds it: resampled to the output rate at `pitch` (linear), times `volume`.
std::vector<float> Expected(const engine::AudioClip& clip, Entry e, size_t length) {
  std::vector<float> out;
  const double step = static_cast<double>(clip.frequency()) * e.pitch / kRate;
  const auto& s = clip.samples();
  const size_t ch = static_cast<size_t>(clip.channels()), frames = clip.frames();
  for (double pos = 0; out.size() < length && pos < static_cast<double>(frames); pos += step) {
    const auto at = static_cast<size_t>(pos);
    const size_t next = std::min(at + 1, frames - 1);
    const double f = pos - static_cast<double>(at);
    out.push_back(static_cast<float>((s[at * ch] + (s[next * ch] - s[at * ch]) * f) * e.volume));
  }
  return out;
}

struct Found {
  double seconds = -1;  // where the sound starts in the file
  double match = 0;     // normalised correlation there
  double gain = 0;      // the file's share of the expected sound there (1: at its volume)
};

// Every start of `sound` in `mix` (left channel): where the normalised correlation peaks above
// 0.9, the next one looked for `skip` samples later.
std::vector<Found> FindAll(const std::vector<float>& mix, const std::vector<float>& sound, size_t skip) {
  double soundEnergy = 0;
  for (float v : sound) soundEnergy += static_cast<double>(v) * v;
  std::vector<Found> found;
  if (sound.empty() || soundEnergy <= 0) return found;
  auto at = [&](size_t o) {
    double dot = 0, energy = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
      dot += static_cast<double>(mix[o + i]) * sound[i];
      energy += static_cast<double>(mix[o + i]) * mix[o + i];
    }
    const double match = energy > 0 ? dot / std::sqrt(energy * soundEnergy) : 0;
    return Found{static_cast<double>(o) / kRate, match, dot / soundEnergy};
  };
  for (size_t o = 0; o + sound.size() <= mix.size();) {
    Found f = at(o);
    if (f.match < 0.9) {
      ++o;
      continue;
    }
    // The peak: the best of the next quarter of the sound's length.
    size_t best = o;
    for (size_t k = o + 1; k < o + sound.size() / 4 && k + sound.size() <= mix.size(); ++k)
      if (Found g = at(k); g.match > f.match) f = g, best = k;
    found.push_back(f);
    o = best + std::max<size_t>(skip, 1);
  }
  return found;
}

std::string RunGame(const std::string& args) {
  const std::string cmd = kProgram + " " + args;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}
}  // namespace

TEST(AudioOut, PunchHitAndWinAreHeardWhenTheyHappen) {
  char pattern[] = "/tmp/smackaroo-audio-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  const fs::path wav = scratch / "run.wav";
  const std::string out = RunGame("--headless --level Level_01 --weapon Simple --autoplay --hit-trace --seed 7 --seconds 5 "
                              "--log-level error --data-dir " + (scratch / "data").string() + " --audio-out " +
                              wav.string());

  // The run's own account: the frame of the first release, the first touch and the kill.
  int release = -1, touch = -1, kill = -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("hitTrace")) continue;
    const std::string what = j["hitTrace"];
    const int frame = j.value("frame", -1);
    if (what == "release" && release < 0) release = frame;
    if (what == "touch" && touch < 0) touch = frame;
    if (what == "counted" && kill < 0) kill = frame;
  }
  ASSERT_GT(release, 0) << out;
  ASSERT_GE(touch, release) << out;
  ASSERT_GE(kill, touch) << out;

  std::string error;
  auto file = engine::AudioClip::LoadWavFile(wav, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->frequency(), kRate);
  EXPECT_EQ(file->channels(), 2);
  EXPECT_EQ(file->frames(), static_cast<size_t>(5 * 60 * kFrameSamples));  // every frame's real time
  std::vector<float> left(file->frames());
  for (size_t i = 0; i < left.size(); ++i) left[i] = file->samples()[i * 2];

  const auto table = SoundTable();
  // A sound started during frame N begins (N - 1) frames into the file.
  auto startOf = [](int frame) { return (frame - 1) / 60.0; };
  // The hit sound restarts with every contact of the glove (each restart cuts the last one
  // off), so it is looked for in short pieces and only its first start is checked; the punch
  // and the win play once each.
  struct Case {
    std::string sound;
    double from, to;  // where the run says it must start, seconds
    double piece;     // seconds of the sound matched
    bool once;
  };
  // A sound heard once is taken out of the mix once found, so that what overlaps it (the hit
  // lands while the punch still sounds) is matched on its own.
  const Case cases[] = {
      {"Punch", startOf(release), startOf(release), 0.06, true},
      // "Win" follows the last take-down by 0.25 s of real time (a frame either side).
      {"Win", startOf(kill) + 0.25 - 1 / 60.0, startOf(kill) + 0.25 + 1 / 60.0, 0.06, true},
      // The glove touches the body first and strikes it on one of the next contacts.
      {"HitPerson", startOf(touch), startOf(kill), 0.015, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    ASSERT_TRUE(table.count(c.sound));
    const Entry entry = table.at(c.sound);
    auto clip = engine::AudioClip::LoadWavFile(kAssets / "Resources" / "Sounds" / (c.sound + ".wav"), &error);
    ASSERT_TRUE(clip) << error;
    const auto sound = Expected(*clip, entry, static_cast<size_t>(c.piece * kRate));
    const auto played = static_cast<size_t>(clip->length() / entry.pitch * kRate);
    const auto found = FindAll(left, sound, c.once ? played : sound.size());
    ASSERT_FALSE(found.empty()) << "not heard";
    if (c.once) {
      EXPECT_EQ(found.size(), 1u) << "heard " << found.size() << " times";
    }
    EXPECT_GE(found[0].seconds, c.from - 1e-6);
    EXPECT_LE(found[0].seconds, c.to + 1e-6);
    EXPECT_NEAR(found[0].gain, 1.0, 0.15) << "at " << found[0].seconds << " s";
    if (c.once) {
      const auto whole = Expected(*clip, entry, played + 2);
      const auto start = static_cast<size_t>(std::lround(found[0].seconds * kRate));
      for (size_t i = 0; i < whole.size() && start + i < left.size(); ++i) left[start + i] -= whole[i];
    }
    std::printf("%s at %.4f s (match %.3f, gain %.3f), heard %zu times\n", c.sound.c_str(), found[0].seconds,
                found[0].match, found[0].gain, found.size());
  }
  fs::remove_all(scratch);
}

// The automatic player end to end: a headless run with --autoplay knocks characters down with
// the punching arm through injected touches, completes levels one after another, and the
// counts it leaves in the store agree with the characters the level templates hold.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in, nullptr, false);
}

std::vector<std::string> List(const std::string& resource) {
  return ReadJson(fs::path(SMK_ASSETS_DIR) / "Resources" / (resource + ".json"))["levelSequenceData"];
}

// What a level template holds: the counter's total, and the characters themselves (markers
// that the character pool fills, and placeholder figures).
struct LevelCounts {
  int total = -1;
  int characters = 0;
};
void Count(const json& o, LevelCounts& c) {
  for (const json& comp : o.value("components", json::array())) {
    const std::string cls = comp.value("class", "");
    if (cls == "PuppetCountManager") c.total = comp["fields"].value("totalPuppetsInThisLevel", 0);
    if (cls == "CharacterSpawn" || cls == "DamageReceiverRagDoll") ++c.characters;
  }
  for (const json& child : o.value("children", json::array())) Count(child, c);
}
LevelCounts CountsOf(const std::string& level) {
  LevelCounts c;
  json doc = ReadJson(fs::path(SMK_ASSETS_DIR) / "Resources/NewLevels" / (level + ".template.json"));
  for (const json& o : doc.value("objects", json::array())) Count(o, c);
  return c;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AutoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/smackaroo-autoplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  }
  void TearDown() override { fs::remove_all(scratch); }

  // Runs the program; returns its summary line (the last line on stdout).
  json Run(const std::string& args, int* exitCode) {
    fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    int status = std::system((kProgram + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    stderrText = Slurp(err);
    std::istringstream lines(Slurp(out));
    std::string line, last;
    while (std::getline(lines, line))
      if (!line.empty()) last = line;
    return json::parse(last, nullptr, false);
  }

  fs::path scratch;
  std::string stderrText;
};
}  // namespace

TEST(AutoPlayLevels, EveryLevelCountsTheCharactersItHolds) {
  std::vector<std::string> sequence = List("LevelSequenceData0");
  ASSERT_GE(sequence.size(), 12u);
  for (const std::string& mature : List("MatureLevelsData"))
    EXPECT_NE(std::find(sequence.begin(), sequence.end(), mature), sequence.end()) << mature << " is not in the sequence";
  for (const std::string& level : sequence) {
    LevelCounts c = CountsOf(level);
    EXPECT_GT(c.characters, 0) << level;
    EXPECT_EQ(c.total, c.characters) << level;
  }
}

TEST_F(AutoPlayTest, CompletesLevelsAndTheCountsAgreeWithTheTemplates) {
  std::vector<std::string> sequence = List("LevelSequenceData0"), mature = List("MatureLevelsData");
  ASSERT_FALSE(sequence.empty());
  auto isMature = [&](size_t i) { return std::find(mature.begin(), mature.end(), sequence[i]) != mature.end(); };

  struct Case {
    const char* name;  // also the data folder's name
    bool matureLevels;
    int seed;
  };
  for (const Case& c : {Case{"mature-on", true, 7}, Case{"mature-off", false, 11}}) {
    SCOPED_TRACE(c.name);
    fs::path data = scratch / c.name;
    ASSERT_TRUE(engine::Store::Open(data.string()));
    engine::Store::SetInt("MatureLevels", c.matureLevels ? 1 : 0);
    // Not a first launch: the remote configuration no longer decides the mature-levels setting.
    engine::Store::SetInt("AlreadyDataFetched", 1);
    engine::Store::Close();

    int exitCode = -1;
    json s = Run("--headless --autoplay --seconds 40 --seed " + std::to_string(c.seed) + " --data-dir " + data.string() +
                     " --log-level warning",
                 &exitCode);
    ASSERT_EQ(exitCode, 0) << stderrText;
    ASSERT_TRUE(s.is_object()) << stderrText;
    const int completed = s["levelsCompleted"];
    EXPECT_GE(completed, 6) << "40 s are plenty for six levels";
    EXPECT_EQ(s["levelCount"], 1 + completed);
    EXPECT_EQ(stderrText.find("still standing"), std::string::npos) << stderrText;

    // Walk the sequence the way the level flow does and add up the characters of each level.
    size_t index = 0;
    while (!c.matureLevels && isMature(index)) index = (index + 1) % sequence.size();
    int expected = 0;
    for (int i = 0; i < completed; ++i) {
      expected += CountsOf(sequence[index]).total;
      index = (index + 1) % sequence.size();
      while (!c.matureLevels && isMature(index)) index = (index + 1) % sequence.size();
    }
    EXPECT_EQ(s["levelIndex"], static_cast<int>(index));
    // The run stops in the middle of the next level: some of its characters may be down already
    // (all of them, when it stops between the last kill and the level's completion).
    const int killed = s["killed"];
    EXPECT_GE(killed, expected);
    EXPECT_LE(killed, expected + CountsOf(sequence[index]).total);

    // What the store kept is what the summary said.
    ASSERT_TRUE(engine::Store::Open(data.string()));
    EXPECT_EQ(engine::Store::GetInt("levelCount", -1), s["levelCount"].get<int>());
    EXPECT_EQ(engine::Store::GetInt("Killed", -1), killed);
    engine::Store::Close();
  }
}

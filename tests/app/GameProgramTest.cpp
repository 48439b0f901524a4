// The game program end to end: headless runs that start at a stored level, complete levels
// and resume where they stopped after the process is started again; and its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"

namespace fs = std::filesystem;

namespace {
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `env`: variable settings put before the program ("NAME=value ...").
RunResult RunProgram(const std::string& args, const fs::path& scratch, const std::string& env = "") {
  fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  std::string cmd = env + kProgram + " " + args + " >" + out.string() + " 2>" + err.string();
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

nlohmann::json Summary(const RunResult& r) {
  std::istringstream lines(r.out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  return nlohmann::json::parse(last, nullptr, false);
}

std::vector<std::string> List(const std::string& resource) {
  auto doc = nlohmann::json::parse(ReadFile(fs::path(SMK_ASSETS_DIR) / "Resources" / (resource + ".json")));
  return doc["levelSequenceData"].get<std::vector<std::string>>();
}

class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/smackaroo-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    data = scratch / "data";
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  }
  void TearDown() override { fs::remove_all(scratch); }
  fs::path scratch, data;
};
}  // namespace

TEST_F(GameProgramTest, ResumesAtTheRightLevelAfterARestart) {
  // A player at level 5, third level of the sequence, with mature levels switched off.
  ASSERT_TRUE(engine::Store::Open(data.string()));
  engine::Store::SetInt("levelCount", 5);
  engine::Store::SetInt("curLevelIndex", 2);
  engine::Store::SetInt("MatureLevels", 0);
  engine::Store::SetInt("AlreadyDataFetched", 1);  // not a first launch: the setting is the player's
  engine::Store::SetInt("Killed", 7);
  engine::Store::Close();

  RunResult first = RunProgram("--headless --data-dir " + data.string() + " --test-kills --seed 3 --frames 900 --log-level error",
                        scratch);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  nlohmann::json a = Summary(first);
  ASSERT_TRUE(a.is_object()) << first.out;
  int completed = a["levelsCompleted"];
  EXPECT_GE(completed, 3);
  EXPECT_EQ(a["levelCount"], 5 + completed);
  EXPECT_EQ(a["frames"], 900);
  EXPECT_EQ(a["scene"], "Game");

  // Where the sequence must have got to: one step per completed level, past the mature ones.
  std::vector<std::string> sequence = List("LevelSequenceData0"), mature = List("MatureLevelsData");
  auto isMature = [&](int i) { return std::find(mature.begin(), mature.end(), sequence[i]) != mature.end(); };
  int index = 2;
  for (int i = 0; i < completed; ++i) {
    index = (index + 1) % static_cast<int>(sequence.size());
    while (isMature(index)) index = (index + 1) % static_cast<int>(sequence.size());
  }
  EXPECT_EQ(a["levelIndex"], index);
  EXPECT_GT(a["killed"].get<int>(), 7 + completed) << "every level takes at least one kill";

  // Started again, it comes back to the same level and count.
  RunResult second = RunProgram("--headless --data-dir " + data.string() + " --frames 30 --log-level error", scratch);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  nlohmann::json b = Summary(second);
  ASSERT_TRUE(b.is_object()) << second.out;
  EXPECT_EQ(b["levelCount"], a["levelCount"]);
  EXPECT_EQ(b["levelIndex"], a["levelIndex"]);
  EXPECT_EQ(b["killed"], a["killed"]);
  EXPECT_EQ(b["levelsCompleted"], 0);
}

TEST_F(GameProgramTest, CommandLine) {
  RunResult help = RunProgram("--help", scratch);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--headless", "--data-dir", "--frames", "--seconds", "--seed", "--screen", "--level",
                             "--log-level", "--autoplay", "--record", "--replay", "--screenshot", "--screenshot-frame",
                             "--test-kills", "--weapon", "--safe-area", "--gles", "--fixed-step"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  for (const char* bad : {"--bogus", "--frames many", "--screen 540", "--frames 3 --seconds 2", "--log-level loud",
                          "--seconds 1e300", "--seconds nan", "--weapon Hammer", "--frames 99999999999999999999", "--frames 1x",
                          "--safe-area 0,88", "--safe-area 300,0,300,0"}) {
    RunResult r = RunProgram(bad, scratch);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << bad << ": " << r.err;
  }

  // Refused with a message that says what is wanted: no empty folder standing for the default
  // one, numbers in decimal only, ranges in plain numbers.
  struct Refusal {
    const char* args;
    const char* message;
  };
  for (const Refusal& c : {Refusal{"--data-dir ''", "--data-dir needs a folder"},
                           Refusal{"--assets ''", "--assets needs a folder"},
                           Refusal{"--seconds 0x10", "--seconds must be a decimal number"},
                           Refusal{"--seconds inf", "--seconds must be a decimal number"},
                           Refusal{"--memory-every 0", "--memory-every must be a whole number from 1 to 1000000"},
                           Refusal{"--memory-every 0x10", "--memory-every must be a whole number from 1 to 1000000"},
                           Refusal{"--autoplay --app-switch-every 0", "from 1 to 1000000"},
                           Refusal{"--screenshot-frame 0x10", "--screenshot-frame must be a whole number from 0"},
                           Refusal{"--stall-at-release 1001", "from 0 to 1000"}}) {
    // Should one be taken, it runs briefly against a scratch home, never the player's data.
    const bool hasLimit = std::string(c.args).find("--seconds") != std::string::npos;
    RunResult r = RunProgram(std::string("--headless --log-level error ") + (hasLimit ? "" : "--frames 2 ") + c.args, scratch,
                             "XDG_DATA_HOME=" + (scratch / "home").string() + " ");
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  // Decimal as written: 010 is ten, not eight.
  RunResult ten = RunProgram("--headless --data-dir " + data.string() + " --seconds 010 --log-level error", scratch);
  EXPECT_EQ(ten.exitCode, 0) << ten.err;
  EXPECT_EQ(Summary(ten)["frames"], 600);
}

// Stored progress of another type or out of range is kept where it can be read and otherwise
// replaced, with a warning naming the key; the run goes on from there.
TEST_F(GameProgramTest, StoredProgressThatIsNotAsWrittenIsKeptOrReplaced) {
  ASSERT_TRUE(engine::Store::Open(data.string()));
  engine::Store::SetString("levelCount", "224");  // a text where the game writes a whole number
  engine::Store::SetInt("curLevelIndex", 3);
  engine::Store::SetInt("Killed", -100);
  engine::Store::SetInt("Music", 7);
  engine::Store::Close();

  RunResult r = RunProgram("--headless --data-dir " + data.string() + " --frames 30 --log-level warning", scratch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json s = Summary(r);
  ASSERT_TRUE(s.is_object()) << r.out;
  EXPECT_EQ(s["levelCount"], 224);
  EXPECT_EQ(s["levelIndex"], 3);
  EXPECT_EQ(s["killed"], 0);
  EXPECT_EQ(r.err.find("\"levelCount\""), std::string::npos) << r.err;
  for (const char* key : {"\"Killed\" holds -100", "\"Music\" holds 7"}) EXPECT_NE(r.err.find(key), std::string::npos) << key;

  ASSERT_TRUE(engine::Store::Open(data.string()));
  EXPECT_EQ(engine::Store::GetInt("levelCount", 0), 224);
  EXPECT_EQ(engine::Store::GetInt("Killed", -1), 0);
  EXPECT_EQ(engine::Store::GetInt("Music", -1), 1);
  engine::Store::Close();
}

// A run that cannot keep its progress ends with its own exit status, not 0; a level tried
// without --data-dir keeps none by design and ends with 0.
TEST_F(GameProgramTest, ARunThatCannotSaveItsProgressSaysSoInItsExitStatus) {
  std::ofstream(scratch / "a-file") << "x";
  const std::string unusable = (scratch / "a-file" / "data").string();
  RunResult r = RunProgram("--headless --data-dir " + unusable + " --frames 30 --log-level error", scratch);
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
  EXPECT_TRUE(Summary(r).is_object()) << "the run itself still reports where it got to";

  RunResult scratchRun = RunProgram("--headless --level Level_04 --frames 30 --log-level error", scratch,
                                    "XDG_DATA_HOME=" + unusable + " ");
  EXPECT_EQ(scratchRun.exitCode, 0) << scratchRun.err;
}

TEST_F(GameProgramTest, AScreenshotThatCouldNotBeWrittenFailsTheRun) {
  // Headless runs have no picture to save; asking for one must not end as a success.
  fs::path shot = scratch / "shot.png";
  RunResult r = RunProgram("--headless --data-dir " + data.string() + " --frames 5 --screenshot " + shot.string(), scratch);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(Summary(r).is_object()) << "the run itself still reports where it got to";
}

TEST_F(GameProgramTest, LevelDesignerModePlaysTheNamedLevel) {
  RunResult r = RunProgram("--headless --data-dir " + data.string() + " --level Level_04 --test-kills --frames 400 --log-level error",
                    scratch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json s = Summary(r);
  ASSERT_TRUE(s.is_object()) << r.out;
  // The level count follows the level's place in the sequence; the placed level is never
  // replaced, so completing it counts nothing further.
  std::vector<std::string> sequence = List("LevelSequenceData0");
  int at = static_cast<int>(std::find(sequence.begin(), sequence.end(), "Level_04") - sequence.begin());
  EXPECT_EQ(s["levelCount"], at + 1);
  EXPECT_GE(s["killed"].get<int>(), 1);

  RunResult missing = RunProgram("--headless --data-dir " + data.string() + " --level NoSuchLevel --frames 5", scratch);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("NoSuchLevel"), std::string::npos);
}

TEST_F(GameProgramTest, TheAutomaticPlayerLeavesTheShopClosedInARunThatShowsTheWin) {
  // Level_09 comes late enough in the sequence that the automatic player visits the shop in the
  // pause after its win; the win's picture must show the stage instead.
  const std::string level = "--headless --level Level_09 --weapon Slingshot --autoplay --fixed-step --seed 1 ";
  RunResult ordinary = RunProgram(level + "--frames 600 --data-dir " + (scratch / "a").string(), scratch);
  ASSERT_EQ(ordinary.exitCode, 0) << ordinary.err;
  EXPECT_NE((ordinary.out + ordinary.err).find("AutoPlayShop: visit 1"), std::string::npos) << "an ordinary run visits";

  // Headless, the picture itself cannot be written (the run says so); the moment still comes.
  RunResult win = RunProgram(level + "--seconds 120 --screenshot-after-win 0.5 --screenshot " +
                                 (scratch / "win.png").string() + " --data-dir " + (scratch / "b").string(),
                             scratch);
  const std::string log = win.out + win.err;
  EXPECT_NE(log.find("WinShot: the last take-down"), std::string::npos) << log;
  EXPECT_EQ(log.find("AutoPlayShop: visit"), std::string::npos) << "no visit before the picture";
}

TEST_F(GameProgramTest, EveryFallenCharacterIsInTheLevelCamerasPictureHalfASecondAfterTheWin) {
  // The levels whose barrels blast characters about, with the weapon each is made for, on a
  // tall and a narrower phone screen; the run's own account of the picture (headless: the
  // picture itself is not written, its moment still comes).
  struct Case {
    const char* level;
    const char* weapon;
  };
  int n = 0;
  for (const char* screen : {"540x960", "390x844"}) {
    for (Case c : {Case{"Mix_Finale", "Simple"}, Case{"Mix_Crowd", "Simple"}, Case{"Props_01", "Simple"},
                   Case{"Mix_Docks", "Canon"}}) {
      SCOPED_TRACE(std::string(c.level) + " at " + screen);
      const fs::path dir = scratch / std::to_string(++n);
      RunResult r = RunProgram(std::string("--headless --autoplay --fixed-step --seed 1 --seconds 120 --level ") + c.level +
                                   " --weapon " + c.weapon + " --screen " + screen + " --screenshot-after-win 0.5 --screenshot " +
                                   (dir / "win.png").string() + " --data-dir " + dir.string(),
                               scratch);
      const std::string log = r.out + r.err;
      const size_t at = log.find("fallen characters in the picture");
      ASSERT_NE(at, std::string::npos) << log;
      int in = -1, fallen = -1;
      const size_t line = log.rfind("WinShot: ", at);
      ASSERT_EQ(std::sscanf(log.c_str() + line, "WinShot: %d of %d", &in, &fallen), 2) << log.substr(line, 80);
      EXPECT_GT(fallen, 0);
      EXPECT_EQ(in, fallen) << log.substr(line, 600);
    }
  }
}

TEST_F(GameProgramTest, LevelDesignerModeLeavesThePlayersStoreAlone) {
  // The player's real store (the default folder) holds progress that trying a level must not touch.
  fs::path home = scratch / "home";
  fs::path real = home / "smackaroo";
  ASSERT_TRUE(engine::Store::Open(real.string()));
  engine::Store::SetInt("levelCount", 40);
  engine::Store::SetInt("curLevelIndex", 7);
  engine::Store::Close();
  const std::string env = "XDG_DATA_HOME=" + home.string() + " ";

  RunResult r = RunProgram("--headless --level Level_04 --test-kills --frames 200 --log-level error", scratch, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(Summary(r).is_object()) << r.out;
  ASSERT_TRUE(engine::Store::Open(real.string()));
  EXPECT_EQ(engine::Store::GetInt("levelCount", 0), 40);
  EXPECT_EQ(engine::Store::GetInt("curLevelIndex", 0), 7);
  engine::Store::Close();

  RunResult help = RunProgram("--help", scratch);
  EXPECT_NE(help.out.find("scratch store"), std::string::npos) << help.out;
}

// A game whose game scene or level list cannot be loaded cannot start: the run ends at once
// with status 1 and the reason instead of waiting on the splash until its time runs out.
TEST_F(GameProgramTest, AGameThatCannotStartEndsTheRunWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"broken game scene", [](const fs::path& a) { std::ofstream(a / "Scenes/Game.scene.json") << "{\"objects\": ["; },
       "the game scene cannot be loaded"},
      {"missing level list", [](const fs::path& a) { fs::remove(a / "Resources/LevelSequenceData0.json"); },
       "no level list \"LevelSequenceData0\""},
  };
  for (const Case& c : cases) {
    fs::path assets = scratch / "assets";
    fs::remove_all(assets);
    fs::copy(SMK_ASSETS_DIR, assets, fs::copy_options::recursive);
    c.damage(assets);
    RunResult r = RunProgram("--headless --assets " + assets.string() + " --data-dir " + data.string() + " --seconds 30",
                             scratch);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
    EXPECT_LT(Summary(r)["frames"].get<int>(), 60) << c.what << ": ended at once, not after the run's time";
  }
}

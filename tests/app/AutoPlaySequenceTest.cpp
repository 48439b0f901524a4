// The automatic player's run over the sequence: a level it cannot finish in 60 s of game time is
// reported by name with who still stands and the run goes on to the next level; the summary
// counts the take-downs by weapon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's assets, but Level_04's training dummy out of every weapon's reach: its collider
// is a trigger, which no press and no weapon's ray meets.
fs::path AssetsWithAnUnreachableDummy(const fs::path& scratch) {
  const fs::path from = SMK_ASSETS_DIR, to = scratch / "assets";
  fs::create_directories(to / "Resources" / "NewLevels");
  for (auto& e : fs::directory_iterator(from))
    if (e.path().filename() != "Resources") fs::create_directory_symlink(e.path(), to / e.path().filename());
  for (auto& e : fs::directory_iterator(from / "Resources"))
    if (e.path().filename() != "NewLevels") fs::create_symlink(e.path(), to / "Resources" / e.path().filename());
  for (auto& e : fs::directory_iterator(from / "Resources" / "NewLevels"))
    if (e.path().filename() != "Level_04.template.json")
      fs::create_symlink(e.path(), to / "Resources" / "NewLevels" / e.path().filename());
  std::ifstream in(from / "Resources" / "NewLevels" / "Level_04.template.json");
  nlohmann::json level = nlohmann::json::parse(in);
  int changed = 0;
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
    if (node.is_object() && node.value("name", "") == "Dummy")
      for (auto& c : node["components"])
        if (c["class"] == "CapsuleCollider") c["fields"]["isTrigger"] = ++changed > 0;
    if (node.is_object() || node.is_array())
      for (auto& child : node) walk(child);
  };
  walk(level);
  EXPECT_EQ(changed, 1);
  std::ofstream(to / "Resources" / "NewLevels" / "Level_04.template.json") << level.dump();
  return to;
}

TEST(AutoPlaySequence, ALevelNotFinishedInAMinuteIsNamedWithWhoStandsAndTheRunGoesOn) {
  char pattern[] = "/tmp/smackaroo-sequence-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  const fs::path assets = AssetsWithAnUnreachableDummy(scratch);
  const std::string cmd = kProgram + " --headless --autoplay --level Level_04 --weapon SpiderMan --seconds 65 --seed 3" +
                          " --assets " + assets.string() + " --data-dir " + (scratch / "data").string() + " >" +
                          (scratch / "out.txt").string() + " 2>" + (scratch / "err.txt").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(scratch / "err.txt");
  const std::string log = Slurp(scratch / "out.txt") + Slurp(scratch / "err.txt");
  EXPECT_NE(log.find("AutoPlayer: Level_04 not finished in 60 s of game time; still standing: Dummy"), std::string::npos)
      << log;
  EXPECT_NE(log.find("0 levels finished, 1 not finished: Level_04"), std::string::npos) << log;
  EXPECT_NE(log.find("by weapon: SpiderMan 2"), std::string::npos) << "the two characters the web shooter took\n" << log;
  EXPECT_NE(log.find("\"levelsCompleted\":1"), std::string::npos) << "the run went on past the level\n" << log;
  fs::remove_all(scratch);
}

}  // namespace

// The shop visitor equips each newly unlocked weapon and keeps it: every level can be finished
// with every weapon, so it never goes back to the punching arm.
TEST(AutoPlaySequence, TheShopVisitorKeepsTheWeaponItEquips) {
  char pattern[] = "/tmp/smackaroo-shopvisit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  const std::string cmd = kProgram + " --headless --autoplay --seconds 300 --seed 7 --data-dir " +
                          (scratch / "data").string() + " >" + (scratch / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = Slurp(scratch / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  int equips = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("AutoPlayShop: equips ");
    if (at == std::string::npos) continue;
    ++equips;
    EXPECT_EQ(line.find("equips Simple", at), std::string::npos) << line;
  }
  EXPECT_GE(equips, 3) << "new weapons unlock and are equipped within 300 s\n" << log;
  EXPECT_NE(log.find(", 0 not finished;"), std::string::npos) << log;
  fs::remove_all(scratch);
}

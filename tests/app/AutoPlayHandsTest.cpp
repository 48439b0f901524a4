// The automatic player with the freezer and the acid hand: started at the levels made for the
// hands, each hand completes them (the freezer by freezing and then freezing the frozen again,
// which shatters them), and it plays the whole sequence with the hand alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Starts the built program as a separate process, without a window, and reads the result from its
// exit status and its output. One test prepares a saved game so that the run opens at a chosen
// level; the other starts with a new data folder and lets the hand play through the sequence. The
// position of a level comes from the same sequence file in the assets, so reordering that file
// does not break the tests.
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

// Returns the whole file as text; a file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AutoPlayHands, EachHandCompletesTheLevelsMadeForTheHands) {
  std::ifstream listFile(fs::path(SMK_ASSETS_DIR) / "Resources/LevelSequenceData0.json");
  const std::vector<std::string> sequence = json::parse(listFile)["levelSequenceData"];
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/smackaroo-hands-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  for (const char* hand : {"Freezer", "AcidHand"})
    for (const char* level : {"Hands_01", "Hands_02"}) {
      SCOPED_TRACE(std::string(hand) + " on " + level);
      const auto at = std::find(sequence.begin(), sequence.end(), level);
      ASSERT_NE(at, sequence.end());
      const int start = static_cast<int>(at - sequence.begin());
      // A folder for each pair of hand and level, so that progress saved by one run does not move
      // the start of the next.
      const fs::path data = scratch / (std::string(hand) + level);
      ASSERT_TRUE(engine::Store::Open(data.string()));
      engine::Store::SetInt("curLevelIndex", start);
      // The index counts from 0 and levelCount from 1: a level at index 4 is stored as 4 and 5.
      engine::Store::SetInt("levelCount", start + 1);
      // Closed before the program starts, as the child process opens the same folder.
      engine::Store::Close();

      const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
      const std::string cmd = kProgram + " --headless --autoplay --weapon " + hand +
                              " --seconds 15 --seed 3 --data-dir " + data.string() + " >" + out.string() + " 2>" +
                              err.string();
      // system() returns a wait status, not the exit code, so it is taken apart with the W macros;
      // a run ended by a signal fails the first test.
      const int status = std::system(cmd.c_str());
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(err);
      const std::string log = Slurp(out) + Slurp(err);
      // The automatic player logs each level it finished, with the presses it took.
      EXPECT_NE(log.find("AutoPlayer: " + std::string(level) + ": "), std::string::npos) << log;
      EXPECT_EQ(log.find("still standing"), std::string::npos) << log;
      EXPECT_EQ(log.find("no controller of its own"), std::string::npos) << "the hand is a real weapon";
    }
  // An ASSERT that fails returns before this line, so the output of such a run stays on disk.
  fs::remove_all(scratch);
}

TEST(AutoPlayHands, EachHandPlaysThroughTheWholeSequence) {
  std::ifstream listFile(fs::path(SMK_ASSETS_DIR) / "Resources/LevelSequenceData0.json");
  const std::vector<std::string> sequence = json::parse(listFile)["levelSequenceData"];
  char pattern[] = "/tmp/smackaroo-hands-all-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  for (const char* hand : {"Freezer", "AcidHand"}) {
    SCOPED_TRACE(hand);
    const fs::path data = scratch / hand, out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    // Every level of the sequence, placeholder figures included, at well under eight seconds
    // of game time a level, every take-down by the hand in hand: it never changes weapon.
    const std::string seconds = std::to_string(8 * sequence.size());
    const std::string cmd = kProgram + " --headless --autoplay --weapon " + hand + " --seconds " + seconds +
                            " --seed 5 --data-dir " + data.string() + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(err);
    std::istringstream lines(Slurp(out));
    std::string line, last;
    while (std::getline(lines, line))
      if (!line.empty()) last = line;
    const json summary = json::parse(last, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << Slurp(err);
    EXPECT_GT(summary["levelsCompleted"].get<int>(), static_cast<int>(sequence.size())) << Slurp(err);
    const std::string log = Slurp(err);
    EXPECT_TRUE(std::regex_search(log, std::regex(" 0 not finished;.* by weapon: " + std::string(hand) +
                                                      " [0-9]+; 0 by a weapon other than the level's own")))
        << log.substr(log.find("sequence:") == std::string::npos ? 0 : log.find("sequence:"), 400);
  }
  fs::remove_all(scratch);
}

}  // namespace

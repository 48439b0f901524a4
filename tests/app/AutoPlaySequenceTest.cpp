// The automatic player's run over the sequence: a level it cannot finish in 60 s of game time is
// reported by name with who still stands and the run goes on to the next level; the summary
// counts the take-downs by weapon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AutoPlaySequence, ALevelNotFinishedInAMinuteIsNamedWithWhoStandsAndTheRunGoesOn) {
  char pattern[] = "/tmp/smackaroo-sequence-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  // The web shooter cannot take the training dummy of Level_04 (it only takes strikes).
  const std::string cmd = kProgram + " --headless --autoplay --level Level_04 --weapon SpiderMan --seconds 65 --seed 3" +
                          " --data-dir " + (scratch / "data").string() + " >" + (scratch / "out.txt").string() +
                          " 2>" + (scratch / "err.txt").string();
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

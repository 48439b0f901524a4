// A seeded headless run gives the same game twice, hit-stops and all: the same summary and the
// same lines of the automatic player, shot for shot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The run's stdout and its AutoPlayer log lines.
std::string RunOnce(const fs::path& scratch, const std::string& weapon, int n) {
  const fs::path data = scratch / ("data" + std::to_string(n)), out = scratch / "out.txt", err = scratch / "err.txt";
  const std::string cmd = kProgram + " --headless --autoplay --weapon " + weapon +
                          " --seconds 45 --seed 7 --log-level info --data-dir " + data.string() + " >" + out.string() +
                          " 2>" + err.string();
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(err);
  std::string kept = Slurp(out);
  std::istringstream lines(Slurp(err));
  for (std::string line; std::getline(lines, line);)
    if (line.find("AutoPlayer:") != std::string::npos) kept += line + "\n";
  return kept;
}

TEST(RepeatableRun, ASeededRunWithHitStopsGivesTheSameGameTwice) {
  char pattern[] = "/tmp/smackaroo-repeat-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  for (const char* weapon : {"Slingshot", "WhipLash"}) {
    SCOPED_TRACE(weapon);
    const std::string first = RunOnce(scratch, weapon, 1), second = RunOnce(scratch, weapon, 2);
    EXPECT_NE(first.find("\"killed\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
  }
  fs::remove_all(scratch);
}

}  // namespace

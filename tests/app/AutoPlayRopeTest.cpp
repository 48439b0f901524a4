// The automatic player with the weapons that seize and drag: headless runs equipped with each
// of them knock characters down through injected touches and complete levels, the two levels
// made for them included.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

class AutoPlayRopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/smackaroo-rope-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  }
  void TearDown() override { fs::remove_all(scratch); }

  // Runs the program with a fresh data folder; returns its summary line.
  json Run(const std::string& args) {
    const fs::path data = scratch / std::to_string(runs++);
    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const int status = std::system((kProgram + " --headless --autoplay --log-level warning --data-dir " + data.string() +
                                    " " + args + " >" + out.string() + " 2>" + err.string())
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    return json::parse(last, nullptr, false);
  }

  fs::path scratch;
  int runs = 0;
};

TEST_F(AutoPlayRopeTest, EachSeizingWeaponCompletesLevels) {
  for (const char* weapon : {"SpiderMan", "WhipLash", "MagicWand"}) {
    SCOPED_TRACE(weapon);
    json s = Run(std::string("--seconds 30 --seed 5 --weapon ") + weapon);
    ASSERT_TRUE(s.is_object());
    EXPECT_GE(s["levelsCompleted"].get<int>(), 3);
    for (const char* level : {"Rope_Swing", "Rope_Props"}) {
      json l = Run(std::string("--seconds 15 --seed 5 --weapon ") + weapon + " --level " + level);
      ASSERT_TRUE(l.is_object()) << level;
      EXPECT_GE(l["levelsCompleted"].get<int>(), 1) << level;
    }
  }
}

}  // namespace

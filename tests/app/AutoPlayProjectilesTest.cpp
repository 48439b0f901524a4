// The automatic player with the bow, slingshot, knives and cannon: a headless run that changes
// weapon level by level knocks characters down with all four, and no projectile outlives its
// level except those stuck in characters.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
// Runs the built program with a list of weapons and checks its log and closing summary. Run() is
// the one way in: it starts the process, leaves everything printed in text and returns the exit
// code, so a test calls it first and then searches text. Each test has its own scratch folder, and
// the runs within a test share one data folder.
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AutoPlayProjectilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/smackaroo-autoplay-fired-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    // Without this check an absent program would look like an ordinary failed run.
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  }
  void TearDown() override { fs::remove_all(scratch); }

  // Both output streams go into one file, and text is replaced at each call. Returns -1 when the
  // process did not exit by itself, for example after a signal.
  int Run(const std::string& args) {
    fs::path out = scratch / "out.txt";
    int status = std::system((kProgram + " --data-dir " + (scratch / "data").string() + " " + args + " >" +
                              out.string() + " 2>&1")
                                 .c_str());
    text = Slurp(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path scratch;
  std::string text;
};

TEST_F(AutoPlayProjectilesTest, AllFourWeaponsCompleteLevelsAndLeaveNoStrayProjectiles) {
  ASSERT_EQ(Run("--headless --autoplay --autoplay-weapons Arrow,Slingshot,Knife,Canon --seconds 60 --seed 5"), 0)
      << text;
  // Takes the text from the last opening brace, which works only while the summary holds no nested
  // object.
  const std::string summary = text.substr(text.rfind('{'));
  auto j = nlohmann::json::parse(summary, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << text;
  EXPECT_GE(j["levelsCompleted"].get<int>(), 8) << text;

  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"((\d+) shots \(Arrow (\d+), Canon (\d+), Knife (\d+), Slingshot (\d+))")))
      << text;
  // Group 1 is the total number of shots, so the weapons are groups 2 to 5.
  for (int i = 2; i <= 5; ++i) EXPECT_GT(std::stoi(m[i]), 0) << "each weapon shot: " << m[0];

  int levelsShown = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" shown; projectiles left from before: ") == std::string::npos) continue;
    ++levelsShown;
    // The colon and space before the 0 keep a count such as 10 from matching.
    EXPECT_NE(line.find("left from before: 0 "), std::string::npos) << line;
  }
  EXPECT_GE(levelsShown, 8);
  EXPECT_EQ(text.find("[warning]"), std::string::npos) << text;
}

TEST_F(AutoPlayProjectilesTest, TheWeaponListIsChecked) {
  // Exit code 2 stands for a refused command line; one unknown name is enough, even next to a
  // valid one.
  EXPECT_EQ(Run("--headless --autoplay --autoplay-weapons Arrow,Bogus --seconds 1"), 2);
  EXPECT_NE(text.find("no weapon named \"Bogus\""), std::string::npos) << text;
  EXPECT_EQ(Run("--headless --autoplay-weapons Arrow --seconds 1"), 2);
  EXPECT_NE(text.find("needs --autoplay"), std::string::npos) << text;
}

}  // namespace

// The program's --skin hook: a bad entry is a usage error; a timed one equips the skin mid-level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder is named after the process, so successive calls in one test run share the name;
// removing it at the end gives the next call an empty data folder. The exit code is -1 when the
// program did not exit normally.
ProgramRun Smackaroo(const std::string& args) {
  fs::path dir = fs::temp_directory_path() / ("smk-skin-option-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string cmd = std::string(SMK_BINARY_DIR) + "/app/smackaroo --data-dir " + (dir / "data").string() + " " + args +
                    " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  int status = std::system(cmd.c_str());
  // Braced initializers run left to right, and both output files are read here, before the folder
  // that holds them is removed.
  ProgramRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  fs::remove_all(dir);
  return r;
}

TEST(SkinOptionTest, BadEntriesAreUsageErrors) {
  struct Case {
    const char* arg;
    const char* message;
  };
  // The part after the @ must be a time: a word and a negative number are refused with the same
  // message.
  for (const Case& c : {Case{"--skin Nope", "no skin named \"Nope\""}, Case{"--skin King@soon", "\"soon\" is not a number"},
                        Case{"--skin King@-1", "\"-1\" is not a number"}}) {
    ProgramRun r = Smackaroo(std::string("--headless --frames 1 ") + c.arg);
    EXPECT_EQ(r.exitCode, 2) << c.arg;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arg << ": " << r.err;
  }
}

TEST(SkinOptionTest, ATimedSkinIsEquippedMidLevel) {
  // Viking has no time and King is due at 0.5 s, inside the 1 s run.
  ProgramRun r = Smackaroo("--headless --level Characters_PlayerCharacter --skin Viking --skin King@0.5 --seconds 1");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE((r.out + r.err).find("SkinSelection: equipping King"), std::string::npos);
}

}  // namespace

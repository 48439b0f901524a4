// The press survey: every point where a standing character's body shows is pressed with the
// punch on a fresh build of the level, and each press takes that character down, also where the
// body shows just above something standing in front of it (a bench, a wall, a belt); presses on
// characters waiting behind a queue gate are told apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

// The survey's summary line for `level`, and the presses that did not count.
json Survey(const std::string& level, std::string& missed) {
  const fs::path data = fs::temp_directory_path() / ("smackaroo-survey-" + level);
  const std::string cmd = kProgram + " --headless --level " + level + " --weapon Simple --press-survey --log-level error" +
                          " --data-dir " + data.string();
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  fs::remove_all(data);
  json summary;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    json j = json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("pressSurvey")) continue;
    if (j["pressSurvey"] == "level") summary = j;
    if (j["pressSurvey"] == "press" && !j["counted"].get<bool>() && !j["waiting"].get<bool>()) missed += line + "\n";
  }
  return summary;
}

TEST(PressSurvey, EveryPressOnACharacterThatShowsTakesItDown) {
  for (const char* level : {"Sling_01", "Mix_SnowFort", "Beh_Conveyor", "Characters_Queue"}) {
    SCOPED_TRACE(level);
    std::string missed;
    const json s = Survey(level, missed);
    ASSERT_TRUE(s.is_object()) << "no survey";
    EXPECT_GT(s["presses"].get<int>(), 40);
    EXPECT_EQ(s["counted"], s["presses"]) << missed;
    if (std::string(level) == "Characters_Queue") {
      EXPECT_GT(s["waiting"].get<int>(), 20) << "the three in line wait behind their gates";
    }
  }
}

}  // namespace

// The journal end to end: a headless autoplay run of five levels journals every level's
// progression on GameAnalytics, Firebase and AppMetrica in order, and `smackaroo --journal`
// prints it with its filters; a damaged sandbox file never stops the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

struct Result {
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class JournalCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/smackaroo-journal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    data = scratch / "data";
  }
  void TearDown() override { fs::remove_all(scratch); }
  Result Run(const std::string& args) {
    fs::path out = scratch / "out.txt", err = scratch / "err.txt";
    int status = std::system((kProgram + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }
  std::vector<nlohmann::json> JsonRows(const std::string& filters) {
    Result r = Run("--journal --json --data-dir " + data.string() + " " + filters);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> rows;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) rows.push_back(nlohmann::json::parse(line));
    return rows;
  }
  fs::path scratch, data;
};

TEST_F(JournalCommandTest, FiveLevelsOfAutoplayJournalTheirProgressionOnEveryServiceInOrder) {
  // 30 s leave room for the automatic player to need a few more strikes than usual on a seed,
  // to visit the shop and to try the weapons that unlock
  Result run = Run("--headless --autoplay --seconds 30 --seed 5 --log-level warning --data-dir " + data.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json summary = nlohmann::json::parse(run.out.substr(run.out.rfind('{')));
  ASSERT_GE(summary["levelsCompleted"].get<int>(), 5) << run.out;

  // The progression rows of the three services that carry them, in journal order.
  std::vector<std::string> seen;
  for (const nlohmann::json& row : JsonRows("")) {
    const std::string service = row["service"], call = row["call"], name = row["name"];
    if (service == "GameAnalytics" && call == "NewProgressionEvent")
      seen.push_back("GA " + row["args"]["status"].get<std::string>() + " " + name);
    else if (service == "Firebase" && call == "LogEvent" && (name.find("Level_") != std::string::npos || name == "StartGameEnter"))
      seen.push_back("FB " + name);
    else if (service == "AppMetrica" && name == "GameData")
      seen.push_back("AM " + row["args"]["json"].get<std::string>());
  }
  std::vector<std::string> expected{"GA Start GameEnter", "FB StartGameEnter", R"(AM {"GameEnter":"Start"})",
                                    "GA Start Level_1", "FB StartLevel_1", R"(AM {"Level_1":"Start"})"};
  for (int n = 1; n <= 5; ++n) {
    std::string level = "Level_" + std::to_string(n), next = "Level_" + std::to_string(n + 1);
    for (const std::string& e : {"GA Complete " + level, "FB Complete" + level, "AM {\"" + level + "\":\"Complete\"}",
                                 "GA Start " + next, "FB Start" + next, "AM {\"" + next + "\":\"Start\"}"})
      expected.push_back(e);
  }
  ASSERT_GE(seen.size(), expected.size());
  seen.resize(expected.size());
  EXPECT_EQ(seen, expected);

  // Filters: a service, a name glob; the table form ends with the row count.
  for (const nlohmann::json& row : JsonRows("--service Firebase --name 'Complete*'"))
    EXPECT_EQ(row["name"].get<std::string>().rfind("CompleteLevel_", 0), 0u) << row.dump();
  EXPECT_GE(JsonRows("--service Firebase --name 'Complete*'").size(), 5u);
  Result table = Run("--journal --data-dir " + data.string() + " --service Fernwick --call SetHandler");
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_NE(table.out.find("4 rows"), std::string::npos) << table.out;
}

TEST_F(JournalCommandTest, MisuseAndMissingJournalsAreClearErrors) {
  Result noJournal = Run("--journal --data-dir " + data.string());
  EXPECT_EQ(noJournal.exitCode, 1);
  EXPECT_NE(noJournal.err.find("no journal at"), std::string::npos) << noJournal.err;
  Result misuse = Run("--headless --frames 1 --service Firebase");
  EXPECT_EQ(misuse.exitCode, 2);
  EXPECT_NE(misuse.err.find("go with --journal"), std::string::npos) << misuse.err;
}

TEST_F(JournalCommandTest, DamagedSandboxFileIsRefusedAndTheGamePlaysOnDefaults) {
  fs::create_directories(data);
  std::ofstream(data / "sandbox.json") << "{ \"remoteConfig\": { \"values\": ";
  Result run = Run("--headless --frames 120 --log-level warning --data-dir " + data.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("sandbox.json is not valid JSON"), std::string::npos) << run.err;
  EXPECT_FALSE(JsonRows("--service Firebase --call RemoteConfig.Fetch").empty()) << "the defaults still fetch";
}

}  // namespace

// --stats headless: one JSON line a second with the frame rate, the frame's CPU time and its
// parts (logic, physics, drawing, the rest) beside the renderer's counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {
const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";
}

TEST(FrameStats, HeadlessLinesCarryTheFrameRateAndWhereTheFrameTimeWent) {
  char pattern[] = "/tmp/smackaroo-stats-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string cmd = kProgram + " --headless --level Level_12 --weapon Simple --autoplay --seed 3 --stats "
                                     "--seconds 3 --log-level error --data-dir " + std::string(pattern) + "/data";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  std::filesystem::remove_all(pattern);

  int lines = 0;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("drawCalls")) continue;
    ++lines;
    SCOPED_TRACE(line);
    EXPECT_GT(j["fps"].get<double>(), 0);
    const double parts = j["logicMs"].get<double>() + j["physicsMs"].get<double>() + j["drawMs"].get<double>() +
                         j["otherMs"].get<double>();
    for (const char* k : {"logicMs", "physicsMs", "drawMs", "otherMs"}) EXPECT_GE(j[k].get<double>(), 0) << k;
    EXPECT_GT(j["physicsMs"].get<double>(), 0) << "seven characters stand on physics bodies";
    EXPECT_GT(j["drawMs"].get<double>(), 0) << "headless plans every frame's drawing";
    // The parts are the whole (each averaged over the same frames; the clock reads between them).
    EXPECT_NEAR(parts, j["frameMs"].get<double>(), 0.02 * j["frameMs"].get<double>() + 0.01);
    EXPECT_GT(j["drawCalls"].get<int>(), 0);
  }
  EXPECT_EQ(lines, 3) << out;  // one a second of game time
}

// The event journal: rows in order with filters, kept by a killed process for every finished
// frame, bounded over a long run, and a damaged file set aside.
#include "sdk/Journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

// Records rows in a journal, ends frames, and checks what memory and the file then hold, also
// after a reopen, a kill, a long run and a damaged file. Each test gets its own temporary folder.
// A row is pending until its frame ends, and the end of the frame commits it. Queries see pending
// rows, while ReadBack goes to the file, so tests run a frame before they read back.
class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    std::string pattern = (fs::temp_directory_path() / "smk-journal-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    engine::World::Get().Reset();
    fs::remove_all(dir_);
  }
  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  std::vector<Journal::Row> ReadBack(const Journal::Filter& f = {}) {
    std::vector<Journal::Row> rows;
    std::string error;
    EXPECT_TRUE(Journal::ReadFile(dir_, f, rows, error)) << error;
    return rows;
  }
  std::string dir_;
};

TEST_F(JournalTest, RowsKeepTheirOrderAcrossMemoryFileAndReopenAndFilter) {
  // Recorded while no file is open. The row is kept in memory and must become the first one in the
  // file.
  Journal::Record("Firebase", "LogEvent", "before_open");
  ASSERT_TRUE(Journal::Open(dir_));
  Journal::Record("GameAnalytics", "NewProgressionEvent", "Level_1", {{"status", "Start"}});
  Journal::Record("Firebase", "LogEvent", "StartLevel_1");
  EXPECT_EQ(Journal::Query().size(), 3u) << "pending rows are seen before the frame ends";
  Frame();
  Journal::Close();
  ASSERT_TRUE(Journal::Open(dir_));
  Journal::Record("AppMetrica", "ReportEvent", "GameData", {{"json", R"({"Level_1":"Start"})"}});
  Frame();

  std::vector<Journal::Row> all = ReadBack();
  ASSERT_EQ(all.size(), 4u);
  std::vector<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    names.push_back(all[i].name);
    if (i) {
      // Ids have to go on rising after the reopen, since they carry the order: GameData comes from
      // the second session.
      EXPECT_GT(all[i].id, all[i - 1].id);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"before_open", "Level_1", "StartLevel_1", "GameData"}));
  EXPECT_EQ(all[1].args, R"({"status":"Start"})");

  EXPECT_EQ(ReadBack({"Firebase", "", ""}).size(), 2u);
  // The star also matches nothing at all, so both Level_1 and StartLevel_1 are found. An empty
  // field matches every row.
  EXPECT_EQ(ReadBack({"", "", "*Level_1"}).size(), 2u);
  EXPECT_EQ(ReadBack({"Fire*", "Log?vent", "Start*"}).size(), 1u);
  EXPECT_TRUE(ReadBack({"Adjust", "", ""}).empty());
}

// A child process journals frame after frame and is killed with SIGKILL while it runs. Every
// row of a frame that had finished must be in the file, and no frame may be half there.
TEST_F(JournalTest, KilledProcessKeepsEveryRowOfItsFinishedFrames) {
  constexpr int kRowsPerFrame = 5;
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves only through _exit, so it never runs the test framework's cleanup or the
  // fixture's TearDown on the shared folder.
  if (pid == 0) {
    close(pipefd[0]);
    if (!Journal::Open(dir_)) _exit(3);
    for (int n = 1; n < 1000000; ++n) {
      for (int k = 0; k < kRowsPerFrame; ++k)
        Journal::Record("Test", "Row", std::to_string(n), {{"frame", n}, {"k", k}});
      // The frame ends before its number goes into the pipe, so a number the parent reads stands
      // for rows already committed.
      engine::World::Get().Frame(1.0f / 60);
      if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(4);  // after the frame's commit
    }
    _exit(0);
  }
  // While the parent held its own write end, the read loop after the kill would never see the end
  // of the pipe and would hang.
  close(pipefd[1]);
  int reported = 0, n = 0;
  while (reported < 300 && read(pipefd[0], &n, sizeof n) == sizeof n) reported = n;
  // Killed once at least 300 frames are reported. Numbers written before the kill may still be in
  // the pipe, so the next loop drains them and reported ends at the last announced frame.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  while (read(pipefd[0], &n, sizeof n) == sizeof n) reported = n;
  close(pipefd[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child that failed to open the journal or to write exits with 3 or 4, which is not a signal
  // and stops the test here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed, status " << status;

  std::map<int, int> perFrame;
  for (const Journal::Row& r : ReadBack()) ++perFrame[std::stoi(r.name)];
  ASSERT_FALSE(perFrame.empty());
  const int last = perFrame.rbegin()->first;
  // The file may be ahead of the pipe, as the kill can fall between a commit and its write, but it
  // must never be behind.
  ASSERT_GE(last, reported);
  // A frame missing altogether reads as 0 from the map, so gaps fail just like frames with fewer
  // than five rows.
  for (int j = 1; j <= last; ++j) EXPECT_EQ(perFrame[j], kRowsPerFrame) << "frame " << j;
}

TEST_F(JournalTest, LongRunStaysWithinTheBoundDroppingTheOldestRows) {
  constexpr int64_t kBound = 64 * 1024;
  Journal::SetMaxBytes(kBound);
  ASSERT_TRUE(Journal::Open(dir_));
  const std::string filler(150, 'x');
  int64_t written = 0;
  // 3000 rows with 150 filler characters each are over 450000 bytes, nearly seven times the bound
  // of 65536, so dropping has to happen many times.
  for (int frame = 1; frame <= 3000; ++frame) {
    Journal::Record("Firebase", "LogEvent", "event_" + std::to_string(frame), {{"filler", filler}});
    written += 1;
    Frame();
    if (frame % 250 == 0) {
      ASSERT_LE(Journal::PayloadBytes(), kBound) << "frame " << frame;
    }
  }
  std::vector<Journal::Row> rows = Journal::Query();
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(static_cast<int64_t>(rows.size()), written) << "old rows were dropped";
  EXPECT_EQ(rows.back().name, "event_3000") << "the newest row is kept";
  // Ids without a gap from front to back show that rows went from the old end only: ids 2801 to
  // 3000, for instance, would have to be 200 rows.
  EXPECT_EQ(rows.back().id - rows.front().id + 1, static_cast<int64_t>(rows.size())) << "the oldest went first";
  // The floor is 52428 bytes, so making room must not throw away much more than needed.
  EXPECT_GE(Journal::PayloadBytes(), kBound * 8 / 10) << "dropping stops near the bound";
  Journal::Close();
  // The file itself stays near the bound (freed pages are reused).
  EXPECT_LE(static_cast<int64_t>(fs::file_size(fs::path(dir_) / Journal::kFileName)), 4 * kBound);

  // Reopened, the kept payload is counted again and the bound still holds.
  ASSERT_TRUE(Journal::Open(dir_));
  // The size has to be worked out again from the file. A counter starting at 0 would let the
  // journal grow past its bound.
  EXPECT_GT(Journal::PayloadBytes(), kBound / 2);
  // 500 more rows bring at least 75000 bytes, more than the whole bound, so rows must be dropped
  // again after the reopen.
  for (int frame = 0; frame < 500; ++frame) {
    Journal::Record("Firebase", "LogEvent", "more", {{"filler", filler}});
    Frame();
  }
  EXPECT_LE(Journal::PayloadBytes(), kBound);
}

TEST_F(JournalTest, VolatileJournalIsBoundedToo) {
  // The journal is never opened here, so the rows live in memory only, under the smallest bound.
  Journal::SetMaxBytes(Journal::kMinMaxBytes);
  for (int i = 0; i < 500; ++i) {
    Journal::Record("Test", "Row", std::to_string(i));
    Frame();
  }
  EXPECT_LE(Journal::PayloadBytes(), Journal::kMinMaxBytes);
  EXPECT_EQ(Journal::Query().back().name, "499");
  EXPECT_GT(Journal::DroppedRows(), 0);
}

TEST_F(JournalTest, DamagedFileIsSetAsideAndAFreshJournalIsUsed) {
  {
    std::ofstream out(fs::path(dir_) / Journal::kFileName, std::ios::binary);
    // Fills the journal's own path with 8192 equal bytes before the first open, so Open meets a
    // file it cannot use.
    out << std::string(8192, 'G');
  }
  engine::LogCapture log;
  ASSERT_TRUE(Journal::Open(dir_));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "is damaged"), 1);
  Journal::Record("Test", "Row", "after");
  Frame();
  // Only the row recorded after the damage is there, so the new file works and took nothing over
  // from the old one.
  EXPECT_EQ(ReadBack().size(), 1u);
  int setAside = 0;
  for (auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("journal.db.corrupt-", 0) == 0) ++setAside;
  // The damaged file is renamed and not deleted, and exactly once, so its content stays available.
  EXPECT_EQ(setAside, 1);
}

TEST_F(JournalTest, ReadingAFolderWithoutAJournalIsAClearError) {
  std::vector<Journal::Row> rows;
  std::string error;
  // The folder exists but holds no journal, as Open was never called. Reading must fail with a
  // message, not return an empty list as if it had succeeded.
  EXPECT_FALSE(Journal::ReadFile(dir_, {}, rows, error));
  EXPECT_NE(error.find("no journal at"), std::string::npos) << error;
}

}  // namespace

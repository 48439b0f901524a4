#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Store;
using engine::World;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    std::string tmpl = (fs::temp_directory_path() / "smk-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    World::Get().Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string file() const { return (fs::path(dir_) / Store::kFileName).string(); }
  std::vector<std::string> SetAsideFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_)) {
      std::string n = e.path().filename().string();
      if (n.rfind("store.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(e.path().string());
    }
    return out;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Reopen() {
    Store::Close();
    ASSERT_TRUE(Store::Open(dir_));
  }
  std::string dir_;
};

// A child process writes frame after frame and is killed with SIGKILL while it runs. Every
// write of a frame that had finished must be in the file, and no frame may be half there.
TEST_F(StoreTest, KilledProcessLosesNoWriteOfAFinishedFrame) {
  constexpr int kWindow = 10;  // each frame deletes the key written kWindow frames earlier
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    if (!Store::Open(dir_)) _exit(3);
    for (int n = 1; n < 1000000; ++n) {
      Store::SetInt("frame", n);
      Store::SetString("k" + std::to_string(n), "value " + std::to_string(n));
      Store::SetFloat("f" + std::to_string(n % 7), n * 0.5f);
      if (n > kWindow) Store::DeleteKey("k" + std::to_string(n - kWindow));
      World::Get().Frame(1.0f / 60);
      // Reported only once the frame, and with it the commit, has finished.
      if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(4);
    }
    _exit(0);
  }
  close(pipefd[1]);
  int reported = 0, n = 0;
  while (reported < 300 && read(pipefd[0], &n, sizeof n) == sizeof n) reported = n;
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  while (read(pipefd[0], &n, sizeof n) == sizeof n) reported = n;  // frames finished before death
  close(pipefd[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed, status " << status;
  ASSERT_GE(reported, 300);

  ASSERT_TRUE(Store::Open(dir_));
  int last = Store::GetInt("frame", -1);
  ASSERT_GE(last, reported);
  for (int j = 1; j <= last; ++j) {
    std::string key = "k" + std::to_string(j);
    if (j > last - kWindow)
      EXPECT_EQ(Store::GetString(key, "missing"), "value " + std::to_string(j)) << key << " of frame " << last;
    else
      EXPECT_FALSE(Store::HasKey(key)) << key << " deleted by frame " << j + kWindow << " <= " << last;
  }
  for (int r = 0; r < 7; ++r) {
    int j = last - ((last - r) % 7 + 7) % 7;  // the last frame that wrote "f<r>"
    EXPECT_FLOAT_EQ(Store::GetFloat("f" + std::to_string(r), -1), j * 0.5f) << "f" << r;
  }
}

// Garbage where the file should be, or a real store whose pages were overwritten: the file is
// renamed aside (kept byte for byte), an error is logged and a fresh store takes its place.
TEST_F(StoreTest, DamagedFileIsSetAsideAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    bool fromRealStore;  // false: the whole file is garbage
  };
  for (Case c : {Case{"garbage", false}, Case{"damaged pages", true}}) {
    SCOPED_TRACE(c.name);
    for (auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    std::mt19937 rng(7);
    std::string noise(16384, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    if (c.fromRealStore) {
      ASSERT_TRUE(Store::Open(dir_));
      for (int i = 0; i < 2000; ++i) Store::SetString("key" + std::to_string(i), std::string(40, 'x'));
      Store::Close();
      std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(4096);  // keep the header page, destroy what follows
      f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    } else {
      std::ofstream(file(), std::ios::binary) << noise;
    }
    std::string damaged = ReadAll(file());

    LogCapture log;
    ASSERT_TRUE(Store::Open(dir_));
    EXPECT_EQ(log.Count(LogLevel::Error, "damaged"), 1);
    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_FALSE(Store::HasKey("key1"));

    Store::SetInt("after", 5);
    World::Get().Frame(0.016f);
    Reopen();
    EXPECT_EQ(Store::GetInt("after", 0), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "damaged"), 1);
    Store::Close();
  }
}

// The file is damaged under a running game (another writer makes the store reread it): the
// store notices at its next commit, sets the file aside and rewrites everything it holds.
TEST_F(StoreTest, DamageWhileOpenLosesNothing) {
  ASSERT_TRUE(Store::Open(dir_));
  for (int i = 0; i < 2000; ++i) Store::SetString("key" + std::to_string(i), std::string(40, 'x'));
  ASSERT_TRUE(Store::Save());
  {
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    f.write(std::string(60000, 'Z').data(), 60000);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE unrelated (a)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  LogCapture log;
  Store::SetString("key7", "changed");
  World::Get().Frame(0.016f);
  EXPECT_EQ(log.Count(LogLevel::Error, "damaged"), 1);
  EXPECT_EQ(SetAsideFiles().size(), 1u);
  Reopen();
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(Store::GetString("key" + std::to_string(i)), i == 7 ? "changed" : std::string(40, 'x')) << i;
}

// A value read as another type than it was written with is kept when it reads as that type
// (a text "224" is 224 as a whole number); a value that does not is reported once, naming its
// key, and the caller's default is used.
TEST_F(StoreTest, ReadingAsAnotherTypeKeepsWhatReadsAsThatType) {
  ASSERT_TRUE(Store::Open(dir_));
  Store::SetInt("i", 42);
  Store::SetFloat("f", 2.5f);
  Store::SetFloat("whole", 3.0f);
  Store::SetString("s", "7");
  Store::SetString("padded", " 224 ");
  Store::SetString("exp", "1e3");
  Store::SetString("hex", "0x10");
  Store::SetString("nan", "nan");
  Store::SetString("words", "now a string");
  Store::SetInt("retyped", 1);
  Store::SetString("retyped", "-12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
    bool reported;  // a warning names the key when read as a whole number
  };
  const Case cases[] = {
      {"i", 42, 42.0f, "42", false},          {"f", 3, 2.5f, "2.5", true},
      {"whole", 3, 3.0f, "3", false},         {"s", 7, 7.0f, "7", false},
      {"padded", 224, 224.0f, " 224 ", false}, {"exp", 1000, 1000.0f, "1e3", false},
      {"hex", -1, -1.0f, "0x10", true},        {"nan", -1, -1.0f, "nan", true},
      {"words", -1, -1.0f, "now a string", true}, {"retyped", -12, -12.0f, "-12", false},
  };
  for (bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "after reopening" : "in memory");
    for (const Case& c : cases) {
      LogCapture log;
      EXPECT_EQ(Store::GetInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(Store::GetInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(Store::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
      EXPECT_EQ(Store::GetString(c.key, "def"), c.asString) << c.key;
      const std::string quoted = "\"" + std::string(c.key) + "\"";
      EXPECT_EQ(log.Count(LogLevel::Warning, quoted), c.reported ? 1 : 0) << c.key << ": reported once, on the first read";
      EXPECT_TRUE(Store::HasKey(c.key)) << c.key << ": a read never drops a value";
    }
    EXPECT_FALSE(Store::HasKey("never written"));
    EXPECT_EQ(Store::GetInt("never written", 9), 9);
    Reopen();
  }
}

// Rows changed behind the game's back (a hand edit, another tool): a value that reads as its
// type is kept, whatever the row's type column says; one beyond the whole-number range is
// reported with its key and read as the nearest whole number; one that cannot be read at all
// is reported and gives the default.
TEST_F(StoreTest, HandEditedRowsKeepWhatCanBeRead) {
  ASSERT_TRUE(Store::Open(dir_));
  for (const char* k : {"text", "big", "wraps", "low", "fine", "numberText", "floatText", "longText"}) Store::SetInt(k, 1);
  Store::SetFloat("floatText", 1.0f);
  Store::SetString("longText", "x");
  Store::SetString("typedString", "x");
  Store::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  const std::string big = std::to_string((1LL << 32) + 5), wraps = std::to_string(1LL << 31);
  const std::string sql = "UPDATE kv SET value = 'abc' WHERE key = 'text';"
                          "UPDATE kv SET value = " + big + " WHERE key = 'big';"
                          "UPDATE kv SET value = " + wraps + " WHERE key = 'wraps';"
                          "UPDATE kv SET value = -" + big + " WHERE key = 'low';"
                          "UPDATE kv SET value = '224' WHERE key = 'numberText';"
                          "UPDATE kv SET value = '224' WHERE key = 'typedString';"
                          "UPDATE kv SET value = 'x1' WHERE key = 'floatText';"
                          "UPDATE kv SET value = zeroblob(" + std::to_string(Store::kMaxStringBytes + 1) +
                          ") WHERE key = 'longText';";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  ASSERT_TRUE(Store::Open(dir_));
  EXPECT_EQ(Store::GetInt("text", 7), 7);
  EXPECT_EQ(Store::GetInt("big", 7), 2147483647);
  EXPECT_EQ(Store::GetInt("wraps", 7), 2147483647);
  EXPECT_EQ(Store::GetInt("low", 7), -2147483647 - 1);
  EXPECT_EQ(Store::GetInt("fine", 7), 1);
  EXPECT_EQ(Store::GetInt("numberText", 7), 224);
  EXPECT_EQ(Store::GetInt("typedString", 7), 224);
  EXPECT_EQ(Store::GetFloat("floatText", 7), 7);
  EXPECT_EQ(Store::GetString("longText", "d"), "d");
  for (const char* k : {"\"text\"", "\"big\"", "\"wraps\"", "\"low\"", "\"floatText\"", "\"longText\""})
    EXPECT_EQ(log.Count(LogLevel::Warning, k), 1) << k;
  for (const char* k : {"\"fine\"", "\"numberText\"", "\"typedString\""}) EXPECT_EQ(log.Count(LogLevel::Warning, k), 0) << k;

  Store::SetString("huge", std::string(Store::kMaxStringBytes + 1, 'x'));
  EXPECT_FALSE(Store::HasKey("huge"));
  EXPECT_EQ(log.Count(LogLevel::Error, "\"huge\""), 1);
}

// A read with a valid range: a value outside it, or one that cannot be read, is reported with
// its key and replaced in the store by the nearest valid value (the default when there is no
// nearest); a valid or missing value is left as it is.
TEST_F(StoreTest, ARangedReadReplacesAValueOutsideItsRange) {
  struct Case {
    const char* what;
    std::function<void()> store;  // empty: nothing stored
    int def, least, most;
    int read;
    bool reported;
  };
  const Case cases[] = {
      {"below", [] { Store::SetInt("k", -5); }, 1, 1, 1000, 1, true},
      {"zero for a count from 1", [] { Store::SetInt("k", 0); }, 1, 1, 1000, 1, true},
      {"above", [] { Store::SetInt("k", 7); }, 0, 0, 1, 1, true},
      {"inside", [] { Store::SetInt("k", 1); }, 0, 0, 1, 1, false},
      {"text inside", [] { Store::SetString("k", "224"); }, 1, 1, 1000, 224, false},
      {"text above", [] { Store::SetString("k", "5000"); }, 1, 1, 1000, 1000, true},
      {"unreadable", [] { Store::SetString("k", "abc"); }, 3, 1, 1000, 3, true},
      {"missing", {}, 3, 1, 1000, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store::DeleteAll();
    if (c.store) c.store();
    const bool had = Store::HasKey("k");
    const std::string before = Store::GetString("k", "");
    LogCapture log;
    EXPECT_EQ(Store::GetInt("k", c.def, c.least, c.most), c.read);
    EXPECT_EQ(Store::GetInt("k", c.def, c.least, c.most), c.read);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"k\""), c.reported ? 1 : 0);
    EXPECT_EQ(Store::HasKey("k"), had) << "a missing key is not written";
    if (c.reported) {
      EXPECT_EQ(Store::GetInt("k", -99), c.read) << "replaced in the store";
    } else {
      EXPECT_EQ(Store::GetString("k", ""), before) << "left as it was";
    }
  }
}

// Keys and values that would break string-built SQL are stored as they are.
TEST_F(StoreTest, KeysWithQuotesAndSqlTextRoundTrip) {
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE kv; --",
      "x' OR '1'='1",
      "Robert'); DELETE FROM kv WHERE ('1'='1",
      "semi;colon",
      "percent % and underscore _",
      "ключ ✓",
      "",
      std::string("nul\0inside", 10),
      std::string(500, 'L'),
  };
  ASSERT_TRUE(Store::Open(dir_));
  for (size_t i = 0; i < keys.size(); ++i) {
    Store::SetString(keys[i], keys[(i + 1) % keys.size()]);
    Store::SetInt(keys[i] + "#", static_cast<int>(i));
  }
  World::Get().Frame(0.016f);
  Reopen();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Store::GetString(keys[i], "missing"), keys[(i + 1) % keys.size()]) << keys[i];
    EXPECT_EQ(Store::GetInt(keys[i] + "#", -1), static_cast<int>(i)) << keys[i];
  }
  Store::DeleteKey("'; DROP TABLE kv; --");
  Store::Close();

  // The file holds exactly one row per key left: nothing was executed from a key.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), static_cast<int>(keys.size() * 2 - 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Deletions, a wipe and writes made before the file was opened all reach the file; closing
// leaves no log behind.
TEST_F(StoreTest, DeletesWipesAndEarlyWritesReachTheFile) {
  Store::SetInt("early", 3);  // volatile store: not on disk yet
  EXPECT_FALSE(Store::IsPersistent());
  ASSERT_TRUE(Store::Open(dir_));
  EXPECT_EQ(Store::GetInt("early"), 3);
  Store::SetInt("a", 1);
  Store::SetInt("b", 2);
  World::Get().Frame(0.016f);
  Store::DeleteKey("a");
  EXPECT_FALSE(Store::HasKey("a"));
  Reopen();
  EXPECT_EQ(Store::GetInt("early"), 3);
  EXPECT_FALSE(Store::HasKey("a"));
  EXPECT_EQ(Store::GetInt("b"), 2);

  Store::DeleteAll();
  Store::SetString("after wipe", "kept");
  EXPECT_TRUE(Store::Save());
  Reopen();
  EXPECT_FALSE(Store::HasKey("b"));
  EXPECT_FALSE(Store::HasKey("early"));
  EXPECT_EQ(Store::GetString("after wipe"), "kept");

  World::Get().Reset();  // closes: back to an empty volatile store
  EXPECT_FALSE(Store::IsPersistent());
  EXPECT_FALSE(Store::HasKey("after wipe"));
  std::error_code ec;
  EXPECT_TRUE(!fs::exists(file() + "-wal") || fs::file_size(file() + "-wal", ec) == 0);
}

TEST_F(StoreTest, UnusableFolderKeepsTheStoreInMemory) {
  std::ofstream(fs::path(dir_) / "not-a-folder") << "x";
  LogCapture log;
  EXPECT_FALSE(Store::Open((fs::path(dir_) / "not-a-folder" / "sub").string()));
  EXPECT_EQ(log.Count(LogLevel::Error, "Store"), 1);
  EXPECT_FALSE(Store::IsPersistent());
  Store::SetInt("k", 1);
  World::Get().Frame(0.016f);
  EXPECT_EQ(Store::GetInt("k"), 1);
}

}  // namespace

// The sandbox file: defaults when missing, refused whole when damaged (one clear error, never
// a crash), unknown members warned about, other sections kept for their services.
#include "sdk/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own new directory, so a file written by one can't reach another. The world is
// reset on both sides of the test.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    // mkdtemp overwrites the six X's in place with a unique suffix, so the name must sit in a
    // writable string and end in exactly that pattern.
    std::string pattern = (fs::temp_directory_path() / "smk-sandbox-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    engine::World::Get().Reset();
    fs::remove_all(dir_);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // Load reads it. Opening it truncates the file, which lets a loop write case after case.
  void Write(const std::string& text) { std::ofstream(fs::path(dir_) / Sandbox::kFileName) << text; }
  std::string dir_;
};

TEST_F(SandboxTest, MissingFileGivesTheDefaultsSilently) {
  engine::LogCapture log;
  EXPECT_TRUE(Sandbox::Load(dir_));
  EXPECT_EQ(Sandbox::Get().firebase.dependencyStatus, "Available");
  EXPECT_EQ(Sandbox::Get().remoteConfig.fetch, "success");
  EXPECT_EQ(Sandbox::Get().attribution.network, "Organic");
  EXPECT_EQ(Sandbox::Get().journal.maxBytes, 4 * 1024 * 1024);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(Sandbox::DataDir(), dir_);
}

TEST_F(SandboxTest, AValidFileSetsTheServicesAndKeepsOtherSections) {
  Write(R"({
    "firebase": {"dependencyStatus": "UnavailableOther", "dependencySeconds": 2},
    "remoteConfig": {"values": {"InterstitialTimer": 45}, "fetch": "throttled", "fetchSeconds": 1.5},
    "attribution": {"network": "Applovin Organic"},
    "journal": {"maxBytes": 65536},
    "ads": {"interstitial": {"fillRate": 0.5}}
  })");
  ASSERT_TRUE(Sandbox::Load(dir_));
  EXPECT_EQ(Sandbox::Get().firebase.dependencyStatus, "UnavailableOther");
  EXPECT_EQ(Sandbox::Get().firebase.dependencySeconds, 2);
  EXPECT_EQ(Sandbox::Get().remoteConfig.values["InterstitialTimer"], 45);
  EXPECT_EQ(Sandbox::Get().remoteConfig.fetch, "throttled");
  EXPECT_EQ(Sandbox::Get().attribution.network, "Applovin Organic");
  EXPECT_EQ(Sandbox::Get().attribution.seconds, 2.0) << "not given: default";
  EXPECT_EQ(Sandbox::Get().journal.maxBytes, 65536);
  // The "ads" section has no typed fields in this test; it is read back as raw JSON by its name,
  // and a name absent from the file gives a null value.
  EXPECT_EQ(Sandbox::Section("ads")["interstitial"]["fillRate"], 0.5);
  EXPECT_TRUE(Sandbox::Section("nothing").is_null());
}

TEST_F(SandboxTest, DamagedFilesAreRefusedWholeWithOneClearError) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The cases run from broken syntax through a wrong top-level type to bad values and a section of
  // the wrong type.
  for (Case c : {Case{"{ \"remoteConfig\": ", "not valid JSON"}, Case{"[1, 2]", "one JSON object"},
                 Case{R"({"remoteConfig": {"fetch": "sometimes"}})", "\"remoteConfig.fetch\" must be one of"},
                 Case{R"({"firebase": {"dependencySeconds": -1}})", "\"firebase.dependencySeconds\""},
                 Case{R"({"attribution": "Organic"})", "\"attribution\" must be an object"},
                 Case{R"({"journal": {"maxBytes": 12}, "attribution": {"network": "X"}})", "\"journal.maxBytes\""}}) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    engine::LogCapture log;
    EXPECT_FALSE(Sandbox::Load(dir_));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.says), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "use their defaults"), 1);
    // The last case is the telling one: its network "X" is valid, but maxBytes 12 is refused, so
    // "X" must not show up either.
    EXPECT_EQ(Sandbox::Get().attribution.network, "Organic") << "nothing of a refused file is used";
    EXPECT_EQ(Sandbox::Get().remoteConfig.fetch, "success");
  }
}

TEST_F(SandboxTest, UnknownMembersOfKnownSectionsAreWarnedAbout) {
  // The misspelt key is the point of the test: Load still succeeds, warns with the full path of
  // the member, and leaves the real "fetch" at its default.
  Write(R"({"remoteConfig": {"fecth": "faulted"}})");
  engine::LogCapture log;
  EXPECT_TRUE(Sandbox::Load(dir_));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"remoteConfig.fecth\""), 1);
  EXPECT_EQ(Sandbox::Get().remoteConfig.fetch, "success");
}

}  // namespace

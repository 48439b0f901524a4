// Saved preferences on the store, tunable defaults and the weapon data asset.
#include <gtest/gtest.h>

#include <functional>

#include "core/DataSO.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "core/PunchScriptable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;
using Enums::PunchType;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using engine::Store;

// Checks saved values from both sides: through the PrefsData properties, and through Store calls
// that look at the raw key or change it behind the property. It also covers the tunables of
// PlayerPrefsHandler, which return to their defaults when the world is reset, the counter a
// PunchScriptable keeps under its own id, and the parsing of the level list. The store and the
// world are shared by all cases, so both are cleared before and after each one and no case depends
// on another's order.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    Store::DeleteAll();
  }
  void TearDown() override {
    Store::DeleteAll();
    engine::World::Get().Reset();
  }
};

TEST_F(PrefsTest, FreshInstallDefaults) {
  EXPECT_EQ(PrefsData::GetLevelCount, 1);
  EXPECT_EQ(PrefsData::GetLevelIndex, 0);
  EXPECT_EQ(PrefsData::IsMatureLevels, 1);
  // For these three switches 0 means on and 1 means off, the reverse of what the names suggest, so
  // code that uses the number as a plain truth value gets it backwards.
  EXPECT_EQ(PrefsData::IsSoundOn, 0);      // effects on
  EXPECT_EQ(PrefsData::IsMusicOn, 1);      // music muted
  EXPECT_EQ(PrefsData::IsVibrationOn, 0);  // vibration on
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 0);
  EXPECT_EQ(PrefsData::GetCurSkinIndex, 0);
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 0);
  EXPECT_EQ(PrefsData::IsOrganicUser, 0);
  EXPECT_EQ(PrefsData::SelectedTitle.Get(), "None");
  EXPECT_EQ(PrefsData::SelectedPunchingName.Get(), "None");
  EXPECT_FALSE(PrefsData::AreAdsRemoved);
  EXPECT_FALSE(PrefsData::HasShownTextFor(PunchType::Simple));
  EXPECT_EQ(Store::GetInt(PrefsData::KilledKey, 0), 0);
  // Reading a default writes nothing.
  EXPECT_FALSE(Store::HasKey("levelCount"));
}

TEST_F(PrefsTest, PropertiesReadTheStoreOnEveryAccess) {
  PrefsData::GetLevelCount = 12;
  EXPECT_EQ(Store::GetInt("levelCount", 0), 12);
  Store::SetInt("levelCount", 40);  // written behind the property's back
  // A value cached by the property would still read 12 here.
  EXPECT_EQ(PrefsData::GetLevelCount, 40);
  PrefsData::SelectedTitle = std::string("Boss");
  EXPECT_EQ(Store::GetString("SelectedTitle"), "Boss");

  // IsFirstLaunch and LaunchCounter share "FirstLaunch".
  PrefsData::LaunchCounter = PrefsData::LaunchCounter + 1;
  // The counter started at 0, so adding one stores 1, and the other property sees it at once. A
  // write through either name changes both.
  EXPECT_EQ(PrefsData::IsFirstLaunch, 1);
  PrefsData::IsFirstLaunch = 5;
  EXPECT_EQ(PrefsData::LaunchCounter, 5);
  EXPECT_EQ(Store::GetInt("FirstLaunch", 0), 5);
}

// Stored values that are not what the game writes (another type, out of range): a readable one
// is kept, the others are reported with their key and replaced by the nearest valid value.
TEST_F(PrefsTest, StoredValuesOutsideTheirRangeAreReportedAndReplaced) {
  struct Case {
    const Helpers::IntPref& pref;
    std::function<void(const char*)> store;
    int read;
    bool reported;
  };
  // Builds a writer that takes the key later, so one table can hold integer and text values alike.
  // The value is captured by copy because the outer call has returned by the time the writer runs.
  auto integer = [](int v) { return [v](const char* key) { Store::SetInt(key, v); }; };
  auto text = [](const char* v) { return [v](const char* key) { Store::SetString(key, v); }; };
  // The count has a lower bound of 1 and the switches are held to 0..1, so 7 becomes 1 and -2
  // becomes 0. Text that reads as a number, such as "224", is accepted without a report, while
  // "level nine" ends up as 1.
  const Case cases[] = {
      {PrefsData::GetLevelCount, text("224"), 224, false},
      {PrefsData::GetLevelCount, integer(-5), 1, true},
      {PrefsData::GetLevelCount, integer(0), 1, true},
      {PrefsData::GetLevelCount, text("level nine"), 1, true},
      {PrefsData::GetLevelCount, integer(300), 300, false},
      {PrefsData::IsMusicOn, integer(7), 1, true},
      {PrefsData::IsMusicOn, integer(-2), 0, true},
      {PrefsData::IsSoundOn, text("1"), 1, false},
      {PrefsData::GetCurPunchSpawningIndex, integer(-3), 0, true},
      {PrefsData::LaunchCounter, integer(6), 6, false},
      {PrefsData::GetLevelIndex, integer(-1), -1, false},  // wrapped from the end by the level flow
  };
  for (const Case& c : cases) {
    // Several rows use the same key, so the value left by the row before must go first.
    Store::DeleteAll();
    c.store(c.pref.key());
    SCOPED_TRACE(std::string(c.pref.key()) + " holding \"" + Store::GetString(c.pref.key()) + "\"");
    engine::LogCapture log;
    EXPECT_EQ(c.pref.Get(), c.read);
    // The first read replaces a bad value in the store, so the second one finds a valid value and
    // adds no further warning; the count below therefore stays at 1.
    EXPECT_EQ(c.pref.Get(), c.read);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"" + std::string(c.pref.key()) + "\""), c.reported ? 1 : 0);
    if (c.reported) {
      // The fallback of -99 matches no expected value, so a missing key cannot pass for a repaired
      // one.
      EXPECT_EQ(Store::GetInt(c.pref.key(), -99), c.read) << "the store holds the valid value";
    }
  }

  // The ad switches are read as they are: 2 means not removed, so nothing is replaced.
  Store::SetInt("RemoveAd", 2);
  EXPECT_EQ(PrefsData::RemoveAd, 2);
  EXPECT_FALSE(PrefsData::AreAdsRemoved);
}

TEST_F(PrefsTest, AdsRemovedByEitherKeyHoldingOne) {
  struct Case {
    int removeAd, megaDeal;
    bool removed;
  };
  // Only an exact 1 counts as removed. A 2 means not removed, but it does not cancel a 1 under the
  // other key, as the 2/1 row shows.
  for (Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{2, 0, false}, Case{2, 1, true},
                 Case{0, 2, false}, Case{1, 1, true}}) {
    Store::SetInt("RemoveAd", c.removeAd);
    Store::SetInt("MegaDeal", c.megaDeal);
    EXPECT_EQ(static_cast<bool>(PrefsData::AreAdsRemoved), c.removed) << c.removeAd << "/" << c.megaDeal;
  }
}

TEST_F(PrefsTest, HelpTextKeysUseEnumNames) {
  EXPECT_EQ(PrefsData::ShownTextKey(PunchType::Simple), "IsShownSimple");
  // The key is made from the enumerator's name, not its number, so renaming an enumerator would
  // lose the flags already stored for it.
  EXPECT_EQ(PrefsData::ShownTextKey(static_cast<PunchType>(9)), "IsShownAcidHand");
  PrefsData::SetTextFor(PunchType::AcidHand, 1);
  EXPECT_EQ(Store::GetInt("IsShownAcidHand", 0), 1);
  EXPECT_FALSE(Store::HasKey("IsShown9"));
  EXPECT_TRUE(PrefsData::HasShownTextFor(PunchType::AcidHand));
  PrefsData::SetTextFor(PunchType::Knife, 2);  // only 1 counts as shown
  EXPECT_FALSE(PrefsData::HasShownTextFor(PunchType::Knife));
}

TEST_F(PrefsTest, TunablesStartFromCompiledDefaults) {
  PlayerPrefsHandler::RateUsLevel = 5;
  PlayerPrefsHandler::IsAllLevelPlayed = true;
  engine::World::Get().Reset();  // a new launch, as far as the tunables go
  EXPECT_EQ(PlayerPrefsHandler::TimerAmount, 30.0);
  EXPECT_EQ(PlayerPrefsHandler::FirstInterTimer, 30.0);
  EXPECT_EQ(PlayerPrefsHandler::PunchForceNormal, 50.0);
  EXPECT_EQ(PlayerPrefsHandler::PunchForceAfterDeath, 200.0);
  EXPECT_FALSE(PlayerPrefsHandler::ToShakePunch);
  EXPECT_EQ(PlayerPrefsHandler::RateUsLevel, 349);
  EXPECT_FALSE(PlayerPrefsHandler::IsAllLevelPlayed);
  // This is 0.1 in single precision widened to double; the double 0.1 would not compare equal.
  EXPECT_EQ(PlayerPrefsHandler::ZeridiTargetRev, 0.10000000149011612);
  EXPECT_EQ(PlayerPrefsHandler::level_rev_level_count, "Zeridi_LevelNo");
  EXPECT_EQ(PlayerPrefsHandler::FirstInterTimeString, "FirstInterTimer");
}

TEST_F(PrefsTest, PunchScriptableKeepsItsCounterUnderItsId) {
  ScriptableData::PunchScriptable p;
  p.uniqueId = "Punch_Bow";
  p.adCounter = 2;
  p.FetchTheData();  // nothing stored: keeps its own value
  EXPECT_EQ(p.adCounter, 2);
  p.adCounter = 3;
  p.SaveTheData();
  // The counter's key is "CurAds" followed by the id.
  EXPECT_EQ(Store::GetInt("CurAdsPunch_Bow", 0), 3);
  // Zeroed so that the 3 read back can only have come from the store.
  p.adCounter = 0;
  p.FetchTheData();
  EXPECT_EQ(p.adCounter, 3);
  p.UnlockAndSave();
  // The unlock flag sits under the bare id, apart from the counter's key, so neither overwrites
  // the other.
  EXPECT_EQ(Store::GetInt("Punch_Bow", 0), 1);
}

TEST_F(PrefsTest, LevelListParsesAndRejectsBadText) {
  ScriptableData::DataSO so;
  ASSERT_TRUE(so.FromJson(R"({"levelSequenceData": ["A", "B"]})"));
  EXPECT_EQ(so.data.levelSequenceData, (std::vector<std::string>{"A", "B"}));
  std::string error;
  // In turn: text that ends too early, a number in place of the list, a list holding a number, and
  // a root that is not an object.
  for (const char* bad : {"[", R"({"levelSequenceData": 3})", R"({"levelSequenceData": [1]})", "[]"}) {
    EXPECT_FALSE(so.FromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
    // The two names parsed at the top must survive each failure, so the list may be replaced only
    // after the whole text has been accepted.
    EXPECT_EQ(so.data.levelSequenceData.size(), 2u) << "a failed parse keeps the old list";
  }
}

// The loot-box weapon spawner's start: a level count that already gave its reward, or a reward
// sequence handed out to the end, hides it.
#include <gtest/gtest.h>

#include "core/PrefsData.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "weapons/PunchSpawner.h"

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::PunchData;
using Torvik::Smackaroo::Scripts::Components::PunchSpawner;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;

namespace {

// The store and the world are global, so both are cleared before and after the test to keep saved
// keys and objects from leaking into others.
class PunchSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Store::DeleteAll();
  }
  void TearDown() override {
    Store::DeleteAll();
    World::Get().Reset();
  }
};

TEST_F(PunchSpawnerTest, AtStartItHidesWhenThisLevelCountGaveItsRewardOrEveryRewardIsGiven) {
  struct Case {
    const char* what;
    int levelCount;
    int usedAt;     // level count whose "UsedInLevel" key is set (0: none)
    int usedValue;
    int index;      // CurPunchSpawningIndex
    bool shown;
  };
  for (Case c : {Case{"fresh", 3, 0, 0, 0, true},
                 Case{"replaying a level count that gave its reward", 3, 3, 1, 1, false},
                 Case{"another level count gave one", 4, 3, 1, 1, true},
                 Case{"only 1 counts as used", 3, 3, 2, 0, true},
                 Case{"every reward handed out", 5, 0, 0, 2, false},
                 Case{"an index past the end", 5, 0, 0, 7, false}}) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so without this a key such as UsedInLevel3 from one row
    // would still be set in the next.
    Store::DeleteAll();
    PrefsData::GetLevelCount = c.levelCount;
    PrefsData::GetCurPunchSpawningIndex = c.index;
    if (c.usedAt) Store::SetInt("UsedInLevel" + std::to_string(c.usedAt), c.usedValue);
    SceneObject* o = SceneObject::Create("PunchSpawner");
    auto* spawner = o->AddComponent<PunchSpawner>();
    // Two entries make 2 the first index past the end: index 1 still shows the spawner, while 2
    // and 7 hide it. They must be in place before the frame below runs.
    spawner->punchSpawningData.resize(2);
    World::Get().Frame(1.0f / 60);
    EXPECT_EQ(o->activeSelf(), c.shown);
    // Hidden and used are separate: with index 2 at level count 5 the object hides, yet _isUsed
    // stays false because no key was set.
    EXPECT_EQ(spawner->_isUsed, c.usedAt == c.levelCount && c.usedValue == 1);
    DestroyImmediate(o);
  }
}

}  // namespace

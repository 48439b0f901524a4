// The loot-box weapon spawner: a level count that already gave its reward, or a reward sequence
// handed out to the end, hides it; opening the loot box makes the weapon pickup, which unlocks
// its weapon in the shop; a reward not opened is granted at LevelDone; one reward per level count.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameState.h"
#include "engine/core/Clone.h"
#include "weapons/LootBoxSystem.h"
#include "weapons/PunchItem.h"
#include "tests/shop/ShopFixture.h"
#include "weapons/PunchSpawner.h"

namespace shop_test {

using Components::PunchData;
using Components::PunchSpawner;
using Enums::GameState;
using engine::SceneObject;
using engine::Store;
using engine::World;

class LootOpenProbe : public engine::Behaviour {
  SMK_CLASS(LootOpenProbe, engine::Behaviour)
 public:
  std::vector<std::pair<engine::Transform*, engine::Texture*>> opened;
  void OnEnabled() override { GameEvents::LootBoxOpenEvent.Listen(this, &LootOpenProbe::Opened); }
  void OnDisabled() override { GameEvents::LootBoxOpenEvent.Remove(this, &LootOpenProbe::Opened); }
  void Opened(engine::Transform* t, engine::Texture* picture) { opened.push_back({t, picture}); }
};

class PunchSpawnerTest : public ShopTest {
 protected:
  // Pickup templates (kept under an inactive holder, as templates are) and their pictures, for
  // the reward sequence SpiderMan, Arrow, Canon.
  void MakeRewards() {
    holder_ = SceneObject::Create("Templates");
    holder_->SetActive(false);
    for (PunchType t : {PunchType::SpiderMan, PunchType::Arrow, PunchType::Canon}) {
      auto* item = SceneObject::Create("Pickup" + engine::EnumName(t), holder_->transform())
                       ->AddComponent<Systems::PunchItem>();
      item->typeOfPunch = t;
      pictures_.push_back(std::make_unique<engine::Texture>(2, 2));
      rewards_.push_back(PunchData{pictures_.back().get(), item});
    }
  }

  // A loot box with its spawning point and the spawner beside it, under the level object.
  PunchSpawner* NewSpawner() {
    SceneObject* level = SceneObject::Create("Level", Root()->transform());
    box = SceneObject::Create("LootBox", level->transform())->AddComponent<Systems::LootBoxSystem>();
    SceneObject* spot = SceneObject::Create("SpawnPoint", box->transform());
    spot->transform()->SetPosition({1, 2, 3});
    box->spawningPos = spot->transform();
    auto* spawner = SceneObject::Create("PunchSpawner", level->transform())->AddComponent<PunchSpawner>();
    spawner->punchSpawningData = rewards_;
    spawner->lootBoxSystem = box;
    return spawner;
  }

  // The shop with the cards of FiveWeapons, the spawner and a probe of loot-box openings.
  PunchSpawner* StartLevel(int levelCount) {
    PrefsData::GetLevelCount = levelCount;
    if (!grid) {
      BuildWeaponShop(FiveWeapons());
      loot = SceneObject::Create("LootProbe", Root()->transform())->AddComponent<LootOpenProbe>();
      MakeRewards();
    }
    PunchSpawner* spawner = NewSpawner();
    Root()->SetActive(true);
    Frames(1);
    return spawner;
  }

  static int UsedFlag(int levelCount) { return Store::GetInt("UsedInLevel" + std::to_string(levelCount), 0); }

  SceneObject* holder_ = nullptr;
  std::vector<std::unique_ptr<engine::Texture>> pictures_;
  std::vector<PunchData> rewards_;
  Systems::LootBoxSystem* box = nullptr;
  LootOpenProbe* loot = nullptr;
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
    Store::DeleteAll();
    PrefsData::GetLevelCount = c.levelCount;
    PrefsData::GetCurPunchSpawningIndex = c.index;
    if (c.usedAt) Store::SetInt("UsedInLevel" + std::to_string(c.usedAt), c.usedValue);
    SceneObject* o = SceneObject::Create("PunchSpawner");
    auto* spawner = o->AddComponent<PunchSpawner>();
    spawner->punchSpawningData.resize(2);
    World::Get().Frame(1.0f / 60);
    EXPECT_EQ(o->activeSelf(), c.shown);
    EXPECT_EQ(spawner->_isUsed, c.usedAt == c.levelCount && c.usedValue == 1);
    engine::DestroyImmediate(o);
  }
}

TEST_F(PunchSpawnerTest, OpeningTheLootBoxMakesThePickupThatUnlocksItsWeaponOnce) {
  PunchSpawner* spawner = StartLevel(2);
  ASSERT_FALSE(cards[1]->IsUnlocked()) << "SpiderMan unlocks by progress only at level 3";

  spawner->SpawnPunchBasedOnLevel();
  Systems::PunchItem* item = spawner->_curPunchItem.get();
  ASSERT_NE(item, nullptr);
  engine::Ref<SceneObject> itemObject(item->sceneObject());
  EXPECT_EQ(item->typeOfPunch, PunchType::SpiderMan);
  EXPECT_EQ(item->myTextureToUse.get(), pictures_[0].get());
  EXPECT_EQ(item->transform()->parent(), nullptr) << "the pickup outlives the level";
  EXPECT_NEAR(engine::Vec3::Distance(item->transform()->position(), {1, 2, 3}), 0, 1e-4f);
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 1);
  EXPECT_EQ(UsedFlag(2), 1);

  spawner->SpawnPunchBasedOnLevel();
  EXPECT_EQ(spawner->_curPunchItem.get(), item) << "a second opening makes nothing";
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 1);

  Seconds(1.2f);
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::SpiderMan}));
  EXPECT_TRUE(cards[1]->IsUnlocked()) << "the pickup's weapon is unlocked in the shop";
  ASSERT_EQ(loot->opened.size(), 1u);
  EXPECT_EQ(loot->opened[0].second, pictures_[0].get());

  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks.size(), 1u) << "an opened box grants nothing more at LevelDone";
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 1);
  Seconds(2.5f);
  EXPECT_FALSE(itemObject) << "the pickup removes itself";
}

TEST_F(PunchSpawnerTest, AnUnopenedRewardIsGrantedAtLevelDoneOncePerLevelCount) {
  PunchSpawner* spawner = StartLevel(2);
  for (GameState s : {GameState::LevelStart, GameState::LevelComplete}) GameEvents::GameActionEvent.Send(s);
  EXPECT_TRUE(probe->punchUnlocks.empty()) << "only LevelDone grants";
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 0);

  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::SpiderMan}));
  ASSERT_EQ(loot->opened.size(), 1u);
  EXPECT_EQ(loot->opened[0].first, box->spawningPos.get());
  EXPECT_EQ(loot->opened[0].second, pictures_[0].get());
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 1);
  EXPECT_EQ(UsedFlag(2), 1);
  EXPECT_TRUE(cards[1]->IsUnlocked());
  EXPECT_EQ(spawner->_curPunchItem.get(), nullptr) << "granted without a pickup";

  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks.size(), 1u) << "a second LevelDone grants nothing";

  // The level count is replayed (say the player restarted before the count moved on).
  engine::DestroyImmediate(spawner->sceneObject()->parent());
  PunchSpawner* replay = StartLevel(2);
  EXPECT_FALSE(replay->sceneObject()->activeSelf()) << "\"UsedInLevel\" 1 hides the spawner";
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks.size(), 1u);
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 1);

  // The next level count hands out the next weapon of the sequence.
  PunchSpawner* next = StartLevel(3);
  EXPECT_TRUE(next->sceneObject()->activeSelf());
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::SpiderMan, PunchType::Arrow}));
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 2);
}

// A weapon the player already owns (its flag stored, say bought with ads; or its level passed)
// is never handed out: the loot box gives the next one the player does not own, by opening or
// at LevelDone, and hides when every remaining reward is owned.
TEST_F(PunchSpawnerTest, AnOwnedWeaponIsNeverHandedOut) {
  struct Case {
    const char* what;
    std::vector<const char*> owned;  // stored unlock flags
    int levelCount;
    bool open;                       // open the box, else wait for LevelDone
    std::vector<PunchType> unlocks;  // what the box hands out
    int index;                       // CurPunchSpawningIndex afterwards
    bool shown;
  };
  for (const Case& c : {Case{"the first bought with ads", {"Punch_SpiderMan"}, 2, true, {PunchType::Arrow}, 2, true},
                        Case{"at LevelDone", {"Punch_SpiderMan"}, 2, false, {PunchType::Arrow}, 2, true},
                        Case{"two bought", {"Punch_SpiderMan", "Punch_Arrow"}, 2, true, {PunchType::Canon}, 3, true},
                        Case{"a later one bought", {"Punch_Arrow"}, 2, true, {PunchType::SpiderMan}, 1, true},
                        Case{"the first one's level passed", {}, 4, false, {PunchType::Arrow}, 2, true},
                        Case{"all owned", {"Punch_SpiderMan", "Punch_Arrow", "Punch_Canon"}, 2, false, {}, 0, false}}) {
    SCOPED_TRACE(c.what);
    Restart();
    holder_ = nullptr;
    pictures_.clear();
    rewards_.clear();
    for (const char* key : c.owned) Store::SetInt(key, 1);
    PunchSpawner* spawner = StartLevel(c.levelCount);
    EXPECT_EQ(spawner->sceneObject()->activeSelf(), c.shown);
    if (c.open) {
      spawner->SpawnPunchBasedOnLevel();
      Seconds(1.2f);
    } else {
      GameEvents::GameActionEvent.Send(GameState::LevelDone);
    }
    EXPECT_EQ(probe->punchUnlocks, c.unlocks);
    EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, c.index);
  }
}

TEST_F(PunchSpawnerTest, ALootBoxWithoutItsSpawningPointLeavesTheRewardForLevelDone) {
  PunchSpawner* spawner = StartLevel(2);
  box->spawningPos = nullptr;
  spawner->SpawnPunchBasedOnLevel();
  EXPECT_EQ(spawner->_curPunchItem.get(), nullptr);
  EXPECT_EQ(PrefsData::GetCurPunchSpawningIndex, 0);
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(probe->punchUnlocks, (std::vector<PunchType>{PunchType::SpiderMan}));
}

}  // namespace shop_test

SMK_REGISTER(shop_test::LootOpenProbe, "Tests.Weapons.LootOpenProbe") {}

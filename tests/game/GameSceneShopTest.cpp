// The shop pieces as the game scene and the levels wire them: the in-level weapon drop-down
// behind its remote switch, and the loot box putting its pieces back when its level starts.
#include "characters/DropDownComponent.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "core/PunchType.h"
#include "damage/ReusableCrate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "weapons/LootBoxSystem.h"
#include "shop/PunchScrollItem.h"
#include "tests/game/InputGameScene.h"

namespace {

using Torvik::Smackaroo::Scripts::Enums::GameState;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;
using Torvik::Smackaroo::Scripts::Systems::LootBoxSystem;
using Torvik::Smackaroo::Scripts::Systems::PunchScrollItem;
using Torvik::Smackaroo::Scripts::Systems::Reusbales::ReusableCrate;
using Torvik::Smackaroo::Scripts::Ui::DropDownComponent;

class GameSceneShopTest : public input_test::GameSceneTest {
 protected:
  void TearDown() override {
    PlayerPrefsHandler::ResetToDefaults();
    GameSceneTest::TearDown();
  }
};

// How opaque an object shows: the product of its own and every enclosing group's alpha.
float ShownAlpha(engine::SceneObject* o) {
  float a = 1;
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<engine::CanvasGroup>()) a *= g->GetAlpha();
  return a;
}

TEST_F(GameSceneShopTest, TheWeaponDropDownIsOfferedByItsSwitchAndEquipsAWeapon) {
  struct Case {
    bool include;
    int levelCount;
    bool offered;
  };
  for (const Case& c : {Case{false, 120, false}, Case{true, 119, false}, Case{true, 120, true}}) {
    SCOPED_TRACE(std::to_string(c.include) + " " + std::to_string(c.levelCount));
    TearDown();
    SetUp();
    PlayerPrefsHandler::IsToIncludeDropDownMenu = c.include;
    PrefsData::GetLevelCount = c.levelCount;
    StartGame();
    auto* dropDown = Find<DropDownComponent>();
    ASSERT_NE(dropDown, nullptr) << "the game scene has the drop-down";
    ASSERT_TRUE(dropDown->scrollShoBtn && dropDown->scrollSelectionShop);
    EXPECT_EQ(dropDown->isOffered(), c.offered);
    EXPECT_EQ(dropDown->scrollShoBtn->sceneObject()->activeInHierarchy(), c.offered);
    if (!c.offered) continue;

    engine::SceneObject* list = dropDown->scrollSelectionShop->sceneObject();
    EXPECT_LT(ShownAlpha(list), 0.01f) << "closed at start";
    dropDown->scrollShoBtn->Press();
    Frames(30);
    EXPECT_GT(ShownAlpha(list), 0.99f) << "the list shows: nothing around it hides it";
    EXPECT_TRUE(dropDown->scrollSelectionShop->interactable);
    std::vector<PunchScrollItem*> entries = list->GetComponentsInChildren<PunchScrollItem>(true);
    ASSERT_EQ(entries.size(), static_cast<size_t>(smk::weapon_table::kWeaponCount)) << "one entry a weapon";
    auto* arrow = entries[2]->GetComponent<engine::Button>();
    ASSERT_NE(arrow, nullptr) << "an entry is tapped through its button";
    arrow->Press();
    EXPECT_EQ(PrefsData::GetCurPunchIndex, 2);
    Frames(30);
    EXPECT_LT(ShownAlpha(list), 0.01f) << "choosing a weapon closes the list";
    EXPECT_TRUE(dropDown->scrollShoBtn->sceneObject()->activeInHierarchy());
  }

  // The remote switch arriving after the start offers it from the next completed level.
  TearDown();
  SetUp();
  PrefsData::GetLevelCount = 150;
  StartGame();
  auto* dropDown = Find<DropDownComponent>();
  ASSERT_NE(dropDown, nullptr);
  EXPECT_FALSE(dropDown->isOffered());
  PlayerPrefsHandler::IsToIncludeDropDownMenu = true;
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_TRUE(dropDown->isOffered());
}

// The loot box of a level puts its pieces back and wobbles when the level starts (its Recycle
// is bound in the level).
TEST_F(GameSceneShopTest, TheLootBoxRecyclesWhenItsLevelStarts) {
  PlayerPrefsHandler::ShowLootBox = true;
  StartGame({"Level_02"});
  auto* box = Find<LootBoxSystem>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->wobbleAnim.get(), nullptr);
  auto* crate = box->sceneObject()->GetComponentInChildren<ReusableCrate>(true);
  ASSERT_NE(crate, nullptr);
  Frames(3);
  EXPECT_TRUE(engine::Tweens::IsTweening(crate->transform())) << "Recycle ran: the box wobbles";
  for (const auto& plank : crate->rb) EXPECT_TRUE(plank->isKinematic);
}

}  // namespace

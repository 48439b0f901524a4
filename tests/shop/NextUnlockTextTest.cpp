// The next unlock as the HUD and the level-complete banner tell it: the earlier of the weapon
// and the skin at the unlock managers' stored positions, nothing of a kind whose entry can no
// longer unlock by progress, and how far away it is.
#include <memory>

#include "characters/SkinsData.h"
#include "engine/ui/Text.h"
#include "shop/NextUnlockText.h"
#include "shop/PunchUnlockingManager.h"
#include "shop/SkinUnlockingManager.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

using Torvik::Smackaroo::Scripts::Ui::NextUnlockText;

class NextUnlockTest : public ShopTest {
 protected:
  Managers::PunchUnlockingManager* Weapons(const std::vector<WeaponSpec>& sequence) {
    auto* m = engine::SceneObject::Create("PunchUnlocking", Root()->transform())->AddComponent<Managers::PunchUnlockingManager>();
    for (const WeaponSpec& w : sequence) m->punchesData.emplace_back(NewWeaponData(w));
    return m;
  }
  Managers::SkinUnlockingManager* Skins(const std::vector<SkinSpec>& sequence) {
    auto* m = engine::SceneObject::Create("SkinUnlocking", Root()->transform())->AddComponent<Managers::SkinUnlockingManager>();
    for (const SkinSpec& s : sequence) {
      auto d = std::make_unique<SkinsData>();
      d->skinType = s.type;
      d->levelToUnlockAfter = s.level;
      m->skinsData.emplace_back(d.get());
      skins_.push_back(std::move(d));
    }
    return m;
  }
  std::vector<std::unique_ptr<SkinsData>> skins_;
};

TEST_F(NextUnlockTest, TheEarlierOfTheNextWeaponAndSkinThatCanStillUnlock) {
  auto* weapons = Weapons({{PunchType::SpiderMan, 3}, {PunchType::Arrow, 6}, {PunchType::MagicWand, 8, true}});
  auto* skins = Skins({{SkinType::Viking, 5}, {SkinType::Pirate, 6}});
  struct Case {
    int weaponIndex, skinIndex, levelCount;
    std::string hud, banner;  // empty: nothing left
  } cases[] = {
      {0, 0, 1, "NEXT: WEB AT LEVEL 3", "WEB IN 2 LEVELS"},
      {0, 0, 2, "NEXT: WEB AT LEVEL 3", "WEB NEXT LEVEL"},
      {0, 0, 3, "NEXT: WEB AT LEVEL 3", "NEW WEAPON: WEB!"},   // completing this level hands it out
      {1, 0, 4, "NEXT: VIKING AT LEVEL 5", "VIKING NEXT LEVEL"},
      {1, 1, 6, "NEXT: BOW AT LEVEL 6", "NEW WEAPON: BOW!"},   // a tie: the weapon
      {2, 1, 6, "NEXT: PIRATE AT LEVEL 6", "NEW SKIN: PIRATE!"},  // a premium weapon never comes by progress
      {0, 2, 4, "", ""},                                       // the web's level has passed: it blocks
      {3, 2, 7, "", ""},                                       // both sequences at their end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weaponIndex << ", skin " << c.skinIndex << ", level "
                                    << c.levelCount);
    PrefsData::GetCurPunchSpawningIndex = c.weaponIndex;
    PrefsData::GetCurSkinSpawningIndex = c.skinIndex;
    NextUnlockText::Unlock u;
    const bool any = NextUnlockText::Next(weapons, skins, c.levelCount, u);
    EXPECT_EQ(any, !c.hud.empty());
    if (!any) continue;
    EXPECT_EQ(NextUnlockText::Describe(u, c.levelCount, false), c.hud);
    EXPECT_EQ(NextUnlockText::Describe(u, c.levelCount, true), c.banner);
  }
}

TEST_F(NextUnlockTest, TheLabelFollowsTheStoredProgress) {
  Weapons({{PunchType::SpiderMan, 3}});
  Skins({{SkinType::Viking, 6}});
  auto* label = engine::SceneObject::Create("Next", Root()->transform())->AddComponent<engine::Text>();
  label->sceneObject()->AddComponent<NextUnlockText>();
  Root()->SetActive(true);
  Frames();
  EXPECT_EQ(label->GetText(), "NEXT: WEB AT LEVEL 3");
  PrefsData::GetCurPunchSpawningIndex = 1;  // the web was handed out
  PrefsData::GetLevelCount = 4;
  Frames();
  EXPECT_EQ(label->GetText(), "NEXT: VIKING AT LEVEL 6");
}

}  // namespace shop_test

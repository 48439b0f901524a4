// The level-complete moment in the real game scene: the level's progress beside the kill total
// follows the counter, the banner and its confetti come when the last character goes down and
// go when the next level is built; the level flow itself is untouched by them.
#include "InputGameScene.h"
#include "characters/AlienProfile.h"
#include "core/GameEvents.h"
#include "core/LevelCompleteBanner.h"
#include "core/LevelProgressText.h"
#include "engine/ui/Text.h"

using namespace input_test;
using namespace Torvik::Smackaroo::Scripts;

namespace {

class LevelCompleteBannerTest : public GameSceneTest {};

TEST_F(LevelCompleteBannerTest, ComesWithTheLastKillAndGoesWithTheNextLevel) {
  StartGame({"Level_01", "Level_02"});
  auto* banner = Find<Ui::LevelCompleteBanner>();
  auto* progress = Find<Ui::LevelProgressText>();
  ASSERT_TRUE(banner && progress && banner->banner);
  engine::Text* text = progress->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  Frames(2);
  EXPECT_EQ(text->GetText(), "0 / 1");
  EXPECT_FALSE(banner->playing());
  EXPECT_FALSE(banner->banner->activeSelf());

  auto* alien = Find<Components::AlienProfile>();
  ASSERT_NE(alien, nullptr);
  Managers::GameEvents::HitReceive.Send(alien->lookTarget.get());  // the level's only character goes down
  Frame();
  EXPECT_EQ(text->GetText(), "1 / 1");
  EXPECT_TRUE(banner->playing());
  EXPECT_TRUE(banner->banner->activeSelf());

  const int level = manager->_curLevelIndex;
  for (int f = 0; f < 240 && manager->_curLevelIndex == level; ++f) Frame();
  ASSERT_NE(manager->_curLevelIndex, level) << "the level flow went on to the next level as before";
  Frames(2);
  EXPECT_FALSE(banner->playing());
  EXPECT_FALSE(banner->banner->activeSelf());
  EXPECT_EQ(text->GetText(), "0 / 2");
}

}  // namespace

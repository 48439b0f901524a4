// UI tweens move panel alpha, fills and anchors, and stop with their UI object as target.
#include "UITestUtil.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

class UITweensTest : public uitest::UITest {
 protected:
  static void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) World::Get().Frame(1.0f / 60);
  }
};

TEST_F(UITweensTest, FadesFillsAndAnchorsReachTheirEndsAndStopWithTheirTarget) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* card = Box("Card", canvas, {100, 100}, {100, 100});
  auto* group = card->sceneObject()->AddComponent<CanvasGroup>();
  Image* bar = ImageBox("Bar", canvas, {0, -200}, {200, 20});
  bar->type = ImageType::Filled;

  UITweens::Fade(group, 0, 0.25f).SetEase(Ease::Linear);
  UITweens::FillAmount(bar, 0.25f, 0.25f);
  UITweens::AnchorMin(card, {0.5f, 0.5f}, 0.5f);
  UITweens::AnchorMax(card, {0.5f, 0.5f}, 0.5f);
  Tweens::LocalMove(card, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Run(0.15f);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 0.8f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
  // centred: anchors in the middle and the local position zero put the card at the screen centre
  Vec3 p = card->position();
  EXPECT_NEAR(p.x, 270, 1e-3f);
  EXPECT_NEAR(p.y, 480, 1e-3f);

  // killing by the UI object stops its tweens where they are
  UITweens::Fade(group, 1, 1).SetEase(Ease::Linear);
  UITweens::AnchorPos(card, {50, 0}, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_EQ(Tweens::Kill(group), 1);
  EXPECT_EQ(Tweens::Kill(card), 1);
  float a = group->alpha;
  Vec2 ap = card->anchoredPosition();
  Run(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, a);
  EXPECT_EQ(card->anchoredPosition(), ap);
}

}  // namespace

// Panel groups: alpha, interactivity and touch blocking multiply down the tree, and an inner
// group can ignore the groups above it. Checked where they matter: the drawn colour, whether a
// button clicks, and what a tap reaches.
#include <string>

#include "UITestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

class CanvasGroupTest : public uitest::UITest {};

struct GroupSpec {
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool ignoreParents = false;
  bool enabled = true;
};

struct GroupCase {
  const char* name;
  GroupSpec outer, inner;
  float alpha;
  bool interactable, blocks;
};

TEST_F(CanvasGroupTest, AlphaAndInteractivityMultiplyDownTheTree) {
  const GroupCase cases[] = {
      {"open groups", {}, {}, 1, true, true},
      {"alphas multiply", {0.5f}, {0.5f}, 0.25f, true, true},
      {"outer not interactable", {1, false}, {}, 1, false, true},
      {"inner not interactable", {}, {0.8f, false}, 0.8f, false, true},
      {"outer does not block", {1, true, false}, {}, 1, true, false},
      {"inner ignores the outer", {0.5f, false, false}, {0.8f, true, true, true}, 0.8f, true, true},
      {"a disabled group counts for nothing", {0.5f, false, false, false, false}, {}, 1, true, true},
  };
  for (const GroupCase& c : cases) {
    World::Get().Reset();
    RectTransform* canvas = MakeCanvas();
    RectTransform* outer = Fill("Outer", canvas);
    RectTransform* inner = Fill("Inner", outer);
    auto set = [](RectTransform* rt, const GroupSpec& s) {
      auto* g = rt->sceneObject()->AddComponent<CanvasGroup>();
      g->alpha = s.alpha;
      g->interactable = s.interactable;
      g->blocksRaycasts = s.blocks;
      g->ignoreParentGroups = s.ignoreParents;
      g->SetEnabled(s.enabled);
    };
    set(outer, c.outer);
    set(inner, c.inner);
    Image* img = ImageBox("Button", inner, {0, 0}, {100, 60});
    auto* button = img->sceneObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    CanvasGroup::State s = CanvasGroup::Resolve(img->sceneObject());
    EXPECT_FLOAT_EQ(s.alpha, c.alpha) << c.name;
    EXPECT_EQ(s.interactable, c.interactable) << c.name;
    EXPECT_EQ(s.blocksRaycasts, c.blocks) << c.name;
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.name;

    // drawn with the groups' alpha (and, not interactable, the disabled tint's alpha)
    UIDrawList list;
    BuildUIDrawList(list);
    ASSERT_EQ(list.triangleCount(), 2u) << c.name;
    float tint = c.interactable ? 1.0f : button->disabledColor.a;
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, c.alpha * tint) << c.name;

    // a tap clicks only an interactable button, and is taken only where the groups block
    EXPECT_EQ(EventSystem::Get().Raycast({270, 480}) == img->sceneObject(), c.blocks) << c.name;
    Tap({270, 480});
    EXPECT_EQ(clicks, c.interactable && c.blocks ? 1 : 0) << c.name;
  }
}

TEST_F(CanvasGroupTest, HiddenPanelStopsTakingTouchesOnlyWhenItStopsBlocking) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* panel = Fill("Panel", canvas);
  auto* group = panel->sceneObject()->AddComponent<CanvasGroup>();
  Image* back = panel->sceneObject()->AddComponent<Image>();
  group->alpha = 0;  // transparent, but still in front
  EXPECT_EQ(EventSystem::Get().Raycast({10, 10}), back->sceneObject());
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Get().Raycast({10, 10}), nullptr);
}

}  // namespace

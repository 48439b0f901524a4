// The drop-down list: a choice made while the list is still opening or closing (below 99 %)
// is ignored, one made after is applied; rows, caption, marks and the lifted list.
#include <vector>

#include "UITestUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilders.h"

using namespace engine;

namespace {

class DropdownTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    dd = ui::CreateDropdown("Names", canvas, {"Ann", "Bob", "Cid"});
    dd->animationDuration = 1.0f;
    dd->onValueChanged.AddListener([this](int v) { reported.push_back(v); });
    home = dd->listTemplate->parent();
  }
  static void Step(float seconds) { World::Get().Frame(seconds); }
  Vec2 RowCentre(size_t i) {
    Rect r = GetRectTransform(dd->rows().at(i).get())->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  std::vector<bool> Marks() {
    std::vector<bool> out;
    for (auto& r : dd->rows()) out.push_back(r->GetComponent<Toggle>()->isOn());
    return out;
  }
  RectTransform* canvas = nullptr;
  Dropdown* dd = nullptr;
  Transform* home = nullptr;
  std::vector<int> reported;
};

TEST_F(DropdownTest, AChoiceDuringTheAnimationIsIgnoredAndAppliedAfter) {
  Step(0);
  dd->Show();
  EXPECT_FLOAT_EQ(dd->AnimationProgress(), 0.0f);
  ASSERT_EQ(dd->rows().size(), 3u);
  EXPECT_EQ(dd->listTemplate->parent(), canvas) << "the open list is lifted above the rest of the canvas";
  EXPECT_EQ(dd->listTemplate->GetSiblingIndex(), canvas->childCount() - 1);

  Step(0.49f);
  Step(0.49f);  // 98 %
  EXPECT_NEAR(dd->AnimationProgress(), 0.98f, 1e-4f);
  EXPECT_FALSE(dd->Select(2));
  EXPECT_EQ(dd->value, 0);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(dd->captionText->text, "Ann");

  Step(0.015f);  // 99.5 %, still animating
  EXPECT_TRUE(dd->IsAnimating());
  EXPECT_TRUE(dd->Select(2));
  EXPECT_EQ(dd->value, 2);
  EXPECT_EQ(reported, (std::vector<int>{2}));
  EXPECT_EQ(dd->captionText->text, "Cid");
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));

  // the choice closes the list; while it closes, further choices are ignored
  EXPECT_TRUE(dd->IsAnimating());
  EXPECT_FALSE(dd->Select(1));
  Step(0.5f);
  EXPECT_FALSE(dd->Select(1));
  Step(0.6f);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_FALSE(dd->listTemplate->sceneObject()->activeSelf());
  EXPECT_EQ(dd->listTemplate->parent(), home) << "closed, the list is back where it lives";
  EXPECT_TRUE(dd->rows().empty());
  EXPECT_EQ(reported, (std::vector<int>{2}));

  // with the list closed and still, a choice from code applies at once
  EXPECT_TRUE(dd->Select(1));
  EXPECT_EQ(dd->captionText->text, "Bob");
  EXPECT_EQ(reported, (std::vector<int>{2, 1}));
  EXPECT_FALSE(dd->Select(7)) << "not an option";
  EXPECT_EQ(dd->value, 1);
}

TEST_F(DropdownTest, TapsOpenChooseAndCloseTheList) {
  Step(0);
  Tap({270, 480});  // the drop-down itself
  EXPECT_TRUE(dd->IsExpanded());
  Step(0.5f);
  ASSERT_EQ(EventSystem::Get().Raycast(RowCentre(1)), dd->rows()[1].get());
  Tap(RowCentre(1));  // too early: the list is still opening
  EXPECT_EQ(dd->value, 0);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false})) << "an ignored tap leaves the marks as they were";

  Step(0.6f);
  Tap(RowCentre(1));
  EXPECT_EQ(dd->value, 1);
  EXPECT_EQ(reported, (std::vector<int>{1}));
  Step(1.1f);
  EXPECT_FALSE(dd->IsExpanded());

  // a tap beside the open list closes it without choosing
  Tap({270, 480});
  Step(1.1f);
  Tap({30, 900});
  Step(1.1f);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(reported, (std::vector<int>{1}));
  Step(0);
  EXPECT_EQ(EventSystem::Get().Raycast({30, 900}), nullptr) << "the blocker is gone";
}

TEST_F(DropdownTest, DestroyingAnOpenDropDownTakesItsListAlong) {
  Step(0);
  dd->Show();
  Step(1.1f);
  Ref<SceneObject> list(dd->listTemplate->sceneObject());
  World::Get().DestroyImmediate(dd->sceneObject());
  Step(0);
  EXPECT_FALSE(list) << "no list left floating on the canvas";
  EXPECT_EQ(EventSystem::Get().Raycast({30, 900}), nullptr);
}

TEST_F(DropdownTest, AChoiceThatClosesThePanelEndsTheTapCleanly) {
  // The change listener removes the drop-down at once (a panel that closes on a choice).
  SceneObject* self = dd->sceneObject();
  dd->onValueChanged.AddListener([self](int) { World::Get().DestroyImmediate(self); });
  Ref<Dropdown> ref(dd);
  Step(0);
  dd->Show();
  Step(1.1f);
  Tap(RowCentre(2));
  EXPECT_FALSE(ref);
  EXPECT_EQ(reported, (std::vector<int>{2}));
  Step(0);
}

}  // namespace

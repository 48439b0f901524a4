// Toggles: code that sets the value fires the listeners before it returns, and a toggle group
// keeps exactly one toggle on.
#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

class ToggleTest : public uitest::UITest {
 protected:
  Toggle* MakeToggle(const char* name, Transform* parent, Vec2 pos, ToggleGroup* group, bool on) {
    Image* box = ImageBox(name, parent, pos, {80, 80});
    Image* mark = ImageBox("Mark", box->transform(), {0, 0}, {40, 40}, Color(0, 1, 0));
    mark->raycastTarget = false;
    auto* t = box->sceneObject()->AddComponent<Toggle>();
    t->graphic = mark;
    t->SetIsOnWithoutNotify(on);
    if (group) t->SetGroup(group);
    t->onValueChanged.AddListener([this, n = std::string(name)](bool v) { log.push_back(n + (v ? "+" : "-")); });
    return t;
  }
  std::vector<std::string> log;
};

TEST_F(ToggleTest, SettingTheValueFromCodeFiresTheListenersAtOnce) {
  RectTransform* canvas = MakeCanvas();
  Toggle* t = MakeToggle("T", canvas, {0, 0}, nullptr, false);
  bool seenInside = false;
  t->onValueChanged.AddListener([&](bool v) { seenInside = v && t->isOn(); });
  t->SetIsOn(true);
  EXPECT_TRUE(seenInside) << "the listener ran inside SetIsOn, with the new value in place";
  EXPECT_EQ(log, (std::vector<std::string>{"T+"}));
  t->SetIsOn(true);  // no change, no call
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(log, (std::vector<std::string>{"T+"}));
  Tap({270, 480});
  EXPECT_EQ(log, (std::vector<std::string>{"T+", "T+"}));
  EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
  RectTransform* canvas = MakeCanvas();
  auto* group = CreateUIObject("Group", canvas)->sceneObject()->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", canvas, {-100, 0}, group, true);
  Toggle* b = MakeToggle("B", canvas, {0, 0}, group, true);
  Toggle* c = MakeToggle("C", canvas, {100, 0}, group, false);
  World::Get().Frame(1.0f / 60);  // the group starts: two were on, the first one stays
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{a}));
  EXPECT_EQ(log, (std::vector<std::string>{"B-"}));

  log.clear();
  Tap({270, 480});  // B
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
  EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+"})) << "the one switched off hears it first";

  log.clear();
  Tap({270, 480});        // B again: it cannot switch itself off
  b->SetIsOn(false);      // nor can code
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(log.empty());

  c->SetIsOn(true);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{c}));
  EXPECT_EQ(log, (std::vector<std::string>{"B-", "C+"}));

  // allowed to switch off, the group may be left with none
  group->allowSwitchOff = true;
  c->SetIsOn(false);
  EXPECT_TRUE(group->ActiveToggles().empty());

  // a group with none on and switching off not allowed turns its first toggle on when it starts
  World::Get().Reset();
  log.clear();
  canvas = MakeCanvas();
  group = CreateUIObject("Group", canvas)->sceneObject()->AddComponent<ToggleGroup>();
  a = MakeToggle("A", canvas, {-100, 0}, group, false);
  b = MakeToggle("B", canvas, {0, 0}, group, false);
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{a}));
}

TEST_F(ToggleTest, TheMarkShowsOnlyWhileOn) {
  RectTransform* canvas = MakeCanvas();
  Toggle* t = MakeToggle("T", canvas, {0, 0}, nullptr, false);
  UIDrawList list;
  BuildUIDrawList(list);
  EXPECT_EQ(list.triangleCount(), 2u) << "off: only the box is drawn";
  t->SetIsOn(true);
  BuildUIDrawList(list);
  ASSERT_EQ(list.triangleCount(), 4u) << "on: the box and its mark";
  EXPECT_EQ(list.vertices()[6].color, Color(0, 1, 0)) << "the mark, opaque";
}

TEST_F(ToggleTest, AListenerThatClosesThePanelEndsTheSwitchCleanly) {
  // The toggle switched off by the group closes the whole panel at once (the group, the
  // toggles, the one being switched on) from its listener.
  RectTransform* canvas = MakeCanvas();
  RectTransform* panel = CreateUIObject("Panel", canvas);
  auto* group = CreateUIObject("Group", panel)->sceneObject()->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", panel, {-100, 0}, group, true);
  Toggle* b = MakeToggle("B", panel, {0, 0}, group, false);
  World::Get().Frame(1.0f / 60);
  SceneObject* panelObject = panel->sceneObject();
  a->onValueChanged.AddListener([panelObject](bool on) {
    if (!on) World::Get().DestroyImmediate(panelObject);
  });
  Ref<Toggle> bRef(b);
  b->SetIsOn(true);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(log, (std::vector<std::string>{"A-"})) << "nothing more runs on the closed panel";

  // the same when the group switches every toggle off
  log.clear();
  panel = CreateUIObject("Panel", canvas);
  group = CreateUIObject("Group", panel)->sceneObject()->AddComponent<ToggleGroup>();
  a = MakeToggle("A", panel, {-100, 0}, group, true);
  MakeToggle("B", panel, {0, 0}, group, false);
  World::Get().Frame(1.0f / 60);
  panelObject = panel->sceneObject();
  a->onValueChanged.AddListener([panelObject](bool) { World::Get().DestroyImmediate(panelObject); });
  Ref<ToggleGroup> groupRef(group);
  group->SetAllTogglesOff(true);
  EXPECT_FALSE(groupRef);
  EXPECT_EQ(log, (std::vector<std::string>{"A-"}));

  // and when the group, starting with three on, switches the extra ones off
  log.clear();
  panel = CreateUIObject("Panel", canvas);
  group = CreateUIObject("Group", panel)->sceneObject()->AddComponent<ToggleGroup>();
  MakeToggle("A", panel, {-100, 0}, group, true);
  Toggle* second = MakeToggle("B", panel, {0, 0}, group, true);
  MakeToggle("C", panel, {100, 0}, group, true);
  panelObject = panel->sceneObject();
  second->onValueChanged.AddListener([panelObject](bool) { World::Get().DestroyImmediate(panelObject); });
  groupRef = group;
  World::Get().Frame(1.0f / 60);
  EXPECT_FALSE(groupRef);
  EXPECT_EQ(log, (std::vector<std::string>{"B-"}));
}

}  // namespace

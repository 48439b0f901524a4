// Pointer routing: which element takes a press, who gets the release, drags in scroll views,
// and that UI events of a frame come before the components' frame steps.
#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Every handler and click listener appends here, and the tests compare the whole list in order, so
// an extra event fails as surely as one that is absent. It lives outside the scene objects, so
// what an object logged can still be read after that object is destroyed.
std::vector<std::string> g_log;

// Logs every pointer event it gets as "<object>.<event>".
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  SMK_CLASS(Recorder, Behaviour)
 public:
  void OnPointerDown(const PointerEventData&) override { g_log.push_back(name() + ".down"); }
  void OnPointerUp(const PointerEventData&) override { g_log.push_back(name() + ".up"); }
  void OnPointerClick(const PointerEventData&) override { g_log.push_back(name() + ".click"); }
};

// The play area of the game: held from its pointer down to its pointer up.
class PlayArea : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  SMK_CLASS(PlayArea, Behaviour)
 public:
  bool IsHeldDown = false;
  void OnPointerDown(const PointerEventData&) override { IsHeldDown = true; }
  void OnPointerUp(const PointerEventData&) override { IsHeldDown = false; }
};

// Reads, in its frame step, what a weapon controller reads.
class FrameReader : public Behaviour {
  SMK_CLASS(FrameReader, Behaviour)
 public:
  Ref<PlayArea> area;
  std::vector<std::pair<bool, bool>> seen;  // (went down this frame, area held)
  // The reference is tested before it is read, so a frame with no area records false for the
  // second value.
  void OnFrame() override { seen.emplace_back(Input::GetMouseButtonDown(0), area && area->IsHeldDown); }
};

// Destroys its own object from one pointer step (an element that closes itself at once).
class SelfDestroyer : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  SMK_CLASS(SelfDestroyer, Behaviour)
 public:
  std::string when;
  void OnPointerDown(const PointerEventData&) override { Step("down"); }
  void OnPointerUp(const PointerEventData&) override { Step("up"); }
  void OnPointerClick(const PointerEventData&) override { Step("click"); }
  // Logging and the comparison come before the destruction, because the name and the chosen step
  // belong to the object being destroyed. Nothing of this component may be touched after that
  // call.
  void Step(const std::string& step) {
    g_log.push_back(name() + "." + step);
    if (step == when) World::Get().DestroyImmediate(sceneObject());
  }
};

}  // namespace

SMK_REGISTER(Recorder, "Tests.UI.Recorder") {}
SMK_REGISTER(SelfDestroyer, "Tests.UI.SelfDestroyer") {}
SMK_REGISTER(PlayArea, "Tests.UI.PlayArea") {}
SMK_REGISTER(FrameReader, "Tests.UI.FrameReader") { SMK_FIELD(area); }

namespace {

// Members are public because the build functions in the overlap test reach them through a
// PointerRoutingTest reference. TEST_F derives a class from this one, and protected access would
// not be allowed through a reference to the base.
class PointerRoutingTest : public uitest::UITest {
 public:
  // Tests with a table of cases call this again for each case, which replaces the canvas and area
  // pointers and empties the log. Pointers fetched before such a call must not be used after it.
  void SetUp() override {
    UITest::SetUp();
    g_log.clear();
    canvas = MakeCanvas();
    // an invisible full-screen surface behind everything, as the game's play area
    Image* surface = ImageBox("Surface", canvas, {0, 0}, {540, 960}, Color::Clear());
    // The hold flag and the recorder sit on the same object, so one press on the surface both sets
    // IsHeldDown and logs "Surface.down".
    area = surface->sceneObject()->AddComponent<PlayArea>();
    surface->sceneObject()->AddComponent<Recorder>();
  }
  // The position is the offset from the parent's centre, so {0, 0} on the canvas covers x 220 to
  // 320 and y 450 to 510. The recorder logs the raw ".click" event, while ".onClick" appears only
  // when the button itself accepts the click. That difference is what tells a disabled button from
  // a working one.
  Button* MakeButton(const char* name, Transform* parent, Vec2 pos) {
    Image* img = ImageBox(name, parent, pos, {100, 60});
    img->sceneObject()->AddComponent<Recorder>();
    Button* b = img->sceneObject()->AddComponent<Button>();
    b->onClick.AddListener([n = std::string(name)] { g_log.push_back(n + ".onClick"); });
    return b;
  }
  static std::vector<std::string> Log() { return g_log; }

  RectTransform* canvas = nullptr;
  PlayArea* area = nullptr;
};

const Vec2 kCentre{270, 480};     // where the button sits
const Vec2 kElsewhere{100, 100};  // only the play area

TEST_F(PointerRoutingTest, APressOnAButtonNeverReachesThePlayArea) {
  MakeButton("Button", canvas, {0, 0});

  Tap(kCentre);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Button.down", "Button.up", "Button.click", "Button.onClick"}));
  EXPECT_FALSE(area->IsHeldDown);

  // pressed on the button, dragged over the play area, released there: the surface sees nothing
  g_log.clear();
  Pointer(kCentre, true, false, true);
  // The pointer is now over the surface while still held, but the button keeps the press, so the
  // area must not become held.
  Pointer(kElsewhere, false, false, true);
  EXPECT_FALSE(area->IsHeldDown);
  Pointer(kElsewhere, false, true, false);
  // The release still goes to the button, but there is no click because the pointer was let go
  // away from it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Button.down", "Button.up"}));

  // only a press beside the button reaches the surface
  g_log.clear();
  Pointer(kElsewhere, true, false, true);
  EXPECT_TRUE(area->IsHeldDown);
  Pointer(kElsewhere, false, true, false);
  EXPECT_FALSE(area->IsHeldDown);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Surface.down", "Surface.up", "Surface.click"}));
}

TEST_F(PointerRoutingTest, WhatTakesThePressWhenElementsOverlap) {
  struct Case {
    const char* name;
    // The test is passed in so that the canvas is read when the case runs. A canvas pointer stored
    // while the table is built would be the one that SetUp replaces.
    std::function<void(PointerRoutingTest&)> build;
    std::vector<std::string> expected;  // log of one tap at the centre
  };
  // An empty expected log means that something took the press but had no handler for it, which
  // still keeps it from the surface.
  const Case cases[] = {
      {"a button that is not interactable takes the press but does not click",
       [](PointerRoutingTest& t) { t.MakeButton("Button", t.canvas, {0, 0})->interactable = false; },
       {"Button.down", "Button.up", "Button.click"}},
      {"a plain panel above the surface takes the press",
       [](PointerRoutingTest& t) { ImageBox("Panel", t.canvas, {0, 0}, {100, 100}); }, {}},
      {"a group that does not block touches lets the press through",
       [](PointerRoutingTest& t) {
         Button* b = t.MakeButton("Button", t.canvas, {0, 0});
         b->sceneObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       {"Surface.down", "Surface.up", "Surface.click"}},
      {"an image that is not a touch target lets the press through",
       [](PointerRoutingTest& t) { t.MakeButton("Button", t.canvas, {0, 0})->sceneObject()->GetComponent<Image>()->raycastTarget = false; },
       {"Surface.down", "Surface.up", "Surface.click"}},
      {"an inactive button lets the press through",
       [](PointerRoutingTest& t) { t.MakeButton("Button", t.canvas, {0, 0})->sceneObject()->SetActive(false); },
       {"Surface.down", "Surface.up", "Surface.click"}},
      {"the later sibling is on top",
       [](PointerRoutingTest& t) {
         t.MakeButton("First", t.canvas, {0, 0});
         // Shifted by 20, this one covers x 240 to 340 and the first x 220 to 320, so the tap at x
         // 270 lies inside both.
         t.MakeButton("Second", t.canvas, {20, 0});
       },
       {"Second.down", "Second.up", "Second.click", "Second.onClick"}},
      {"a child is above its parent, and its press bubbles to the nearest handler",
       [](PointerRoutingTest& t) {
         Button* b = t.MakeButton("Button", t.canvas, {0, 0});
         // The label has no handler of its own, so the press that lands on it has to climb to the
         // button.
         ImageBox("Label", b->transform(), {0, 0}, {50, 20});
       },
       {"Button.down", "Button.up", "Button.click", "Button.onClick"}},
      {"a canvas with a higher sorting order is on top, whatever the creation order",
       [](PointerRoutingTest& t) {
         RectTransform* front = MakeCanvas(5, "Front");
         t.MakeButton("OnFront", front, {0, 0});
         // Made last but sorted at -1 against 5, so going by creation order would pick the wrong
         // button.
         RectTransform* back = MakeCanvas(-1, "Back");
         t.MakeButton("OnBack", back, {0, 0});
       },
       {"OnFront.down", "OnFront.up", "OnFront.click", "OnFront.onClick"}},
  };
  for (const Case& c : cases) {
    SetUp();
    c.build(*this);
    Tap(kCentre);
    EXPECT_EQ(Log(), c.expected) << c.name;
    // A tap includes its release, so this must be false even where the surface took the press. A
    // down without its up would leave it set.
    EXPECT_FALSE(area->IsHeldDown) << c.name;
  }
}

TEST_F(PointerRoutingTest, TheReleaseGoesToTheElementThatTookThePress) {
  MakeButton("A", canvas, {0, 0});
  MakeButton("B", canvas, {0, 200});
  Pointer(kCentre, true, false, true);
  // Moves to the centre of B, 200 above the middle of the screen (480 + 200 = 680). B must log
  // nothing, as it never took the press.
  Pointer({270, 680}, false, false, true);
  Pointer({270, 680}, false, true, false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A.down", "A.up"}));

  // a press whose object went away meanwhile is released quietly
  g_log.clear();
  Button* c = MakeButton("C", canvas, {0, -200});
  Pointer({270, 280}, true, false, true);
  // With C gone, the surface is the topmost element under the pointer, yet it must not receive the
  // release of a press it never took.
  World::Get().DestroyImmediate(c->sceneObject());
  Pointer({270, 280}, false, true, false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"C.down"}));
  EXPECT_FALSE(area->IsHeldDown);
}

TEST_F(PointerRoutingTest, AnElementThatDestroysItselfEndsItsPressQuietly) {
  struct Case {
    const char* when;
    std::vector<std::string> log;
  };
  // Each log ends at the step that destroys the object, so the later steps of the same tap must
  // not be delivered.
  const Case cases[] = {
      {"down", {"K.down"}},
      {"up", {"K.down", "K.up"}},
      {"click", {"K.down", "K.up", "K.click"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Image* img = ImageBox("K", canvas, {0, 0}, {100, 60});
    img->sceneObject()->AddComponent<SelfDestroyer>()->when = c.when;
    Tap(kCentre);
    EXPECT_EQ(Log(), c.log) << c.when;
    g_log.clear();
    Tap(kCentre);  // the play area behind takes the next press
    EXPECT_EQ(Log(), (std::vector<std::string>{"Surface.down", "Surface.up", "Surface.click"})) << c.when;
    EXPECT_FALSE(area->IsHeldDown) << c.when;
  }
}

TEST_F(PointerRoutingTest, DraggingInAScrollViewScrollsInsteadOfClicking) {
  RectTransform* view = Box("View", canvas, {0, 0}, {300, 300});
  // The clear image gives the view something to hit where no card lies. The first drag moves the
  // card up to y 610 to 670, so the second press at y 580 misses it and lands here instead of on
  // the surface.
  view->sceneObject()->AddComponent<Image>()->color = Color::Clear();
  auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
  RectTransform* content = CreateUIObject("Content", view);
  // Anchored and pivoted at the top edge, the content hangs down from y 630, and a positive
  // anchored y means it has scrolled up. It is 900 high in a view of 300, which leaves 600 to
  // scroll.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 900});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  scroll->inertia = false;
  RectTransform* card = AsRect(MakeButton("Card", content, {0, 0})->transform());
  card->SetAnchors({0.5f, 1}, {0.5f, 1});
  card->SetAnchoredPosition({0, -50});  // near the top of the view, which is at y = 630
  Vec2 onCard{270, 580};
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

  Pointer(onCard, true, false, true);
  Pointer(onCard + Vec2{0, 5}, false, false, true);   // below the drag threshold
  EXPECT_EQ(Log(), (std::vector<std::string>{"Card.down"}));
  Pointer(onCard + Vec2{0, 60}, false, false, true);  // now a drag
  Pointer(onCard + Vec2{0, 60}, false, true, false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Card.down", "Card.up"}));
  // The content follows the full 60 from the press point, including the part covered before the
  // drag began. The normalized position runs from 1 at the top to 0 at the end, so this is 1 - 60
  // / 600 = 0.9.
  EXPECT_NEAR(content->anchoredPosition().y, 60, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 60.0f / 600.0f, 1e-4f);

  // dragging past the end stops at the end
  Pointer(onCard, true, false, true);
  // Starting from 60, this would bring the content to 960, but it has to stop at 600.
  Pointer(onCard + Vec2{0, 900}, false, false, true);
  Pointer(onCard + Vec2{0, 900}, false, true, false);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(PointerRoutingTest, UIEventsOfAFrameComeBeforeTheFrameSteps) {
  auto* reader = CreateUIObject("Reader")->sceneObject()->AddComponent<FrameReader>();
  reader->area = area;
  World::Get().Frame(1.0f / 60);
  // Injected input is picked up by the next Frame call, so the three frames are idle, pressed and
  // released.
  Input::InjectPointer(kElsewhere, true);
  World::Get().Frame(1.0f / 60);
  Input::InjectPointer(kElsewhere, false);
  World::Get().Frame(1.0f / 60);
  ASSERT_EQ(reader->seen.size(), 3u);
  // If the frame steps ran first, the press frame would read (true, false) and the release frame
  // (false, true), so both checks depend on the order.
  EXPECT_EQ(reader->seen[1], std::make_pair(true, true)) << "went down this frame, and the area already held";
  EXPECT_EQ(reader->seen[2], std::make_pair(false, false));
}

}  // namespace

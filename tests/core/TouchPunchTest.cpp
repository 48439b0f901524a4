// A finger does what the mouse does: the same press, drag and release, fed to the engine as
// SDL events, aims the punching arm the same way frame by frame and lands the same punch. A
// second finger on the screen meanwhile changes nothing.
#include <vector>

#include "InputTestRig.h"
#include "core/GameEvents.h"
#include "core/PunchController.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlEvents.h"

using namespace input_test;
using Managers::GameEvents;
using Systems::Controllers::PunchController;

namespace {

int g_hits = 0;
void CountHit() { ++g_hits; }

// One frame of what the arm shows.
struct Sample {
  engine::Quat aim;     // the looking pivot (where the arm points)
  engine::Vec3 marker;  // the aim marker on the screen
  bool markerShown;
  float armLength;
  int hits;
};

enum class Device { Mouse, Finger };

class TouchPunchTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    g_hits = 0;
    GameEvents::PunchHitEvent.Listen(&CountHit);
  }
  void TearDown() override {
    GameEvents::PunchHitEvent.Remove(&CountHit);
    InputRigTest::TearDown();
  }

  void BuildPunch() {
    punch = MakeController<PunchController>();
    engine::SceneObject* rot = engine::SceneObject::Create("RotationalPivot", punch->transform());
    engine::SceneObject* arm = engine::SceneObject::Create("Arm", rot->transform());
    engine::SceneObject* glove = engine::SceneObject::Create("Glove", arm->transform());
    glove->transform()->SetLocalPosition({0, 0, 1});
    punch->rotationalPivot = rot->transform();
    punch->playerArm = arm->transform();
    punch->damageCol = glove->AddComponent<engine::SphereCollider>();
    punch->sceneObject()->SetActive(true);
    Frame();
  }

  // Window coordinates (top-left origin) of a 540x960 window at scale 1.
  static SDL_Event Pointer(Device d, Uint32 phase, int x, int y, SDL_FingerID finger = 7) {
    SDL_Event e{};
    if (d == Device::Mouse) {
      e.type = phase == 0 ? SDL_MOUSEBUTTONDOWN : phase == 1 ? SDL_MOUSEMOTION : SDL_MOUSEBUTTONUP;
      if (e.type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      }
      return e;
    }
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.fingerId = finger;
    e.tfinger.x = (static_cast<float>(x) + 0.5f) / 540.0f;  // the pixel centre, as the mouse
    e.tfinger.y = (static_cast<float>(y) + 0.5f) / 960.0f;
    return e;
  }

  // Press at (200, 300), drag to (320, 420) over three steps, release there; then watch the punch.
  std::vector<Sample> Play(Device d, bool secondFinger) {
    engine::Random::InitState(1234);
    BuildPunch();
    engine::SdlEvents events;
    std::vector<Sample> out;
    auto frame = [&] {
      Frame();
      out.push_back({punch->lookingPivot->rotation(), target->position(), target->sceneObject()->activeSelf(),
                     punch->playerArm->localScale().z, g_hits});
    };
    events.Handle(Pointer(d, 0, 200, 300));
    frame();
    if (secondFinger) events.Handle(Pointer(Device::Finger, 0, 500, 900, 9));
    for (int step = 1; step <= 3; ++step) {
      events.Handle(Pointer(d, 1, 200 + 40 * step, 300 + 40 * step));
      if (secondFinger) events.Handle(Pointer(Device::Finger, 1, 500 - 60 * step, 900, 9));
      frame();
      frame();
    }
    if (secondFinger) events.Handle(Pointer(Device::Finger, 2, 320, 900, 9));
    events.Handle(Pointer(d, 2, 320, 420));
    for (int i = 0; i < 40; ++i) frame();
    return out;
  }

  void Again() {
    TearDown();
    SetUp();
  }

  static void ExpectSame(const std::vector<Sample>& mouse, const std::vector<Sample>& other, const char* what) {
    ASSERT_EQ(mouse.size(), other.size());
    for (size_t i = 0; i < mouse.size(); ++i) {
      SCOPED_TRACE(testing::Message() << what << ", frame " << i);
      EXPECT_NEAR(engine::Quat::Dot(mouse[i].aim, other[i].aim), 1.0f, 1e-5f);
      EXPECT_NEAR(engine::Vec3::Distance(mouse[i].marker, other[i].marker), 0.0f, 0.01f);
      EXPECT_EQ(mouse[i].markerShown, other[i].markerShown);
      EXPECT_NEAR(mouse[i].armLength, other[i].armLength, 1e-4f);
      EXPECT_EQ(mouse[i].hits, other[i].hits);
    }
  }

  PunchController* punch = nullptr;
};

TEST_F(TouchPunchTest, AFingerAimsAndPunchesAsTheMouseDoes) {
  const std::vector<Sample> mouse = Play(Device::Mouse, false);
  // The drag aimed somewhere new and the release landed one punch that stretched the arm.
  EXPECT_TRUE(mouse[1].markerShown);
  EXPECT_LT(engine::Quat::Dot(mouse[0].aim, mouse[6].aim), 0.9999f);
  EXPECT_EQ(mouse.back().hits, 1);
  float longest = 0;
  for (const Sample& s : mouse) longest = std::max(longest, s.armLength);
  EXPECT_GT(longest, 2.0f);

  Again();
  ExpectSame(mouse, Play(Device::Finger, false), "finger");
  Again();
  ExpectSame(mouse, Play(Device::Finger, true), "finger with a second finger down");
}

// SDL's mouse copy of a touch must not count as a second press.
TEST_F(TouchPunchTest, TheMouseCopyOfATouchIsIgnored) {
  engine::SdlEvents events;
  SDL_Event copy = Pointer(Device::Mouse, 0, 100, 100);
  copy.button.which = SDL_TOUCH_MOUSEID;
  events.Handle(copy);
  engine::Input::Sample();
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  events.Handle(Pointer(Device::Finger, 0, 100, 100));
  EXPECT_TRUE(events.fingerIsPointer());
  engine::Input::Sample();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_EQ(engine::Input::touchCount(), 1);
  EXPECT_NEAR(engine::Input::mousePosition().x, 100.5f, 1e-3f);
  EXPECT_NEAR(engine::Input::mousePosition().y, 960 - 100.5f, 1e-3f);
}

}  // namespace

// The template components: configured by fields, played by name.
#include <gtest/gtest.h>

#include "engine/core/Clone.h"
#include "engine/core/World.h"
#include "engine/tweens/TweenAnimation.h"

using namespace engine;

namespace tweens_test {
// Counts the calls that reach it through a persistent call, which finds its method by name.
class Listener : public Behaviour {
  SMK_CLASS(Listener, Behaviour)
 public:
  int done = 0;
  void Done() { ++done; }
};
}  // namespace tweens_test
using tweens_test::Listener;

// The string is what PersistentCall::methodName has to match; renaming only one of them breaks the
// callback.
SMK_REGISTER(Listener, "Tests.Tweens.Listener") { r.Method("Done", &Listener::Done); }

class TweenAnimationTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps objects and running tweens from leaking between tests.
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
};

TEST_F(TweenAnimationTest, AutoplayOnEnableRunsTheConfiguredTweenAndItsCallbacks) {
  // Configured while inactive, as a template copy would be.
  SceneObject* holder = SceneObject::Create("Holder");
  // The parent is switched off before the child exists, so adding the component cannot start
  // autoplay while its fields still hold their defaults.
  holder->SetActive(false);
  SceneObject* o = SceneObject::Create("Spinner", holder->transform());
  auto* anim = o->AddComponent<TweenAnimation>();
  auto* listener = o->AddComponent<Listener>();
  anim->kind = TweenAnimationKind::LocalMove;
  anim->endValue = {0, 3, 0};
  anim->duration = 0.5f;
  anim->ease = Ease::Linear;
  // Two yoyo loops of 0.5 s: up to y = 3 after five frames, back to 0 after ten.
  anim->loops = 2;
  anim->loopType = LoopType::Yoyo;
  PersistentCall call;
  call.target = Ref<Object>(listener);
  call.methodName = "Done";
  anim->onComplete.AddPersistentCall(call);

  Frames(1);
  EXPECT_FALSE(anim->IsPlaying());  // nothing runs while inactive
  holder->SetActive(true);
  // Playing must begin within SetActive itself, as no frame has run since.
  EXPECT_TRUE(anim->IsPlaying());
  Frames(5);
  EXPECT_NEAR(o->transform()->localPosition().y, 3, 1e-4f);
  Frames(5);
  EXPECT_NEAR(o->transform()->localPosition().y, 0, 1e-4f);
  // The callback belongs to the whole tween: one call for two loops.
  EXPECT_EQ(listener->done, 1);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(TweenAnimationTest, MethodsByNameAndRestartFromTheFirstValues) {
  SceneObject* o = SceneObject::Create("Tank");
  o->SetActive(false);
  auto* anim = o->AddComponent<TweenAnimation>();
  // Without this, switching the object on would start the spin before Play is invoked by name.
  anim->autoplay = false;
  anim->kind = TweenAnimationKind::LocalRotate;
  anim->rotateMode = RotateMode::FastBeyond360;
  // Together with FastBeyond360 this makes 360 a full turn added to the start, although both ends
  // are the same orientation.
  anim->relative = true;
  anim->endValue = {0, 0, 360};
  anim->duration = 1;
  anim->loops = -1;
  anim->ease = Ease::Linear;
  o->SetActive(true);
  EXPECT_FALSE(anim->IsPlaying());

  const ClassInfo& cls = anim->GetClass();
  for (const char* m : {"Play", "Pause", "Restart", "Kill", "Complete"}) ASSERT_NE(cls.FindMethod(m), nullptr) << m;
  // Invoked through the class's method table with an empty argument, the way a call by name
  // reaches it.
  cls.FindMethod("Play")->invoke(anim, Arg{});
  Frames(3);
  EXPECT_NEAR(o->transform()->localEulerAngles().z, 108, 0.05f);  // a spin: 360 degrees a second
  cls.FindMethod("Kill")->invoke(anim, Arg{});
  Frames(2);
  EXPECT_NEAR(o->transform()->localEulerAngles().z, 108, 0.05f);  // stopped where it was
  // Restart has to work after Kill and must not take the current 108 degrees as its start: the
  // frame that follows would then read 144, not 36.
  anim->Restart();  // back to the rotation it had when it first played
  EXPECT_NEAR(Quat::Angle(o->transform()->localRotation(), Quat::Identity()), 0, 0.05f);
  Frames(1);
  EXPECT_NEAR(o->transform()->localEulerAngles().z, 36, 0.05f);
}

TEST_F(TweenAnimationTest, CopiesCarryTheConfiguration) {
  SceneObject* o = SceneObject::Create("Heart");
  o->SetActive(false);
  auto* anim = o->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimationKind::UniformScale;
  anim->endValueFloat = 2;
  anim->duration = 0.2f;
  anim->ease = Ease::OutBack;
  SceneObject* copy = Instantiate(o);
  auto* a2 = copy->GetComponent<TweenAnimation>();
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(a2->ease, Ease::OutBack);
  EXPECT_EQ(a2->endValueFloat, 2);
  copy->SetActive(true);
  // Three frames are 0.3 s, past the 0.2 s duration, so the overshoot of OutBack is over and the
  // scale rests on its end value.
  Frames(3);
  EXPECT_NEAR(copy->transform()->localScale().x, 2, 1e-4f);
  EXPECT_EQ(o->transform()->localScale().x, 1);  // the original never played
}

TEST_F(TweenAnimationTest, PathTweenVisitsTheWaypointsAndEndsOnTheLast) {
  SceneObject* o = SceneObject::Create("Mover");
  auto* path = o->AddComponent<PathTween>();
  // The object's own position at the origin is the start of the path, so there are two legs of 10
  // units. At even speed five frames cover 10 of the 20 units, and seven cover 14, which is on the
  // second leg.
  path->waypoints = {{10, 0, 0}, {10, 10, 0}};
  path->pathType = PathType::Linear;
  path->duration = 1;
  path->orientToPath = true;
  path->Play();
  Frames(5);  // half the length: the corner
  EXPECT_NEAR(o->transform()->position().x, 10, 1e-3f);
  EXPECT_NEAR(o->transform()->position().y, 0, 1e-3f);
  Frames(2);
  EXPECT_NEAR(o->transform()->forward().y, 1, 1e-3f);  // heading up the second leg
  Frames(3);
  EXPECT_NEAR(o->transform()->position().y, 10, 1e-4f);
  EXPECT_FALSE(path->IsPlaying());
  EXPECT_NE(path->GetClass().FindMethod("Play"), nullptr);
}

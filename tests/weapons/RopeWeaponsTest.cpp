// The rope and drag weapons (web shooter, whip, magic wand) through the finger: grab, drag at
// the seized depth, fling, and the ways a drag ends early.
#include <string>
#include <vector>

#include "../core/InputTestRig.h"
#include "core/GameEvents.h"
#include "damage/Capabilities.h"
#include "engine/core/World.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshGlow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "weapons/MagicHandController.h"
#include "weapons/MeshRenderUpdater.h"
#include "weapons/WebShooterController.h"
#include "weapons/WhipLashController.h"

using namespace input_test;
using Enums::GameState;
using Interfaces::RopeType;
using Managers::GameEvents;
using Systems::Controllers::MagicHandController;
using Systems::Controllers::WebShooterController;
using Systems::Controllers::WhipLashController;

namespace rope_test {

// A grabbable box that records what the weapons do to it.
class GrabProbe : public engine::Behaviour, public Interfaces::IAttachable {
  SMK_CLASS(GrabProbe, engine::Behaviour)
 public:
  int attaches = 0;
  std::vector<std::pair<engine::Vec3, RopeType>> releases;
  std::vector<std::pair<bool, RopeType>> ropes;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshes;
  // The returned body is what the weapon holds and ties to its spring, so the tests can compare
  // _heldRb with the box's own body.
  engine::RigidBody* Attach() override {
    ++attaches;
    return GetComponent<engine::RigidBody>();
  }
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override {
    std::vector<engine::SkinnedMeshRenderer*> out;
    // The meshes are kept as references that empty when their object is destroyed, and those are
    // left out so that a weapon never receives a null renderer.
    for (auto& m : meshes)
      if (m) out.push_back(m.get());
    return out;
  }
  void Release(engine::Vec3 direction, RopeType type) override { releases.emplace_back(direction, type); }
  void ShowTheAttachedRope(bool val, RopeType type) override { ropes.emplace_back(val, type); }
};

class ActionProbe : public engine::Behaviour, public Interfaces::IAction {
  SMK_CLASS(ActionProbe, engine::Behaviour)
 public:
  // The count goes up on every call, so a weapon that repeats the action each frame is visible as
  // such.
  int actions = 0;
  void DoAction() override { ++actions; }
};

class BreakProbe : public engine::Behaviour, public Interfaces::IBreakable {
  SMK_CLASS(BreakProbe, engine::Behaviour)
 public:
  int breaks = 0;
  void Break() override { ++breaks; }
};

// The event takes a plain function here, so the count has to be global. SetUp resets it and
// TearDown removes the listener, otherwise one test's hits would be counted in the next, and more
// than once.
int g_punchHits = 0;
void CountPunchHit() { ++g_punchHits; }

// What differs between the three weapons, for the tests they share.
template <class C>
struct Weapon;
// The general template is only declared, so adding a weapon to the type list without giving its
// values here fails to compile as soon as a test uses them.
template <>
struct Weapon<WebShooterController> {
  static constexpr float force = 5;
  static constexpr RopeType kind = RopeType::SpiderWeb;
  static constexpr bool showsRope = true;
};
template <>
struct Weapon<WhipLashController> {
  static constexpr float force = 5;
  static constexpr RopeType kind = RopeType::WhipRope;
  static constexpr bool showsRope = true;
};
// The wand flings with a force of 2 where the others use 5. It reports its release as SpiderWeb
// although it shows no rope, so the tests skip the rope check for it but still compare the kind.
template <>
struct Weapon<MagicHandController> {
  static constexpr float force = 2;
  static constexpr RopeType kind = RopeType::SpiderWeb;
  static constexpr bool showsRope = false;
};

template <class C>
class RopeWeaponTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    weapon = MakeController<C>();
    // The wand flings by itself when its hold limit runs out, which would break into the shared
    // tests, so the limit is set far beyond their length. It is set before the weapon is switched
    // on. The check at compile time is needed because the other two controllers have no such
    // member.
    if constexpr (std::is_same_v<C, MagicHandController>) weapon->timeToDestroyTheHeldObject = 100;
    weapon->sceneObject()->SetActive(true);
    Frame();
    box = MakeBox("Box", {0, 0, 5});
    g_punchHits = 0;
    GameEvents::PunchHitEvent.Listen(&CountPunchHit);
  }
  void TearDown() override {
    GameEvents::PunchHitEvent.Remove(&CountPunchHit);
    InputRigTest::TearDown();
  }

  GrabProbe* MakeBox(const std::string& name, engine::Vec3 pos) {
    engine::BoxCollider* col = MakeWall(name, pos, {1, 1, 1});
    auto* body = col->sceneObject()->AddComponent<engine::RigidBody>();
    // Without gravity the box stays at z = 5 until it is seized, which the depth checks rely on.
    body->useGravity = false;
    return col->sceneObject()->template AddComponent<GrabProbe>();
  }
  engine::Vec2 ScreenOf(const engine::Component* c) const {
    engine::Vec3 s = camera->WorldToScreenPoint(c->transform()->position());
    return {s.x, s.y};
  }
  engine::SpringJoint* Dragger() const { return weapon->_mSpringJoint.get(); }
  // Presses on the box and lets the weapon seize it.
  void Grab() {
    Press(ScreenOf(box.get()));
    // The first frame seizes the body and the second already runs with it held, so callers find a
    // drag under way.
    Frames(2);
  }

  engine::Ref<C> weapon;
  engine::Ref<GrabProbe> box;
};

using Weapons = ::testing::Types<WebShooterController, WhipLashController, MagicHandController>;
// Each TYPED_TEST below runs once per weapon. The fixture depends on the weapon type, which is why
// its members are reached through this-> in the test bodies.
TYPED_TEST_SUITE(RopeWeaponTest, Weapons);

TYPED_TEST(RopeWeaponTest, PressSeizesDragAtTheSeizedDepthAndReleaseFlingsAlongForward) {
  using W = Weapon<TypeParam>;
  this->Grab();
  ASSERT_TRUE(this->weapon->IsMouseDown);
  EXPECT_EQ(this->box->attaches, 1);
  EXPECT_EQ(this->weapon->_heldRb.get(), this->box->template GetComponent<engine::RigidBody>());
  engine::SpringJoint* dragger = this->Dragger();
  ASSERT_NE(dragger, nullptr);
  EXPECT_EQ(dragger->sceneObject()->name(), "Rigidbody dragger-1");
  EXPECT_EQ(dragger->transform()->parent(), this->weapon->transform());
  EXPECT_TRUE(dragger->body()->isKinematic);
  EXPECT_EQ(dragger->connectedBody.get(), this->box->template GetComponent<engine::RigidBody>());
  // The counter holds the number for the next dragger, so it reads 2 once "Rigidbody dragger-1"
  // exists. It must still read 2 after the second grab, as the same dragger is used again.
  EXPECT_EQ(this->weapon->_mSpringCount, 2);
  if (W::showsRope) {
    ASSERT_EQ(this->box->ropes.size(), 1u);
    EXPECT_EQ(this->box->ropes[0], std::make_pair(true, W::kind));
  }
  EXPECT_TRUE(this->weapon->IsDragging());

  // However the ray through the finger slants, the dragger stays at the depth of the seizure.
  const float seized = 5;
  for (engine::Vec2 p : {engine::Vec2{60, 900}, engine::Vec2{500, 320}, engine::Vec2{270, 480}}) {
    this->Move(p);
    this->Frames(2);
    // On a slanted ray the point at the body's distance does not lie at z = 5. The weapon takes
    // only x and y from that point and keeps the z of the seizure, so the body does not come
    // nearer or go farther as the finger moves sideways.
    EXPECT_NEAR(dragger->transform()->position().z, seized, 1e-3f) << p.x << "," << p.y;
    engine::Ray ray = this->camera->ScreenPointToRay(p);
    engine::Vec3 d = dragger->transform()->position();
    // x and y lie on the finger's ray at the body's distance from the camera
    const float dist = (this->box->transform()->position() - this->camera->transform()->position()).Length();
    EXPECT_NEAR(d.x, ray.GetPoint(dist).x, 0.05f);
    EXPECT_NEAR(d.y, ray.GetPoint(dist).y, 0.05f);
  }

  // The direction is read before the lift because the weapon may turn on within the frame of the
  // fling. The release vector has to be this axis times the weapon's force, for example length 5
  // for the whip and 2 for the wand.
  const engine::Vec3 forward = this->weapon->transform()->forward();
  this->Release({270, 480});
  this->Frame();
  ASSERT_EQ(this->box->releases.size(), 1u);
  EXPECT_NEAR((this->box->releases[0].first - forward * W::force).Length(), 0, 1e-3f);
  EXPECT_EQ(this->box->releases[0].second, W::kind);
  EXPECT_EQ(g_punchHits, 1);
  EXPECT_FALSE(this->weapon->IsMouseDown);
  EXPECT_FALSE(this->weapon->_heldRb);
  EXPECT_EQ(dragger->connectedBody.get(), nullptr);
  // The fling happens in the frame of the lift, but the end of the drag is read only after one
  // more frame.
  this->Frame();
  EXPECT_FALSE(this->weapon->IsDragging());

  // The dragger is kept for the next grab.
  this->Grab();
  EXPECT_EQ(this->Dragger(), dragger);
  EXPECT_EQ(this->weapon->_mSpringCount, 2);
}

TYPED_TEST(RopeWeaponTest, AHitOnTheHeldPartEndsTheDragAndTheLaterLiftDoesNothing) {
  GrabProbe* other = this->MakeBox("Other", {3, 0, 5});
  this->Grab();
  ASSERT_TRUE(this->weapon->_heldRb);
  // Another part being hit leaves the drag alone.
  GameEvents::InterCollisionEvent.Send(other);
  EXPECT_TRUE(this->weapon->IsMouseDown);
  EXPECT_TRUE(this->weapon->_heldRb);

  GameEvents::InterCollisionEvent.Send(this->box.get());
  // No frame runs between the event and these checks, so the drag has to end inside the event call
  // itself. If it waited for the next update, a lift in between could still fling the body.
  EXPECT_FALSE(this->weapon->IsMouseDown);
  EXPECT_FALSE(this->weapon->_heldRb);
  EXPECT_EQ(this->Dragger()->connectedBody.get(), nullptr);
  this->Release({270, 480});
  this->Frames(2);
  EXPECT_TRUE(this->box->releases.empty());
  EXPECT_EQ(g_punchHits, 0);
}

TYPED_TEST(RopeWeaponTest, LevelCompleteMidDragDropsWithoutAFlingOrPunchHit) {
  this->Grab();
  ASSERT_TRUE(this->weapon->IsDragging());
  GameEvents::GameActionEvent.Send(GameState::LevelDone);  // only LevelComplete resets
  EXPECT_TRUE(this->weapon->_heldRb);
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_FALSE(this->weapon->IsMouseDown);
  EXPECT_FALSE(this->weapon->_heldRb);
  // Here too the drag is over as soon as the event returns, with no frame in between. The lift
  // that follows finds nothing held and sends no PunchHitEvent.
  EXPECT_FALSE(this->weapon->IsDragging());
  this->Release({270, 480});
  this->Frames(2);
  EXPECT_TRUE(this->box->releases.empty());
  EXPECT_EQ(g_punchHits, 0);

  // The whip makes a new dragger for the next grab; the others keep theirs.
  this->Grab();
  ASSERT_NE(this->Dragger(), nullptr);
  const std::string expected =
      std::is_same_v<TypeParam, WhipLashController> ? "Rigidbody dragger-2" : "Rigidbody dragger-1";
  EXPECT_EQ(this->Dragger()->sceneObject()->name(), expected);
  // A dragger marked for destruction can still be listed among the children, so such objects are
  // left out. Exactly one usable dragger may remain, whether the weapon kept its old one or made a
  // new one.
  int draggers = 0;
  engine::Transform* rig = this->weapon->transform();
  for (int i = 0; i < rig->childCount(); ++i)
    if (engine::Transform* child = rig->GetChild(i); child->sceneObject()->name().rfind("Rigidbody dragger-", 0) == 0 && !child->sceneObject()->isDestroyPending())
      ++draggers;
  EXPECT_EQ(draggers, 1);
}

TYPED_TEST(RopeWeaponTest, OnlyTheWhipsDragEndsWhenItsDraggerIsGone) {
  this->Grab();
  ASSERT_TRUE(this->weapon->IsDragging());
  // The dragger is destroyed from outside while the finger is still down, and the frames after it
  // give each weapon the chance to notice.
  engine::World::Get().Destroy(this->Dragger()->sceneObject());
  this->Frames(2);
  // The web shooter's and the wand's drag go on until the finger lifts.
  constexpr bool whip = std::is_same_v<TypeParam, WhipLashController>;
  EXPECT_EQ(this->weapon->IsDragging(), !whip);
  this->Release({270, 480});
  this->Frames(2);
  EXPECT_FALSE(this->weapon->IsDragging());
}

TYPED_TEST(RopeWeaponTest, AnActionUnderTheRayBlocksGrabbingUntilTheFingerLifts) {
  // The lever stands 1.6 above the box at the same depth, so the finger can rest on one without
  // the ray meeting the other.
  engine::BoxCollider* lever = this->MakeWall("Lever", {0, 1.6f, 5}, {1, 1, 1});
  auto* action = lever->sceneObject()->template AddComponent<ActionProbe>();
  auto* breakable = this->box->sceneObject()->template AddComponent<BreakProbe>();
  this->Press(this->ScreenOf(lever));
  this->Frames(3);
  EXPECT_EQ(action->actions, 3);  // done on every frame the ray rests on it
  this->Move(this->ScreenOf(this->box.get()));
  this->Frames(3);
  // The finger has moved from the lever to the box without lifting. The action already performed
  // keeps the weapon from seizing or breaking anything for the rest of that press.
  EXPECT_EQ(this->box->attaches, 0);
  EXPECT_EQ(breakable->breaks, 0);
  EXPECT_FALSE(this->weapon->_heldRb);
  this->Release(this->ScreenOf(this->box.get()));
  this->Frame();
  // A lift after an action also sends PunchHitEvent, even though nothing was held or flung.
  EXPECT_EQ(g_punchHits, 1);

  this->Grab();
  EXPECT_EQ(this->box->attaches, 1);
  EXPECT_EQ(breakable->breaks, 1);  // a breakable seized node breaks as it is seized
  EXPECT_TRUE(this->weapon->_heldRb);
}

// A hit on some other body part (a chain reaction, a flung body landing) while the finger aims
// at nothing grabbable leaves the touch alone: moving onto a body still seizes it.
TYPED_TEST(RopeWeaponTest, AHitElsewhereLeavesAnAimThatHoldsNothingAlone) {
  GrabProbe* other = this->MakeBox("Other", {3, 0, 5});
  this->Press({270, 800});  // on the aim wall, above the boxes
  this->Frames(2);
  ASSERT_TRUE(this->weapon->IsMouseDown);
  ASSERT_FALSE(this->weapon->_heldRb);
  GameEvents::InterCollisionEvent.Send(other);
  EXPECT_TRUE(this->weapon->IsMouseDown);
  this->Move(this->ScreenOf(this->box.get()));
  this->Frames(2);
  EXPECT_EQ(this->box->attaches, 1);
  EXPECT_EQ(this->weapon->_heldBody.get(), static_cast<Interfaces::IAttachable*>(this->box.get()));
  this->Release(this->ScreenOf(this->box.get()));
  this->Frame();
  EXPECT_EQ(this->box->releases.size(), 1u);
  EXPECT_EQ(g_punchHits, 1);
}

// A drop (the level's end, a hit on the held body) ends the touch and what it latched: the
// next touch seizes what it presses on, and the whip strikes it with its particles again.
TYPED_TEST(RopeWeaponTest, ADropEndsTheTouchWithItsLatches) {
  constexpr bool whip = std::is_same_v<TypeParam, WhipLashController>;
  enum Drop { kLevelCompleteOnAnAction, kHitOnTheHeldBody };
  for (Drop drop : {kLevelCompleteOnAnAction, kHitOnTheHeldBody}) {
    SCOPED_TRACE(drop == kLevelCompleteOnAnAction ? "LevelComplete while on an action" : "hit on the held body");
    this->TearDown();
    this->SetUp();
    engine::ParticleSystem* strike = nullptr;
    if constexpr (whip) {
      strike = engine::SceneObject::Create("Strike")->AddComponent<engine::ParticleSystem>();
      strike->playOnAwake = false;
      this->weapon->whipParticles = strike;
    }
    if (drop == kLevelCompleteOnAnAction) {
      engine::BoxCollider* lever = this->MakeWall("Lever", {0, 1.6f, 5}, {1, 1, 1});
      auto* action = lever->sceneObject()->template AddComponent<ActionProbe>();
      this->Press(this->ScreenOf(lever));
      this->Frames(2);
      ASSERT_EQ(action->actions, 2);
      GameEvents::GameActionEvent.Send(GameState::LevelComplete);
    } else {
      GrabProbe* first = this->MakeBox("First", {0, -1.6f, 5});
      this->Press(this->ScreenOf(first));
      this->Frames(2);
      ASSERT_EQ(first->attaches, 1);
      GameEvents::InterCollisionEvent.Send(first);
    }
    ASSERT_FALSE(this->weapon->IsMouseDown);
    this->Release({270, 480});
    this->Frame();

    this->Grab();
    EXPECT_EQ(this->box->attaches, 1);
    EXPECT_TRUE(this->weapon->_heldRb);
    if (strike) {
      // struck at the middle of the box's front face, under the finger
      EXPECT_NEAR((strike->transform()->position() - engine::Vec3{0, 0, 4.5f}).Length(), 0, 1e-3f);
    }
  }
}

// The body under the finger where it went down is the one seized, even when the finger has
// moved on before the frame that sees the press (a flick that starts at once).
TYPED_TEST(RopeWeaponTest, APressSeizesTheBodyWhereTheFingerWentDown) {
  GrabProbe* behind = this->MakeBox("Behind", {0, 2.5f, 9});
  this->Press(this->ScreenOf(this->box.get()));
  this->Move(this->ScreenOf(behind));  // within the same frame
  this->Frame();
  EXPECT_EQ(this->box->attaches, 1);
  EXPECT_EQ(behind->attaches, 0);
  EXPECT_EQ(this->weapon->_heldBody.get(), static_cast<Interfaces::IAttachable*>(this->box.get()));
  this->Frames(2);  // the drag follows the finger from there
  EXPECT_TRUE(this->weapon->IsDragging());
  EXPECT_GT(this->Dragger()->transform()->position().y, 0.5f);
}

// Scenes and templates set the weapons' members by name: each weapon's member table lists the
// drag fields first, then its own, after those of ControllerBase.
TEST(RopeWeaponMembers, EachWeaponListsTheDragFieldsThenItsOwnByName) {
  const std::vector<std::string> drag = {"dampingAmount",   "springAmount",   "maxDistance",      "throwVfx",
                                         "_startRotOfPivot", "_startPosOfArm", "_actionPerformed", "_mSpringCount"};
  struct Case {
    const engine::ClassInfo& cls;
    std::vector<std::string> own;
  };
  const Case cases[] = {
      {WebShooterController::StaticClass(), {"playerArm", "webThrowPos", "punchAnim", "lineCurve"}},
      {WhipLashController::StaticClass(),
       {"webThrowPos", "whipFoldedVisual", "rotationalPivot", "webLine", "whipParticles", "_playedVfx"}},
      {MagicHandController::StaticClass(),
       {"lightningBoltPos", "lightningBolt", "lightningStart", "lightningEnd", "timeToDestroyTheHeldObject",
        "meshRenderUpdaterPrefab", "starPivot", "starScaleAmount", "animationRotationVector", "_isAutoThrowing",
        "_curHeldTimer"}},
  };
  // AllFields() puts the inherited fields first, so the ones added by the drag weapons begin at
  // this index. Counting them at run time keeps the test valid when ControllerBase gains or loses
  // a field.
  const size_t baseCount = Systems::Controllers::ControllerBase::StaticClass().AllFields().size();
  for (const Case& c : cases) {
    // The order matters as well as the names: the comparison fails if a weapon's own field comes
    // before a drag field.
    std::vector<std::string> expected = drag;
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    std::vector<std::string> names;
    const auto& all = c.cls.AllFields();
    for (size_t i = baseCount; i < all.size(); ++i) names.push_back(all[i]->name);
    EXPECT_EQ(names, expected) << c.cls.name;
  }
}

// Fixing the weapon type lets these tests use the wand's own members directly, without this-> or a
// check of the type.
class WandTest : public RopeWeaponTest<MagicHandController> {};

TEST_F(WandTest, FlingsByItselfAfterTheHoldLimitAndGrabsNothingForAFifthOfASecond) {
  weapon->timeToDestroyTheHeldObject = 0.5f;
  // The weapon was switched on in SetUp with the limit of 100, so the running timer has to be
  // lowered together with the limit. Changing the limit alone would leave the old countdown in
  // place.
  weapon->_curHeldTimer = 0.5f;
  auto* glowObject = engine::SceneObject::Create("Glow", weapon->transform());
  auto* emitter = glowObject->AddComponent<engine::ParticleSystem>();
  emitter->playOnAwake = false;
  weapon->meshRenderUpdaterPrefab = glowObject->AddComponent<engine::MeshGlow>();
  auto* meshObject = engine::SceneObject::Create("Body", box->transform());
  box->meshes.emplace_back(meshObject->AddComponent<engine::SkinnedMeshRenderer>());

  Grab();  // frame 1 seizes, frame 2 counts down
  ASSERT_TRUE(weapon->_heldRb);
  EXPECT_TRUE(weapon->meshRenderUpdaterPrefab->IsActive());
  EXPECT_EQ(emitter->shapeMeshRenderer.get(), box->meshes[0].get());
  // Grab() has already run two frames, so the count starts there. The limit of 120 ends the loop
  // if the wand never lets go.
  int frames = 2;
  while (box->releases.empty() && frames < 120) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(box->releases.size(), 1u);
  // Held from frame 1; the timer falls by 1/60 a frame and fires once it is below 0.1 s.
  const float heldSeconds = (frames - 1) / 60.0f;
  // The timer has to fall from 0.5 to below 0.1, which is 0.4 s or 24 frames at 1/60 s each. The
  // tolerance of two and a half frames covers the frame of the seizure and the step that crosses
  // the threshold.
  EXPECT_NEAR(heldSeconds, 0.5f - 0.1f, 2.5f / 60);
  // along the pivot's aim at the body (the aim moves on after the fling within the same frame)
  EXPECT_NEAR(box->releases[0].first.Length(), 2, 1e-3f);
  EXPECT_GT(engine::Vec3::Dot(box->releases[0].first.Normalized(), weapon->transform()->forward()), 0.99f);
  EXPECT_EQ(g_punchHits, 1);
  EXPECT_FALSE(weapon->IsMouseDown);
  // This flag marks the pause after the fling. While it is set the wand still follows the finger
  // but refuses to seize, or it would pick the same body up again at once.
  EXPECT_TRUE(weapon->_isAutoThrowing);
  EXPECT_FALSE(weapon->meshRenderUpdaterPrefab->IsActive());
  // The timer is already back at the full limit, so the next body held gets its whole half second.
  EXPECT_FLOAT_EQ(weapon->_curHeldTimer, 0.5f);

  // Still held: nothing more happens. The lift does nothing either.
  Frames(2);
  Release(ScreenOf(box.get()));
  Frame();
  EXPECT_EQ(g_punchHits, 1);
  // Pressed again at once: aims but grabs nothing while the 0.2 s run.
  Press(ScreenOf(box.get()));
  Frames(3);
  EXPECT_TRUE(weapon->IsMouseDown);
  EXPECT_EQ(box->attaches, 1);
  // Six frames have passed since the fling: two held, one for the lift and three pressed. Twelve
  // more make 18 frames or 0.3 s, beyond the pause. The finger has stayed down, so the second
  // seizure needs no new press.
  Frames(12);  // past 0.2 s since the fling
  EXPECT_FALSE(weapon->_isAutoThrowing);
  EXPECT_EQ(box->attaches, 2);
}

// The hold limit is the whole limit for every grab, however the last hold ended.
TEST_F(WandTest, EachGrabGetsTheWholeHoldLimitAfterADrop) {
  for (bool levelComplete : {false, true}) {
    SCOPED_TRACE(levelComplete ? "dropped at LevelComplete" : "dropped by a hit on the held body");
    TearDown();
    SetUp();
    weapon->timeToDestroyTheHeldObject = 0.5f;
    weapon->_curHeldTimer = 0.5f;
    Grab();
    Frames(18);  // 0.3 s of the limit used up
    ASSERT_TRUE(weapon->_heldRb);
    if (levelComplete)
      GameEvents::GameActionEvent.Send(GameState::LevelComplete);
    else
      GameEvents::InterCollisionEvent.Send(box.get());
    ASSERT_FALSE(weapon->_heldRb);
    Release(ScreenOf(box.get()));
    Frame();

    Grab();
    ASSERT_TRUE(weapon->_heldRb);
    int frames = 2;
    while (box->releases.empty() && frames < 120) {
      Frame();
      ++frames;
    }
    ASSERT_EQ(box->releases.size(), 1u);
    EXPECT_NEAR((frames - 1) / 60.0f, 0.5f - 0.1f, 2.5f / 60);
  }
}

TEST_F(WandTest, TheGlowLetsGoOfTheBodyAtLevelComplete) {
  auto* glowObject = engine::SceneObject::Create("Glow", weapon->transform());
  auto* emitter = glowObject->AddComponent<engine::ParticleSystem>();
  emitter->playOnAwake = false;
  weapon->meshRenderUpdaterPrefab = glowObject->AddComponent<Components::MeshRenderUpdater>();
  box->meshes.emplace_back(engine::SceneObject::Create("Body", box->transform())->AddComponent<engine::SkinnedMeshRenderer>());
  Grab();
  ASSERT_EQ(emitter->shapeType, engine::ParticleShape::MeshRenderer);
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  // LevelDone leaves the glow on the held body, matching the shared test in which only
  // LevelComplete drops it.
  EXPECT_EQ(emitter->shapeMeshRenderer.get(), box->meshes[0].get());
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(emitter->shapeType, engine::ParticleShape::Circle);
  // The emitter must give up the renderer as well as change its shape, so that it no longer refers
  // to a mesh belonging to the finished level.
  EXPECT_EQ(emitter->shapeMeshRenderer.get(), nullptr);
  EXPECT_FALSE(weapon->meshRenderUpdaterPrefab->IsActive());
}

}  // namespace rope_test

SMK_REGISTER(rope_test::GrabProbe, "Tests.Weapons.GrabProbe") {}
SMK_REGISTER(rope_test::ActionProbe, "Tests.Weapons.ActionProbe") {}
SMK_REGISTER(rope_test::BreakProbe, "Tests.Weapons.BreakProbe") {}

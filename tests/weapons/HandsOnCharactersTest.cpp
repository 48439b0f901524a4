// The hands' beams on real characters (the game's character template, layers and physics):
// the freezer freezes once and a second spray shatters, the acid dissolves a second later.
#include "../characters/RagdollFixture.h"

#include "core/GameEvents.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "weapons/AcidHandController.h"
#include "weapons/FreezeController.h"

using namespace ragdoll_test;
using Torvik::Smackaroo::Scripts::Enums::PunchType;
using Torvik::Smackaroo::Scripts::Systems::Controllers::AcidHandController;
using Torvik::Smackaroo::Scripts::Systems::Controllers::BeamHandController;
using Torvik::Smackaroo::Scripts::Systems::Controllers::FreezeController;

namespace {

// Counts FreezeObject events, so a beam that froze its target again on later frames would show up
// as more than one.
int g_freezes = 0;
void CountFreeze() { ++g_freezes; }

// Puts a character at the origin and a camera four units in front of it, so that a hand can be
// aimed through screen coordinates. Hits on the character are read from the base fixture's record.
class HandsOnCharactersTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    // Spray aims in pixels, so the screen needs a known size before points are projected onto it.
    Screen::width = 540;
    Screen::height = 960;
    g_freezes = 0;
    GameEvents::FreezeObject.Listen(&CountFreeze);
    Ground();
    SceneObject* camObject = SceneObject::Create("LevelCamera");
    camObject->transform()->SetPosition({0, 1.1f, -4});
    camera = camObject->AddComponent<Camera>();
    alien = SpawnAlien({0, 0, 0}, 180);
    Step(2);
  }
  void TearDown() override {
    GameEvents::FreezeObject.Remove(&CountFreeze);
    RagdollTest::TearDown();
  }

  // The hand is wired while inactive, so its creation code finds the pivot, ray point, camera and
  // masks. One transform serves as both the turning pivot and the start of the beam.
  template <class C>
  C* Hand() {
    SceneObject* o = SceneObject::Create("Hand");
    o->SetActive(false);
    o->transform()->SetPosition({0.2f, 0.8f, -3.5f});
    C* c = o->AddComponent<C>();
    c->lookingPivot = o->transform();
    c->hittingRayPoint = o->transform();
    c->mainCam = camera;
    const uint32_t beam = (1u << Layer("Default")) | (1u << Layer("Ragdoll")) | (1u << Layer("ActiveRagdoll")) |
                          (1u << Layer("Props"));
    // Aiming may also land on AimLayer, while the hitting mask leaves that layer out. A hand can
    // thus point at something there without the beam counting it as a hit.
    c->aimingLayer = static_cast<int>(beam | (1u << Layer("AimLayer")));
    c->hittingLayer = static_cast<int>(beam);
    o->SetActive(true);
    Step();
    return c;
  }

  // Sprays at the character's chest for `frames` frames.
  void Spray(BeamHandController* hand, int frames) {
    // The chest is projected again for each spray, as the body may have moved since the last one.
    // The step after the pointer move lets the input arrive before the hold begins.
    Vec3 chest = camera->WorldToScreenPoint(Part(alien, "Spine")->transform()->position() + Vec3{0, 0.1f, 0});
    Input::InjectPointerMove({chest.x, chest.y});
    Step();
    hand->HoldInput();
    Step(frames);
    hand->ReleaseInput();
    Step();
  }

  Ref<Camera> camera;
  AlienProfile* alien = nullptr;
};

TEST_F(HandsOnCharactersTest, TheFreezerFreezesACharacterOnceAndASecondSprayShattersIt) {
  FreezeController* freezer = Hand<FreezeController>();
  Spray(freezer, 20);
  EXPECT_EQ(g_freezes, 1) << "frozen once, however long the beam stays";
  EXPECT_TRUE(alien->isFrozen());
  EXPECT_FALSE(alien->IsKilled()) << "frozen is not down yet";
  EXPECT_TRUE(record.hits.empty());
  // Three steps are enough, because it is a new spray on an already frozen character that shatters
  // it. Staying on it for 20 steps in the first spray did not.
  Spray(freezer, 3);
  EXPECT_TRUE(alien->IsKilled()) << "the second spray shatters the frozen character";
  EXPECT_EQ(record.hits.size(), 1u);
}

TEST_F(HandsOnCharactersTest, TheAcidHandDissolvesACharacterASecondAfterTheSpray) {
  AcidHandController* acid = Hand<AcidHandController>();
  Spray(acid, 10);
  EXPECT_TRUE(alien->isFrozen()) << "held in place by the acid";
  EXPECT_FALSE(alien->IsKilled());
  // The extra 0.1 s keeps the check clear of the exact moment the delay runs out. Before this wait
  // the character is frozen but not yet killed, so the acid acts after the beam has stopped.
  Seconds(AlienProfile::kAcidDelay + 0.1f);
  EXPECT_TRUE(alien->IsKilled());
  EXPECT_EQ(record.hits.size(), 1u);
}

}  // namespace

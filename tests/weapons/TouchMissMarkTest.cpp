// Where a touch of a beam or rope weapon went when it reached no one: a touch whose ray met
// only the stage leaves a puff and a mark where it last met it, at the lift; a touch that
// reached a character (even for a moment) or met only an invisible wall, or that the level's
// end cut short, leaves none.
#include <functional>
#include <string>
#include <vector>

#include "../core/InputTestRig.h"
#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "damage/Capabilities.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "weapons/AcidHandController.h"
#include "weapons/FreezeController.h"
#include "weapons/MagicHandController.h"
#include "weapons/WebShooterController.h"
#include "weapons/WhipLashController.h"

using namespace input_test;
using Enums::GameState;
using Managers::EffectsManager;
using Managers::GameEvents;
using Systems::Controllers::AcidHandController;
using Systems::Controllers::ControllerBase;
using Systems::Controllers::FreezeController;
using Systems::Controllers::MagicHandController;
using Systems::Controllers::WebShooterController;
using Systems::Controllers::WhipLashController;

namespace touch_miss_test {

// A body part stand-in that every one of these weapons can treat: seized by a rope, frozen or
// dissolved by a beam.
class PartProbe : public engine::Behaviour,
                  public Interfaces::IAttachable,
                  public Interfaces::IFreezable,
                  public Interfaces::IDissolvable {
  SMK_CLASS(PartProbe, engine::Behaviour)
 public:
  // Relies on the RigidBody that SetUp puts on the same object; without it a rope would be handed
  // null.
  engine::RigidBody* Attach() override { return GetComponent<engine::RigidBody>(); }
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override { return {}; }
  void Release(engine::Vec3, Interfaces::RopeType) override {}
  void ShowTheAttachedRope(bool, Interfaces::RopeType) override {}
  void SetIsFreezing(bool) override {}
  // Returns the probe's own object, so a freeze yields a real object without making another one in
  // the scene.
  engine::SceneObject* Freeze() override { return sceneObject(); }
  void SetIsDissolved(bool) override {}
  void ApplyAcid() override {}
};

// Screen points, not world positions. SetUp places the character part on the ray through kPart, so
// a touch at kStage has to stay clear of that box.
const engine::Vec2 kPart{270, 600}, kStage{120, 250};

class TouchMissMarkTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    engine::SceneObject* fx = engine::SceneObject::Create("Effects");
    // Kept inactive while it is put together, so the puff and the mark prefab are already assigned
    // when the object is switched on below.
    fx->SetActive(false);
    effects = fx->AddComponent<EffectsManager>();
    auto* puff = engine::SceneObject::Create("GroundHit", fx->transform())->AddComponent<engine::ParticleSystem>();
    puff->playOnAwake = false;
    effects->groundHitParticles = puff;
    mark = engine::SceneObject::Create("MarkTemplate");
    effects->missMarkPrefab = mark;
    fx->SetActive(true);
    // The aim wall is the stage (seen, taking no hit); a character part stands before it.
    wall->sceneObject()->AddComponent<engine::MeshRenderer>();
    engine::Ray r = camera->ScreenPointToRay(kPart);
    // Scales the ray so that it advances exactly 5 in z: a direction with z 0.5 is multiplied by
    // 10. Only x and y of the result are used, since the box gets a fixed depth of 5.5.
    engine::Vec3 at = r.origin + r.direction * (5 / r.direction.z);
    engine::BoxCollider* box = MakeWall("Part", {at.x, at.y, 5.5f}, {1, 1, 1});
    box->sceneObject()->AddComponent<engine::RigidBody>()->useGravity = false;
    box->sceneObject()->AddComponent<PartProbe>();
  }

  // Counts root objects whose name begins with the template's, so a suffixed copy such as
  // "MarkTemplate(Clone)" counts while the template itself is left out. A mark parented under
  // another object would not be seen.
  int Marks() const {
    int n = 0;
    engine::Scene* scene = engine::World::Get().activeScene();
    for (size_t i = 0; i < scene->rootCount(); ++i) {
      engine::SceneObject* o = scene->root(i);
      if (o != mark.get() && o->name().rfind("MarkTemplate", 0) == 0) ++n;
    }
    return n;
  }

  // Any name not matched above the last line yields the acid hand, so a misspelt weapon name would
  // silently test that one.
  ControllerBase* MakeWeapon(const std::string& name) {
    if (name == "web shooter") return Enabled(MakeController<WebShooterController>(Enums::PunchType::SpiderMan));
    if (name == "whip") return Enabled(MakeController<WhipLashController>(Enums::PunchType::WhipLash));
    if (name == "magic wand") {
      auto* wand = MakeController<MagicHandController>(Enums::PunchType::MagicWand);
      wand->timeToDestroyTheHeldObject = 100;
      return Enabled(wand);
    }
    if (name == "freezer") return Enabled(MakeController<FreezeController>(Enums::PunchType::Freezer));
    return Enabled(MakeController<AcidHandController>(Enums::PunchType::AcidHand));
  }
  // Switches the weapon on and runs one frame, so it has been through a frame before the first
  // press arrives.
  static ControllerBase* Enabled(ControllerBase* c) {
    c->sceneObject()->SetActive(true);
    Frame();
    return c;
  }

  engine::Ref<EffectsManager> effects;
  engine::Ref<engine::SceneObject> mark;
};

TEST_F(TouchMissMarkTest, ATouchThatMetOnlyTheStageLeavesAMarkWhereItLastMetIt) {
  enum Way { kOnStage, kOnPart, kPartThenStage, kInvisibleWall, kLevelEnds };
  struct Case {
    const char* name;
    Way way;
    int marks;
  };
  const Case cases[] = {
      {"a touch on the stage", kOnStage, 1},
      {"a touch on a character", kOnPart, 0},
      {"a touch that reached a character and slid onto the stage", kPartThenStage, 0},
      {"a touch on an invisible wall", kInvisibleWall, 0},
      {"a touch on the stage that the level's end cut short", kLevelEnds, 0},
  };
  for (const char* weaponName : {"web shooter", "whip", "magic wand", "freezer", "acid hand"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(weaponName) + ": " + c.name);
      // Rebuilds the whole rig for each weapon and case, so no mark or ended level carries over.
      // The calls stay balanced with the framework's own: this first undoes its SetUp, and its
      // final TearDown undoes the last one here.
      TearDown();
      SetUp();
      // Takes away only the renderer; the wall object itself stays in place, but unseen.
      if (c.way == kInvisibleWall) engine::DestroyImmediate(wall->GetComponent<engine::MeshRenderer>());
      ControllerBase* weapon = MakeWeapon(weaponName);
      const engine::Vec2 first = c.way == kOnPart || c.way == kPartThenStage ? kPart : kStage;
      Press(first);
      Frames(4);
      // A failure here leaves the whole test, so the remaining weapons and cases do not run.
      ASSERT_TRUE(weapon->IsMouseDown);
      // Follows the finger to the point of the lift. For the plain stage touch it goes from {120,
      // 250} to {160, 260}, so a puff left at the press point would fail the position check.
      engine::Vec2 last = first;
      if (c.way == kPartThenStage) {
        last = {kStage.x + 20, kStage.y};
        Move(last);
        Frames(4);
      } else if (c.way == kOnStage) {
        last = {kStage.x + 40, kStage.y + 10};
        Move(last);
        Frames(2);
      }
      // Sent while the finger is still down; the release below still follows, and must leave
      // nothing.
      if (c.way == kLevelEnds) GameEvents::GameActionEvent.Send(GameState::LevelComplete);
      EXPECT_EQ(Marks(), 0) << "nothing before the lift";
      Release(last);
      Frame();
      EXPECT_EQ(Marks(), c.marks);
      // Skips the follow-up checks for this case only, as they would just repeat the same failure.
      if (Marks() != c.marks) continue;
      EXPECT_EQ(effects->groundHitParticles->isPlaying(), c.marks > 0);
      if (c.marks) {
        const engine::Vec3 where = effects->groundHitParticles->transform()->position();
        EXPECT_NEAR((where - WallPointAt(last)).Length(), 0, 0.01f) << "the puff where the last ray met the stage";
        Frames(150);
        EXPECT_EQ(Marks(), 0) << "the mark shrinks away";
      }
      // The next touch starts afresh.
      if (c.way == kOnPart) {
        Press(kStage);
        Frames(3);
        Release(kStage);
        Frame();
        EXPECT_EQ(Marks(), 1) << "a later miss still marks";
      }
    }
  }
}

}  // namespace touch_miss_test

SMK_REGISTER(touch_miss_test::PartProbe, "Tests.Weapons.TouchMissPartProbe") {}

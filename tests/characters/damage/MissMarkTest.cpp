// Where a strike went when it took no one down: a dealer that meets the stage leaves a puff and
// a mark there; one that meets a character, a prop or an invisible wall leaves none.
#include "DamageFixture.h"

#include "core/EffectsManager.h"
#include "damage/HitProp.h"
#include "engine/render/RendererComponent.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Managers::EffectsManager;
using Torvik::Smackaroo::Scripts::Systems::Props::HitProp;

// Gives the damage tests an effects manager wired to a silent puff and a mark template, so a
// strike's traces can be counted.
class MissMarkTest : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    SceneObject* fx = SceneObject::Create("Effects");
    // The node stays inactive until both effect fields are filled, so the manager is not switched
    // on with them still null.
    fx->SetActive(false);
    effects = fx->AddComponent<EffectsManager>();
    SceneObject* puff = SceneObject::Create("GroundHit", fx->transform());
    effects->groundHitParticles = puff->AddComponent<ParticleSystem>();
    // If the puff played by itself, isPlaying() would be true before any strike.
    effects->groundHitParticles->playOnAwake = false;
    mark = SceneObject::Create("MarkTemplate");
    effects->missMarkPrefab = mark;
    fx->SetActive(true);
  }
  // Counts copies by name prefix, so one with a suffix added to the name still counts. The
  // template shares the prefix and is skipped by pointer; only root nodes are looked at.
  int Marks() const {
    int n = 0;
    Scene* scene = World::Get().activeScene();
    for (size_t i = 0; i < scene->rootCount(); ++i) {
      SceneObject* o = scene->root(i);
      if (o != mark && o->name().rfind("MarkTemplate", 0) == 0) ++n;
    }
    return n;
  }
  EffectsManager* effects = nullptr;
  SceneObject* mark = nullptr;
};

TEST_F(MissMarkTest, OnlyAStrikeOnTheStageLeavesAMark) {
  enum Kind { kGround, kBench, kWall, kCharacter, kProp };
  struct Case {
    const char* name;
    Kind kind;
    bool marks;
  };
  for (Case c : {Case{"the ground", kGround, true}, Case{"a bench", kBench, true}, Case{"an invisible wall", kWall, false},
                 Case{"a character", kCharacter, false}, Case{"a prop", kProp, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SceneObject* target = nullptr;
    switch (c.kind) {
      case kGround: target = Ground()->sceneObject(); break;
      case kBench:
      case kWall:
      case kProp:
        // Bench, wall and prop are the same box. The renderer sets the bench apart from the
        // invisible wall, and HitProp sets the prop apart from the bench.
        target = Box("Thing", {0, 0.5f, 1}, {2, 1, 0.4f});
        if (c.kind != kWall) target->AddComponent<MeshRenderer>();
        if (c.kind == kProp) target->AddComponent<HitProp>();
        break;
      case kCharacter: target = Part(SpawnAlien({0, 0, 1}), "Spine")->sceneObject(); break;
    }
    Step();
    Damage* dealer = Dealer({0, 1, -1}, true);
    Collision touch;
    touch.sceneObject = target;
    touch.transform = target->transform();
    touch.collider = target->GetComponent<Collider>();
    // The contact is handed over directly, without physics. For the box the point lies on its near
    // face: centre z 1 less half of 0.4 gives 0.8.
    touch.contact.point = {0, 0.6f, 0.8f};
    touch.contact.normal = {0, 0, -1};
    dealer->OnContactBegin(touch);
    Step();
    EXPECT_EQ(Marks(), c.marks ? 1 : 0);
    EXPECT_EQ(effects->groundHitParticles->isPlaying(), c.marks || c.kind == kGround);
    if (c.marks) {
      Seconds(2.5f);
      EXPECT_EQ(Marks(), 0) << "the mark shrinks away";
    }
  }
}

}  // namespace
}  // namespace ragdoll_test

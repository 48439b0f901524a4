// Character pool: build and release one level of 20 characters of about 40 objects each,
// every marker carrying 10 baked records.
#include <benchmark/benchmark.h>

#include "characters/CharacterPool.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
using namespace Torvik::Smackaroo::Scripts::Pooling;

namespace PoolBench {

class Limb : public Behaviour {
  SMK_CLASS(Limb, Behaviour)
 public:
  float mass = 1;
  int hits = 0;
  bool broken = false;
  Ref<Transform> bone;
};

class Figure : public Behaviour {
  SMK_CLASS(Figure, Behaviour)
 public:
  float speed = 1;
  std::string title;
  Ref<Transform> lookTarget;
  std::vector<Ref<Limb>> limbs;
};

// The baked records in Fixture name these fields by string, such as "mass" and "hits", so a
// renamed field needs its record changed as well.
SMK_REGISTER(Limb, "Bench.Limb") {
  SMK_FIELD(mass);
  SMK_FIELD(hits);
  SMK_FIELD(broken);
  SMK_FIELD(bone);
}
SMK_REGISTER(Figure, "Bench.Figure") {
  SMK_FIELD(speed);
  SMK_FIELD(title);
  SMK_FIELD(lookTarget);
  SMK_FIELD(limbs);
}

}  // namespace PoolBench
using namespace PoolBench;

namespace {

// A 40-object character: root, a spine chain of 9 and three limbs of 10 joints each.
SceneObject* MakeCharacter() {
  auto holder = std::make_unique<SceneObject>();
  holder->SetName("Alien");
  SceneObject* root = holder.get();
  // The world takes ownership here, so the raw pointer has to be taken before the move empties
  // holder.
  World::Get().AdoptRoot(World::Get().assetScene(), std::move(holder));
  auto* fig = root->AddComponent<Figure>();
  Transform* parent = root->transform();
  for (int i = 0; i < 9; ++i) {
    SceneObject* s = SceneObject::Create("Spine" + std::to_string(i), parent);
    auto* l = s->AddComponent<Limb>();
    l->bone = s->transform();
    fig->limbs.push_back(l);
    parent = s->transform();
  }
  // After the loop parent is the last link, Spine8, nine levels below the root.
  fig->lookTarget = parent;
  for (int limb = 0; limb < 3; ++limb) {
    // Child 0 is Spine0, so all three limbs hang from the first spine link and their paths start
    // with Spine0/. Their joints are not added to fig->limbs, which stays at the nine spine
    // entries. The total is 1 + 9 + 3 * 10 = 40 objects.
    Transform* p = root->transform()->GetChild(0);
    for (int j = 0; j < 10; ++j) {
      SceneObject* s = SceneObject::Create("Limb" + std::to_string(limb) + "_" + std::to_string(j), p);
      s->AddComponent<Limb>()->bone = s->transform();
      p = s->transform();
    }
  }
  return root;
}

struct Fixture {
  SceneObject* level = nullptr;
  Fixture() {
    World::Get().Reset();
    SceneObject* tmpl = MakeCharacter();
    level = SceneObject::Create("Level");
    level->SetActive(false);
    std::vector<CharacterSpawn*> spawns;
    for (int i = 0; i < 20; ++i) {
      SceneObject* m = SceneObject::Create("Spawn" + std::to_string(i), level->transform());
      m->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
      auto* s = m->AddComponent<CharacterSpawn>();
      s->sourcePrefab = tmpl;
      spawns.push_back(s);
    }
    // A second pass, because a back reference points at the next spawn, which must exist already.
    // Each spawn gets seven overrides, one removed object, one array size and one back reference,
    // ten records in all.
    for (int i = 0; i < 20; ++i) {
      CharacterSpawn* s = spawns[i];
      auto ov = [&](const std::string& path, const std::string& type, const std::string& prop, OverrideKind k) {
        BakedOverride o;
        o.path = path;
        o.type = type;
        o.prop = prop;
        o.kind = k;
        o.f = 2.5f;
        o.i = 3;
        o.s = "Chief";
        o.v = {1, 2, 3, 0};
        s->overrides.push_back(o);
      };
      ov("", "Figure", "speed", OverrideKind::Float);
      ov("", "Figure", "title", OverrideKind::String);
      ov("Spine0", "Limb", "mass", OverrideKind::Float);
      ov("Spine0/Spine1", "Limb", "hits", OverrideKind::Int);
      ov("Spine0/Spine1/Spine2", "Limb", "broken", OverrideKind::Bool);
      ov("Spine0/Limb0_0", "Transform", "localPosition", OverrideKind::Vector);
      ov("Spine0/Limb1_0", "", "m_Layer", OverrideKind::Int);
      // Limb2_8 is the ninth of ten joints, so Limb2_9 still hangs below the object named here.
      s->removedObjects.push_back({"Spine0/Limb2_0/Limb2_1/Limb2_2/Limb2_3/Limb2_4/Limb2_5/Limb2_6/Limb2_7/Limb2_8"});
      // The template's list has nine limbs, so a size of 10 differs from it by one.
      s->arraySizes.push_back({{}, "", "Figure", 0, "limbs", 10});
      BakedBackReference br;
      br.ownerType = "Figure";
      br.field = "lookTarget";
      br.targetPath = "Spine0/Spine1";
      br.targetType = "Transform";
      // The modulo closes the ring: spawn 19 points back at spawn 0.
      br.targetSpawn = spawns[(i + 1) % 20];
      s->backReferences.push_back(br);
    }
  }
};

void BM_BuildAndReleaseLevel(benchmark::State& state) {
  Log::SetPrintLevel(LogLevel::Error);
  Fixture f;
  // Each build is matched by a release and a frame, so characters do not pile up from one
  // iteration to the next. All three calls are timed.
  for (auto _ : state) {
    CharacterPool::BuildLevel(f.level);
    CharacterPool::ReleaseLevel(f.level);
    World::Get().Frame(1.0f / 60);  // the release's destruction happens at the end of the frame
  }
  state.counters["objects"] = 20 * 40;
}
BENCHMARK(BM_BuildAndReleaseLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

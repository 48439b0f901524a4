// Animation players per frame: a level's worth of characters, each a 20-bone rig playing a
// looping clip with a blend every second, events and a look-at receiver.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/core/World.h"

using namespace engine;

namespace benchanim {
// Sets a look-at weight and target in each IK pass, so the measured frame includes that work. Step
// is empty: it gives the clips' event something to call.
class Looker : public Behaviour, public IIKPassReceiver {
  SMK_CLASS(Looker, Behaviour)
 public:
  void OnIKPass(int) override {
    auto* p = GetComponent<AnimationPlayer>();
    p->SetLookAtWeight(0.7f);
    p->SetLookAtPosition({3, 2, 5});
  }
  void Step() {}
};
}  // namespace benchanim
// The clips' event carries its function as text, so the name registered here has to match
// functionName in MakeRig.
SMK_REGISTER(benchanim::Looker, "Bench.Looker") { r.Method("Step", &benchanim::Looker::Step); }

namespace {

// Owns what the states and players are handed as raw pointers, so it must outlive them; the
// benchmark resets the world while its rig is still in scope.
struct Rig {
  std::vector<std::unique_ptr<AnimationClip>> clips;
  std::unique_ptr<AnimatorController> controller;
};

Rig MakeRig(int bones) {
  Rig rig;
  for (int c = 0; c < 2; ++c) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetLength(1.0f);
    clip->wrapMode = ClipWrapMode::Loop;
    std::string path;
    for (int b = 0; b < bones; ++b) {
      // The path grows by one bone per turn, B0, B0/B1, B0/B1/B2, the same nesting
      // BM_PlayersPerFrame builds under each root.
      path += (b ? "/B" : "B") + std::to_string(b);
      // First and last rotation keys are equal, so the loop closes without a jump. The middle
      // key's first angle is 5 in one clip and 10 in the other, which gives the blend two
      // different poses to mix.
      clip->AddCurve(path, CurveProperty::LocalRotation)
          .AddKey(0.0f, Quat::Euler(0, 0, 0))
          .AddKey(0.5f, Quat::Euler(5.0f * (c + 1), 10, 0))
          .AddKey(1.0f, Quat::Euler(0, 0, 0));
      if (b == 0) clip->AddCurve(path, CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 1, 0}).AddKey(1.0f, Vec3{0, 1.1f, 0});
    }
    AnimationEvent e;
    e.time = 0.25f;
    e.functionName = "Step";
    clip->AddEvent(e);
    rig.clips.push_back(std::move(clip));
  }
  rig.controller = std::make_unique<AnimatorController>();
  auto* c = rig.controller.get();
  c->AddLayer("Base Layer");
  int a = c->AddState(0, "A", rig.clips[0].get());
  int b = c->AddState(0, "B", rig.clips[1].get());
  // A and B lead to each other, so blending goes on for as long as the benchmark runs.
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    AnimatorTransition* t = c->AddTransition(0, from, to);
    t->hasExitTime = true;
    t->exitTime = 0.8f;
    t->duration = 0.2f;
  }
  return rig;
}

void BM_PlayersPerFrame(benchmark::State& state) {
  World::Get().Reset();
  const int players = static_cast<int>(state.range(0));
  const int bones = 20;
  Rig rig = MakeRig(bones);
  for (int i = 0; i < players; ++i) {
    SceneObject* root = SceneObject::Create("Alien" + std::to_string(i));
    Transform* parent = root->transform();
    for (int b = 0; b < bones; ++b) parent = SceneObject::Create("B" + std::to_string(b), parent)->transform();
    SceneObject::Create("Head", parent);
    auto* p = root->AddComponent<AnimationPlayer>();
    p->controller = rig.controller.get();
    root->AddComponent<benchanim::Looker>();
  }
  for (auto _ : state) World::Get().Frame(1.0f / 60);
  // An item is one player for one frame, which makes the rates for 10 and 50 players comparable.
  state.SetItemsProcessed(state.iterations() * players);
  World::Get().Reset();
}
BENCHMARK(BM_PlayersPerFrame)->Arg(10)->Arg(50);

}  // namespace

BENCHMARK_MAIN();

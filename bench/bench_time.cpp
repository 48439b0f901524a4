// Frame cost of the routine and tween phases with many running routines and tweens.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/routines/Routine.h"
#include "engine/tweens/Tweens.h"

using namespace engine;

namespace {

// Never finishes, so the number of live routines stays constant. All routines share one wait
// object through the pointer, so it must outlive them; at 1/60 s a frame its 0.05 s spans about
// three frames.
Routine Waiter(WaitForSeconds* wait) {
  for (;;) {
    co_await *wait;
    co_await NextFrame();
  }
}

void BM_RoutinePhase(benchmark::State& state) {
  World::Get().Reset();
  SceneObject* o = SceneObject::Create("Runner");
  Component* owner = o->transform();
  WaitForSeconds wait(0.05f);
  for (int i = 0; i < state.range(0); ++i) StartRoutine(owner, Waiter(&wait));
  for (auto _ : state) World::Get().Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  World::Get().Reset();
}
BENCHMARK(BM_RoutinePhase)->Arg(100)->Arg(1000);

void BM_TweenPhase(benchmark::State& state) {
  World::Get().Reset();
  std::vector<Transform*> ts;
  for (int i = 0; i < state.range(0); ++i) {
    Transform* t = SceneObject::Create("T")->transform();
    // Both tweens loop forever, so the load does not drop as frames go by. Two per object is why
    // the item count is doubled: 100 objects give 200 items a frame.
    Tweens::LocalMove(t, {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) World::Get().Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  World::Get().Reset();
}
BENCHMARK(BM_TweenPhase)->Arg(100)->Arg(1000);

void BM_TweenCreateAndKill(benchmark::State& state) {
  World::Get().Reset();
  Transform* t = SceneObject::Create("T")->transform();
  for (auto _ : state) {
    // No frame runs between the two calls, so stepping is not measured, and killing at once keeps
    // tweens from piling up.
    Tweens::LocalMoveX(t, 1, 0.2f).SetEase(Ease::Linear).OnComplete([] {});
    benchmark::DoNotOptimize(Tweens::Kill(t));
  }
  World::Get().Reset();
}
BENCHMARK(BM_TweenCreateAndKill);

}  // namespace

BENCHMARK_MAIN();

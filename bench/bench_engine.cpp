// Engine hot paths: copying a template, an idle frame, store reads and a frame of store writes.
// Each prints the median of a few repetitions; the whole program runs in a few seconds.
//
// Goals on a desktop-class core: copy of a 500-object template 0.5 ms; a frame with 1,000
// idle behaviours 20 us; 1,000 store reads 200 us; a frame with 100 store writes made
// durable 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace bench {

using namespace engine;

// Two small behaviours of the kind level templates are made of.
class Spinner : public Behaviour {
  SMK_CLASS(Spinner, Behaviour)
 public:
  float speed = 90;
  int turns = 0;
  Ref<Transform> pivot;
};

class Linker : public Behaviour {
  SMK_CLASS(Linker, Behaviour)
 public:
  Vec3 offset{0, 1, 0};
  bool armed = true;
  std::string label = "link";
  Ref<Spinner> partner;
  Ref<SceneObject> target;
};

// Does nothing each frame: what it costs is the engine's dispatch.
class Idle : public Behaviour {
  SMK_CLASS(Idle, Behaviour)
 public:
  void OnFrame() override { ++ticks; }
  int ticks = 0;
};

SMK_REGISTER(Spinner, "Bench.Spinner") {
  SMK_FIELD(speed);
  SMK_FIELD(turns);
  SMK_FIELD(pivot);
}
SMK_REGISTER(Linker, "Bench.Linker") {
  SMK_FIELD(offset);
  SMK_FIELD(armed);
  SMK_FIELD(label);
  SMK_FIELD(partner);
  SMK_FIELD(target);
}
SMK_REGISTER(Idle, "Bench.Idle") { SMK_FIELD(ticks); }

// 500 objects: a root with groups of 20 children under it, every object with a
// transform and both behaviours; references point at siblings, parents and the root.
SceneObject* MakeTemplate(int count) {
  SceneObject* root = SceneObject::Create("Template");
  root->SetActive(false);  // a template: copies are made, it never runs
  std::vector<SceneObject*> all{root};
  SceneObject* group = root;
  for (int i = 1; i < count; ++i) {
    SceneObject* parent = (i % 21 == 1) ? root : group;
    SceneObject* o = SceneObject::Create("Node" + std::to_string(i), parent->transform());
    if (i % 21 == 1) group = o;
    o->transform()->SetLocalPosition({float(i % 7), float(i % 5), float(i % 3)});
    all.push_back(o);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    auto* s = all[i]->AddComponent<Spinner>();
    auto* l = all[i]->AddComponent<Linker>();
    s->speed = float(i);
    if (i % 2 == 0) s->pivot = all[(i + 1) % all.size()]->transform();
    if (i % 3 == 0) l->target = root;
    l->partner = s;
  }
  return root;
}

void BM_InstantiateTemplate500(benchmark::State& state) {
  World::Get().Reset();
  SceneObject* tmpl = MakeTemplate(500);
  for (auto _ : state) {
    SceneObject* copy = Instantiate(tmpl);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
  World::Get().Reset();
}

void BM_FrameIdleBehaviours1000(benchmark::State& state) {
  World::Get().Reset();
  for (int i = 0; i < 1000; ++i) SceneObject::Create("Idle" + std::to_string(i))->AddComponent<Idle>();
  World::Get().Frame(1.0f / 60);  // first-frame steps out of the way
  for (auto _ : state) World::Get().Frame(1.0f / 60);
  World::Get().Reset();
}

std::string g_storeDir;

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("IsShown" + std::to_string(i) + "CurAds_punch_" + std::to_string(i * 7));
  return keys;
}

void BM_StoreReads1000(benchmark::State& state) {
  World::Get().Reset();
  Store::Open(g_storeDir);
  auto keys = Keys(1000);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 2)
      Store::SetInt(keys[i], int(i));
    else
      Store::SetString(keys[i], "value " + keys[i]);
  }
  Store::Save();
  for (auto _ : state) {
    long sum = 0;
    for (size_t i = 0; i < keys.size(); ++i)
      sum += (i % 2) ? Store::GetInt(keys[i], 0) : static_cast<long>(Store::GetString(keys[i]).size());
    benchmark::DoNotOptimize(sum);
  }
  World::Get().Reset();
}

void BM_StoreFrameWith100Writes(benchmark::State& state) {
  World::Get().Reset();
  Store::Open(g_storeDir);
  auto keys = Keys(100);
  long before = Store::GetStats().commits;
  static int value = 0;  // across runs too: rewriting the value a key holds is no write
  long frames = 0;
  for (auto _ : state) {
    ++value;
    ++frames;
    for (size_t i = 0; i < keys.size(); ++i) Store::SetInt(keys[i], value + int(i));
    World::Get().Frame(1.0f / 60);  // commits at the end of the frame
  }
  if (Store::GetStats().commits - before != frames) state.SkipWithError("a frame ended without committing its writes");
  World::Get().Reset();
}

#define SMK_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(5)->ReportAggregatesOnly(true)
SMK_BENCH(BM_InstantiateTemplate500);
SMK_BENCH(BM_FrameIdleBehaviours1000);
SMK_BENCH(BM_StoreReads1000);
SMK_BENCH(BM_StoreFrameWith100Writes);

}  // namespace bench

int main(int argc, char** argv) {
  engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  std::string tmpl = (std::filesystem::temp_directory_path() / "smk-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  bench::g_storeDir = tmpl;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::World::Get().Reset();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return 0;
}

// The event journal's cost in a frame: recording rows and the end-of-frame commit to the file,
// with a typical level change (nine rows) and a quiet frame (none); and one progression event's
// fan-out to the three services.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/World.h"
#include "sdk/Journal.h"

namespace {

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "smk-bench-journal-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

void BM_JournalFrameCommit(benchmark::State& state) {
  engine::World::Get().Reset();
  TempDir dir;
  Journal::Open(dir.path);
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < rows; ++i)
      Journal::Record("Firebase", "LogEvent", "CompleteLevel_7", {{"parameters", {{"value", 0.01}}}});
    Journal::Commit();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  engine::World::Get().Reset();
}
BENCHMARK(BM_JournalFrameCommit)->Arg(0)->Arg(9)->Arg(100);

void BM_ProgressionEventFanOut(benchmark::State& state) {
  engine::World::Get().Reset();
  engine::SceneObject* o = engine::SceneObject::Create("AnalyticsManager");
  o->SetActive(false);
  o->AddComponent<FirebaseManager>();
  auto* m = o->AddComponent<AnalyticsManager>();
  m->firebaseManager = o->GetComponent<FirebaseManager>();
  o->SetActive(true);
  FirebaseManager::_firebaseInitialized = true;
  int level = 1;
  for (auto _ : state) {
    m->ProgressionEventSingleMode(GameAnalyticsSDK::GAProgressionStatus::Complete, level++);
    if (level % 64 == 0) Journal::Commit();  // keeps the volatile journal's pending list short
  }
  engine::World::Get().Reset();
}
BENCHMARK(BM_ProgressionEventFanOut);

}  // namespace

BENCHMARK_MAIN();

// Level flow hot paths: an event send to a few dozen handlers (every kill and state change
// goes through the bus), and one level change (release and destroy the old level, copy and
// start the next from its template) including the frame that destroys the old one.
//
// Goals on a desktop-class core: a send to 32 handlers 1 us; a level change of the game's
// small templates 50 us (well inside one 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataSO.h"
#include "core/GameEvents.h"
#include "core/InputManager.h"
#include "core/LevelsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"

namespace bench_level_flow {

using namespace Torvik::Smackaroo::Scripts;
using Managers::GameEvents;

struct Counter {
  int hits = 0;
  void OnHit(engine::Vec3, bool) { ++hits; }
};

void BM_GameEventSend(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  for (auto& c : counters) GameEvents::HitPointReceive.Listen(&c, &Counter::OnHit);
  for (auto _ : state) GameEvents::HitPointReceive.Send({1, 2, 3}, true);
  for (auto& c : counters) GameEvents::HitPointReceive.Remove(&c, &Counter::OnHit);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameEventSend)->Arg(1)->Arg(32)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_LevelChange(benchmark::State& state) {
  engine::World::Get().Reset();
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  engine::Resources::SetRoot(std::string(SMK_ASSETS_DIR) + "/Resources");
  engine::LoadProjectSettings(std::string(SMK_ASSETS_DIR) + "/ProjectSettings.json");

  ScriptableData::DataSO levels, mature;
  levels.data.levelSequenceData = {"Level_01", "Level_02", "Level_03", "Level_04"};
  engine::SceneObject* root = engine::SceneObject::Create("Game");
  root->SetActive(false);
  auto* input = engine::SceneObject::Create("InputManager", root->transform())->AddComponent<Managers::InputManager>();
  auto* overlay = engine::SceneObject::Create("OverlayCamera", root->transform())->AddComponent<engine::Camera>();
  auto* manager = engine::SceneObject::Create("LevelsManager", root->transform())->AddComponent<Managers::LevelsManager>();
  manager->levelsData = &levels;
  manager->matureLevelsData = &mature;
  manager->inputManager = input;
  manager->overlayCamera = overlay;
  root->SetActive(true);
  engine::World::Get().Frame(1.0f / 60);  // LevelStart builds the first level (templates load here)

  int changes = 0;
  for (auto _ : state) {
    GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
    engine::World::Get().Frame(1.0f / 60);
    if (manager->curLevel) ++changes;
  }
  if (changes != static_cast<int>(state.iterations())) state.SkipWithError("a level change built no level");
  engine::World::Get().Reset();
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace bench_level_flow

BENCHMARK_MAIN();

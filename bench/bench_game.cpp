// The game at its busiest, in the real game scene with the real level templates:
//
//   BM_BusiestLevelFrame   one frame (input, physics steps, logic, routines, tweens, animation)
//                          of the level with the most characters, every one of them down as a
//                          ragdoll and still moving (they are knocked down again every 3 s of
//                          game time, outside the timing, so the bodies never settle to sleep)
//   BM_BusiestLevelChange  one level change from the busiest level to the busiest level:
//                          release and destroy the old level, copy and build the new one
//                          through the character pool, and the frame that finishes it
//
// Goals on one desktop-class core: a frame 2 ms, a level change 5 ms. The counters report the
// median and the 95th percentile of the individual samples in milliseconds, and for the frame
// how many rigid bodies were still awake (moving) at the end of each round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/DataSO.h"
#include "core/GameEvents.h"
#include "core/LevelsManager.h"
#include "core/PrefsData.h"
#include "core/PuppetCountManager.h"
#include "damage/DamageReceiverRagDoll.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/store/Store.h"

namespace bench_game {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::DamageReceiverRagDoll;
using Components::ReceiverRagdoll;
using Managers::GameEvents;
using Managers::LevelsManager;
using Managers::PuppetCountManager;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;

// SMK_ASSETS_DIR in the environment measures another assets folder.
std::string Assets() {
  const char* dir = std::getenv("SMK_ASSETS_DIR");
  return dir && *dir ? dir : SMK_ASSETS_DIR;
}

std::vector<std::string> List(const std::string& resource) {
  engine::TextAsset* t = engine::Resources::LoadText(resource);
  if (!t) return {};
  auto doc = nlohmann::json::parse(t->text, nullptr, false);
  if (!doc.is_object() || !doc.contains("levelSequenceData")) return {};
  return doc["levelSequenceData"].get<std::vector<std::string>>();
}

// The level of the sequence that holds the most characters.
std::string BusiestLevel(int* characters) {
  std::string best;
  int most = -1;
  for (const std::string& name : List("LevelSequenceData0")) {
    engine::SceneObject* t = engine::Resources::LoadTemplate(LevelsManager::LevelsPath + name);
    auto* counter = t ? t->GetComponentInChildren<PuppetCountManager>(true) : nullptr;
    if (counter && counter->totalPuppetsInThisLevel > most) {
      most = counter->totalPuppetsInThisLevel;
      best = name;
    }
  }
  if (characters) *characters = most;
  return best;
}

// Starts the game scene on a sequence that only holds the busiest level; returns its manager.
LevelsManager* StartGame(benchmark::State& state, int* characters) {
  engine::World::Get().Reset();
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  engine::Resources::SetRoot(Assets() + "/Resources");
  engine::SceneLoader::SetScenesDir(Assets() + "/Scenes");
  engine::LoadProjectSettings(Assets() + "/ProjectSettings.json");
  engine::Audio::Init(true);
  engine::Input::EnsureRegistered();
  engine::Store::DeleteAll();

  std::string busiest = BusiestLevel(characters);
  if (busiest.empty()) {
    state.SkipWithError("no level templates with a character counter");
    return nullptr;
  }
  // The splash fills the shared level lists; here they hold the busiest level twice, so every
  // level change goes from it to itself.
  auto* sequence = engine::Resources::Load<ScriptableData::DataSO>("Data/LevelSequence");
  auto* mature = engine::Resources::Load<ScriptableData::DataSO>("Data/MatureLevels");
  if (!sequence || !mature) {
    state.SkipWithError("no level list assets");
    return nullptr;
  }
  sequence->data.levelSequenceData = {busiest, busiest};
  mature->data.levelSequenceData.clear();
  Helpers::PrefsData::GetLevelIndex = 0;

  if (!engine::SceneLoader::LoadSceneNow("Game")) {
    state.SkipWithError("cannot load the game scene");
    return nullptr;
  }
  engine::World::Get().Frame(kFrame);  // LevelStart builds the first level
  LevelsManager* manager = nullptr;
  for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
    if (!manager) manager = root->GetComponentInChildren<LevelsManager>(true);
  if (!manager || !manager->curLevel) {
    state.SkipWithError("the game scene built no level");
    return nullptr;
  }
  state.SetLabel(busiest + ", " + std::to_string(*characters) + " characters");
  return manager;
}

// Every character of the level goes down as a ragdoll, pushed up and back from its hips (a few metres per second, so they tumble over the stage and into each other); the
// level's counter is switched off first so the level does not complete and change meanwhile.
int KnockEveryoneDown(LevelsManager* manager) {
  engine::SceneObject* level = manager->curLevel->sceneObject();
  for (auto* counter : level->GetComponentsInChildren<PuppetCountManager>()) counter->SetEnabled(false);
  int down = 0;
  for (AlienProfile* character : level->GetComponentsInChildren<AlienProfile>()) {
    std::vector<ReceiverRagdoll*> parts = character->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>();
    if (parts.empty()) continue;
    parts.front()->Hit({0, 0.1f, 0.15f});
    down += character->IsKilled() ? 1 : 0;
  }
  for (DamageReceiverRagDoll* figure : level->GetComponentsInChildren<DamageReceiverRagDoll>()) {
    figure->Hit({0, 0.1f, 0.15f});
    ++down;
  }
  return down;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_BusiestLevelFrame(benchmark::State& state) {
  int characters = 0;
  LevelsManager* manager = StartGame(state, &characters);
  if (!manager) return;
  const int framesPerRound = 180;
  std::vector<double> ms;
  int frame = framesPerRound;
  double awake = 0;  // bodies still moving at the end of each round, summed
  int rounds = 0;
  for (auto _ : state) {
    if (frame == framesPerRound) {
      // A fresh copy of the level, everyone down again (not timed).
      manager->RespawnALevel();
      engine::World::Get().Frame(kFrame);
      if (KnockEveryoneDown(manager) != characters) {
        state.SkipWithError("not every character went down");
        break;
      }
      frame = 0;
    }
    auto start = Clock::now();
    engine::World::Get().Frame(kFrame);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
    if (++frame == framesPerRound) {
      for (auto* body : manager->curLevel->sceneObject()->GetComponentsInChildren<engine::RigidBody>())
        awake += !body->isKinematic && !body->IsSleeping() ? 1 : 0;
      ++rounds;
    }
  }
  Report(state, ms);
  if (rounds) state.counters["awake_bodies"] = awake / rounds;
  engine::World::Get().Reset();
}
BENCHMARK(BM_BusiestLevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1800);

void BM_BusiestLevelChange(benchmark::State& state) {
  int characters = 0;
  LevelsManager* manager = StartGame(state, &characters);
  if (!manager) return;
  std::vector<double> ms;
  for (auto _ : state) {
    engine::Ref<engine::SceneObject> before = manager->curLevel->sceneObject();
    auto start = Clock::now();
    GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
    engine::World::Get().Frame(kFrame);  // the old level goes at the end of this frame
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
    if (before || !manager->curLevel) {
      state.SkipWithError("the level was not replaced");
      break;
    }
  }
  Report(state, ms);
  engine::World::Get().Reset();
}
BENCHMARK(BM_BusiestLevelChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace bench_game

BENCHMARK_MAIN();

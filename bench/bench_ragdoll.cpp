// Characters of the game's template on a level: a frame with 20 standing (animated, kinematic
// body parts, swaying antennae) and a frame with 20 downed ragdolls tumbling on the ground and
// coming to rest (the iterations run on past the fall).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::ReceiverRagdoll;

namespace {

constexpr int kCharacters = 20;

std::vector<AlienProfile*> Stage() {
  World::Get().Reset();
  Log::SetPrintLevel(LogLevel::Warning);
  ForgetProjectSettings();
  Resources::SetRoot(std::filesystem::path(SMK_ASSETS_DIR) / "Resources");
  EnsureProjectSettings();
  SceneObject* ground = SceneObject::Create("Ground");
  ground->SetTag("Ground");
  auto* box = ground->AddComponent<BoxCollider>();
  box->center = {0, -0.5f, 0};
  box->size = {60, 1, 60};
  SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
  std::vector<AlienProfile*> out;
  for (int i = 0; i < kCharacters; ++i) {
    Vec3 at{static_cast<float>(i % 5) * 1.4f - 2.8f, 0, static_cast<float>(i / 5) * 1.6f};
    out.push_back(Instantiate(tmpl, at, Quat::Euler(0, 180, 0))->GetComponent<AlienProfile>());
  }
  return out;
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) World::Get().Frame(1.0f / 60.0f);
}

void BM_StandingCharactersFrame(benchmark::State& state) {
  Stage();
  Frames(10);
  for (auto _ : state) Frames(1);
  World::Get().Reset();
}
BENCHMARK(BM_StandingCharactersFrame)->Unit(benchmark::kMicrosecond);

void BM_DownedCharactersFrame(benchmark::State& state) {
  std::vector<AlienProfile*> aliens = Stage();
  Frames(2);
  for (AlienProfile* a : aliens)
    for (ReceiverRagdoll* r : a->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>())
      if (r->name() == "Spine") r->Hit({0, 0.2f, 0.3f});
  Frames(5);  // tumbling, not yet at rest
  for (auto _ : state) Frames(1);
  World::Get().Reset();
}
BENCHMARK(BM_DownedCharactersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

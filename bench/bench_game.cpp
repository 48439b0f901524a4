// The game at its busiest, in the real game scene with the real level templates:
//
//   BM_BusiestLevelFrame   one frame (input, physics steps, logic, routines, tweens, animation)
//                          of the level with the most characters, every one of them down as a
//                          ragdoll and still moving (they are knocked down again every 3 s of
//                          game time, outside the timing, so the bodies never settle to sleep)
//   BM_BusiestLevelChange  one level change from the busiest level to the busiest level:
//                          release and destroy the old level, copy and build the new one
//                          through the character pool, and the frame that finishes it
//   BM_FrameAllocations    heap allocations per frame of the busiest level: standing, during a
//                          punch (press, hold, release, the arm's way out and back, the hit)
//                          once the first punch of the run (punch_first, counted beside) has
//                          loaded what it needs, and with every character down; the goal in a
//                          steady frame is none
//   BM_WindowFrameAllocations  the standing and down frames again in a window, drawn through
//                          OpenGL (needs a display: xvfb-run)
//
// Allocations are counted by this program's own operator new (the game is not changed). With
// SMK_ALLOC_TRACE=standing (or punch, down, window, window-down) in the environment every
// allocation in the frames of that case prints its call stack to stderr, which is how the
// remaining ones are found.

// Goals on one desktop-class core: a frame 2 ms, a level change 5 ms. The counters report the
// median and the 95th percentile of the individual samples in milliseconds, and for the frame
// how many rigid bodies were still awake (moving) at the end of each round.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/ControllerBase.h"
#include "core/DataSO.h"
#include "core/GameEvents.h"
#include "core/LevelsManager.h"
#include "core/PrefsData.h"
#include "core/PuppetCountManager.h"
#include "characters/DamageReceiverRagDoll.h"
#include "engine/audio/Audio.h"
#include "weapons/StartingWeapon.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/store/Store.h"

// ------------------------------------------------------------------ counting allocator

namespace bench_alloc {
std::atomic<uint64_t> count{0};
bool tracing = false;      // print stacks of allocations while `counting`
bool counting = false;
thread_local bool inTrace = false;

void Trace() {
  if (!tracing || !counting || inTrace) return;
  inTrace = true;
  void* frames[24];
  int n = backtrace(frames, 24);
  const char line[] = "---- allocation\n";
  (void)!write(2, line, sizeof(line) - 1);
  backtrace_symbols_fd(frames + 2, n - 2, 2);
  inTrace = false;
}

void* Allocate(std::size_t size, std::size_t align) {
  count.fetch_add(1, std::memory_order_relaxed);
  Trace();
  if (size == 0) size = 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

// Allocations made by `fn`.
template <class F>
uint64_t Count(F&& fn) {
  uint64_t before = count.load(std::memory_order_relaxed);
  counting = true;
  fn();
  counting = false;
  return count.load(std::memory_order_relaxed) - before;
}
}  // namespace bench_alloc

void* operator new(std::size_t n) { return bench_alloc::Allocate(n, 0); }
void* operator new[](std::size_t n) { return bench_alloc::Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return bench_alloc::Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench_alloc::Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench_alloc::Allocate(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench_game {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Systems::Controllers::ControllerBase;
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

  // SMK_BENCH_WEAPON=N (the shop's weapon order) puts that weapon in the hand instead of the
  // punching arm; the punch case then uses it.
  if (const char* w = std::getenv("SMK_BENCH_WEAPON"); w && *w)
    Systems::Controllers::StartingWeapon::forcedIndex = std::atoi(w);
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
  std::vector<double> ms, allocs;
  for (auto _ : state) {
    engine::Ref<engine::SceneObject> before = manager->curLevel->sceneObject();
    auto start = Clock::now();
    uint64_t n = bench_alloc::Count([] {
      GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
      engine::World::Get().Frame(kFrame);  // the old level goes at the end of this frame
    });
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    allocs.push_back(static_cast<double>(n));
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
    if (before || !manager->curLevel) {
      state.SkipWithError("the level was not replaced");
      break;
    }
  }
  Report(state, ms);
  if (!allocs.empty()) {
    std::sort(allocs.begin(), allocs.end());
    state.counters["allocs"] = allocs[allocs.size() / 2];
  }
  engine::World::Get().Reset();
}
BENCHMARK(BM_BusiestLevelChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Allocations of each of `frames` frames: the most in one frame, and all of them.
struct FrameAllocs {
  uint64_t most = 0, total = 0;
  int frames = 0;
  int allocating = 0;  // frames that allocated at all

  void Add(uint64_t n) {
    most = std::max(most, n);
    total += n;
    ++frames;
    allocating += n > 0 ? 1 : 0;
  }
};
FrameAllocs CountFrames(int frames, const std::function<void(int)>& before = {}) {
  FrameAllocs r;
  for (int i = 0; i < frames; ++i) {
    if (before) before(i);
    r.Add(bench_alloc::Count([] { engine::World::Get().Frame(kFrame); }));
  }
  return r;
}

void ReportAllocs(benchmark::State& state, const std::string& name, const FrameAllocs& a) {
  state.counters[name + "_max"] = static_cast<double>(a.most);
  state.counters[name + "_per_frame"] = a.frames ? static_cast<double>(a.total) / a.frames : 0;
  state.counters[name + "_frames_allocating"] = a.allocating;
}

// A point on the screen over the first character of the level, through the level camera.
bool CharacterOnScreen(LevelsManager* manager, engine::Vec2& out) {
  engine::Transform* camT = manager->curLevel->GetLevelCamera();
  engine::Camera* cam = camT ? camT->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return false;
  for (AlienProfile* character : manager->curLevel->sceneObject()->GetComponentsInChildren<AlienProfile>()) {
    std::vector<ReceiverRagdoll*> parts = character->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>();
    if (parts.empty()) continue;
    engine::Vec3 s = cam->WorldToScreenPoint(parts.front()->transform()->position());
    if (s.z <= cam->nearClipPlane) continue;
    out = {s.x, s.y};
    return true;
  }
  return false;
}

// Whether the weapon in the hand is holding a press.
bool Holding() {
  for (engine::SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
    for (ControllerBase* c : root->GetComponentsInChildren<ControllerBase>())
      if (c->IsMouseDown) return true;
  return false;
}

void BM_FrameAllocations(benchmark::State& state) {
  int characters = 0;
  LevelsManager* manager = StartGame(state, &characters);
  if (!manager) return;
  const char* trace = std::getenv("SMK_ALLOC_TRACE");
  auto traceIf = [&](const char* name) { bench_alloc::tracing = trace && std::string(trace) == name; };
  for (auto _ : state) {
    // Standing: the level shown for two seconds first (entry tweens, first frames done).
    manager->RespawnALevel();
    CountFrames(120);
    traceIf("standing");
    FrameAllocs standing = CountFrames(120);
    traceIf("");
    // A punch: press, hold half a second, release, a second more (the arm's way out and back).
    bool held = true;  // every punch was taken up by the weapon (the press was on the play area)
    auto punchAt = [&](engine::Vec2 at) {
      return CountFrames(90, [&](int i) {
        if (i == 0) engine::Input::InjectPointer(at, true);
        if (i == 1) held = held && Holding();
        // A slow drag sideways while held (a rope pulls, a beam sweeps, an aim follows).
        if (i > 0 && i < 30) engine::Input::InjectPointerMove({at.x + 2.0f * static_cast<float>(i), at.y});
        if (i == 30) engine::Input::InjectPointer({at.x + 60, at.y}, false);
      });
    };
    // The first punch of the run (sounds and effects met for the first time load here), then
    // the same punch on a fresh copy of the level: the one counted.
    engine::Vec2 at;
    if (!CharacterOnScreen(manager, at)) {
      state.SkipWithError("no character on the screen to punch");
      break;
    }
    FrameAllocs punchFirst = punchAt(at);
    manager->RespawnALevel();
    CountFrames(120);
    traceIf("punch");
    FrameAllocs punch = punchAt(at);
    traceIf("");
    if (!held) {
      state.SkipWithError("a punch was not taken up by the weapon");
      break;
    }
    // Everyone down, after a second of falling.
    manager->RespawnALevel();
    engine::World::Get().Frame(kFrame);
    if (KnockEveryoneDown(manager) != characters) {
      state.SkipWithError("not every character went down");
      break;
    }
    CountFrames(60);
    traceIf("down");
    FrameAllocs down = CountFrames(120);
    traceIf("");
    ReportAllocs(state, "standing", standing);
    ReportAllocs(state, "punch_first", punchFirst);
    ReportAllocs(state, "punch", punch);
    ReportAllocs(state, "down", down);
  }
  engine::World::Get().Reset();
}
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same frames in a window (a display is needed: run under xvfb-run), each one a whole
// frame of the front end: window events, the world frame with its drawing through OpenGL, the
// present. Counted are this program's own allocations (operator new), not those the GL driver
// or SDL make with malloc.
void BM_WindowFrameAllocations(benchmark::State& state) {
  engine::PlatformOptions options;
  options.vsync = false;
  options.fixedStep = true;  // every frame steps 1/60 s, as the headless cases do
  options.headlessFrameTime = kFrame;
  // A small window: what a frame allocates does not depend on its size, and software GL under
  // xvfb-run draws a full-size one slowly.
  options.width = 270;
  options.height = 480;
  std::string error;
  std::unique_ptr<engine::Platform> platform = engine::Platform::Create(options, &error);
  if (!platform) {
    state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    return;
  }
  int characters = 0;
  LevelsManager* manager = StartGame(state, &characters);
  if (!manager) return;
  const char* trace = std::getenv("SMK_ALLOC_TRACE");
  auto traceIf = [&](const char* name) { bench_alloc::tracing = trace && std::string(trace) == name; };
  auto frames = [&](int n) {
    FrameAllocs r;
    for (int i = 0; i < n; ++i) r.Add(bench_alloc::Count([&] { platform->RunFrame(); }));
    return r;
  };
  for (auto _ : state) {
    manager->RespawnALevel();
    frames(40);
    traceIf("window");
    FrameAllocs standing = frames(30);
    traceIf("");
    manager->RespawnALevel();
    platform->RunFrame();
    if (KnockEveryoneDown(manager) != characters) {
      state.SkipWithError("not every character went down");
      break;
    }
    frames(40);
    traceIf("window-down");
    FrameAllocs down = frames(30);
    traceIf("");
    ReportAllocs(state, "standing", standing);
    ReportAllocs(state, "down", down);
    const engine::RenderStats& stats = engine::Renderer::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
  }
  engine::World::Get().Reset();
}
BENCHMARK(BM_WindowFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace bench_game

BENCHMARK_MAIN();

#include "app/Game.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>

#include "app/AutoPlayProjectiles.h"
#include "app/AutoPlaySequence.h"
#include "app/AutoPlayShop.h"
#include "app/AutoPlayAds.h"
#include "app/AutoPlayer.h"
#include "app/FrameStats.h"
#include "app/HitTrace.h"
#include "app/PressSurvey.h"
#include "app/Services.h"
#include "engine/core/Application.h"
#include "weapons/StartingWeapon.h"
#include "app/SkinSelection.h"
#include "app/TestKills.h"
#include "app/WinShot.h"
#include "core/GameEvents.h"
#include "core/LevelsManager.h"
#include "core/PrefsData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"

#ifndef SMK_ASSETS_DIR
#define SMK_ASSETS_DIR "assets"
#endif

namespace smackaroo {

namespace fs = std::filesystem;
using namespace Torvik::Smackaroo::Scripts;
using Helpers::PrefsData;
using Managers::GameEvents;
using Managers::LevelsManager;
using Systems::Controllers::StartingWeapon;

namespace {
// Set by the signal handler and read by the frame loop. The handler does nothing else, because
// saving or printing is not allowed inside a signal handler.
std::atomic<bool> g_stop{false};
int g_levelsCompleted = 0;
// Number of completed levels between two memory lines; zero or less turns them off.
int g_memoryEvery = 0;

void OnSignal(int) { g_stop = true; }

// Resident memory in MB, from /proc (0 where there is none).
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The kernel gives both numbers in pages, the second being the resident part. With 4096-byte
  // pages, 25600 resident pages come out as 100 MB.
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void CountCompletion(Enums::GameState state) {
  if (state != Enums::GameState::LevelComplete) return;
  ++g_levelsCompleted;
  // Testing for more than zero first also keeps the remainder from dividing by zero. With 5, lines
  // appear after levels 5, 10, 15 and so on.
  if (g_memoryEvery > 0 && g_levelsCompleted % g_memoryEvery == 0) {
    std::printf("{\"levels\":%d,\"residentMB\":%.1f}\n", g_levelsCompleted, ResidentMegabytes());
    std::fflush(stdout);
  }
}

LevelsManager* FindLevelsManager(engine::Scene* scene) {
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (auto* m = root->GetComponentInChildren<LevelsManager>(true)) return m;
  return nullptr;
}

// Level-designer mode: the game scene with the named level placed in it, LevelsManager told
// to play that level. Built before anything in it activates, as a designer's scene would be.
bool StartLevelDesignerMode(const std::string& levelName) {
  const std::string sceneName = "Game";
  int buildIndex = engine::ProjectSettings::Get().SceneIndex(sceneName);
  fs::path file = engine::SceneLoader::ScenesDir() / (sceneName + ".scene.json");
  engine::DocumentError error;
  auto table = engine::ParseDocumentFile(file, &error);
  if (!table) {
    engine::Log::Error("Cannot load the game scene: " + error.ToString());
    return false;
  }
  // The level is looked up before the scene is built, so a mistyped name ends the start with a
  // message and no scene is made active.
  engine::SceneObject* levelTemplate = engine::Resources::LoadTemplate(LevelsManager::LevelsPath + levelName);
  if (!levelTemplate) {
    engine::Log::Error("--level: no level template \"" + LevelsManager::LevelsPath + levelName + "\"");
    return false;
  }
  auto scene = std::make_unique<engine::Scene>(sceneName, buildIndex, false);
  table->Instantiate(scene.get());
  LevelsManager* manager = FindLevelsManager(scene.get());
  if (!manager) {
    engine::Log::Error("--level: the game scene has no LevelsManager");
    return false;
  }
  manager->isTesting = true;
  // Index 0 stays in use when the sequence list is missing, cannot be read or does not name this
  // level. Otherwise the first matching position wins: a level listed at 4 and again at 9 is
  // played as 4.
  manager->levelIndexToUse = 0;
  if (engine::TextAsset* list = engine::Resources::LoadText("LevelSequenceData0")) {
    ScriptableData::DataSO sequence;
    if (sequence.FromJson(list->text)) {
      const auto& names = sequence.data.levelSequenceData;
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == levelName) {
          manager->levelIndexToUse = static_cast<int>(i);
          break;
        }
    }
  }
  // The level has to be placed before SetActiveScene, which takes the scene over: after the move
  // the local pointer is empty and must not be used.
  engine::World::Get().AdoptRoot(scene.get(), engine::Cloner::CloneDetached(levelTemplate));
  engine::World::Get().SetActiveScene(std::move(scene));
  return true;
}

std::string DataDir(const Options& o) { return o.dataDir.empty() ? engine::Store::DefaultDirectory() : o.dataDir; }

// Whether the run keeps its progress: level-designer mode without --data-dir keeps none.
bool KeepsProgress(const Options& o) { return o.level.empty() || !o.dataDir.empty(); }

// Writes the store out at the end of a run; false when a run that keeps its progress could not
// (the store never opened, fell back to memory during the run, or the last write failed).
bool SaveProgress(const Options& o) {
  const bool written = engine::Store::Save();
  if (!KeepsProgress(o) || (engine::Store::IsPersistent() && written)) return true;
  engine::Log::Error("The progress of this run was not saved in " + DataDir(o));
  return false;
}

void PrintSummary(int64_t frames) {
  nlohmann::json summary = {
      {"levelCount", PrefsData::GetLevelCount.Get()},
      {"levelIndex", PrefsData::GetLevelIndex.Get()},
      {"killed", engine::Store::GetCount(PrefsData::KilledKey)},
      {"levelsCompleted", g_levelsCompleted},
      {"frames", frames},
      {"scene", engine::SceneLoader::ActiveSceneName()},
  };
  std::printf("%s\n", summary.dump().c_str());
  std::fflush(stdout);
}
// One run of the frame loop, from the first scene to the summary.
struct Run {
  Options options;
  std::unique_ptr<engine::Platform> platform;
  int64_t maxFrames = -1;
  int64_t frames = 0;
};

// One frame; false once the run is over (its length reached, quit asked for, a failed start).
bool StepFrame(Run& run) {
  const Options& options = run.options;
  if (g_stop || (run.maxFrames >= 0 && run.frames >= run.maxFrames)) return false;
  if (!options.headless && options.seconds >= 0 && engine::Time::unscaledTime >= options.seconds) return false;
  if (!run.platform->RunFrame()) return false;
  ++run.frames;
  if (options.screenshotAfterWin >= 0 && WinShot::Done()) return false;
  return !engine::Application::startupFailed();
}

// The end of a run: the summary, the store written and closed; the program's exit code.
int FinishRun(Run& run) {
  const Options& options = run.options;
  AutoPlayer::Finish();
  engine::Input::StopRecording();
  if (!options.audioOut.empty()) engine::Audio::Shutdown();  // completes the sound file
  const bool saved = SaveProgress(options);
  PrintSummary(run.frames);
  CloseServices();
  engine::Store::Close();
  if (engine::Application::startupFailed()) {
    std::fprintf(stderr, "smackaroo: the game could not start: %s\n", engine::Application::startupFailure().c_str());
    return 1;
  }
  if (!saved) return kExitNotSaved;
  // A screenshot that was asked for and not written fails the run (scripts rely on the file).
  if (!options.screenshot.empty() && !run.platform->screenshotTaken()) {
    if (run.platform->screenshotError().empty())
      engine::Log::Error("No screenshot written to " + options.screenshot + ": the run ended before its frame");
    return 1;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
// Wall time of the frames' own work (input, logic, physics, the drawing calls; not the
// browser's drawing after them), for the page's figures.
double g_frameMs = 0, g_slowestFrameMs = 0;

void BrowserFrame(void* arg) {
  auto* run = static_cast<Run*>(arg);
  static bool playable = false;
  // Headless frames do not wait for the display: as many as fit in a few milliseconds run in
  // one callback (the page stays responsive), so a headless run goes at the speed of its work.
  const double budgetEnd = emscripten_get_now() + (run->options.headless ? 12.0 : 0.0);
  bool more = true;
  do {
    const double start = emscripten_get_now();
    more = StepFrame(*run);
    const double ms = emscripten_get_now() - start;
    g_frameMs += ms;
    g_slowestFrameMs = std::max(g_slowestFrameMs, ms);
  } while (more && emscripten_get_now() < budgetEnd);
  if (more) {
    // The first frame of the game scene: the page reports the load time to it.
    if (!playable && engine::SceneLoader::ActiveSceneName() == "Game") {
      playable = true;
      EM_ASM({ if (Module.onPlayable) Module.onPlayable(); });
    }
    return;
  }
  emscripten_cancel_main_loop();
  const int64_t frames = run->frames;
  const int code = FinishRun(*run);
  run->platform.reset();
  delete run;
  // The page keeps the store's folder in the browser's storage and reports the end.
  EM_ASM({ if (Module.onRunEnded) Module.onRunEnded($0, $1, $2, $3); }, code, static_cast<double>(frames),
         g_frameMs, g_slowestFrameMs);
}
#endif
}  // namespace

int RunGame(const Options& options) {
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options.logLevel, level);
  engine::Log::SetPrintLevel(level);

  fs::path assets = options.assetsDir.empty() ? fs::path(SMK_ASSETS_DIR) : fs::path(options.assetsDir);
  if (!fs::is_directory(assets / "Resources")) {
    engine::Log::Error("No assets at " + assets.string() + " (expected a Resources folder there)");
    return 1;
  }
  engine::Resources::SetRoot(assets / "Resources");
  engine::SceneLoader::SetScenesDir(assets / "Scenes");
  std::string error;
  if (!engine::LoadProjectSettings(assets / "ProjectSettings.json", &error)) {
    engine::Log::Error("Project settings: " + error);
    return 1;
  }

  const std::string dataDir = DataDir(options);
  if (!KeepsProgress(options)) {
    // Trying a level must not touch the player's progress: the store stays a scratch one in memory.
    engine::Log::Info(
        "Level-designer mode: progress goes to a scratch store that is not kept (--data-dir DIR keeps it)");
  } else {
    if (!engine::Store::Open(dataDir))
      engine::Log::Error("Progress will not be saved: the store in " + dataDir + " could not be opened");
    OpenServices(dataDir);
  }

  if (options.hasSeed) engine::Random::InitState(options.seed);
  engine::Audio::Init(options.headless);
  if (!options.audioOut.empty() && !engine::Audio::MixToFile(options.audioOut, &error)) {
    engine::Log::Error("--audio-out: " + error);
    engine::Store::Close();
    return 1;
  }
  engine::Input::EnsureRegistered();

  const int64_t maxFrames =
      options.seconds >= 0 && options.headless ? static_cast<int64_t>(options.seconds * 60.0 + 0.5) : options.frames;
  engine::PlatformOptions platformOptions;
  platformOptions.headless = options.headless;
  platformOptions.width = options.screenWidth;
  platformOptions.height = options.screenHeight;
  platformOptions.safeArea = {options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
  platformOptions.gles = options.gles;
  platformOptions.fixedStep = options.fixedStep;
  platformOptions.headlessFrameTime = 1.0f / 60.0f;
  platformOptions.recordPath = options.record;
  platformOptions.replayPath = options.replay;
  platformOptions.screenshotPath = options.screenshotAfterWin >= 0 ? std::string() : options.screenshot;
  platformOptions.screenshotFrame = options.screenshotFrame >= 0 ? options.screenshotFrame : (maxFrames > 0 ? maxFrames : 1);
  std::unique_ptr<engine::Platform> platform = engine::Platform::Create(platformOptions, &error);
  if (!platform) {
    engine::Log::Error("Cannot start the " + std::string(options.headless ? "headless" : "window") +
                       " front end: " + error);
    engine::Store::Close();
    return 1;
  }

  if (options.autoplay) {
    // A replay already plays recorded presses; two fingers would only fight.
    if (options.replay.empty()) AutoPlayer::Enable();
    else engine::Log::Warning("--autoplay is ignored with --replay: the recording plays");
    std::vector<Enums::PunchType> rotation;
    for (int w : options.autoplayWeapons) rotation.push_back(static_cast<Enums::PunchType>(w));
    AutoPlayProjectiles::SetWeapons(rotation);
    AutoPlaySequence::FollowLevels(rotation.empty() && options.weapon < 0);
    AutoPlayAds::SetAppSwitchEvery(options.appSwitchEvery);
    AutoPlayShop::SetAllowed(options.screenshotAfterWin < 0);
  }
  if (options.testKills) TestKills::Enable();
  if (options.stats) FrameStats::Enable(options.headless);
  if (options.pressSurvey) {
    PressSurvey::Settings survey;
    survey.level = options.level;
    PressSurvey::Enable(platform.get(), survey);
  }
  if (options.screenshotAfterWin >= 0) WinShot::Enable(platform.get(), options.screenshot, options.screenshotAfterWin,
                                                      std::max<int64_t>(options.screenshotFrame, 0));
  if (options.hitTrace || options.stallAtReleaseMs > 0)
    HitTrace::Enable(platform.get(), static_cast<float>(options.stallAtReleaseMs / 1000.0));
  SkinSelection::Enable();
  StartingWeapon::forcedIndex =
      options.weapon < 0 && !options.autoplayWeapons.empty() ? options.autoplayWeapons.front() : options.weapon;

  g_memoryEvery = options.memoryEvery;
  GameEvents::GameActionEvent.Listen(&CountCompletion);

  StartAdServices();
  bool started = options.level.empty() ? engine::SceneLoader::LoadSceneNow(0) : StartLevelDesignerMode(options.level);
  if (!started) {
    engine::Store::Close();
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  auto run = std::make_unique<Run>();
  run->options = options;
  run->platform = std::move(platform);
  run->maxFrames = maxFrames;
#ifdef __EMSCRIPTEN__
  // The browser drives the frames (a blocking loop would freeze the page): RunGame returns at
  // once and the run ends in FinishRun, called from the last frame.
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 0);
  return 0;
#else
  while (StepFrame(*run)) {
  }
  return FinishRun(*run);
#endif
}

}  // namespace smackaroo

// The app going to the background and back: the store committed before anything else happens
// (a process killed right after loses nothing), sound held, listeners told once per trip, no
// world frame while away and no jump in time on return. Also fingers through a real window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/AppState.h"
#include "engine/core/Screen.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEvents.h"
#include "engine/store/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class AppLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    AppLifecycle::EnsureRegistered();
  }
  void TearDown() override {
    for (int id : listeners_) AppState::Unlisten(id);
    World::Get().Reset();
  }
  // What the app-state notifier's listeners hear: true for the foreground.
  void Listen() {
    listeners_.push_back(AppState::Listen([this](bool foreground) { heard_.push_back(foreground); }));
  }
  std::vector<int> listeners_;
  std::vector<bool> heard_;
};

// A child process writes a key, maybe reports the background, and is killed at once (the phone
// reclaiming a backgrounded app). Returns what a fresh open of its store reads back.
int KilledChildLeaves(const fs::path& dir, bool background) {
  fs::remove_all(dir);
  pid_t pid = fork();
  if (pid == 0) {
    Store::Open(dir.string());
    World::Get().Frame(1.0f / 60);
    Store::SetInt("coins", 42);  // written after the frame's commit
    SdlEvents events;
    if (background) events.Handle(AppEvent(SDL_APP_WILLENTERBACKGROUND));
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  Store::Open(dir.string());
  int coins = Store::GetInt("coins", -1);
  Store::Close();
  fs::remove_all(dir);
  return coins;
}

TEST_F(AppLifecycleTest, TheBackgroundCommitsTheStoreBeforeAKillCanLoseIt) {
  const fs::path dir = fs::temp_directory_path() / ("smk-lifecycle-" + std::to_string(getpid()));
  EXPECT_EQ(KilledChildLeaves(dir, false), -1) << "without the event the write was still pending";
  EXPECT_EQ(KilledChildLeaves(dir, true), 42);
}

TEST_F(AppLifecycleTest, EveryWayToTheBackgroundIsOneTripWithSoundHeld) {
  Listen();
  SdlEvents events;
  struct Case {
    SDL_Event away, back;
  } cases[] = {{AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
               {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)}};
  for (const Case& c : cases) {
    heard_.clear();
    EXPECT_TRUE(events.Handle(c.away));
    EXPECT_TRUE(AppLifecycle::inBackground());
    EXPECT_TRUE(Audio::paused());
    events.Handle(c.away);  // reported twice (a phone also minimises the window): one trip
    events.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(events.Handle(c.back));
    events.Handle(c.back);
    EXPECT_FALSE(AppLifecycle::inBackground());
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(heard_, (std::vector<bool>{false, true}));
  }
  EXPECT_FALSE(events.Handle(WindowEvent(SDL_WINDOWEVENT_MOVED)));
}

// The notifier hears the trip after the store has committed and sound is held.
TEST_F(AppLifecycleTest, ListenersHearTheBackgroundAfterTheEngineIsReady) {
  bool pausedWhenTold = false;
  listeners_.push_back(AppState::Listen([&](bool foreground) {
    if (!foreground) pausedWhenTold = Audio::paused();
  }));
  AppLifecycle::EnterBackground();
  EXPECT_TRUE(pausedWhenTold);
  EXPECT_FALSE(AppState::IsForeground());
  AppLifecycle::EnterForeground();
  EXPECT_TRUE(AppState::IsForeground());
}

TEST_F(AppLifecycleTest, NoWorldFrameRunsInTheBackground) {
  PlatformOptions o;
  o.headless = true;
  auto p = Platform::Create(o);
  ASSERT_TRUE(p);
  p->RunFrame();
  const int64_t frames = Time::frameCount;
  const float time = Time::time;
  AppLifecycle::EnterBackground();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(p->RunFrame());
  EXPECT_EQ(Time::frameCount, frames);
  EXPECT_EQ(Time::time, time);
  AppLifecycle::EnterForeground();
  p->RunFrame();
  EXPECT_EQ(Time::frameCount, frames + 1);
  // World reset leaves the app in the foreground with sound going.
  AppLifecycle::EnterBackground();
  World::Get().Reset();
  EXPECT_FALSE(AppLifecycle::inBackground());
  EXPECT_FALSE(Audio::paused());
  AppState::Notify(true);
}

TEST_F(AppLifecycleTest, TheFrameAfterARestartIsAnOrdinaryFrame) {
  using namespace std::chrono_literals;
  FrameClock clock;
  auto t0 = FrameClock::Clock::now();
  EXPECT_FLOAT_EQ(clock.Next(t0), FrameClock::kFreshFrame) << "the first frame";
  EXPECT_NEAR(clock.Next(t0 + 20ms), 0.020f, 1e-5f);
  clock.Restart();  // back after ten minutes away
  EXPECT_FLOAT_EQ(clock.Next(t0 + 10min), FrameClock::kFreshFrame);
  EXPECT_NEAR(clock.Next(t0 + 10min + 16ms), 0.016f, 1e-5f);
}

// The window front end end to end: SDL's own events, a real wait away, no jump on return.
TEST_F(AppLifecycleTest, TheWindowComesBackWithoutATimeJump) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  PlatformOptions o;
  o.vsync = false;
  std::string err;
  auto p = Platform::Create(o, &err);
  ASSERT_TRUE(p) << err;
  Listen();
  for (int i = 0; i < 3; ++i) p->RunFrame();
  const float before = Time::unscaledTime;
  const double realBefore = Time::realtimeSinceStartup;
  SDL_Event away = AppEvent(SDL_APP_WILLENTERBACKGROUND);
  ASSERT_EQ(SDL_PushEvent(&away), 1) << SDL_GetError();
  p->RunFrame();
  EXPECT_TRUE(AppLifecycle::inBackground());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  SDL_Event back = AppEvent(SDL_APP_DIDENTERFOREGROUND);
  ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
  // SDL may hand the event over at the next poll rather than this one.
  for (int i = 0; i < 5 && AppLifecycle::inBackground(); ++i) p->RunFrame();
  EXPECT_FALSE(AppLifecycle::inBackground());
  EXPECT_LT(Time::unscaledDeltaTime, 0.1f);
  EXPECT_LT(Time::unscaledTime - before, 0.1f) << "the 0.4 s away is not game time";
  EXPECT_LT(Time::realtimeSinceStartup - realBefore, 0.1);
  EXPECT_EQ(heard_, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

// Fingers through SDL's own queue into a real window: the first finger is the pointer.
using WindowTouchTest = AppLifecycleTest;
TEST_F(WindowTouchTest, FingersThroughTheWindowDriveThePointer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  PlatformOptions o;
  o.vsync = false;
  std::string err;
  auto p = Platform::Create(o, &err);
  ASSERT_TRUE(p) << err;
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  // The window's own start-up events first. The X pointer over the new window moves the mouse,
  // and on a busy machine its motion can come frames later: the real mouse is shut out while
  // the fingers play.
  for (int i = 0; i < 3; ++i) p->RunFrame();
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  struct MotionBack {
    ~MotionBack() { SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE); }
  } motionBack;
  finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
  finger(SDL_FINGERDOWN, 2, 0.9f, 0.1f);  // a second finger: ignored
  p->RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 0.25f * Screen::width, 1e-3f);
  EXPECT_NEAR(Input::mousePosition().y, 0.25f * Screen::height, 1e-3f);
  finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
  p->RunFrame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger lifting does not end the press";
  EXPECT_NEAR(Input::mousePosition().x, 0.25f * Screen::width, 1e-3f);
  finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  p->RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_NEAR(Input::mousePosition().x, 0.5f * Screen::width, 1e-3f);
}

}  // namespace

#pragma once
// A fresh launch for the menu tests: empty world, store and journal, the sandbox's defaults,
// the analytics objects (so reported events land in the journal), a sound manager with the
// button sound, and helpers to run frames and read the journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/ProgressionHandler.h"
#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/store/Store.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace menus_test {

using namespace Torvik::Smackaroo::Scripts;
using Enums::GameState;
using Enums::PunchType;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::AudioManager;
using Managers::GameEvents;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::Resources::SetRoot(std::string(SMK_ASSETS_DIR) + "/Resources");
    engine::Time::timeScale = 1;
    PlayerPrefsHandler::FetchedDataSettingAlertLevel = 50;
    PlayerPrefsHandler::IsToShowAgePane = false;
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
    Sandbox::UseDefaults();
    PlayerPrefsHandler::FetchedDataSettingAlertLevel = 50;
    PlayerPrefsHandler::IsToShowAgePane = false;
  }

  // The analytics objects of the splash scene: events reach the journal.
  void MakeAnalytics() {
    engine::SceneObject* o = engine::SceneObject::Create("AnalyticsManager");
    o->SetActive(false);
    auto* firebase = o->AddComponent<FirebaseManager>();
    o->AddComponent<AnalyticsManager>()->firebaseManager = firebase;
    o->AddComponent<ProgressionHandler>();
    o->SetActive(true);
  }

  // The sound manager with the sounds the menus and a weapon play, past its first frame.
  AudioManager* MakeAudio() {
    engine::SceneObject* o = engine::SceneObject::Create("AudioManager");
    o->SetActive(false);
    auto* m = o->AddComponent<AudioManager>();
    m->sounds = {{"BtnPress", {}, 0.5f, 1, false}, {"Punch", {}, 0.5f, 1, false}};
    o->SetActive(true);
    Frame();
    return m;
  }
  static bool Playing(AudioManager* m, const std::string& name) {
    auto* s = m->FindSound(name);
    return s && s->source && s->source->isPlaying();
  }

  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  static void RunSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
  }
  template <class F>
  static double SecondsUntil(F&& condition, double limit) {
    const double start = engine::Time::realtimeSinceStartup;
    while (!condition()) {
      if (engine::Time::realtimeSinceStartup - start > limit) return -1;
      Frame();
    }
    return engine::Time::realtimeSinceStartup - start;
  }

  // How often an analytics name was reported (GameAnalytics design events carry every one).
  static int Reported(const std::string& name) {
    return static_cast<int>(Journal::Query({"GameAnalytics", "NewDesignEvent", name}).size());
  }
  static int Journaled(const std::string& service, const std::string& call, const std::string& name = {}) {
    return static_cast<int>(Journal::Query({service, call, name}).size());
  }
};

}  // namespace menus_test

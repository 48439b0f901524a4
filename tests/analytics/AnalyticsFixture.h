#pragma once
// A fresh launch for analytics tests: empty world, store and journal, the sandbox's defaults,
// and helpers that build the analytics object and read the journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A temporary data folder (made once per test).
  const std::string& Dir() {
    if (dir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "smk-analytics-XXXXXX").string();
      if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    return dir_;
  }

  // The analytics object as the splash scene holds it; created at once (Firebase starts).
  AnalyticsManager* MakeManager() {
    engine::SceneObject* o = engine::SceneObject::Create("AnalyticsManager");
    o->SetActive(false);
    auto* firebase = o->AddComponent<FirebaseManager>();
    auto* manager = o->AddComponent<AnalyticsManager>();
    manager->firebaseManager = firebase;
    o->SetActive(true);
    return manager;
  }

  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  static void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  static std::vector<Journal::Row> Rows(const std::string& service, const std::string& call = {},
                                        const std::string& name = {}) {
    return Journal::Query({service, call, name});
  }
  // Names of the matching rows, in order.
  static std::vector<std::string> Names(const std::string& service, const std::string& call = {}) {
    std::vector<std::string> out;
    for (const Journal::Row& r : Rows(service, call)) out.push_back(r.name);
    return out;
  }
  static nlohmann::json Args(const Journal::Row& r) { return nlohmann::json::parse(r.args); }
  // The AppMetrica JSON texts of the events of one kind.
  static std::vector<std::string> AppMetricaTexts(const std::string& kind) {
    std::vector<std::string> out;
    for (const Journal::Row& r : Rows("AppMetrica", "ReportEvent", kind)) out.push_back(Args(r)["json"]);
    return out;
  }

 private:
  std::string dir_;
};

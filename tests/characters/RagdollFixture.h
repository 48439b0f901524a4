#pragma once
// Shared set-up of the character and damage tests: the game's own character templates,
// materials and project settings (so layers and the collision matrix are the real ones), a
// sound manager whose named sounds have short silent clips (so a test can watch a sound start
// and where it plays), a ground, a record of every HitReceive, and the real physics.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "characters/AlienProfile.h"
#include "characters/ReceiverRagdoll.h"
#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/Store.h"

namespace ragdoll_test {

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::ReceiverRagdoll;
using Torvik::Smackaroo::Scripts::Managers::AudioManager;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

// Every character that went down, in order (the transforms HitReceive carried).
struct HitRecord {
  std::vector<Ref<Transform>> hits;
  void Hear(Transform* t) { hits.emplace_back(t); }
  int Count(const Transform* t) const {
    int n = 0;
    for (auto& h : hits)
      if (h.get() == t) ++n;
    return n;
  }
};

// A folder that looks like the game's assets, with silent clips for the sounds hits play. It
// links to the real folders and goes away when the test program ends.
struct TempAssets {
  std::filesystem::path dir;
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // the links only, not what they point to
  }
};

inline std::filesystem::path TestAssets() {
  namespace fs = std::filesystem;
  static const TempAssets assets{[] {
    fs::path d = fs::temp_directory_path() / ("smk-ragdoll-" + std::to_string(::getpid()));
    fs::path real = fs::path(SMK_ASSETS_DIR);
    fs::remove_all(d);
    fs::create_directories(d / "Resources" / "Sounds");
    fs::create_symlink(real / "ProjectSettings.json", d / "ProjectSettings.json");
    for (const char* sub : {"Characters", "Materials", "Meshes", "Animations", "Data"})
      fs::create_directory_symlink(real / "Resources" / sub, d / "Resources" / sub);
    // 0.3 s of silence, 16-bit mono at 8 kHz.
    const uint32_t frames = 2400, rate = 8000, bytes = frames * 2;
    auto put32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    for (const char* name : {"HitPerson", "BodyHit", "ObjectHit", "FreezeExplode", "Dissolve"}) {
      std::ofstream f(d / "Resources" / "Sounds" / (std::string(name) + ".wav"), std::ios::binary);
      f.write("RIFF", 4);
      put32(f, 36 + bytes);
      f.write("WAVEfmt ", 8);
      put32(f, 16);
      put16(f, 1);
      put16(f, 1);
      put32(f, rate);
      put32(f, rate * 2);
      put16(f, 2);
      put16(f, 16);
      f.write("data", 4);
      put32(f, bytes);
      std::string silence(bytes, '\0');
      f.write(silence.data(), bytes);
    }
    return d;
  }()};
  return assets.dir;
}

class RagdollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Store::DeleteAll();
    Time::timeScale = 1;
    ForgetProjectSettings();
    Resources::SetRoot(TestAssets() / "Resources");
    EnsureProjectSettings();
    ASSERT_GE(ProjectSettings::Get().NameToLayer("ActiveRagdoll"), 0);
    record.hits.clear();
    sources.clear();
    GameEvents::HitReceive.Listen(&record, &HitRecord::Hear);

    SceneObject* audio = SceneObject::Create("AudioManager");
    audio->SetActive(false);
    audioManager = audio->AddComponent<AudioManager>();
    for (const char* name : {"HitPerson", "BodyHit", "ObjectHit", "FreezeExplode", "Dissolve"}) {
      SceneObject* holder = SceneObject::Create(name, audio->transform());
      auto* source = holder->AddComponent<AudioSource>();
      source->playOnAwake = false;
      sources[name] = source;
      audioManager->sounds.push_back({name, source, 0.5f, 1, false});
    }
    audio->SetActive(true);
  }
  void TearDown() override {
    GameEvents::HitReceive.Remove(&record, &HitRecord::Hear);
    World::Get().Reset();
    ForgetProjectSettings();
  }

  // Frames of one fixed step each, so every frame runs exactly one physics step.
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) World::Get().Frame(Time::fixedDeltaTime);
  }
  static void Seconds(float s) { Step(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }

  static int Layer(const char* name) { return ProjectSettings::Get().NameToLayer(name); }

  static BoxCollider* Ground(float y = 0) {
    SceneObject* g = SceneObject::Create("Ground");
    g->SetTag("Ground");
    g->transform()->SetPosition({0, y - 0.5f, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {60, 1, 60};
    return box;
  }

  // A copy of the character template standing at `pos`, facing along `yaw` degrees.
  static AlienProfile* SpawnAlien(Vec3 pos = {}, float yaw = 0) {
    SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    SceneObject* copy = Instantiate(tmpl, pos, Quat::Euler(0, yaw, 0));
    return copy->GetComponent<AlienProfile>();
  }

  static SceneObject* FindNamed(SceneObject* root, const std::string& name) {
    SceneObject* found = nullptr;
    root->VisitDepthFirst(true, [&](const SceneObject* o) {
      if (o->name() == name) found = const_cast<SceneObject*>(o);
      return found == nullptr;
    });
    return found;
  }
  static ReceiverRagdoll* Part(AlienProfile* alien, const std::string& name) {
    SceneObject* o = FindNamed(alien->sceneObject(), name);
    return o ? o->GetComponent<ReceiverRagdoll>() : nullptr;
  }
  static std::vector<ReceiverRagdoll*> Parts(AlienProfile* alien) {
    return alien->sceneObject()->GetComponentsInChildren<ReceiverRagdoll>(true);
  }

  bool Playing(const std::string& sound) const { return sources.at(sound)->isPlaying(); }
  Vec3 PlayedAt(const std::string& sound) const { return sources.at(sound)->transform()->position(); }

  HitRecord record;
  AudioManager* audioManager = nullptr;
  std::map<std::string, AudioSource*> sources;
};

}  // namespace ragdoll_test

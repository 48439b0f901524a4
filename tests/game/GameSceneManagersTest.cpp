// The sound and effects managers as the game scene (assets/Scenes/Game.scene.json) wires them:
// the scene holds every folder's components, so these run in the game's test program.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioManager.h"
#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;
using Managers::AudioManager;
using Managers::EffectsManager;
using Managers::GameEvents;
using Managers::Sounds;

namespace {

const std::string kAssets = SMK_ASSETS_DIR;

TEST(AudioManagerScene, TheGameSceneHasAnEntryAndAClipForEveryNamedSound) {
  // There is no fixture here: world, store, time scale and settings are global to the test
  // program, so the test puts each into a known state before it loads the scene.
  engine::World::Get().Reset();
  engine::Store::DeleteAll();
  engine::Resources::SetRoot(kAssets + "/Resources");
  engine::Time::timeScale = 1;
  engine::ForgetProjectSettings();
  ASSERT_TRUE(engine::LoadProjectSettings(kAssets + "/ProjectSettings.json"));
  // The scene is asked for by name alone, so its folder must be set first.
  engine::SceneLoader::SetScenesDir(kAssets + "/Scenes");
  ASSERT_TRUE(engine::SceneLoader::LoadSceneNow("Game"));
  AudioManager* m = AudioManager::Instance.get();
  ASSERT_NE(m, nullptr);
  const char* names[] = {"BG",          "BtnPress",    "Win",        "Punch",        "WebThrow",  "WhipLash",
                         "WhipCrack",   "MagicWand",   "ArrowCharge", "SlingShot",   "KnifeThrow", "CanonThrow",
                         "FreezeHand",  "AcidAttack",  "KnifeHit",   "KnifeHitDown", "HitPerson", "BodyHit",
                         "ObjectHit",   "FreezeExplode", "Dissolve",  "Balloon"};
  // Begins after the scene has loaded, so the error count at the end covers the sound lookups and
  // clip loads, not the load itself.
  engine::LogCapture log;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Sounds* s = m->FindSound(name);
    // Fatal, because s is used on the next line; the first missing sound ends the test, and the
    // trace gives its name.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->source);
    engine::AudioClip* clip = m->LoadAudioClip(name);
    ASSERT_NE(clip, nullptr);
    // A clip object alone is not enough: one that is empty, or no longer than 40 ms, fails too.
    EXPECT_GT(clip->length(), 0.04f);
  }
  EXPECT_TRUE(m->FindSound("BG")->loop);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
  engine::Store::DeleteAll();
  engine::World::Get().Reset();
}

TEST(EffectsManagerScene, TheGameSceneWiresBothHitSystemsAndTheAcidTemplate) {
  engine::World::Get().Reset();
  const std::string assets = kAssets;
  engine::ForgetProjectSettings();
  engine::Resources::SetRoot(assets + "/Resources");
  ASSERT_TRUE(engine::LoadProjectSettings(assets + "/ProjectSettings.json"));
  engine::SceneLoader::SetScenesDir(assets + "/Scenes");
  ASSERT_TRUE(engine::SceneLoader::LoadSceneNow("Game"));
  EffectsManager* fx = EffectsManager::Instance.get();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->hitParticlesPrefab && fx->groundHitParticles && fx->acidDrippingVfx);
  // One system wired into both fields would pass the check above.
  EXPECT_NE(fx->hitParticlesPrefab.get(), fx->groundHitParticles.get());
  EXPECT_FALSE(fx->hitParticlesPrefab->isPlaying()) << "nothing shows before a hit";
  // A hit at (0, 1, 2) sent with true has to reach hitParticlesPrefab; the ground system's
  // particles are not looked at.
  GameEvents::HitPointReceive.Send({0, 1, 2}, true);
  // Particles are counted after one step of the world, 1/60 s, not straight after the event.
  engine::World::Get().Frame(1.0f / 60);
  EXPECT_GT(fx->hitParticlesPrefab->particleCount(), 0);
  engine::World::Get().Reset();
}

}  // namespace

// The sound manager: restarts and skipped repeats, the stored sound and music switches, the
// settings' music toggle, and missing names and clips (the game scene's sound table is checked
// in tests/game/GameSceneManagersTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;
using Helpers::PrefsData;
using Managers::AudioManager;
using Managers::GameEvents;
using Managers::Sounds;

namespace {

// A std::string rather than a literal, so SetUp can append "/Resources" with plus. The root set
// there is where the manager's clips are looked up by name.
const std::string kAssets = SMK_ASSETS_DIR;

// World, Store and Time are shared by the whole process, so the fixture clears them around each
// test. A test that needs a stored switch in place at start-up must write it after SetUp and
// before Make, because the manager acts on the values it finds when it starts.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::Resources::SetRoot(kAssets + "/Resources");
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }

  // A manager with a few entries, created and past its first frame.
  AudioManager* Make(bool playBg = false) {
    engine::SceneObject* o = engine::SceneObject::Create("AudioManager");
    // The object stays inactive while it is filled in, since adding a component to an active
    // object enables it at once, before sounds and dadoSource are set.
    o->SetActive(false);
    auto* m = o->AddComponent<AudioManager>();
    m->playBg = playBg;
    // The last three values of an entry are volume, pitch and loop: HitPerson is read back below
    // as 0.7 and 1.2, and BG as 0.4 and looping. NoSuchClip has no clip behind it on purpose, for
    // the logging test.
    m->sounds = {{"BG", {}, 0.4f, 1, true},
                 {"HitPerson", {}, 0.7f, 1.2f, false},
                 {"Punch", {}, 0.5f, 1, false},
                 {"NoSuchClip", {}, 0.5f, 1, false}};
    m->dadoSource = engine::SceneObject::Create("Dado", o->transform())->AddComponent<engine::AudioSource>();
    // With playOnAwake off, isPlaying() on this source can only become true because the manager
    // started it.
    m->dadoSource->playOnAwake = false;
    o->SetActive(true);
    Frame();
    return m;
  }
  // One step is 1/60 s, so Frames(6) advances 0.1 s and Frames(60) a full second.
  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Null comes back both for an unknown name and for an entry without a source. Most tests
  // dereference the result unchecked, so a misspelt name crashes instead of failing an
  // expectation.
  static engine::AudioSource* Source(AudioManager* m, const std::string& name) {
    Sounds* s = m->FindSound(name);
    return s ? s->source.get() : nullptr;
  }
};

TEST_F(AudioManagerTest, EveryEntryGetsASourceOfItsOwnAndInstanceIsTheManager) {
  AudioManager* m = Make();
  EXPECT_EQ(AudioManager::Instance.get(), m);
  engine::AudioSource* a = Source(m, "HitPerson");
  engine::AudioSource* b = Source(m, "Punch");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a->sceneObject(), b->sceneObject()) << "placing one sound must not move another";
}

TEST_F(AudioManagerTest, PlaySoundRestartsAndPlaySoundOneShotSkipsWhatIsPlaying) {
  AudioManager* m = Make();
  engine::AudioSource* hit = Source(m, "HitPerson");
  m->PlaySound("HitPerson");
  ASSERT_TRUE(hit->isPlaying());
  EXPECT_FLOAT_EQ(hit->volume, 0.7f);
  EXPECT_FLOAT_EQ(hit->pitch, 1.2f);
  // Playback has to move on first, or a restart could not be told from a sound left alone. Six
  // frames give 0.1 s, well past the 0.05 s asked for below.
  Frames(6);
  const float played = hit->time();
  ASSERT_GT(played, 0.05f);
  m->PlaySound("HitPerson");
  EXPECT_LT(hit->time(), played) << "the second call started it again";

  engine::AudioSource* punch = Source(m, "Punch");
  m->PlaySoundOneShot("Punch");
  Frames(6);
  const float into = punch->time();
  ASSERT_GT(into, 0.05f);
  m->PlaySoundOneShot("Punch");
  // No frame runs between the two readings, so the time must match exactly; a restart would have
  // put it back near zero.
  EXPECT_FLOAT_EQ(punch->time(), into) << "skipped: the first one plays on";
  Frames(60);  // the clip (0.32 s) has ended
  ASSERT_FALSE(punch->isPlaying());
  m->PlaySoundOneShot("Punch");
  EXPECT_TRUE(punch->isPlaying());
}

TEST_F(AudioManagerTest, TheOneShotAtAPointMovesOnlyThatSoundsSource) {
  AudioManager* m = Make();
  // Both sources start at the origin, so HitPerson moving to (1, 2, 3) while Punch stays at length
  // 0 shows that the placement is not shared.
  m->PlaySoundOneShotAt("HitPerson", {1, 2, 3});
  EXPECT_NEAR((Source(m, "HitPerson")->transform()->position() - engine::Vec3{1, 2, 3}).Length(), 0, 1e-6f);
  EXPECT_NEAR(Source(m, "Punch")->transform()->position().Length(), 0, 1e-6f);
}

TEST_F(AudioManagerTest, ClipsGoToTheExtraSourceAndAreNotRestarted) {
  AudioManager* m = Make();
  // "Win" is not among the entries made above, so this clip comes straight from the resources and
  // not through the sound table.
  engine::AudioClip* clip = m->LoadAudioClip("Win");
  ASSERT_NE(clip, nullptr);
  m->PlaySound(clip, 0.75f);
  ASSERT_TRUE(m->dadoSource->isPlaying());
  EXPECT_FLOAT_EQ(m->dadoSource->volume, 0.75f);
  Frames(6);
  const float into = m->dadoSource->time();
  m->PlaySound(clip, 0.75f);
  EXPECT_FLOAT_EQ(m->dadoSource->time(), into);
}

// The stored value reads backwards: IsSoundOn equal to 1 means effects are off, and 0 means they
// are on.
TEST_F(AudioManagerTest, SoundStoredAsOneSilencesEveryEffect) {
  struct Call {
    const char* what;
    void (*play)(AudioManager*);
  } calls[] = {
      {"PlaySound", [](AudioManager* m) { m->PlaySound("HitPerson"); }},
      {"PlaySoundOneShot", [](AudioManager* m) { m->PlaySoundOneShot("HitPerson"); }},
      {"PlaySoundOneShotAt", [](AudioManager* m) { m->PlaySoundOneShotAt("HitPerson", {0, 1, 0}); }},
      {"PlaySound(clip)", [](AudioManager* m) { m->PlaySound(m->LoadAudioClip("HitPerson"), 1); }},
  };
  // The first round stores the mute before the manager exists, the second only after its first
  // frame, so both the start-up check and the check at each call are covered.
  for (int muteAtStart : {1, 0}) {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    PrefsData::IsSoundOn = muteAtStart;
    AudioManager* m = Make();
    PrefsData::IsSoundOn = 1;  // switched off in the settings during play counts at once too
    for (const Call& c : calls) {
      SCOPED_TRACE(std::string(c.what) + (muteAtStart ? ", off at the start" : ", switched off later"));
      c.play(m);
      // No frame is needed before looking: an audible PlaySound reports isPlaying() straight after
      // the call, as the restart test shows.
      EXPECT_FALSE(Source(m, "HitPerson")->isPlaying());
      EXPECT_FALSE(m->dadoSource->isPlaying());
    }
  }
}

// The two directions differ: switching off acts at once, as the test above shows, while a manager
// that started muted stays muted until a new one is made.
TEST_F(AudioManagerTest, SoundSwitchedBackOnIsHeardFromTheNextLoadOnly) {
  PrefsData::IsSoundOn = 1;
  AudioManager* m = Make();
  PrefsData::IsSoundOn = 0;
  m->PlaySound("HitPerson");
  EXPECT_FALSE(Source(m, "HitPerson")->isPlaying()) << "muted for the rest of this scene";
  engine::World::Get().Reset();
  AudioManager* next = Make();
  next->PlaySound("HitPerson");
  EXPECT_TRUE(Source(next, "HitPerson")->isPlaying());
}

TEST_F(AudioManagerTest, MusicPlaysAtVolumeZeroWhileSwitchedOffAndFollowsTheSettingsToggle) {
  PrefsData::IsMusicOn = 1;  // the default: music off
  PrefsData::IsSoundOn = 1;  // effects off do not stop the music
  AudioManager* m = Make(/*playBg=*/true);
  engine::AudioSource* bg = Source(m, "BG");
  ASSERT_TRUE(bg->isPlaying());
  EXPECT_TRUE(bg->loop);
  EXPECT_FLOAT_EQ(bg->volume, 0);

  PrefsData::IsMusicOn = 0;
  // The manager picks up the changed preference through this event, so code that writes IsMusicOn
  // has to send it as well.
  GameEvents::AdjustSettingsEvent.Send();
  EXPECT_FLOAT_EQ(bg->volume, 0.4f);
  PrefsData::IsMusicOn = 1;
  GameEvents::AdjustSettingsEvent.Send();
  EXPECT_FLOAT_EQ(bg->volume, 0);
  EXPECT_TRUE(bg->isPlaying()) << "only the volume changes";

  m->SetEnabled(false);
  // The preference now says music on, so a manager still listening would raise the volume to 0.4
  // and fail the check.
  PrefsData::IsMusicOn = 0;
  GameEvents::AdjustSettingsEvent.Send();
  EXPECT_FLOAT_EQ(bg->volume, 0) << "a disabled manager no longer listens";
}

TEST_F(AudioManagerTest, UnknownNamesAreIgnoredAndMissingClipsLogged) {
  AudioManager* m = Make();
  // Capturing starts after Make, so anything logged during start-up stays out of the empty check
  // and the error count.
  engine::LogCapture log;
  m->PlaySound("Nobody");
  m->PlaySoundOneShot("Nobody");
  EXPECT_TRUE(log.Entries().empty());
  m->PlaySound("NoSuchClip");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "No Clip Found In Resources"), 1);
  EXPECT_FALSE(Source(m, "NoSuchClip")->isPlaying());
  m->PlaySound("Punch");
  EXPECT_TRUE(Source(m, "Punch")->isPlaying()) << "other entries are unaffected";
}

}  // namespace

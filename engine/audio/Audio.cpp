/*
 * Holds the audio state shared by the whole process: the back end in use, the pause flag and the
 * lists of enabled sources and listeners. Replacing the back end bumps a generation number, which
 * sources compare with their own before they use a voice id, so ids made on an old back end are
 * not sent to a new one. In the render phase of each frame the back end is advanced, then each
 * listed source pushes its settings. The silent back end defined here steps in whenever no other
 * is installed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Plays nothing and keeps time: a voice advances by each frame's scaled time, starting with
// the frame after the one it was started in (the time of the frame that started it had
// already passed when it started).
class SilentBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  uint32_t NewVoice() override {
    uint32_t id = next_++;
    voices_[id] = Voice{};
    return id;
  }
  void FreeVoice(uint32_t v) override { voices_.erase(v); }
  void Start(uint32_t v, const AudioClip& clip, float offset, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    Voice& s = it->second;
    s.clip = clip.handle();
    s.length = clip.length();
    s.position = std::clamp<double>(offset, 0.0, s.length);
    s.params = p;
    s.startFrame = Time::frameCount;
    // An empty clip never starts, so the wrap in Advance cannot divide by zero. Starting at the
    // very end works only for a loop: with a 2 s clip and offset 2, a looping voice begins again
    // at 0, while any other voice stays stopped.
    s.playing = s.length > 0 && (s.position < s.length || p.loop);
    if (s.playing && s.position >= s.length) s.position = 0;
  }
  void Stop(uint32_t v) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.playing = false;
  }
  void Set(uint32_t v, const VoiceParams& p) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.params = p;
  }
  bool IsPlaying(uint32_t v) override {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing;
  }
  float Offset(uint32_t v) override {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing ? static_cast<float>(it->second.position) : 0.0f;
  }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Advance(float dt) override {
    if (paused_) return;
    for (auto& [id, s] : voices_) {
      if (!s.playing || s.startFrame == Time::frameCount) continue;
      // Pitch scales how fast the clip is consumed. A looping 2 s clip at 1.9 with pitch 2 and a
      // 0.1 s frame reaches 2.1 and wraps to 0.1, so the overshoot is kept and the loop does not
      // drift.
      s.position += static_cast<double>(dt) * s.params.pitch;
      if (s.position < s.length) continue;
      if (s.params.loop)
        s.position = std::fmod(s.position, static_cast<double>(s.length));
      else
        s.playing = false, s.position = 0;
    }
  }
  void ForgetClip(const AudioClip& clip) override {
    // Voices are only stopped, not erased: their owners still hold the ids and will restart or
    // free them.
    for (auto& [id, s] : voices_)
      if (s.clip == clip.handle()) s.playing = false;
  }

 private:
  struct Voice {
    Handle clip;
    double length = 0;
    double position = 0;
    VoiceParams params;
    int64_t startFrame = 0;
    bool playing = false;
  };
  std::unordered_map<uint32_t, Voice> voices_;
  uint32_t next_ = 1;
  bool paused_ = false;
};

struct State {
  std::unique_ptr<AudioBackend> backend;
  uint32_t generation = 1;
  bool systemAdded = false;
  bool paused = false;
  std::vector<AudioSource*> sources;      // active and enabled
  std::vector<AudioListener*> listeners;  // active and enabled, in enabling order
};

State& S() {
  static State* s = new State();  // lives for the process; clips may be destroyed at exit
  return *s;
}

// Adds the frame update once, however often it is called. AddSource calls it too, so a program
// that never calls Init still gets its sources updated.
void EnsureSystem() {
  State& s = S();
  if (s.systemAdded) return;
  s.systemAdded = true;
  World::Get().AddSystem(Phase::Render, [] { AudioSystem::Update(); });
}

// Assigning destroys the previous back end along with its voices. The generation rises even when
// the new pointer is null, so Init raises it twice; sources only test for equality, so the size of
// the step does not matter.
void Replace(std::unique_ptr<AudioBackend> b) {
  State& s = S();
  s.backend = std::move(b);
  if (s.backend && s.paused) s.backend->SetPaused(true);
  ++s.generation;
}

}  // namespace

void Audio::Init(bool headless, const char* deviceName) {
  EnsureSystem();
  // The old device goes first: it must not be open (or its context current) beside the new.
  Replace(nullptr);
  if (headless) {
    Replace(MakeSilentBackend());
    return;
  }
  std::string why;
  auto al = MakeOpenALBackend(deviceName, &why);
  if (al) {
    Replace(std::move(al));
    return;
  }
  Replace(MakeSilentBackend());
  Log::Warning("Audio: no sound device (" + why + "); sounds are silent");
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
  EnsureSystem();
  Replace(nullptr);
  Replace(backend ? std::move(backend) : MakeSilentBackend());
}

// A working back end is left in place because sources and clips destroyed later still call into
// it.
void Audio::Shutdown() { Replace(MakeSilentBackend()); }

bool Audio::IsSilent() { return Backend().IsSilent(); }

void Audio::SetPaused(bool paused) {
  State& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  Backend().SetPaused(paused);
}

bool Audio::paused() { return S().paused; }
const char* Audio::BackendName() { return Backend().Name(); }

AudioBackend& Audio::Backend() {
  State& s = S();
  // Made on first use without a new generation: while the pointer is null, no voice exists that a
  // source could confuse with a new one.
  if (!s.backend) s.backend = MakeSilentBackend();
  return *s.backend;
}

uint32_t Audio::Generation() { return S().generation; }

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

// ------------------------------------------------------------------ per-frame update

void AudioSystem::AddSource(AudioSource* s) {
  EnsureSystem();
  auto& v = S().sources;
  if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void AudioSystem::RemoveSource(AudioSource* s) {
  auto& v = S().sources;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
void AudioSystem::AddListener(AudioListener* l) {
  auto& v = S().listeners;
  // Removing before appending moves a listener that is enabled again to the back, which is the
  // place ActiveListener reads. When that one is removed, the one enabled before it takes over.
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
  v.push_back(l);
}
void AudioSystem::RemoveListener(AudioListener* l) {
  auto& v = S().listeners;
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
AudioListener* AudioSystem::ActiveListener() {
  auto& v = S().listeners;
  return v.empty() ? nullptr : v.back();
}

void AudioSystem::Update() {
  // Advancing comes first, so a silent voice that ends in this frame is already seen as ended when
  // its source drops finished one-shots.
  Audio::Backend().Advance(Time::deltaTime);
  // Pushing settings runs no game code, so the list cannot change underneath.
  for (AudioSource* s : S().sources) s->UpdateVoices();
}

}  // namespace engine

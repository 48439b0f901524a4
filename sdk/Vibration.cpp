/*
 * Plays a short two-buzz pattern on an SDL haptic device and counts each request, with or without
 * a device. All calls share one State: Init picks the device, VibrateSequence plays the immediate
 * buzz and queues the delayed one, and RunPending, which the World runs at the end of a frame,
 * plays queued buzzes once they are due. When a play fails the device is closed, and later pulses
 * are only counted and logged.
 */
#include "sdk/Vibration.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

struct Pending {
  double due;  // engine real time (Time::unscaledTime)
  Vibration::Buzz buzz;
};

struct State {
  // Set as soon as Init is tried, even if it finds no device, so a failed search is not repeated
  // on each pulse.
  bool initialised = false;
  bool deviceAllowed = true;
  bool subsystemUp = false;
  SDL_Haptic* device = nullptr;
  int pulses = 0;
  std::vector<Pending> pending;
  bool hooked = false;
};

State& S() {
  static State s;
  return s;
}

void CloseDevice(State& s) {
  if (s.device) SDL_HapticClose(s.device);
  s.device = nullptr;
  s.pending.clear();
}

void PlayOnDevice(State& s, const Vibration::Buzz& b) {
  if (!s.device) return;
  if (SDL_HapticRumblePlay(s.device, b.strength, b.milliseconds) != 0) {
    engine::Log::Warning(std::string("Vibration: the haptic device stopped answering (") + SDL_GetError() +
                         "); pulses are logged from now on");
    CloseDevice(s);
  }
}

// Plays buzzes of a pattern whose time has come.
void RunPending() {
  State& s = S();
  if (s.pending.empty()) return;
  const double now = engine::Time::unscaledTime;
  std::vector<Pending> later;
  for (const Pending& p : s.pending) {
    if (p.due <= now)
      PlayOnDevice(s, p.buzz);
    else
      later.push_back(p);
  }
  if (s.device) s.pending = std::move(later);
}

// Init comes here on each call and may run again after SetDeviceAllowed, so the flag keeps
// RunPending from being added twice. The reset hook clears the count and the queue but leaves the
// device open.
void Hook(State& s) {
  if (s.hooked) return;
  s.hooked = true;
  engine::World::Get().AddSystem(engine::Phase::EndOfFrame, RunPending);
  engine::World::Get().AddResetHook([] {
    State& st = S();
    st.pulses = 0;
    st.pending.clear();
  });
}

}  // namespace

const std::vector<Vibration::Buzz>& Vibration::Pattern() {
  // The first buzz ends at 40 ms and the second is due at 90 ms, a gap of 50 ms. With frames
  // ending every 16 ms, the second would start at 96 ms.
  static const std::vector<Buzz> pattern{{0.0f, 0.6f, 40}, {0.09f, 0.6f, 40}};
  return pattern;
}

void Vibration::Init() {
  State& s = S();
  Hook(s);
  if (s.initialised) return;
  s.initialised = true;
  if (!s.deviceAllowed) {
    engine::Log::Info("Vibration: haptic devices not used; pulses are logged");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    engine::Log::Info(std::string("Vibration: no haptics (") + SDL_GetError() + "); pulses are logged");
    return;
  }
  s.subsystemUp = true;
  // Testing s.device ends the search at the first match and also keeps a device that an earlier
  // Init opened. SDL wants SDL_HapticRumbleInit to succeed before SDL_HapticRumblePlay, so a
  // device failing either check is closed and the next index tried.
  for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      s.device = h;
      engine::Log::Info(std::string("Vibration: using haptic device \"") + (SDL_HapticName(i) ? SDL_HapticName(i) : "?") +
                        "\"");
    } else {
      SDL_HapticClose(h);
    }
  }
  if (!s.device) engine::Log::Info("Vibration: no haptic device that can rumble; pulses are logged");
}

void Vibration::VibrateSequence() {
  State& s = S();
  if (!s.initialised) Init();
  ++s.pulses;
  // Each pulse, with or without a device: a debug line (a pulse comes with every kill), made
  // only when something takes it.
  if (engine::Log::Wants(engine::LogLevel::Debug)) {
    std::string pattern;
    for (const Buzz& b : Pattern())
      pattern += (pattern.empty() ? "" : ", ") + std::to_string(b.milliseconds) + " ms at " +
                 std::to_string(static_cast<int>(b.delaySeconds * 1000)) + " ms";
    engine::Log::Debug("Vibration: pulse " + std::to_string(s.pulses) + (s.device ? " on the device" : " (no device)") +
                       ": " + pattern);
  }
  if (!s.device) return;
  const double now = engine::Time::unscaledTime;
  for (const Buzz& b : Pattern()) {
    if (b.delaySeconds <= 0)
      PlayOnDevice(s, b);
    else
      s.pending.push_back({now + b.delaySeconds, b});
  }
}

int Vibration::PulseCount() { return S().pulses; }

bool Vibration::HasDevice() { return S().device != nullptr; }

void Vibration::SetDeviceAllowed(bool allowed) {
  State& s = S();
  s.deviceAllowed = allowed;
  if (!allowed) CloseDevice(s);
  // Makes the next Init, or the one VibrateSequence does itself, apply the new setting.
  s.initialised = false;
}

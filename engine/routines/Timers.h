#pragma once
// One-shot callback timers that belong to no object: they keep running across scene loads and
// end only when they fire, are cancelled or the world is reset. Real time by default, so a
// change of the time scale does not stretch them (level-completion timers rely on this).
// Callbacks run in the routine phase of the frame, at the earliest in the next frame.
#include <cstdint>
#include <functional>

namespace engine {

class Object;

class TimerHandle {
 public:
  TimerHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  uint64_t id() const { return id_; }
  bool operator==(const TimerHandle&) const = default;

 private:
  friend class Timers;
  explicit TimerHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

class Timers {
 public:
  // Calls fn once after `seconds` of real time (realtime) or of scaled time.
  static TimerHandle After(float seconds, std::function<void()> fn, bool realtime = true);
  // Same, but dropped silently if `owner` is destroyed first.
  static TimerHandle After(Object* owner, float seconds, std::function<void()> fn, bool realtime = true);
  static void Cancel(TimerHandle h);
  static bool IsPending(TimerHandle h);
  static int PendingCount();
};

}  // namespace engine

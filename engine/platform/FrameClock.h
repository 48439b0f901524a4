#pragma once
// Real time between frames for the window front end. The first frame, and the first frame after
// Restart (the app coming back from the background), are one ordinary 1/60 s long: the time
// the app spent away, or starting, is never handed to the game as one huge frame.
#include <chrono>

namespace engine {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr float kFreshFrame = 1.0f / 60.0f;

  // Seconds since the previous call (kFreshFrame after a start or Restart).
  float Next(Clock::time_point now) {
    float dt = fresh_ ? kFreshFrame : std::chrono::duration<float>(now - last_).count();
    fresh_ = false;
    last_ = now;
    return dt;
  }
  void Restart() { fresh_ = true; }
  Clock::time_point last() const { return last_; }

 private:
  Clock::time_point last_ = Clock::now();
  bool fresh_ = true;
};

}  // namespace engine

#pragma once
// Routines: C++20 coroutines that run on a component, a step per frame.
//
//   Routine Foo::Blink() {
//     co_await WaitForSeconds(0.5f);   // scaled time; never ends while the time scale is 0
//     renderer->SetEnabled(false);
//     co_await NextFrame();
//   }
//   RoutineHandle h = StartRoutine(this, Blink());
//
// Rules the game relies on:
// - StartRoutine runs the body at once up to its first co_await; later steps run in the
//   routine phase of the frame (after every frame step, before tweens).
// - A routine belongs to the component it was started on, whoever started it. It ends when that
//   component's scene object is deactivated or the component is destroyed (checked before every
//   step, so it never resumes afterwards), and cannot start on an inactive object: StartRoutine
//   then logs a warning and returns an empty handle. Disabling the component alone does not stop it.
// - Every wait (seconds, next frame, conditions) lasts at least until the next frame. Awaiting
//   something already finished (a child routine that ends without waiting, a stopped handle, a
//   done operation) continues at once. An operation is anything with `bool isDone() const`
//   (AsyncOperation, a scene load), awaited by pointer or shared_ptr (which it keeps alive).
// - Wait objects hold only their length: keep one and co_await it as often as you like, from any
//   number of routines.
// - A coroutine frame keeps its parameters by value. Reference parameters (const std::string&)
//   dangle once the caller returns: take them by value. A lambda coroutine's captures live in
//   the lambda object, so pass the lambda itself: StartRoutine(this, [this, n]() -> Routine {...}).
// - An exception that escapes a routine is logged as an error and ends that routine (an awaited
//   child's exception surfaces in its parent first).
// Main thread only.
#include <concepts>
#include "engine/routines/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/SmallBlocks.h"
#include "engine/routines/AsyncOperation.h"

namespace engine {

class Component;
class Routine;

// Refers to one started routine; stays valid (and reports not running) after it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  // Set at all (a routine was started), running or not.
  explicit operator bool() const { return id_ != 0; }
  uint64_t id() const { return id_; }
  bool operator==(const RoutineHandle&) const = default;
  void Reset() { id_ = 0; }

 private:
  friend RoutineHandle StartRoutineKept(Component*, Routine, std::shared_ptr<void>);
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

// ------------------------------------------------------------------ waits

// Seconds of scaled time (Time::time).
struct WaitForSeconds {
  float seconds = 0;
  constexpr WaitForSeconds() = default;
  constexpr explicit WaitForSeconds(float s) : seconds(s) {}
};
// Seconds of real time: ignores the time scale.
struct WaitForSecondsRealtime {
  float seconds = 0;
  constexpr WaitForSecondsRealtime() = default;
  constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrameWait {};
inline constexpr NextFrameWait NextFrame() { return {}; }
// Checked once per frame in the routine phase; resumes the first frame the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
// Resumes the first frame the condition no longer holds.
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

namespace detail {
struct RoutineState;
struct RoutineWait {
  enum class Kind : uint8_t { NextFrame, ScaledTime, RealTime, Condition, Routine };
  Kind kind = Kind::NextFrame;
  double until = 0;               // ScaledTime, RealTime
  std::function<bool()> ready;    // Condition: resume when it returns true
  uint64_t routineId = 0;         // Routine
};
void Suspend(RoutineState* s, RoutineWait&& w);
void SetCurrent(RoutineState* s, coro::coroutine_handle<> h);
void RootFinished(RoutineState* s, std::exception_ptr error);
double ScaledNow();
double RealNow();
// Seconds of a wait: NaN counts as 0 (an endless wait must be asked for with infinity).
inline double WaitSeconds(float s) { return s == s ? static_cast<double>(s) : 0.0; }
bool IsRunning(uint64_t id);
}  // namespace detail

// ------------------------------------------------------------------ the coroutine type

class Routine {
 public:
  struct promise_type;
  using handle_type = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(h_); }
  handle_type handle() const { return h_; }
  handle_type release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(handle_type h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

namespace detail {
// co_await on a wait: record it with the scheduler and suspend.
struct WaitAwaiter {
  RoutineState* state;
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) { Suspend(state, std::move(wait)); }
  void await_resume() const noexcept {}
};
struct HandleAwaiter : WaitAwaiter {
  bool await_ready() const noexcept { return !IsRunning(wait.routineId); }
};
struct OperationAwaiter : WaitAwaiter {
  bool await_ready() const { return wait.ready(); }
};
// Anything with a const isDone() counts as an operation (AsyncOperation, scene loads, ...).
template <class T>
concept Operation = requires(const T& op) {
  { op.isDone() } -> std::convertible_to<bool>;
};
// co_await on a child routine: run it inside this one, continue when it ends.
struct ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.valid() || child.handle().done(); }
  coro::coroutine_handle<> await_suspend(Routine::handle_type parent);
  void await_resume();
};
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  coro::coroutine_handle<> await_suspend(Routine::handle_type h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Routine::promise_type {
  detail::RoutineState* state = nullptr;
  handle_type parent;
  std::exception_ptr error;

  // Frames come from kept blocks: starting a routine that ran before asks the heap for nothing.
  static void* operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SmallBlocks::Free(p, size); }

  Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  detail::FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  detail::WaitAwaiter await_transform(const WaitForSeconds& w) {
    return {state, {detail::RoutineWait::Kind::ScaledTime, detail::ScaledNow() + detail::WaitSeconds(w.seconds), {}, 0}};
  }
  detail::WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
    return {state, {detail::RoutineWait::Kind::RealTime, detail::RealNow() + detail::WaitSeconds(w.seconds), {}, 0}};
  }
  detail::WaitAwaiter await_transform(NextFrameWait) { return {state, {}}; }
  detail::WaitAwaiter await_transform(const WaitUntil& w) {
    return {state, {detail::RoutineWait::Kind::Condition, 0, w.condition, 0}};
  }
  detail::WaitAwaiter await_transform(const WaitWhile& w) {
    auto c = w.condition;
    return {state, {detail::RoutineWait::Kind::Condition, 0, [c] { return !c(); }, 0}};
  }
  detail::ChildAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
  // Another started routine (on any component): continue once it has ended.
  detail::HandleAwaiter await_transform(RoutineHandle h) {
    return {{state, {detail::RoutineWait::Kind::Routine, 0, {}, h.id()}}};
  }
  // An operation someone else keeps alive; null counts as done.
  template <detail::Operation T>
  detail::OperationAwaiter await_transform(const T* op) {
    return {{state, {detail::RoutineWait::Kind::Condition, 0, [op] { return !op || static_cast<bool>(op->isDone()); }, 0}}};
  }
  template <detail::Operation T>
  detail::OperationAwaiter await_transform(T* op) {
    return await_transform(static_cast<const T*>(op));
  }
  // An operation kept alive by the routine while it waits; null counts as done.
  template <detail::Operation T>
  detail::OperationAwaiter await_transform(const std::shared_ptr<T>& op) {
    std::shared_ptr<const T> keep = op;
    return {{state, {detail::RoutineWait::Kind::Condition, 0,
                     [keep] { return !keep || static_cast<bool>(keep->isDone()); }, 0}}};
  }
};

namespace detail {
inline coro::coroutine_handle<> ChildAwaiter::await_suspend(Routine::handle_type parent) {
  auto& p = child.handle().promise();
  p.state = parent.promise().state;
  p.parent = parent;
  SetCurrent(p.state, child.handle());
  return child.handle();
}
inline void ChildAwaiter::await_resume() {
  if (child.valid() && child.handle().promise().error) std::rethrow_exception(child.handle().promise().error);
}
inline coro::coroutine_handle<> FinalAwaiter::await_suspend(Routine::handle_type h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    SetCurrent(p.state, p.parent);
    return p.parent;
  }
  RootFinished(p.state, p.error);
  return coro::noop_coroutine();
}
}  // namespace detail

// ------------------------------------------------------------------ starting and stopping

// Runs `routine` on `owner` (see the rules above). Empty handle when owner is null or inactive.
RoutineHandle StartRoutine(Component* owner, Routine routine);
// Same, keeping `keepAlive` until the routine has ended (engine-internal use by the overload below).
RoutineHandle StartRoutineKept(Component* owner, Routine routine, std::shared_ptr<void> keepAlive);
// Starts a routine made by a callable (a lambda coroutine), keeping the callable and its
// captures alive for as long as the routine runs.
template <class F, class = std::enable_if_t<std::is_invocable_r_v<Routine, std::decay_t<F>&>>>
RoutineHandle StartRoutine(Component* owner, F&& makeRoutine) {
  auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
  Routine r = (*holder)();
  return StartRoutineKept(owner, std::move(r), std::move(holder));
}

// Ends the routine now; it never resumes. Nothing happens for ended or empty handles. A routine
// that stops itself runs on to its next co_await and ends there.
void StopRoutine(RoutineHandle h);
// Ends every routine that runs on `owner`.
void StopAllRoutines(Component* owner);
// Routines still running, on `owner` or on all components when null.
int RunningRoutineCount(const Component* owner = nullptr);

inline bool RoutineHandle::IsRunning() const { return id_ != 0 && detail::IsRunning(id_); }

}  // namespace engine

#pragma once
// Asynchronous results of the Firebase stand-in. A task completes (ran to completion, faulted
// or canceled) on the main thread at a later frame. ContinueWithOnMainThread runs the
// continuation on the main thread at the next routine step after completion, never inside
// the call itself, even for a task that is already complete (as the real hand-over does).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Timers.h"

namespace Firebase {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T>
class Task {
 public:
  Task() : state_(std::make_shared<State>()) {}

  bool IsCompleted() const { return state_->status != TaskStatus::Running; }
  bool IsFaulted() const { return state_->status == TaskStatus::Faulted; }
  bool IsCanceled() const { return state_->status == TaskStatus::Canceled; }
  TaskStatus Status() const { return state_->status; }
  const T& Result() const { return state_->result; }
  const std::string& Exception() const { return state_->error; }

  void ContinueWithOnMainThread(std::function<void(Task<T>)> fn) {
    if (IsCompleted()) {
      Task self = *this;
      engine::Timers::After(0.0f, [self, fn] { fn(self); });
      return;
    }
    state_->continuations.push_back(std::move(fn));
  }

  // The service's side.
  void Complete(T result) { Finish(TaskStatus::RanToCompletion, std::move(result), {}); }
  void Fault(std::string error) { Finish(TaskStatus::Faulted, T{}, std::move(error)); }
  void Cancel() { Finish(TaskStatus::Canceled, T{}, {}); }
  // Completes after `seconds` of real time, on the main thread.
  void CompleteAfter(double seconds, std::function<void(Task<T>&)> how) {
    Task self = *this;
    engine::Timers::After(static_cast<float>(seconds), [self, how]() mutable { how(self); });
  }

 private:
  struct State {
    TaskStatus status = TaskStatus::Running;
    T result{};
    std::string error;
    std::vector<std::function<void(Task<T>)>> continuations;
  };
  void Finish(TaskStatus status, T result, std::string error) {
    if (IsCompleted()) return;
    state_->status = status;
    state_->result = std::move(result);
    state_->error = std::move(error);
    auto pending = std::move(state_->continuations);
    state_->continuations.clear();
    Task self = *this;
    for (auto& fn : pending) engine::Timers::After(0.0f, [self, fn] { fn(self); });
  }
  std::shared_ptr<State> state_;
};

struct Unit {};

}  // namespace Firebase

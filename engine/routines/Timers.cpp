/*
 * Runs one-shot callbacks after a delay on real or scaled time, optionally bound to an owner
 * object. Timers::After appends an entry to a process-wide list, and RunTimers, called in the
 * routine phase, runs the due ones by ascending due time. Finished and cancelled timers are only
 * marked done; Compact erases them when no run is in progress.
 */
#include "engine/routines/Timers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"

namespace engine {

namespace {

constexpr double kDueSlack = 1e-5;

struct Timer {
  uint64_t id = 0;
  std::function<void()> fn;
  double due = 0;
  bool realtime = true;
  // Tells a timer that never had an owner from one whose owner is gone; only the latter is
  // dropped.
  bool hasOwner = false;
  Ref<Object> owner;
  int64_t frame = 0;
  bool done = false;
};

struct TimerList {
  std::vector<Timer> list;
  uint64_t nextId = 1;
  int busy = 0;
};

TimerList& T() {
  static TimerList* t = new TimerList();
  return *t;
}

double Now(bool realtime) { return realtime ? Time::realtimeSinceStartup : static_cast<double>(Time::time); }

void Compact() {
  auto& t = T();
  if (t.busy > 0) return;
  t.list.erase(std::remove_if(t.list.begin(), t.list.end(), [](const Timer& x) { return x.done; }), t.list.end());
}


}  // namespace

TimerHandle Timers::After(float seconds, std::function<void()> fn, bool realtime) {
  if (!fn) return {};
  detail::EnsureRoutineSystems();
  auto& t = T();
  Timer x;
  x.id = t.nextId++;
  x.fn = std::move(fn);
  x.realtime = realtime;
  x.due = Now(realtime) + std::max(0.0f, seconds);
  x.frame = Time::frameCount;
  t.list.push_back(std::move(x));
  return TimerHandle(t.list.back().id);
}

TimerHandle Timers::After(Object* owner, float seconds, std::function<void()> fn, bool realtime) {
  TimerHandle h = After(seconds, std::move(fn), realtime);
  // The other overload has just appended this timer, so back() is the right entry; with an empty
  // callback nothing was added.
  if (h) {
    T().list.back().hasOwner = true;
    T().list.back().owner = Ref<Object>(owner);
  }
  return h;
}

void Timers::Cancel(TimerHandle h) {
  if (!h) return;
  for (auto& x : T().list)
    if (x.id == h.id()) x.done = true;
  Compact();
}

bool Timers::IsPending(TimerHandle h) {
  if (!h) return false;
  for (auto& x : T().list)
    if (x.id == h.id()) return !x.done && !(x.hasOwner && !x.owner.object());
  return false;
}

int Timers::PendingCount() {
  int n = 0;
  for (auto& x : T().list)
    if (!x.done && !(x.hasOwner && !x.owner.object())) ++n;
  return n;
}

namespace detail {

void RunTimers() {
  auto& t = T();
  if (t.list.empty()) return;
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& x : t.list) {
    if (x.done) continue;
    if (x.hasOwner && !x.owner.object()) {
      x.done = true;
      continue;
    }
    if (x.frame < Time::frameCount && Now(x.realtime) + kDueSlack >= x.due) due.emplace_back(x.due, x.id);
  }
  // Due times of both clocks are sorted together as plain numbers; ties run in the order the
  // timers were created.
  std::sort(due.begin(), due.end());
  ++t.busy;
  for (auto& d : due) {
    std::function<void()> fn;
    for (auto& x : t.list)
      if (x.id == d.second && !x.done) {
        // The callback is moved out and run from a local, because it may add timers and make the
        // list reallocate. The owner is tested again since an earlier callback may have destroyed
        // it; fn then stays empty and is skipped.
        if (!(x.hasOwner && !x.owner.object())) fn = std::move(x.fn);
        x.done = true;
        break;
      }
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Timer callback threw: ") + e.what());
    } catch (...) {
      Log::Error("Timer callback threw");
    }
  }
  --t.busy;
  Compact();
}

void ClearTimers() {
  for (auto& x : T().list) x.done = true;
  Compact();
}

}  // namespace detail

}  // namespace engine

#include "engine/routines/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Scheduler.h"

namespace engine {

namespace detail {

// Deadlines are met a hair early so that frame times that add up to the wait in exact
// arithmetic never cost an extra frame through float rounding.
constexpr double kDeadlineSlack = 1e-5;

struct RoutineState {
  uint64_t id = 0;
  Ref<Component> owner;
  uint32_t deactivations = 0;
  Routine::handle_type root;
  coro::coroutine_handle<> current;  // innermost running coroutine (root or an awaited child)
  RoutineWait wait;
  int64_t waitFrame = 0;  // frame in which it suspended: never resumed in that frame
  std::shared_ptr<void> keepAlive;
  int running = 0;        // > 0 while its body executes (resumes can nest through StartRoutine)
  bool ended = false;     // finished, failed or stopped; frames are gone or go at the next chance
};

namespace {

// Running routines by id. Ids only grow, so appending keeps the list sorted; it is short.
class RoutineIndex {
 public:
  void Add(uint64_t id, RoutineState* s) { items_.push_back({id, s}); }
  RoutineState* Find(uint64_t id) const {
    auto it = Lower(id);
    return it != items_.end() && it->first == id ? it->second : nullptr;
  }
  void Remove(uint64_t id) {
    auto it = Lower(id);
    if (it != items_.end() && it->first == id) items_.erase(it);
  }

 private:
  using Item = std::pair<uint64_t, RoutineState*>;
  std::vector<Item>::const_iterator Lower(uint64_t id) const {
    return std::lower_bound(items_.begin(), items_.end(), id, [](const Item& a, uint64_t v) { return a.first < v; });
  }
  std::vector<Item> items_;
};

struct RoutineScheduler {
  std::vector<std::unique_ptr<RoutineState>> list;
  std::vector<std::unique_ptr<RoutineState>> spare;  // ended states, cleared, for the next start
  RoutineIndex byId;
  uint64_t nextId = 1;
  int busy = 0;  // > 0 while a pass or a stop loop walks the list: compaction waits
};

RoutineScheduler& S() {
  static RoutineScheduler* s = new RoutineScheduler();  // lives for the process
  return *s;
}

struct Busy {
  Busy() { ++S().busy; }
  ~Busy() { --S().busy; }
};

void DestroyFrames(RoutineState* s) {
  s->ended = true;
  S().byId.Remove(s->id);
  auto root = std::exchange(s->root, {});
  s->current = {};
  s->wait = {};
  auto keep = std::move(s->keepAlive);
  // Destroying the root frame destroys awaited children too (they live in its awaiters).
  // Destructors of locals may start or stop routines; the state is already marked ended.
  if (root) root.destroy();
  keep.reset();
}

void Stop(RoutineState* s) {
  if (!s->root && s->ended) return;
  s->ended = true;
  S().byId.Remove(s->id);
  if (s->running > 0) return;  // its body is on the stack: destroyed once it suspends
  DestroyFrames(s);
}

void Resume(RoutineState* s) {
  ++s->running;
  s->current.resume();
  --s->running;
  if (s->ended && s->running == 0) DestroyFrames(s);
}

bool Ready(RoutineState* s) {
  if (Time::frameCount <= s->waitFrame) return false;
  const RoutineWait& w = s->wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::ScaledTime: return ScaledNow() + kDeadlineSlack >= w.until;
    case RoutineWait::Kind::RealTime: return RealNow() + kDeadlineSlack >= w.until;
    case RoutineWait::Kind::Routine: return !IsRunning(w.routineId);
    case RoutineWait::Kind::Condition: return !w.ready || w.ready();
  }
  return true;
}

void Compact() {
  if (S().busy > 0) return;
  auto& sch = S();
  auto& l = sch.list;
  size_t kept = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i]->ended && !l[i]->root) {
      *l[i] = RoutineState{};
      sch.spare.push_back(std::move(l[i]));
    } else {
      if (kept != i) l[kept] = std::move(l[i]);
      ++kept;
    }
  }
  l.resize(kept);
}

}  // namespace

void Suspend(RoutineState* s, RoutineWait&& w) {
  s->wait = std::move(w);
  s->waitFrame = Time::frameCount;
}

void SetCurrent(RoutineState* s, coro::coroutine_handle<> h) { s->current = h; }

void RootFinished(RoutineState* s, std::exception_ptr error) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Routine ended by an exception: ") + e.what(), s->owner.get());
    } catch (...) {
      Log::Error("Routine ended by an exception", s->owner.get());
    }
  }
  s->ended = true;
  S().byId.Remove(s->id);
}

double ScaledNow() { return static_cast<double>(Time::time); }
double RealNow() { return Time::realtimeSinceStartup; }

namespace {
// Ended, or due to end at the next check because its owner went away.
bool Over(const RoutineState* s) {
  if (s->ended) return true;
  const Component* c = s->owner.get();
  return !c || c->deactivationCount() != s->deactivations;
}
}  // namespace

bool IsRunning(uint64_t id) {
  const RoutineState* s = S().byId.Find(id);
  return s && !Over(s);
}

namespace {
// Stops a routine whose owner went away; true when the routine is over.
bool EndIfOver(RoutineState* s) {
  if (!Over(s)) return false;
  if (!s->ended) Stop(s);
  return true;
}
}  // namespace

void RunRoutines() {
  auto& sch = S();
  {
    Busy busy;
    // Index loop: routines started during the pass are appended and are not due before the next frame.
    for (size_t i = 0; i < sch.list.size(); ++i) {
      RoutineState* s = sch.list[i].get();
      if (EndIfOver(s)) continue;
      bool ready;
      try {
        ready = Ready(s);
      } catch (const std::exception& e) {
        Log::Error(std::string("Routine wait condition threw: ") + e.what(), s->owner.get());
        Stop(s);
        continue;
      } catch (...) {
        Log::Error("Routine wait condition threw", s->owner.get());
        Stop(s);
        continue;
      }
      if (ready) Resume(s);
    }
  }
  Compact();
}

void StopRoutinesOfDeadOwners() {
  auto& sch = S();
  {
    Busy busy;
    for (size_t i = 0; i < sch.list.size(); ++i) {
      EndIfOver(sch.list[i].get());
    }
  }
  Compact();
}

void ClearRoutines() {
  auto& sch = S();
  {
    Busy busy;
    for (size_t i = 0; i < sch.list.size(); ++i) Stop(sch.list[i].get());
  }
  Compact();
}

}  // namespace detail

RoutineHandle StartRoutineKept(Component* owner, Routine routine, std::shared_ptr<void> keepAlive) {
  detail::EnsureRoutineSystems();
  if (!routine.valid()) return {};
  if (!owner) {
    Log::Warning("A routine needs a component to run on");
    return {};
  }
  SceneObject* go = owner->sceneObject();
  if (!go || !go->activeInHierarchy()) {
    Log::Warning("Routine could not be started because the scene object '" + owner->name() + "' is inactive", owner);
    return {};
  }
  auto& sch = detail::S();
  std::unique_ptr<detail::RoutineState> st;
  if (!sch.spare.empty()) {
    st = std::move(sch.spare.back());
    sch.spare.pop_back();
  } else {
    st = std::make_unique<detail::RoutineState>();
  }
  detail::RoutineState* s = st.get();
  s->id = sch.nextId++;
  s->owner = Ref<Component>(owner);
  s->deactivations = owner->deactivationCount();
  s->root = routine.release();
  s->root.promise().state = s;
  s->current = s->root;
  s->waitFrame = Time::frameCount;
  s->keepAlive = std::move(keepAlive);
  sch.list.push_back(std::move(st));
  sch.byId.Add(s->id, s);
  RoutineHandle h(s->id);
  {
    detail::Busy busy;
    detail::Resume(s);
  }
  detail::Compact();
  return h;
}

RoutineHandle StartRoutine(Component* owner, Routine routine) { return StartRoutineKept(owner, std::move(routine), nullptr); }

void StopRoutine(RoutineHandle h) {
  if (!h) return;
  detail::RoutineState* s = detail::S().byId.Find(h.id());
  if (!s) return;
  {
    detail::Busy busy;
    detail::Stop(s);
  }
  detail::Compact();
}

void StopAllRoutines(Component* owner) {
  if (!owner) return;
  auto& sch = detail::S();
  Handle oh = owner->handle();
  {
    detail::Busy busy;
    for (size_t i = 0; i < sch.list.size(); ++i) {
      detail::RoutineState* s = sch.list[i].get();
      if (!s->ended && s->owner.handle() == oh) detail::Stop(s);
    }
  }
  detail::Compact();
}

int RunningRoutineCount(const Component* owner) {
  int n = 0;
  for (auto& s : detail::S().list) {
    if (detail::Over(s.get())) continue;
    if (owner && s->owner.handle() != owner->handle()) continue;
    ++n;
  }
  return n;
}

}  // namespace engine

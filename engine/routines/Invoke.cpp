/*
 * Keeps one process-wide list of pending calls by method name. Schedule resolves the method and
 * appends an entry; RunDelayedCalls, driven by the routine phase, collects the due entries, sorts
 * them and invokes each on its component. Cancelling only marks an entry, and Compact erases
 * marked ones once no run is in progress. A called method may schedule or cancel, so the run
 * refers to entries by sequence number and not by pointer.
 */
#include "engine/routines/Invoke.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"

namespace engine {

namespace {

constexpr float kDueSlack = 1e-5f;  // see the routine deadlines: rounding never costs a frame

struct PendingCall {
  uint64_t seq = 0;
  Ref<Component> target;
  std::string name;
  const MethodInfo* method = nullptr;
  float due = 0;
  float period = 0;  // > 0: repeating
  int64_t frame = 0;  // scheduled in this frame: not due before the next
  bool cancelled = false;
};

struct Calls {
  std::vector<PendingCall> list;
  uint64_t nextSeq = 1;
  int busy = 0;
};

Calls& C() {
  // Never deleted, so the list can still be used while other statics are destroyed at exit.
  static Calls* c = new Calls();
  return *c;
}

void Compact() {
  auto& c = C();
  if (c.busy > 0) return;
  c.list.erase(std::remove_if(c.list.begin(), c.list.end(), [](const PendingCall& p) { return p.cancelled; }),
               c.list.end());
}

const MethodInfo* FindCallable(Component* c, const std::string& name, const char* what) {
  if (!c) {
    Log::Warning(std::string(what) + ": no component to call '" + name + "' on");
    return nullptr;
  }
  const MethodInfo* m = c->GetClass().FindMethod(name);
  // RunDelayedCalls passes an empty Arg, so a method that expects an argument is turned down here.
  if (!m || m->arg != ArgKind::None) {
    Log::Warning(std::string(what) + ": " + c->GetClass().fullName + " has no method '" + name +
                     "' without arguments; nothing scheduled",
                 c);
    return nullptr;
  }
  return m;
}

bool Schedule(Component* c, const std::string& name, float delay, float period, const char* what) {
  detail::EnsureRoutineSystems();
  const MethodInfo* m = FindCallable(c, name, what);
  if (!m) return false;
  auto& calls = C();
  PendingCall p;
  p.seq = calls.nextSeq++;
  p.target = Ref<Component>(c);
  p.name = name;
  p.method = m;
  // A negative delay counts as 0, and so does NaN, because max keeps its first argument when the
  // comparison is false.
  p.due = Time::time + std::max(0.0f, delay);
  p.period = period;
  p.frame = Time::frameCount;
  calls.list.push_back(std::move(p));
  return true;
}

}  // namespace

bool Invoke(Component* c, const std::string& methodName, float seconds) {
  return Schedule(c, methodName, seconds, 0, "Invoke");
}

bool InvokeRepeating(Component* c, const std::string& methodName, float firstDelay, float period) {
  // Negated so that a NaN period is refused as well.
  if (!(period > 0)) {
    Log::Warning("InvokeRepeating: the period of '" + methodName + "' must be above 0; nothing scheduled", c);
    return false;
  }
  return Schedule(c, methodName, firstDelay, period, "InvokeRepeating");
}

void CancelInvoke(Component* c, const std::string& methodName) {
  if (!c) return;
  for (auto& p : C().list)
    if (!p.cancelled && p.target.handle() == c->handle() && p.name == methodName) p.cancelled = true;
  Compact();
}

void CancelInvoke(Component* c) {
  if (!c) return;
  for (auto& p : C().list)
    if (!p.cancelled && p.target.handle() == c->handle()) p.cancelled = true;
  Compact();
}

bool IsInvoking(const Component* c, const std::string& methodName) {
  if (!c) return false;
  for (auto& p : C().list)
    if (!p.cancelled && p.target.handle() == c->handle() && p.name == methodName && p.target) return true;
  return false;
}

bool IsInvoking(const Component* c) {
  if (!c) return false;
  for (auto& p : C().list)
    if (!p.cancelled && p.target.handle() == c->handle() && p.target) return true;
  return false;
}

namespace detail {

void RunDelayedCalls() {
  auto& calls = C();
  if (calls.list.empty()) return;
  // Collect what is due now, in due order; calls scheduled while these run wait for a later frame.
  std::vector<std::pair<float, uint64_t>> due;
  for (auto& p : calls.list) {
    if (p.cancelled) continue;
    if (!p.target) {
      p.cancelled = true;  // component destroyed
      continue;
    }
    if (p.frame < Time::frameCount && Time::time + kDueSlack >= p.due) due.emplace_back(p.due, p.seq);
  }
  // Equal due times fall back to the sequence number, so those calls run in the order they were
  // scheduled.
  std::sort(due.begin(), due.end());
  ++calls.busy;
  for (auto& d : due) {
    // Look the entry up again: earlier calls may have cancelled it or grown the list.
    PendingCall* p = nullptr;
    for (auto& q : calls.list)
      if (q.seq == d.second) {
        p = &q;
        break;
      }
    if (!p || p->cancelled) continue;
    Component* c = p->target.get();
    if (!c) {
      p->cancelled = true;
      continue;
    }
    const MethodInfo* m = p->method;
    // Copied because the invoked method may grow the list, after which p would dangle.
    std::string name = p->name;
    // The entry is settled before the call, so p is not needed afterwards and a method can cancel
    // its own repeats. With period 0.1 and due 1.0, a run at 1.02 sets 1.1 and keeps the rhythm; a
    // run at 1.35 finds 1.1 already past and sets 1.45.
    if (p->period > 0) {
      p->due += p->period;
      if (p->due <= Time::time) p->due = Time::time + p->period;  // skip missed repeats
      p->frame = Time::frameCount;
    } else {
      p->cancelled = true;
    }
    // An exception must not leave this loop: the remaining due calls would be held up, and busy
    // would stay above 0, so Compact would never erase again.
    try {
      m->invoke(c, Arg{});
    } catch (const std::exception& e) {
      Log::Error("Delayed call '" + name + "' threw: " + e.what(), c);
    } catch (...) {
      Log::Error("Delayed call '" + name + "' threw", c);
    }
  }
  --calls.busy;
  Compact();
}

void DropDelayedCallsOfDeadTargets() {
  for (auto& p : C().list)
    if (!p.target) p.cancelled = true;
  Compact();
}

void ClearDelayedCalls() {
  for (auto& p : C().list) p.cancelled = true;
  Compact();
}

}  // namespace detail

}  // namespace engine

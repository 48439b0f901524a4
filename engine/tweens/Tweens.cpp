/*
 * Keeps the process's tweens in one list and steps them in order once per frame in the World's
 * tween phase. Each factory wraps what it animates in a driver and gives it to Add, which returns
 * a handle holding only an id; later calls on that handle look the id up and do nothing once the
 * tween has ended. A step spends the delay, lets the driver capture its start values once,
 * advances the time and has the driver write the eased value. Ending a tween only flags it and
 * drops its id; Compact later clears it and keeps its memory for reuse, but not while a pass over
 * the list is running.
 */
#include "engine/tweens/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tweens/TweenDrivers.h"

namespace engine {

namespace {

// Loop ends are met a hair early so that frame times adding up to the duration in exact
// arithmetic never cost an extra frame through float rounding.
constexpr float kEndSlack = 1e-5f;

// Compact resets an ended tween by assigning a fresh TweenData, and Add fills in only some of the
// fields. The defaults here are therefore also the starting state of a reused tween, so a new
// field needs a default that suits a new tween.
struct TweenData {
  // Ids start at 1, so 0 matches no tween; an empty handle carries 0.
  uint64_t id = 0;
  Handle target;
  bool hasTarget = false;
  // The object the driver writes (a transform tween's transform). SetTarget may file the tween
  // under another object, but it must still end when this one goes.
  Handle written;
  // Set once in Add. SetTarget leaves it and the handle above alone, which is how a refiled tween
  // still notices that its own object has gone.
  bool writes = false;
  std::unique_ptr<detail::TweenDriver> driver;  // null for delayed calls
  float duration = 0;
  // The first is the delay as set, the second what is still to wait; Restart refills the second
  // from the first.
  float delay = 0, delayLeft = 0;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot, period = 0;
  // Read only while the ease is Custom. Choosing another ease later leaves the curve here unused.
  std::shared_ptr<const AnimationCurve> curve;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false, unscaled = false;
  std::function<void()> onComplete, onUpdate;
  // Seconds into the current loop, without the delay.
  float position = 0;
  int completedLoops = 0;
  // A step in this frame adds no time. Restart stamps it again for the same reason.
  int64_t createdFrame = 0;
  bool started = false, paused = false, ended = false;

  // A tween with neither a target nor a written object, such as a plain delayed call, is never
  // gone.
  bool TargetGone() const {
    return (hasTarget && !Object::Resolve(target)) || (writes && !Object::Resolve(written));
  }
};

struct Manager {
  std::vector<std::unique_ptr<TweenData>> list;
  std::vector<std::unique_ptr<TweenData>> spare;  // ended tweens, cleared, for the next one
  // Tweens not ended, by id; ids only grow, so appending keeps it sorted.
  std::vector<std::pair<uint64_t, TweenData*>> byId;
  // Never handed out twice, so an old handle cannot reach a newer tween that reuses the same
  // TweenData.
  uint64_t nextId = 1;
  int busy = 0;
};

Manager& M() {
  static Manager* m = new Manager();  // lives for the process
  return *m;
}

// While one of these lives, Compact returns at once, so the indices and pointers held by the
// running loop stay valid even if a callback kills tweens. It is a count, not a flag, because
// passes nest: a Tweens::Kill called from a callback during Update raises it to 2 and drops it to
// 1, and the list stays as it is until Update's own scope closes.
struct Busy {
  Busy() { ++M().busy; }
  ~Busy() { --M().busy; }
};

// Closes the gaps while keeping creation order, which is also the update order. With A, B (ended),
// C: A stays, B goes to the spares, C moves into slot 1 and the list shrinks to 2.
void Compact() {
  auto& m = M();
  if (m.busy > 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < m.list.size(); ++i) {
    if (m.list[i]->ended) {
      *m.list[i] = TweenData{};  // its driver and callbacks go now, as when it was deleted
      m.spare.push_back(std::move(m.list[i]));
    } else {
      if (kept != i) m.list[kept] = std::move(m.list[i]);
      ++kept;
    }
  }
  m.list.resize(kept);
}

// The first entry whose id is not below the given one, which may be the end or a different id, so
// callers compare before using it.
std::vector<std::pair<uint64_t, TweenData*>>::iterator Lower(uint64_t id) {
  auto& v = M().byId;
  return std::lower_bound(v.begin(), v.end(), id, [](const auto& a, uint64_t x) { return a.first < x; });
}

// Null for an ended tween too, even while its data is still in the list, because End takes the id
// out of the index.
TweenData* Find(uint64_t id) {
  auto it = Lower(id);
  return it != M().byId.end() && it->first == id ? it->second : nullptr;
}

// Runs no callbacks and frees nothing, so the caller may go on using the pointer until Compact
// runs. Calling it twice is harmless: the second time the id is no longer found. ClearAll relies
// on that.
void End(TweenData* t) {
  t->ended = true;
  auto it = Lower(t->id);
  if (it != M().byId.end() && it->first == t->id) M().byId.erase(it);
}

// An exception is logged and goes no further, so one failing callback does not stop the tweens
// after it from being stepped.
void Call(const std::function<void()>& fn, const char* what, const TweenData* t) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    // The target is looked up only now, since the callback may have destroyed it.
    Log::Error(std::string("Tween ") + what + " callback threw: " + e.what(), t->hasTarget ? Object::Resolve(t->target) : nullptr);
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " callback threw", t->hasTarget ? Object::Resolve(t->target) : nullptr);
  }
}

float Eased(const TweenData* t, float p) {
  if (t->curve && (t->ease == Ease::Custom)) {
    const AnimationCurve& c = *t->curve;
    float t0 = c.startTime(), t1 = c.endTime();
    // Maps progress onto the curve's own time span: with keys from 0.5 to 2.5, p = 0.25 is read at
    // 0.5 + 2 * 0.25 = 1.0.
    return c.Evaluate(t0 + (t1 - t0) * Clamp01(p));
  }
  return EvaluateEase(t->ease, p, t->overshoot, t->period);
}

void Begin(TweenData* t) {
  if (t->started) return;
  // Set before the driver runs, so that a getter which completes its own tween does not make the
  // driver start a second time.
  t->started = true;
  if (t->driver) t->driver->Start(t->relative);
}

// Writes the value at progress p (0..1) of loop `loop`.
void ApplyAt(TweenData* t, float p, int loop) {
  if (!t->driver) return;
  // Flipped before easing, so an odd loop retraces the same curve: p = 0.25 of loop 1 gives
  // exactly the value of p = 0.75 of loop 0.
  if (t->loopType == LoopType::Yoyo && (loop % 2) == 1) p = 1 - p;
  t->driver->Apply(Eased(t, p), loop, t->loopType == LoopType::Incremental);
}

// The zero-based loop in which the tween ends. Loops = 4 gives 3, so a Yoyo tween with an even
// count flips its final p = 1 to 0 and ends on the start value. An endless tween ends in the loop
// it is in.
int LastLoop(const TweenData* t) { return t->loops < 0 ? t->completedLoops : std::max(0, t->loops - 1); }

void Finish(TweenData* t) {
  // The end value, then the callbacks; the tween is already gone for anything they ask.
  End(t);
  // Must come before the count below changes, since LastLoop reads completedLoops for endless
  // tweens: with 2 loops done, loop 2 is written and the count then becomes 3.
  ApplyAt(t, 1, LastLoop(t));
  t->completedLoops = t->loops < 0 ? t->completedLoops + 1 : t->loops;
  t->position = t->duration;
  Call(t->onUpdate, "update", t);
  Call(t->onComplete, "completion", t);
}

// Asking for completion has no effect when the target is gone: nothing is written and no callback
// runs.
void KillTween(TweenData* t, bool complete) {
  if (t->ended) return;
  if (t->TargetGone()) {
    End(t);
    return;
  }
  if (!complete) {
    End(t);
    return;
  }
  // A tween completed during its delay or before its first step has captured nothing yet. Without
  // this the driver would write from unset start and end values.
  Begin(t);
  Finish(t);
}

// Advances one tween by this frame's time. At most one value is written and one update callback
// made per step, however many loops the frame spans.
void Step(TweenData* t) {
  if (t->ended || t->paused) return;
  if (t->TargetGone()) {
    End(t);  // silently: the object is gone, so nothing may touch it
    return;
  }
  float dt = 0;
  // In its creation frame dt stays 0, so a tween without a delay still starts and writes its start
  // value, and one of zero duration already finishes.
  if (t->createdFrame != Time::frameCount) dt = t->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
  // A negative frame time would lengthen the delay and run the position backwards.
  if (dt < 0) dt = 0;
  if (t->delayLeft > 0) {
    if (dt + kEndSlack < t->delayLeft) {
      t->delayLeft -= dt;
      return;
    }
    // What is left of the frame after the delay goes to the tween: with 0.03 s to wait and a 0.05
    // s frame, it starts 0.02 s in. The max covers a delay that was ended early by the slack.
    dt = std::max(0.0f, dt - t->delayLeft);
    t->delayLeft = 0;
  }
  Begin(t);
  if (t->ended || t->TargetGone()) return;  // a driver start may have ended it
  t->position += dt;
  // Handled apart because the code below divides by the duration. A finite tween finishes at once
  // whatever its loop count; an endless one passes one loop per step, so with Yoyo it alternates
  // between end and start value.
  if (t->duration <= 0) {
    if (t->loops >= 0) {
      Finish(t);
      return;
    }
    ApplyAt(t, 1, t->completedLoops);
    ++t->completedLoops;
    Call(t->onUpdate, "update", t);
    return;
  }
  if (t->position + kEndSlack >= t->duration) {
    // Whole loops passed in this step (more than one after a long frame).
    double whole = std::floor((static_cast<double>(t->position) + kEndSlack) / t->duration);
    // With a duration of 0.5 and a position of 1.2, two whole loops have passed. If one of 3 loops
    // was already done, 1 + 2 reaches 3 and the tween finishes; otherwise the count rises by 2 and
    // the position becomes 0.2. The ends of skipped loops are not written.
    if (t->loops >= 0 && t->completedLoops + whole >= t->loops) {
      Finish(t);
      return;
    }
    t->completedLoops += static_cast<int>(whole);
    t->position = static_cast<float>(t->position - whole * t->duration);
  }
  // The slack can count a loop as done slightly early: position 0.499995 of 0.5 gives one whole
  // loop and leaves -0.000005.
  if (t->position < 0) t->position = 0;
  ApplyAt(t, t->position / t->duration, t->completedLoops);
  Call(t->onUpdate, "update", t);
}

void Update() {
  auto& m = M();
  if (m.list.empty()) return;
  {
    Busy busy;
    // Tweens made by callbacks during the pass are appended and take their first step now.
    for (size_t i = 0; i < m.list.size(); ++i) Step(m.list[i].get());
  }
  // After the inner scope, because Compact does nothing while Busy is alive.
  Compact();
}

// Ends everything without callbacks and, unlike KillAll, without looking at any target.
void ClearAll() {
  auto& m = M();
  for (auto& t : m.list) End(t.get());
  Compact();
}

void EnsureSystems() {
  // The initialiser of a function-local static runs once, so Add can call this every time. Add has
  // to, because a tween may be made by another file's static initialiser before kRegistered below
  // is set.
  static const bool registered = [] {
    World& w = World::Get();
    w.AddSystem(Phase::Tweens, [] { Update(); });
    w.AddSceneUnloadHook([] { Tweens::KillAll(false); });
    w.AddResetHook([] { ClearAll(); });
    return true;
  }();
  (void)registered;
}

// Registered before the first frame, so no system list grows while the frame loop walks it.
[[maybe_unused]] const bool kRegistered = (EnsureSystems(), true);

// The empty handle lets callers chain setters as usual; each one finds no tween and does nothing.
TweenHandle Missing(const char* what) {
  Log::Warning(std::string("Tweens::") + what + ": no transform to tween");
  return {};
}

}  // namespace

// ------------------------------------------------------------------ handle

bool TweenHandle::IsActive() const {
  TweenData* t = Find(id_);
  return t && !t->ended && !t->TargetGone();
}

bool TweenHandle::IsPlaying() const {
  TweenData* t = Find(id_);
  return t && !t->ended && !t->paused && !t->TargetGone();
}

void TweenHandle::Kill(bool complete) {
  TweenData* t = Find(id_);
  if (!t) return;
  KillTween(t, complete);
  Compact();
}

void TweenHandle::Pause() {
  if (TweenData* t = Find(id_)) t->paused = true;
}

void TweenHandle::Play() {
  if (TweenData* t = Find(id_)) t->paused = false;
}

// Replays a tween that has not ended; an ended one cannot be revived. The driver is not started
// again, so the start and end captured the first time are kept even if the object has since been
// moved.
void TweenHandle::Restart() {
  TweenData* t = Find(id_);
  if (!t || t->TargetGone()) return;
  t->paused = false;
  t->position = 0;
  t->completedLoops = 0;
  t->delayLeft = t->delay;
  t->createdFrame = Time::frameCount;
  // Puts the start value back at once, without an update callback and without waiting out the
  // delay. A tween that never started has no captured value to write.
  if (t->started) ApplyAt(t, 0, 0);
}

float TweenHandle::Duration() const {
  TweenData* t = Find(id_);
  return t ? t->duration : 0;
}

// Also 0 inside OnComplete and the last OnUpdate, since Finish drops the id before calling them.
// The other getters and the setters find nothing there either.
float TweenHandle::Elapsed() const {
  TweenData* t = Find(id_);
  return t ? t->position : 0;
}

int TweenHandle::CompletedLoops() const {
  TweenData* t = Find(id_);
  return t ? t->completedLoops : 0;
}

Object* TweenHandle::target() const {
  TweenData* t = Find(id_);
  return t && t->hasTarget ? Object::Resolve(t->target) : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenData* t = Find(id_)) {
    t->ease = ease == Ease::Unset ? kDefaultEase : ease;
    // Cleared along with the period, so that parameters from an earlier SetEase do not carry over
    // to the new ease.
    t->overshoot = kDefaultOvershoot;
    t->period = 0;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
  if (TweenData* t = Find(id_)) {
    t->ease = ease == Ease::Unset ? kDefaultEase : ease;
    t->overshoot = overshoot;
    t->period = 0;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
  if (TweenData* t = Find(id_)) {
    t->ease = ease == Ease::Unset ? kDefaultEase : ease;
    // Amplitude and overshoot share one field; EvaluateEase receives whichever was set last.
    t->overshoot = amplitude;
    t->period = period;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  if (TweenData* t = Find(id_)) {
    // Refused because Eased maps progress between the curve's first and last key times.
    if (curve.empty()) {
      Log::Warning("Tween: an empty ease curve; keeping the ease it had");
    } else {
      // The tween holds its own copy, so the caller's curve need not outlive it.
      t->curve = std::make_shared<AnimationCurve>(curve);
      t->ease = Ease::Custom;
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenData* t = Find(id_)) {
    // Any negative count becomes -1 (endless) and 0 becomes 1. The count may change while running:
    // set to 2 after 5 loops, the tween finishes at the end of the current loop.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  TweenData* t = Find(id_);
  // Ignored once started, because the driver has already worked out its end value.
  if (t && !t->started) t->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  TweenData* t = Find(id_);
  // Ignored once started. Before that, a new delay replaces the old one in full, including any
  // part already waited.
  if (t && !t->started) {
    t->delay = std::max(0.0f, seconds);
    t->delayLeft = t->delay;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (TweenData* t = Find(id_)) t->unscaled = unscaled;
  return *this;
}

// Changes what Kill, IsTweening and target() go by, and whose end also ends the tween. With null,
// Kill by target no longer finds it.
TweenHandle& TweenHandle::SetTarget(Object* target) {
  if (TweenData* t = Find(id_)) {
    t->hasTarget = target != nullptr;
    t->target = target ? target->handle() : Handle{};
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (TweenData* t = Find(id_)) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (TweenData* t = Find(id_)) t->onUpdate = std::move(fn);
  return *this;
}

// ------------------------------------------------------------------ manager

TweenHandle Tweens::Add(Object* target, std::unique_ptr<detail::TweenDriver> driver, float duration) {
  EnsureSystems();
  auto& m = M();
  std::unique_ptr<TweenData> t;
  if (!m.spare.empty()) {
    // Compact has already reset it to the defaults, so only the fields set below differ from a new
    // one.
    t = std::move(m.spare.back());
    m.spare.pop_back();
  } else {
    t = std::make_unique<TweenData>();
  }
  t->id = m.nextId++;
  t->hasTarget = target != nullptr;
  t->target = target ? target->handle() : Handle{};
  // The object given at creation counts as the one written, also for tweens made through To.
  t->writes = t->hasTarget;
  t->written = t->target;
  t->driver = std::move(driver);
  // NaN or infinity becomes 0, so such a tween finishes on its first step instead of never ending.
  t->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  t->createdFrame = Time::frameCount;
  // Taken while t still owns the data; the move into the list below leaves t empty.
  TweenHandle h(t->id);
  m.byId.push_back({t->id, t.get()});
  m.list.push_back(std::move(t));
  return h;
}

// Goes by the filed target, not the written object: a transform tween moved to another target by
// SetTarget is not ended by its transform here. Tweens that a completion callback has already
// ended are skipped and not counted.
int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto& m = M();
  Handle h = target->handle();
  int n = 0;
  {
    Busy busy;
    size_t count = m.list.size();  // not the tweens its completion callbacks make
    for (size_t i = 0; i < count; ++i) {
      TweenData* t = m.list[i].get();
      if (t->ended || !t->hasTarget || t->target != h) continue;
      KillTween(t, complete);
      ++n;
    }
  }
  Compact();
  return n;
}

int Tweens::KillAll(bool complete) {
  auto& m = M();
  int n = 0;
  {
    Busy busy;
    // Fixed before the loop, so tweens made by completion callbacks are appended beyond it and
    // survive.
    size_t count = m.list.size();
    for (size_t i = 0; i < count; ++i) {
      TweenData* t = m.list[i].get();
      if (t->ended) continue;
      KillTween(t, complete);
      ++n;
    }
  }
  Compact();
  return n;
}

// True for paused tweens and those still waiting out their delay as well.
bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  Handle h = target->handle();
  for (auto& t : M().list)
    if (!t->ended && t->hasTarget && t->target == h) return true;
  return false;
}

// Counts paused and delayed tweens and delayed calls, but leaves out those whose object is gone
// and which no step has ended yet.
int Tweens::ActiveCount() {
  int n = 0;
  for (auto& t : M().list)
    if (!t->ended && !t->TargetGone()) ++n;
  return n;
}

TweenHandle Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return Add(nullptr, std::make_unique<detail::VirtualDriver>(from, to, std::move(onUpdate)), duration);
}

// The wait is the duration of a tween without a driver, not a delay, so fn runs from Finish like
// any completion callback. With 0 seconds or less it is called on the first step.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  TweenHandle h = Add(nullptr, nullptr, seconds);
  return h.SetEase(Ease::Linear).SetUnscaled(unscaled).OnComplete(std::move(fn));
}

// ------------------------------------------------------------------ transform shortcuts

namespace {
// The getter and setter capture the raw transform pointer. That holds because the transform is
// passed as the target too, so the tween is checked against it before the driver is used. T
// decides what is animated: a Vec3 or a single float.
template <class G, class S, class T>
TweenHandle TransformTween(Transform* t, const char* what, T end, float duration, G get, S set) {
  if (!t) return Missing(what);
  return Tweens::To(t, std::move(get), std::move(set), end, duration);
}
}  // namespace

TweenHandle Tweens::Move(Transform* t, Vec3 end, float d) {
  return TransformTween(t, "Move", end, d, [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); });
}
// The setter reads the whole position again on each write and replaces only x, so MoveX and MoveY
// can run together on one transform. The other single-axis tweens work the same way.
TweenHandle Tweens::MoveX(Transform* t, float x, float d) {
  return TransformTween(t, "MoveX", x, d, [t] { return t->position().x; }, [t](float v) {
    Vec3 p = t->position();
    p.x = v;
    t->SetPosition(p);
  });
}
TweenHandle Tweens::MoveY(Transform* t, float y, float d) {
  return TransformTween(t, "MoveY", y, d, [t] { return t->position().y; }, [t](float v) {
    Vec3 p = t->position();
    p.y = v;
    t->SetPosition(p);
  });
}
TweenHandle Tweens::MoveZ(Transform* t, float z, float d) {
  return TransformTween(t, "MoveZ", z, d, [t] { return t->position().z; }, [t](float v) {
    Vec3 p = t->position();
    p.z = v;
    t->SetPosition(p);
  });
}
TweenHandle Tweens::LocalMove(Transform* t, Vec3 end, float d) {
  return TransformTween(t, "LocalMove", end, d, [t] { return t->localPosition(); },
                        [t](Vec3 v) { t->SetLocalPosition(v); });
}
TweenHandle Tweens::LocalMoveX(Transform* t, float x, float d) {
  return TransformTween(t, "LocalMoveX", x, d, [t] { return t->localPosition().x; }, [t](float v) {
    Vec3 p = t->localPosition();
    p.x = v;
    t->SetLocalPosition(p);
  });
}
TweenHandle Tweens::LocalMoveY(Transform* t, float y, float d) {
  return TransformTween(t, "LocalMoveY", y, d, [t] { return t->localPosition().y; }, [t](float v) {
    Vec3 p = t->localPosition();
    p.y = v;
    t->SetLocalPosition(p);
  });
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float z, float d) {
  return TransformTween(t, "LocalMoveZ", z, d, [t] { return t->localPosition().z; }, [t](float v) {
    Vec3 p = t->localPosition();
    p.z = v;
    t->SetLocalPosition(p);
  });
}

// The bool given to the driver selects world (true) or local (false) rotation, here and in the
// Euler overloads.
TweenHandle Tweens::Rotate(Transform* t, Quat end, float d) {
  if (!t) return Missing("Rotate");
  return Add(t, std::make_unique<detail::QuatDriver>(t, true, end), d);
}
TweenHandle Tweens::LocalRotate(Transform* t, Quat end, float d) {
  if (!t) return Missing("LocalRotate");
  return Add(t, std::make_unique<detail::QuatDriver>(t, false, end), d);
}
TweenHandle Tweens::Rotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  if (!t) return Missing("Rotate");
  return Add(t, std::make_unique<detail::EulerDriver>(t, true, euler, mode), d);
}
TweenHandle Tweens::LocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  if (!t) return Missing("LocalRotate");
  return Add(t, std::make_unique<detail::EulerDriver>(t, false, euler, mode), d);
}
TweenHandle Tweens::LookAt(Transform* t, Vec3 point, float d, AxisConstraint constraint, Vec3 up) {
  if (!t) return Missing("LookAt");
  return Add(t, std::make_unique<detail::LookAtDriver>(t, point, constraint, up), d);
}

TweenHandle Tweens::Scale(Transform* t, float uniform, float d) {
  return Scale(t, Vec3(uniform, uniform, uniform), d);
}
TweenHandle Tweens::Scale(Transform* t, Vec3 end, float d) {
  return TransformTween(t, "Scale", end, d, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); });
}
TweenHandle Tweens::ScaleX(Transform* t, float x, float d) {
  return TransformTween(t, "ScaleX", x, d, [t] { return t->localScale().x; }, [t](float v) {
    Vec3 s = t->localScale();
    s.x = v;
    t->SetLocalScale(s);
  });
}
TweenHandle Tweens::ScaleY(Transform* t, float y, float d) {
  return TransformTween(t, "ScaleY", y, d, [t] { return t->localScale().y; }, [t](float v) {
    Vec3 s = t->localScale();
    s.y = v;
    t->SetLocalScale(s);
  });
}
TweenHandle Tweens::ScaleZ(Transform* t, float z, float d) {
  return TransformTween(t, "ScaleZ", z, d, [t] { return t->localScale().z; }, [t](float v) {
    Vec3 s = t->localScale();
    s.z = v;
    t->SetLocalScale(s);
  });
}

// The duration goes to the driver as well as to Add, since the driver is built from it and
// vibrato. Linear replaces the default ease so that progress runs evenly through the swings; a
// SetEase chained by the caller still overrides it.
TweenHandle Tweens::PunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity, bool snapping) {
  if (!t) return Missing("PunchPosition");
  return Add(t, std::make_unique<detail::PunchDriver>(t, detail::Channel::Position, punch, d, vibrato, elasticity, snapping), d)
      .SetEase(Ease::Linear);
}
// Passes false for snapping, as do the scale punch and the rotation and scale shakes; only the
// position versions offer it.
TweenHandle Tweens::PunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  if (!t) return Missing("PunchRotation");
  return Add(t, std::make_unique<detail::PunchDriver>(t, detail::Channel::Rotation, punch, d, vibrato, elasticity, false), d)
      .SetEase(Ease::Linear);
}
TweenHandle Tweens::PunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  if (!t) return Missing("PunchScale");
  return Add(t, std::make_unique<detail::PunchDriver>(t, detail::Channel::Scale, punch, d, vibrato, elasticity, false), d)
      .SetEase(Ease::Linear);
}

TweenHandle Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping,
                                  bool fadeOut) {
  return ShakePosition(t, d, Vec3(strength, strength, strength), vibrato, randomness, snapping, fadeOut);
}
TweenHandle Tweens::ShakePosition(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
                                  bool fadeOut) {
  if (!t) return Missing("ShakePosition");
  return Add(t,
             std::make_unique<detail::ShakeDriver>(t, detail::Channel::Position, strength, d, vibrato, randomness, snapping,
                                                   fadeOut),
             d)
      .SetEase(Ease::Linear);
}
TweenHandle Tweens::ShakeRotation(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Missing("ShakeRotation");
  return Add(t,
             std::make_unique<detail::ShakeDriver>(t, detail::Channel::Rotation, strength, d, vibrato, randomness, false,
                                                   fadeOut),
             d)
      .SetEase(Ease::Linear);
}
TweenHandle Tweens::ShakeScale(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Missing("ShakeScale");
  return Add(t,
             std::make_unique<detail::ShakeDriver>(t, detail::Channel::Scale, strength, d, vibrato, randomness, false, fadeOut),
             d)
      .SetEase(Ease::Linear);
}

TweenHandle Tweens::Path(Transform* t, std::vector<Vec3> waypoints, float d, PathType type, bool closed, bool orientToPath,
                         bool local) {
  if (!t) return Missing("Path");
  // Unlike the punches and shakes, a path keeps the default ease unless the caller sets another.
  return Add(t, std::make_unique<detail::PathDriver>(t, std::move(waypoints), type, closed, orientToPath, local), d);
}

}  // namespace engine

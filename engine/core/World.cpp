/*
 * Drives the life of scene objects and runs the frame. Objects enter through a scene, are
 * activated top-down, and their enabled components are put on per-kind step lists that Frame walks
 * between the registered systems. Engine and game callbacks can destroy, disable or reparent
 * things in the middle of these walks, so the code keeps weak handles, walks by index or over
 * snapshots, and rechecks liveness after calls. Destroy only queues; the queue is flushed late in
 * Frame, after the render systems, while DestroyImmediate runs the same teardown at once. The
 * activeInHierarchy_, enabledState_ and awoken_ flags are set before the matching callback, which
 * keeps a re-entrant call from repeating a step.
 */
#include "engine/core/Scratch.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
void SetSceneDeep(SceneObject* o, Scene* s) {
  o->VisitDepthFirst(true, [s](const SceneObject* c) {
    const_cast<SceneObject*>(c)->SetSceneInternal(s);
    return true;
  });
}
}  // namespace

World& World::Get() {
  static World* w = new World();  // lives for the process; objects may outlive static teardown
  return *w;
}

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1, true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)),
      assets_(std::make_unique<Scene>("Assets", -1, false)) {}

// Takes the last root afresh on each turn, because destroy callbacks may themselves change the
// root list. DestroyObjectNow returns without removing anything when the object is already marked
// destroying_; the size comparison catches that and drops the root, so the loop does not spin on
// it.
void World::ClearScene(Scene* s) {
  while (!s->roots_.empty()) {
    SceneObject* o = s->roots_.back().get();
    size_t before = s->roots_.size();
    DestroyObjectNow(o);
    if (s->roots_.size() == before) s->roots_.pop_back();  // could not be removed: drop it
  }
}

// The scenes are cleared before the queues and step lists, so whatever the destroy callbacks queue
// on the way out is discarded too. Reset hooks run while active_ still points to the emptied old
// scene. Registered systems and hooks survive a reset, and so does the id counter.
void World::Reset() {
  ClearScene(active_.get());
  ClearScene(persistent_.get());
  ClearScene(assets_.get());
  destroyQueue_.clear();
  delayedDestroys_.clear();
  pendingStarts_.clear();
  frameList_.clear();
  fixedList_.clear();
  lateList_.clear();
  fixedAccumulator_ = 0;
  for (auto& h : resetHooks_) h.fn();
  active_ = std::make_unique<Scene>("Untitled", -1, true);
  Time::Reset();
}

// Takes ownership of the object; a null scene means the active one. The parent and scene must be
// set before UpdateActivation, which judges a parentless object by whether its scene is live.
void World::AdoptRoot(Scene* scene, std::unique_ptr<SceneObject> obj) {
  if (!scene) scene = active_.get();
  SceneObject* raw = obj.get();
  raw->parent_ = nullptr;
  SetSceneDeep(raw, scene);
  scene->roots_.push_back(std::move(obj));
  raw->transform()->MarkDirtyForce();
  UpdateActivation(raw);
}

// Works on the topmost ancestor, so passing a child keeps its whole tree. Nothing happens for
// null, for an object without a scene, or for one already in the persistent or asset scene.
void World::KeepAcrossLoads(SceneObject* obj) {
  if (!obj) return;
  SceneObject* root = obj;
  while (root->parent_) root = root->parent_;
  Scene* from = root->scene_;
  if (!from || from == persistent_.get() || from == assets_.get()) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
    if (it->get() == root) {
      // Ownership is moved out before the erase, so erasing destroys only an empty pointer. The
      // erase invalidates the iterator, which is why the function returns from inside the loop.
      auto holder = std::move(*it);
      from->roots_.erase(it);
      SetSceneDeep(root, persistent_.get());
      persistent_->roots_.push_back(std::move(holder));
      return;
    }
}

// Unload hooks run after the old objects are gone but before the new scene is installed, so
// activeScene() still gives the emptied old scene to them. live_ must be true before the roots are
// activated, or UpdateActivation would leave them inactive.
void World::SetActiveScene(std::unique_ptr<Scene> scene) {
  ClearScene(active_.get());
  for (auto& h : unloadHooks_) h.fn();
  active_ = std::move(scene);
  active_->live_ = true;
  for (size_t i = 0; i < active_->roots_.size(); ++i) {
    SceneObject* r = active_->roots_[i].get();
    r->parent_ = nullptr;
    SetSceneDeep(r, active_.get());
  }
  // Activation may move roots away (an object kept across loads leaves the scene from its
  // creation step) or destroy them, so walk a snapshot of the roots.
  std::vector<Ref<SceneObject>> roots;
  roots.reserve(active_->roots_.size());
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (SceneObject* o = r.get()) UpdateActivation(o);
  for (auto& h : loadedHooks_) h.second(active_.get());
}

// ------------------------------------------------------------------ lifecycle

void World::UpdateActivation(SceneObject* o) {
  if (!o) return;
  // A root takes its scene's live state in place of a parent's. An object with activeSelf_ set
  // under an inactive parent gives want == false, which matches its current state, so nothing runs
  // until the parent is activated.
  bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : (o->scene_ && o->scene_->isLive());
  bool want = o->activeSelf_ && parentActive && !o->destroying_;
  if (want == o->activeInHierarchy_) return;
  if (want)
    ActivateSubtree(o);
  else
    DeactivateSubtree(o);
}

namespace {
// The snapshots activation walks, kept on one shared stack so that activating a large level
// allocates nothing per object. A nested activation pushes above its caller's entries and
// pops back when it returns; entries are reached by index since the stack may grow.
std::vector<RefBase>& ActivationStack() {
  static std::vector<RefBase>* s = new std::vector<RefBase>();
  return *s;
}
// Remembers the stack height on entry and cuts back to it on every way out, including the early
// returns. If a caller holds 3 entries from base 0, a nested activation has base 3 and leaves
// those 3 untouched.
struct StackFrame {
  size_t base = ActivationStack().size();
  ~StackFrame() { ActivationStack().resize(base); }
};
}  // namespace

void World::ActivateSubtree(SceneObject* o) {
  // Any step may destroy this object (a duplicate manager removes itself at once), remove a
  // component or reparent a child, so walk snapshots and check liveness after each call.
  Ref<SceneObject> self(o);
  // Set before any callback, so a component added during this walk is handled by ComponentAdded
  // even though the snapshot does not hold it. Own components are created and enabled before any
  // child is visited.
  o->activeInHierarchy_ = true;
  std::vector<RefBase>& stack = ActivationStack();
  {
    // The inner scope releases the component handles before the children are walked, so they do
    // not pile up with the depth of the hierarchy.
    StackFrame frame;
    for (auto& c : o->components_) stack.emplace_back(c->handle());
    const size_t end = stack.size();
    for (size_t k = frame.base; k < end; ++k) {
      if (!self || !o->activeInHierarchy_) return;  // destroyed, or a callback switched it off
      Component* c = static_cast<Component*>(stack[k].object());
      if (!c || c->owner_ != o) continue;
      if (!c->awoken_) {
        // Marked before the call: if OnCreated switches the component off and on,
        // ComponentEnabledChanged sees it as created and does not run the step twice.
        c->awoken_ = true;
        c->OnCreated();
        if (!self || !o->activeInHierarchy_) return;
        if (!stack[k].object()) continue;  // removed itself
      }
      // enabledState_ may already be true here, when a callback enabled the component through
      // ComponentEnabledChanged.
      if (c->enabled_ && !c->enabledState_) EnableComponent(c);
    }
  }
  if (!self || !o->activeInHierarchy_) return;
  StackFrame frame;
  for (auto& ch : o->children_) stack.emplace_back(ch->handle());
  const size_t end = stack.size();
  for (size_t k = frame.base; k < end; ++k) {
    if (!self || !o->activeInHierarchy_) return;
    auto* ch = static_cast<SceneObject*>(stack[k].object());
    // Rechecks each child, since an earlier sibling's callbacks may have moved it, switched it
    // off, or activated it already.
    if (ch && ch->parent_ == o && ch->activeSelf_ && !ch->activeInHierarchy_ && !ch->destroying_) ActivateSubtree(ch);
  }
}

// Clears the object's flag first, then disables its components, then descends to the children.
// deactivations_ goes up for components that were not enabled as well. The handle is tested after
// the callbacks because o and its lists must not be read once the object is gone.
void World::DeactivateSubtree(SceneObject* o) {
  Ref<SceneObject> self(o);
  o->activeInHierarchy_ = false;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    ++c->deactivations_;
    if (c->enabledState_) DisableComponent(c);
    if (!self) return;
  }
  for (size_t i = 0; i < o->children_.size(); ++i) {
    SceneObject* ch = o->children_[i].get();
    if (ch->activeInHierarchy_) DeactivateSubtree(ch);
    if (!self) return;
  }
}

// A slot is the component's index in the list, and a negative slot means not listed, so listing
// twice does nothing.
void World::List(std::vector<Component*>& list, int32_t& slot, Component* c) {
  if (slot >= 0) return;
  slot = static_cast<int32_t>(list.size());
  list.push_back(c);
}

void World::Unlist(std::vector<Component*>& list, int32_t& slot) {
  if (slot < 0) return;
  // Leaves a hole instead of erasing, so a RunSteps pass under way keeps its indexes. That pass,
  // or the next one, closes the hole.
  list[slot] = nullptr;
  slot = -1;
}

void World::EnableComponent(Component* c) {
  c->enabledState_ = true;
  const ClassInfo& cls = c->GetClass();
  if (cls.hasFrameStep) List(frameList_, c->frameSlot_, c);
  if (cls.hasFixedStep) List(fixedList_, c->fixedSlot_, c);
  if (cls.hasLateFrameStep) List(lateList_, c->lateSlot_, c);
  // startQueued_ keeps a component that is disabled and enabled again before its first frame from
  // being queued twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
  // Comes last because the callback may destroy the component; nothing here touches it afterwards.
  c->OnEnabled();
}

// A queued first-frame step is left in pendingStarts_; RunPendingStarts drops it when it finds the
// component disabled.
void World::DisableComponent(Component* c) {
  c->enabledState_ = false;
  Unlist(frameList_, c->frameSlot_);
  Unlist(fixedList_, c->fixedSlot_);
  Unlist(lateList_, c->lateSlot_);
  c->OnDisabled();
}

void World::ComponentAdded(Component* c) {
  SceneObject* o = c->owner_;
  // On an inactive object nothing runs yet; ActivateSubtree does the creation step when the object
  // becomes active.
  if (!o || !o->activeInHierarchy_) return;
  Ref<Component> self(c);  // its creation step may destroy it or its object
  if (!c->awoken_) {
    c->awoken_ = true;
    c->OnCreated();
    if (!self) return;
  }
  if (o->activeInHierarchy_ && c->enabled_ && !c->enabledState_ && c->owner_) EnableComponent(c);
}

void World::ComponentEnabledChanged(Component* c) {
  SceneObject* o = c->owner_;
  if (!o || !o->activeInHierarchy_) return;
  if (c->enabled_ && !c->enabledState_) {
    if (!c->awoken_) {
      Ref<Component> self(c);
      c->awoken_ = true;
      c->OnCreated();
      // The creation step may have changed enabled_ itself, and the nested call then did the work;
      // going on would enable the component a second time.
      if (!self || !o->activeInHierarchy_ || !c->enabled_ || c->enabledState_) return;
    }
    EnableComponent(c);
  } else if (!c->enabled_ && c->enabledState_) {
    DisableComponent(c);
  }
}

void World::RunPendingStarts() {
  // Starts may enable more components; those start in the same pass.
  for (int guard = 0; guard < 64 && !pendingStarts_.empty(); ++guard) {
    std::vector<Ref<Component>> batch;
    // Swapping leaves the member queue empty to collect what these starts enable, for the next
    // turn of the loop. After 64 turns the rest stays queued for a later call.
    batch.swap(pendingStarts_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (!c->enabledState_ || c->started_) continue;  // re-queued when enabled again
      c->started_ = true;
      c->OnFirstFrame();
    }
  }
}

void World::RunSteps(std::vector<Component*>& list, void (Component::*step)()) {
  // The count is taken up front, so components listed during the pass wait for the next one.
  // Unstarted components are skipped, which holds back fixed steps until OnFirstFrame has run.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_) (c->*step)();
  }
  // compact, keeping order
  size_t w = 0;
  // Moves live entries down over the holes and rewrites their slots: [A, null, C] becomes [A, C],
  // and C's slot goes from 2 to 1. The slot field is picked by the list's address, so a list other
  // than the frame and fixed ones is treated as the late list.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    int32_t& slot = (&list == &frameList_) ? c->frameSlot_ : (&list == &fixedList_) ? c->fixedSlot_ : c->lateSlot_;
    slot = static_cast<int32_t>(w);
    list[w++] = c;
  }
  list.resize(w);
}

// ------------------------------------------------------------------ destruction

void World::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  // The delay counts in scaled time: 2 seconds asked at time 10 fall due at 12, and a timeScale of
  // 0 holds them back. Pending flags are checked only once the delay is over; a zero or negative
  // delay queues right away.
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<Object>(obj), Time::time + delaySeconds});
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(obj)) {
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->IsA(Transform::StaticClass())) {
      Log::Error("Destroying a transform is not allowed; destroy its scene object instead", obj);
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  } else {
    Log::Warning("Destroy: only scene objects and components can be destroyed", obj);
    return;
  }
  destroyQueue_.emplace_back(obj);
}

// Does not look at destroyPending_, which lets FlushDestroyQueue use it for objects that Destroy
// has already marked.
void World::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* o = dynamic_cast<SceneObject*>(obj))
    DestroyObjectNow(o);
  else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->IsA(Transform::StaticClass())) {
      Log::Error("Destroying a transform is not allowed; destroy its scene object instead", obj);
      return;
    }
    DestroyComponentNow(c);
  }
}

// Components that never had their creation step get no destroyed step either.
void World::RunCallbacksForDestroy(SceneObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->awoken_) c->OnDestroyed();
  }
  for (size_t i = 0; i < o->children_.size(); ++i) RunCallbacksForDestroy(o->children_[i].get());
}

void World::DestroyObjectNow(SceneObject* o) {
  if (o->destroying_) return;
  Ref<SceneObject> self(o);
  // The whole subtree is marked before any callback, so destroying part of it again returns at
  // once and UpdateActivation cannot switch it back on.
  o->VisitDepthFirst(true, [](const SceneObject* c) {
    const_cast<SceneObject*>(c)->destroying_ = true;
    return true;
  });
  if (o->activeInHierarchy_) DeactivateSubtree(o);
  if (!self) return;
  RunCallbacksForDestroy(o);
  if (!self) return;
  // The owning list is looked up only after the callbacks, as they may have changed the parent or
  // scene.
  std::vector<std::unique_ptr<SceneObject>>* list =
      o->parent_ ? &o->parent_->children_ : (o->scene_ ? &o->scene_->roots_ : nullptr);
  if (!list) return;
  for (auto it = list->begin(); it != list->end(); ++it)
    if (it->get() == o) {
      // The object leaves the list before it is deleted, so its destructor runs while the list is
      // already consistent.
      auto holder = std::move(*it);
      list->erase(it);
      holder.reset();
      return;
    }
}

void World::DestroyComponentNow(Component* c) {
  SceneObject* o = c->owner_;
  Ref<Component> self(c);
  ++c->deactivations_;
  if (c->enabledState_) DisableComponent(c);
  if (!self) return;
  if (c->awoken_) c->OnDestroyed();
  if (!self || !o) return;
  auto& list = o->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      // Keeps the owner's count of contact-hearing components in step with its list, so it changes
      // only when the component is really removed.
      if (c->GetClass().hearsContacts) --o->contactHearers_;
      auto holder = std::move(*it);
      list.erase(it);
      holder.reset();
      return;
    }
}

void World::FlushDestroyQueue() {
  // Lists kept from frame to frame: a destroy waiting for its time costs no allocation a frame.
  if (!delayedDestroys_.empty()) {
    static Scratch<Object*> dueScratch;
    ScratchLease<Object*> due(dueScratch);
    // Compacts in place, keeping order. At time 6 with due times 5, 9 and 6, the entry for 9 moves
    // to index 0 and the other two are collected. The raw pointers stay valid because the Destroy
    // calls below only queue.
    size_t kept = 0;
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
      const DelayedDestroy& d = delayedDestroys_[i];
      if (d.dueTime <= Time::time) {
        if (Object* o = d.target.get()) due->push_back(o);
      } else {
        if (kept != i) delayedDestroys_[kept] = d;
        ++kept;
      }
    }
    delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(kept), delayedDestroys_.end());
    for (Object* o : *due) Destroy(o);
  }
  static Scratch<Ref<Object>> batchScratch;
  // Objects that destroy callbacks queue are handled in the next round of the same flush. After 16
  // rounds the remainder waits for the next frame, so a chain of destroys cannot hold this one up
  // for good.
  for (int guard = 0; guard < 16 && !destroyQueue_.empty(); ++guard) {
    ScratchLease<Ref<Object>> batch(batchScratch);
    batch->swap(destroyQueue_);  // the queue takes the kept (empty) buffer
    for (auto& r : *batch)
      if (Object* o = r.get()) DestroyImmediate(o);
  }
}

// ------------------------------------------------------------------ frame loop

int World::AddSystem(Phase phase, std::function<void()> fn) {
  int id = nextSystemId_++;
  systems_[static_cast<int>(phase)].push_back({id, std::move(fn)});
  return id;
}

// Systems and hooks draw ids from one counter, so an id matches at most one entry across all these
// lists. An unknown id changes nothing.
void World::RemoveSystem(int id) {
  for (auto& list : systems_)
    list.erase(std::remove_if(list.begin(), list.end(), [id](const System& s) { return s.id == id; }), list.end());
  unloadHooks_.erase(std::remove_if(unloadHooks_.begin(), unloadHooks_.end(), [id](const System& s) { return s.id == id; }),
                     unloadHooks_.end());
  resetHooks_.erase(std::remove_if(resetHooks_.begin(), resetHooks_.end(), [id](const System& s) { return s.id == id; }),
                    resetHooks_.end());
  loadedHooks_.erase(std::remove_if(loadedHooks_.begin(), loadedHooks_.end(), [id](auto& s) { return s.first == id; }),
                     loadedHooks_.end());
}

int World::AddSceneUnloadHook(std::function<void()> fn) {
  int id = nextSystemId_++;
  unloadHooks_.push_back({id, std::move(fn)});
  return id;
}

int World::AddResetHook(std::function<void()> fn) {
  int id = nextSystemId_++;
  resetHooks_.push_back({id, std::move(fn)});
  return id;
}

int World::AddSceneLoadedHook(std::function<void(Scene*)> fn) {
  int id = nextSystemId_++;
  loadedHooks_.emplace_back(id, std::move(fn));
  return id;
}

void World::RunSystems(Phase p) {
  auto& list = systems_[static_cast<int>(p)];
  for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void World::Frame(float unscaledDelta) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  double physics = 0;
  if (unscaledDelta < 0) unscaledDelta = 0;
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTime += unscaledDelta;
  Time::realtimeSinceStartup += unscaledDelta;
  // Only scaled time is capped. With a delta of 1 second, a cap of 1/3 and a timeScale of 0.5,
  // time advances by 1/6 while unscaledTime advances by 1.
  float capped = std::min(unscaledDelta, Time::maximumDeltaTime);
  float scaled = capped * Time::timeScale;
  Time::deltaTime = scaled;
  Time::time += scaled;
  ++Time::frameCount;

  RunSystems(Phase::Input);
  const double input = since(begin);

  fixedAccumulator_ += scaled;
  Time::inFixedStep = true;
  Time::deltaTime = Time::fixedDeltaTime;
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries about 0.01 over. The small
  // tolerance keeps rounding from delaying a step that is due, and may leave the accumulator just
  // below zero, hence the clamp after the loop. Time beyond 64 steps stays accumulated.
  for (int steps = 0; fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f && steps < 64; ++steps) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    RunSteps(fixedList_, &Component::OnFixedStep);
    const Clock::time_point step = Clock::now();
    RunSystems(Phase::Fixed);
    physics += since(step);
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  Time::inFixedStep = false;
  Time::deltaTime = scaled;

  // Runs after input and fixed steps, so components enabled there still get their first-frame step
  // and their first frame step in this frame.
  RunPendingStarts();
  RunSteps(frameList_, &Component::OnFrame);
  RunSystems(Phase::Routines);
  RunSystems(Phase::Tweens);
  RunSystems(Phase::Animation);
  RunSteps(lateList_, &Component::OnLateFrame);
  const double beforeRender = since(begin);
  const Clock::time_point render = Clock::now();
  RunSystems(Phase::Render);
  const double rendered = since(render);
  const Clock::time_point rest = Clock::now();
  FlushDestroyQueue();
  RunSystems(Phase::EndOfFrame);
  RunSystems(Phase::SceneActivation);
  times_.physics = physics;
  times_.render = rendered;
  // Logic is what remains before rendering: 8 ms in total, less 1 ms of input and 3 ms of physics,
  // gives 4 ms. Component fixed steps therefore count as logic, not physics.
  times_.logic = beforeRender - input - physics;
  times_.other = input + since(rest);
  times_.total = since(begin);
}

}  // namespace engine

#pragma once
// The world: scenes, the component lifecycle, destruction and the frame loop.
//
// Order within a frame (World::Frame):
//   input systems
//   fixed steps, while the accumulated scaled time allows: component fixed steps, then the
//     fixed systems (physics step, contact and trigger begins)
//   first-frame steps of newly enabled components
//   frame steps
//   routine systems (routines, named delayed calls), tween systems, animation systems
//   late frame steps
//   render systems
//   end-of-frame destruction (and delayed destroys that came due)
//   end-of-frame systems (the store commits here), scene-activation systems
//
// Destroy() is deferred to the end of the frame; DestroyImmediate() acts at once. Either way
// a destroyed object runs the disabled step of its enabled components, then the destroyed
// step of those that were created, children after parents.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

enum class Phase { Input, Fixed, Routines, Tweens, Animation, Render, EndOfFrame, SceneActivation, Count };

class World {
 public:
  static World& Get();

  // Destroys every object and scene and starts over with an empty active scene. Tests use it.
  void Reset();

  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  Scene* assetScene() const { return assets_.get(); }

  // Replaces the active scene: every object not kept across loads is destroyed (disabled and
  // destroyed steps run), the scene-unload hooks run, then the new scene's roots activate.
  void SetActiveScene(std::unique_ptr<Scene> scene);
  // Adds a root object to a scene; it activates now if the scene is live.
  void AdoptRoot(Scene* scene, std::unique_ptr<SceneObject> obj);
  void KeepAcrossLoads(SceneObject* obj);

  // Frame loop ---------------------------------------------------------------
  void Frame(float unscaledDelta);
  // Where the CPU time of the last Frame went, in seconds (steady clock): `physics` the Fixed
  // systems (the physics step with its contact and trigger calls), `render` the Render systems
  // (drawing, or planning it headless, and the sound update), `logic` the components' steps,
  // routines, tweens and animation, `other` input, destruction and scene activation.
  struct FrameTimes {
    double logic = 0, physics = 0, render = 0, other = 0, total = 0;
  };
  const FrameTimes& lastFrameTimes() const { return times_; }
  // Frame hooks of engine modules, run in registration order within a phase.
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);
  // Called when a scene is replaced (after old objects are gone) and on Reset.
  int AddSceneUnloadHook(std::function<void()> fn);
  int AddResetHook(std::function<void()> fn);
  // Called after a scene became active.
  int AddSceneLoadedHook(std::function<void(Scene*)> fn);

  // Destruction ---------------------------------------------------------------
  void Destroy(Object* obj, float delaySeconds = 0);
  void DestroyImmediate(Object* obj);

  // Lifecycle plumbing (engine-internal) ---------------------------------------
  void UpdateActivation(SceneObject* obj);
  void ComponentAdded(Component* c);
  void ComponentEnabledChanged(Component* c);
  void RunPendingStarts();

 private:
  World();
  struct System {
    int id;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    float dueTime;
  };
  void ActivateSubtree(SceneObject* o);
  void DeactivateSubtree(SceneObject* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RunSteps(std::vector<Component*>& list, void (Component::*step)());
  void Unlist(std::vector<Component*>& list, int32_t& slot);
  void List(std::vector<Component*>& list, int32_t& slot, Component* c);
  void DestroyObjectNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  void RunCallbacksForDestroy(SceneObject* o);
  void FlushDestroyQueue();
  void RunSystems(Phase p);
  void ClearScene(Scene* s);

  std::unique_ptr<Scene> active_, persistent_, assets_;
  std::vector<System> systems_[static_cast<int>(Phase::Count)];
  std::vector<System> unloadHooks_, resetHooks_;
  std::vector<std::pair<int, std::function<void(Scene*)>>> loadedHooks_;
  int nextSystemId_ = 1;

  std::vector<Component*> frameList_, fixedList_, lateList_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  float fixedAccumulator_ = 0;
  FrameTimes times_;
};

// Shorthands for game code.
inline void Destroy(Object* obj, float delay = 0) { World::Get().Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { World::Get().DestroyImmediate(obj); }
template <class T>
inline void Destroy(const Ref<T>& r, float delay = 0) { World::Get().Destroy(AsObject(r.get()), delay); }

}  // namespace engine

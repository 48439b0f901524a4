#pragma once
// The program's test hooks and automatic players find the game's managers in the active scene.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace smackaroo {

// The first component of type T in the active scene, inactive objects included; none when no
// scene is active or none has one.
template <class T>
T* FindInActiveScene() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

}  // namespace smackaroo

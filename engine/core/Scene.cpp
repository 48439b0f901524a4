/*
 * Lists and searches the root objects a scene owns; the raw pointers handed out carry no
 * ownership.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

SceneObject* Scene::Find(const std::string& name) const {
  SceneObject* found = nullptr;
  for (auto& r : roots_) {
    r->VisitDepthFirst(true, [&](const SceneObject* o) {
      if (o->name() == name) found = const_cast<SceneObject*>(o);
      // False ends the walk of this root only; the check after it stops the outer loop.
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

}  // namespace engine

#pragma once
// A scene: named root objects. The world keeps the active scene, the scene of objects kept
// across loads, and the asset scene that holds template objects (never active).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex, bool live) : name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLive() const { return live_; }  // objects of a live scene can be active
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return roots_[i].get(); }
  std::vector<SceneObject*> GetRootObjects() const;
  // First object of that name, depth first over all roots (active or not).
  SceneObject* Find(const std::string& name) const;

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;
  friend class Cloner;
  std::string name_;
  int buildIndex_;
  bool live_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine

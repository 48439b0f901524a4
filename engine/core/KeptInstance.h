// The one instance of a component kept across scene loads. The first one takes `instance` and
// its scene object is kept; a later copy (its scene loaded again) switches its object off at
// once, so none of its steps run, and destroys it at the end of the frame.
#pragma once

#include "engine/core/World.h"

namespace engine {

// Returns false for a later copy, which the caller leaves at once.
template <class T, class InstanceRef>
bool TakeKeptInstance(T* self, InstanceRef& instance) {
  if (instance && instance.get() != self) {
    self->sceneObject()->SetActive(false);
    Destroy(self->sceneObject());
    return false;
  }
  instance = self;
  World::Get().KeepAcrossLoads(self->sceneObject());
  return true;
}

}  // namespace engine

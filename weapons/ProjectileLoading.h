#pragma once
// How the thrown and fired weapons hold their projectiles: a loaded projectile is a copy of
// its template made as a child of the spawning point (zero local position and rotation), so it
// rides along with the aimed arm; at launch it is detached to the scene root, keeping its
// world pose.
#include "core/ExtensionMethods.h"
#include "engine/core/Clone.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

struct ProjectileLoading {
  template <class T>
  static T* Load(const T* prefab, engine::Transform* spawningPos) {
    if (!prefab || !spawningPos) return nullptr;
    T* copy = engine::Instantiate(prefab, spawningPos, false);
    if (copy) ExtensionMethods::ZeroOutThePosAndRot(copy->transform(), spawningPos);
    return copy;
  }
  // Detaches the projectile, keeping its world pose; with `unitScale` its scale becomes 1.
  static void Detach(engine::Component* projectile, bool unitScale) {
    engine::Transform* t = projectile->transform();
    t->SetParent(nullptr, true);
    if (unitScale) t->SetLocalScale(engine::Vec3::One());
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers

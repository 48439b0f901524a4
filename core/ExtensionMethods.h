#pragma once
// Small transform helpers shared by several subsystems.
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class ExtensionMethods {
 public:
  ExtensionMethods() = delete;

  // Sets the local scale so the world scale becomes `scale`: local scale one, read the world
  // scale that gives, then divide the wanted scale by it axis by axis.
  static void SetGlobalScale(engine::Transform* transform, engine::Vec3 scale);
  // Makes `transform` a child of `parent` with zero local position and zero local Euler angles.
  static void ZeroOutThePosAndRot(engine::Transform* transform, engine::Transform* parent);
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers

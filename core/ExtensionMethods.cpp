#include "core/ExtensionMethods.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

void ExtensionMethods::SetGlobalScale(engine::Transform* transform, engine::Vec3 scale) {
  if (!transform) return;
  transform->SetLocalScale({1, 1, 1});
  engine::Vec3 world = transform->lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  transform->SetLocalScale({div(scale.x, world.x), div(scale.y, world.y), div(scale.z, world.z)});
}

void ExtensionMethods::ZeroOutThePosAndRot(engine::Transform* transform, engine::Transform* parent) {
  if (!transform) return;
  transform->SetParent(parent, true);
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalEulerAngles({0, 0, 0});
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers

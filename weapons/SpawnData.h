#pragma once
// One weapon's mesh for ArmChangingComponent and HandChangingComponent: the template and its
// local placement under the component.
#include "core/PunchType.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct SpawnData {
  SMK_RECORD(SpawnData)
  Enums::PunchType type = Enums::PunchType::Simple;
  engine::Ref<engine::SceneObject> punchMeshPrefab;  // template
  engine::Vec3 localPos;
  engine::Vec3 localRot;  // Euler degrees
  engine::Vec3 localScale{1, 1, 1};
};

}  // namespace Torvik::Smackaroo::Scripts::Components

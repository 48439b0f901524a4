#pragma once
// One weapon's arm for ArmSpawner: the arm template and where its node goes.
#include "core/PunchType.h"
#include "engine/core/Math.h"
#include "weapons/ArmProfile.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct ArmData {
  SMK_RECORD(ArmData)
  Enums::PunchType armType = Enums::PunchType::Simple;
  engine::Ref<ArmProfile> armProfile;  // template
  engine::Vec3 nodePos;
  engine::Vec3 nodeRot;  // Euler degrees
  engine::Vec3 nodeScale{1, 1, 1};
};

}  // namespace Torvik::Smackaroo::Scripts::Components

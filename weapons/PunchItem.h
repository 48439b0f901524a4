#pragma once
// The weapon pickup that comes out of a loot box: one second after it appears it shrinks
// away, announces the loot box opening with its picture and unlocks its weapon, and removes
// itself two seconds later.
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace engine {
class Texture;
}

namespace Torvik::Smackaroo::Scripts::Systems {

class PunchItem : public engine::Behaviour {
  SMK_CLASS(PunchItem, engine::Behaviour)
 public:
  Enums::PunchType typeOfPunch = Enums::PunchType::Simple;
  engine::Ref<engine::Texture> myTextureToUse;

  void OnFirstFrame() override;
  Enums::PunchType GetPunchType() const { return typeOfPunch; }

 private:
  engine::WaitForSeconds _delay{1.0f};
};

}  // namespace Torvik::Smackaroo::Scripts::Systems

#include "weapons/FreezeController.h"

#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void FreezeController::ApplyTo(const Helpers::NodeCapabilities& caps) {
  Interfaces::IFreezable* freezable = caps.freezable();
  if (!freezable) {
    _curFrozenObject = nullptr;
    return;
  }
  // A destroyed object reads as none through its reference, so it is forgotten by itself.
  if (!_curFrozenObject) _curFrozenObject = freezable->Freeze();
}

void FreezeController::OnReset(int which) {
  static const char* const kLines[] = {"REset ME", "REset ME!", "REset ME!!"};
  engine::Log::Info(kLines[which], this);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::FreezeController;
SMK_REGISTER(FreezeController, "Torvik.Smackaroo.Scripts.Systems.Controllers.FreezeController") {
  SMK_FIELD(freezingMat);
  SMK_FIELD(_curFrozenObject);
}

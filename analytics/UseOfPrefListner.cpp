/*
 * Drives PrefListner from a scene object that is kept across loads, so the delayed calls are not
 * lost when the scene changes.
 */
#include "analytics/UseOfPrefListner.h"

#include "analytics/PrefListner.h"
#include "engine/core/World.h"
#include "engine/routines/Invoke.h"

void UseOfPrefListner::OnCreated() {
  engine::World::Get().KeepAcrossLoads(sceneObject());
  Fernwick::PrefListner::StartListening();
  Fernwick::PrefListner::SetHandler();
  // Methods are named by string, so each name must match an SMK_METHOD entry below; renaming one
  // means changing both.
  engine::Invoke(this, "SetWaitTimer", 1.0f);
  engine::Invoke(this, "SetHandler", 2.0f);
  engine::Invoke(this, "SetHandler", 3.0f);
}

void UseOfPrefListner::SetHandler() { Fernwick::PrefListner::SetHandler(); }

void UseOfPrefListner::SetWaitTimer() {
  Fernwick::PrefListner::UpdateWaitTime(2300);
  SetHandler();
}

SMK_REGISTER(UseOfPrefListner, "UseOfPrefListner") {
  SMK_METHOD(SetHandler);
  SMK_METHOD(SetWaitTimer);
}

/*
 * Plays out the pickup's whole life in one routine, its steps following the wait in order.
 */
#include "weapons/PunchItem.h"

#include "core/GameEvents.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Managers::GameEvents;

void PunchItem::OnFirstFrame() {
  engine::StartRoutine(this, [this]() -> engine::Routine {
    co_await _delay;
    engine::Tweens::Scale(transform(), 0.0f, 0.15f);
    // The picture is read after the wait, so PunchSpawner can still set it just after making the
    // copy.
    GameEvents::LootBoxOpenEvent.Send(transform(), myTextureToUse.get());
    GameEvents::UnlockPunchEvent.Send(typeOfPunch);
    // Outlasts the 0.15 s shrink.
    engine::World::Get().Destroy(sceneObject(), 2.0f);
  });
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::PunchItem;
SMK_REGISTER(PunchItem, "Torvik.Smackaroo.Scripts.Systems.PunchItem") {
  SMK_FIELD(typeOfPunch);
  SMK_FIELD(myTextureToUse);
}

// Level objects driven by the count of characters down, by animations and by callback lists.
#include "core/GameEvents.h"
#include "damage/DestroyWithCount.h"
#include "damage/GrassNailProfile.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

using engine::Ease;
using Managers::GameEvents;
using engine::RotateMode;

// Hits are counted only while the component is enabled; the count itself is kept when it is
// disabled.
void DestroyWithCount::OnEnabled() { GameEvents::HitReceive.Listen(this, &DestroyWithCount::CountPuppets); }
void DestroyWithCount::OnDisabled() { GameEvents::HitReceive.Remove(this, &DestroyWithCount::CountPuppets); }

void DestroyWithCount::CountPuppets(engine::Transform*) {
  ++_puppetsKilled;
  // With a total of 3, the first two hits return here, while the third and later ones go on.
  if (_puppetsKilled < totalPuppetsInThisLevel) return;
  if (engine::RigidBody* body = rb.get()) {
    // Comes first because a kinematic body ignores impulses.
    body->SetKinematic(false);
    // Without a camera the push is zero and only the spin remains. With force 5 the spin impulse
    // is 10 about the up axis.
    const engine::Vec3 away = camera ? camera->forward() : engine::Vec3{};
    body->AddForce(away * force, engine::ForceMode::Impulse);
    body->AddTorque(engine::Vec3::Up() * 2 * force, engine::ForceMode::Impulse);
  }
  if (useAction)
    if (auto* action = sceneObject()->GetComponent<Interfaces::IAction>()) action->DoAction();
}

namespace {
// The angles are the local rotation to end at, not an amount to add; a missing nail is skipped.
void TurnNail(engine::Transform* nail, engine::Vec3 euler, float seconds, Ease ease) {
  if (nail) engine::Tweens::LocalRotate(nail, euler, seconds, RotateMode::Fast).SetEase(ease);
}
}  // namespace

// The first nail uses vectorOne for its hit and vectorTwo for its drop; the second uses
// vectorThree and vectorFour.
void GrassNailProfile::FirstHit() { TurnNail(firstNail.get(), vectorOne, kHitSeconds, Ease::OutBack); }
void GrassNailProfile::SecondHit() { TurnNail(secondNail.get(), vectorThree, kHitSeconds, Ease::OutBack); }
void GrassNailProfile::FirstDrop() { TurnNail(firstNail.get(), vectorTwo, kDropSeconds, Ease::InOutCirc); }
void GrassNailProfile::SecondDrop() { TurnNail(secondNail.get(), vectorFour, kDropSeconds, Ease::InOutCirc); }

void GrassNailProfile::ForceHit() {
  // Running turns are ended first, or an unfinished drop would pull against the new hit. Both
  // nails are stopped, but only the first is turned again.
  if (firstNail) engine::Tweens::Kill(firstNail.get());
  if (secondNail) engine::Tweens::Kill(secondNail.get());
  TurnNail(firstNail.get(), vectorOne, kHitSeconds, Ease::OutBack);
}

void GrassNailProfile::ScaleItem() {
  engine::Transform* item = itemToScale.get();
  // Only x is tested, and before the step is added. With maxScale 1.5 and a step of 0.2, an x of
  // 1.4 grows to 1.6 and then stays.
  if (!item || item->localScale().x > maxScale) return;
  item->SetLocalScale(item->localScale() + scaleIncrement);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions

using namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions;

SMK_REGISTER(DestroyWithCount, "Torvik.Smackaroo.Scripts.Systems.SpecialActions.DestroyWithCount") {
  SMK_FIELD(totalPuppetsInThisLevel);
  SMK_FIELD(camera);
  SMK_FIELD(rb);
  SMK_FIELD(force);
  SMK_FIELD(useAction);
  SMK_FIELD(_puppetsKilled);
}

SMK_REGISTER(GrassNailProfile, "Torvik.Smackaroo.Scripts.Systems.SpecialActions.GrassNailProfile") {
  SMK_FIELD(firstNail);
  SMK_FIELD(secondNail);
  SMK_FIELD(itemToScale);
  SMK_FIELD(scaleIncrement);
  SMK_FIELD(maxScale);
  SMK_FIELD(vectorOne);
  SMK_FIELD(vectorTwo);
  SMK_FIELD(vectorThree);
  SMK_FIELD(vectorFour);
  SMK_METHOD(FirstHit);
  SMK_METHOD(SecondHit);
  SMK_METHOD(FirstDrop);
  SMK_METHOD(SecondDrop);
  SMK_METHOD(ScaleItem);
  SMK_METHOD(ForceHit);
}

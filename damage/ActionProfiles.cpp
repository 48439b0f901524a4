// What a node does when something reaches it (IAction).
#include "core/AudioManager.h"
#include "damage/BalloonProfile.h"
#include "damage/CounterAction.h"
#include "damage/DelayedAction.h"
#include "damage/FollowStopper.h"
#include "damage/HitAction.h"
#include "damage/HitParticleInvoke.h"
#include "damage/SlapProfile.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles {

// Switches the collider off before the wait starts, so a second contact through it cannot queue
// another call while the first is pending. Nothing here switches it back on.
void DelayedAction::DoAction() {
  if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
  engine::Ref<DelayedAction> self(this);
  // The node may be removed during the wait, so the callback goes through the weak reference and
  // does nothing once the node is gone.
  engine::Tweens::DelayedCall(delay, [self] {
    if (DelayedAction* a = self.get()) a->actionEvent.Invoke();
  }).SetTarget(this);
}

void CounterAction::DoAction() {
  // With three entries and curCounter 0, calls run entries 0, 1 and 2; the fourth finds 3 >= 3 and
  // returns.
  if (curCounter < 0 || curCounter >= static_cast<int>(counterActions.size())) return;
  // The entry may remove this node: count only while it is still there.
  engine::Ref<CounterAction> self(this);
  counterActions[static_cast<size_t>(curCounter)].Invoke();
  if (CounterAction* c = self.get()) ++c->curCounter;
}

void BalloonProfile::DoAction() {
  // The linked list run below may remove this balloon, so the last step reaches the node only
  // through this reference.
  engine::Ref<BalloonProfile> self(this);
  if (engine::ParticleSystem* vfx = balloonPopVfx.get()) {
    if (!useOldPos) vfx->transform()->SetPosition(transform()->position());
    vfx->Play();
  }
  if (auto* audio = Managers::AudioManager::Instance.get()) audio->PlaySound(PopSound);
  // Runs the linked list directly, without going through that HitAction's DoAction().
  if (triggerAnAction)
    if (HitAction* a = action.get()) a->actionEvent.Invoke();
  if (BalloonProfile* b = self.get()) b->sceneObject()->SetActive(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles

using namespace Torvik::Smackaroo::Scripts::Systems::ActionProfiles;

// #C turns the argument into text and joins it to the prefix: HitAction gives
// "Torvik.Smackaroo.Scripts.Systems.ActionProfiles.HitAction".
#define SMK_ACTION_NAME(C) "Torvik.Smackaroo.Scripts.Systems.ActionProfiles." #C

SMK_REGISTER(HitAction, SMK_ACTION_NAME(HitAction)) {
  SMK_FIELD(actionEvent);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(DelayedAction, SMK_ACTION_NAME(DelayedAction)) {
  SMK_FIELD(actionEvent);
  SMK_FIELD(delay);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(CounterAction, SMK_ACTION_NAME(CounterAction)) {
  SMK_FIELD(curCounter);
  SMK_ARRAY(counterActions);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(BalloonProfile, SMK_ACTION_NAME(BalloonProfile)) {
  SMK_FIELD(useOldPos);
  SMK_FIELD(balloonPopVfx);
  SMK_FIELD(triggerAnAction);
  SMK_FIELD(action);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(HitParticleInvoke, SMK_ACTION_NAME(HitParticleInvoke)) {
  SMK_FIELD(cashVfx);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(SlapProfile, SMK_ACTION_NAME(SlapProfile)) {
  SMK_FIELD(anim);
  SMK_METHOD(DoAction);
}
SMK_REGISTER(FollowStopper, SMK_ACTION_NAME(FollowStopper)) {
  SMK_FIELD(follower);
  SMK_METHOD(DoAction);
}

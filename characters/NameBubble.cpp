/*
 * Instantiates a copy of a bubble template on request, then reacts to label changes and hits for
 * as long as it is enabled. The copy is reached through bubbleObject, and each handler looks it up
 * again and returns when there is none, so events that come before the spawn are ignored.
 * ActivateNameLabel marks the carrier before it starts the routine; that mark is what lets
 * UpdateText show or hide the bubble.
 */
#include "characters/NameBubble.h"

#include "characters/AlienProfile.h"
#include "characters/BubbleProfile.h"
#include "characters/NameLabel.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Clone.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::NameLabel;
using Helpers::PrefsData;
using Managers::GameEvents;

void NameBubble::OnCreated() { UpdateText(); }

void NameBubble::OnEnabled() {
  GameEvents::OnLabelUpdated.Listen(this, &NameBubble::UpdateText);
  GameEvents::HitReceive.Listen(this, &NameBubble::CharacterDown);
}

void NameBubble::OnDisabled() {
  if (BubbleProfile* bubble = bubbleObject.get()) bubble->CancelCameraLookAt();
  GameEvents::OnLabelUpdated.Remove(this, &NameBubble::UpdateText);
  GameEvents::HitReceive.Remove(this, &NameBubble::CharacterDown);
}

void NameBubble::ActivateNameLabel(engine::Component* runner) {
  _isBubblePlayer = true;
  // Without a runner, this component carries the routine itself.
  engine::StartRoutine(runner ? runner : this, SpawnBubble());
}

engine::Routine NameBubble::SpawnBubble() {
  BubbleProfile* tmpl = bubbleProfile.get();
  if (!tmpl) co_return;
  BubbleProfile* copy = engine::Instantiate(tmpl, transform(), false);
  if (!copy) co_return;
  bubbleObject = copy;
  // The routine's own reference: during the wait the copy may be destroyed, or a second spawn may
  // point bubbleObject at another copy.
  engine::Ref<BubbleProfile> bubble(copy);
  co_await engine::NextFrame();
  copy = bubble.get();
  if (!copy) co_return;
  copy->transform()->SetLocalPosition(bubbleSpawnPosition);
  copy->transform()->SetLocalRotation(engine::Quat::Identity());
  copy->sceneObject()->SetActive(true);
  if (AlienProfile* profile = playerProfile.get()) {
    copy->Initialize(profile);
    copy->StartRepeatingLookAt();
    profile->AddRigidbodyInAllRb(copy->bubbleRigidbody.get());
  }
}

void NameBubble::UpdateText() {
  BubbleProfile* bubble = bubbleObject.get();
  if (!bubble) return;
  if (!NameLabel::IsNoName(PrefsData::SelectedPunchingName)) {
    if (_isBubblePlayer) {
      bubble->sceneObject()->SetActive(true);
      // Cancelled first, so that repeated label changes do not pile one look-at on another.
      bubble->CancelCameraLookAt();
      bubble->StartRepeatingLookAt();
    }
    bubble->UpdateText();
  } else if (_isBubblePlayer) {
    bubble->sceneObject()->SetActive(false);
  }
}

void NameBubble::CharacterDown(engine::Transform*) {
  AlienProfile* profile = playerProfile.get();
  BubbleProfile* bubble = bubbleObject.get();
  // The transform sent with the event is ignored; the character's own profile decides, so a hit on
  // someone else changes nothing here.
  if (!profile || !bubble || !profile->IsKilled()) return;
  // Also a bubble knocked off before: it lies on the ground, which it must not fall through.
  for (engine::Collider* c : bubble->sceneObject()->GetComponentsInChildren<engine::Collider>(false))
    if (!c->isTrigger && !c->enabled()) c->SetEnabled(true);
  // Comes after the colliders are on, so the bubble does not start to fall without them. A body
  // already free is left alone on later hits.
  if (engine::RigidBody* rb = bubble->bubbleRigidbody.get(); rb && rb->isKinematic) rb->SetKinematic(false);
}

void NameBubble::MakeSpeechBubbleKinematic() {
  if (BubbleProfile* bubble = bubbleObject.get())
    if (engine::RigidBody* rb = bubble->bubbleRigidbody.get()) rb->SetKinematic(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::NameBubble;

SMK_REGISTER(NameBubble, "Torvik.Smackaroo.Scripts.Components.NameBubble") {
  SMK_FIELD(playerProfile);
  SMK_FIELD(bubbleProfile);
  SMK_FIELD(bubbleSpawnPosition);
  SMK_METHOD(UpdateText);
  SMK_METHOD(MakeSpeechBubbleKinematic);
}

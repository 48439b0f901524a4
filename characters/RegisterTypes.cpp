/*
 * Requests the reflection data of the character types and hooks the character pool to the level
 * flow, in one function that does its work once per run. Behaviours such as Skin, data assets such
 * as SkinsData and records such as SkinsProps go through their own StaticClass, while OverrideKind
 * goes through EnumInfoOf. The two level events are subscribed last, so the pool's handlers are
 * connected only after the whole type list has been gone through.
 */
#include "characters/RegisterTypes.h"

#include "characters/AlienProfile.h"
#include "characters/AnimationEvent.h"
#include "characters/AnimationEventTrigger.h"
#include "characters/AnimationStarter.h"
#include "characters/AttractionForce.h"
#include "characters/BoneChainAnimator.h"
#include "characters/BrokenAlien.h"
#include "characters/BubbleProfile.h"
#include "characters/CharacterPool.h"
#include "characters/CharacterSkinData.h"
#include "characters/CharacterSkinHandler.h"
#include "characters/CharacterSpawn.h"
#include "characters/DamageReceiverForNameLabel.h"
#include "characters/DamageReceiverRagDoll.h"
#include "characters/Dissolver.h"
#include "characters/DropDownComponent.h"
#include "characters/HeadRotator.h"
#include "characters/LookTowards.h"
#include "characters/MaterialSwapper.h"
#include "characters/MaterialSwitcher.h"
#include "characters/MeshEnabler.h"
#include "characters/MeshSpawner.h"
#include "characters/NameBubble.h"
#include "characters/NameDropDown.h"
#include "characters/NameLabelManager.h"
#include "characters/NameLabelPanel.h"
#include "characters/OverrideKind.h"
#include "characters/QueuedCharacterGate.h"
#include "characters/RagDoll.h"
#include "characters/ReceiverRagdoll.h"
#include "characters/Sashes.h"
#include "characters/Skin.h"
#include "characters/SkinAttachmentPoint.h"
#include "characters/SkinnedMeshUpdater.h"
#include "characters/SkinsData.h"
#include "characters/SkinsProps.h"
#include "characters/SkinsPropsData.h"
#include "characters/TitleSelection.h"
#include "core/LevelFlowEvents.h"

namespace Torvik::Smackaroo::Scripts {

// A type added here needs its header among the includes above, since StaticClass is called on the
// type itself. CharacterPool is included for its two handlers and has no StaticClass line.
void RegisterCharactersTypes() {
  // Keeps its value between calls: the first call finds false and runs the list, a second finds
  // true and returns at once. Without it a second call would pass the same two pool handlers to
  // Listen again. It is a plain bool with no locking, so calls must not overlap on different
  // threads.
  static bool done = false;
  if (done) return;
  // Set before the list, so a call arriving here again while the list is still running returns
  // instead of starting over. An exception part-way would also leave it true, and the next call
  // would not resume the list.
  done = true;
  ::Torvik::Smackaroo::Scripts::Components::AlienProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::AnimationEvent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::AnimationStarter::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::AnimationEventTrigger::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::AttractionForce::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::BoneChainAnimator::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::BrokenAlien::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::BubbleProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedOverride::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedAddedComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedComponentState::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedRemovedComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedRemovedObject::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedAttachment::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedArraySize::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::BakedBackReference::StaticClass();
  ::Torvik::Smackaroo::Scripts::Pooling::CharacterSpawn::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamageReceiverForNameLabel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamageReceiverRagDoll::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::GroundDamage::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::Dissolver::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::DropDownComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::HeadRotator::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::LookTowards::StaticClass();
  ::Torvik::Smackaroo::Scripts::Helpers::SkinnedMeshUpdater::StaticClass();
  ::Torvik::Smackaroo::Scripts::Helpers::MaterialSwitcher::StaticClass();
  ::Torvik::Smackaroo::Scripts::Helpers::MeshEnabler::StaticClass();
  ::Torvik::Smackaroo::Scripts::Helpers::MeshSpawner::StaticClass();
  ::Torvik::Smackaroo::Scripts::Helpers::MaterialSwapper::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::NameBubble::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::NameLabelManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::NameLabelPanel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::NameDropDown::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::TitleSelection::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::Sashes::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::QueuedCharacterGate::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::RagdollData::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::RagDoll::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ReceiverRagdoll::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::Skin::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::SkinsData::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::SkinsProps::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::SkinsPropsData::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::SkinAttachmentPoint::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CharacterSkinData::StaticClass();
  // The kind has no StaticClass of its own to call, so its info is requested through the template;
  // as with the classes, the result is dropped and the call alone matters.
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Pooling::OverrideKind>();

  // The character pool fills each level the level flow builds and empties each it releases.
  Managers::LevelFlowEvents::LevelBuilt.Listen(&Pooling::CharacterPool::BuildLevel);
  // Belongs with the LevelBuilt line: with only that one, levels would be filled but not emptied
  // on release. Neither subscription is taken back in this function.
  Managers::LevelFlowEvents::LevelReleased.Listen(&Pooling::CharacterPool::ReleaseLevel);
}

}  // namespace Torvik::Smackaroo::Scripts

/*
 * Touches the class object of each behaviour in the damage folder by calling its StaticClass(), in
 * one function that does its work once per run. The includes bring in the class declarations, and
 * the function body then names the classes one after another, grouped roughly by namespace. The
 * two lists have to be kept in step by hand, as nothing here discovers classes by itself. Headers
 * that declare no behaviour, such as NodeCapabilities.h, PropFreeze.h and SceneServices.h, have no
 * place in either list.
 */
#include "damage/RegisterTypes.h"

#include "damage/BalloonProfile.h"
#include "damage/BarrelProfile.h"
#include "damage/CollisionRigidBodyActivation.h"
#include "damage/CounterAction.h"
#include "damage/CrossPromo.h"
#include "damage/Damage.h"
#include "damage/DamageReceiverObjects.h"
#include "damage/DelayedAction.h"
#include "damage/DestroyWithCount.h"
#include "damage/EnableDelayedEvent.h"
#include "damage/FollowStopper.h"
#include "damage/ForceAction.h"
#include "damage/GlassProfile.h"
#include "damage/GrassNailProfile.h"
#include "damage/HitAction.h"
#include "damage/HitParticleInvoke.h"
#include "damage/HitProp.h"
#include "damage/IceProfile.h"
#include "damage/MiniEventInvoker.h"
#include "damage/MiniEventListener.h"
#include "damage/PartRelay.h"
#include "damage/ParticleFollower.h"
#include "damage/PlayAnim.h"
#include "damage/Positioner.h"
#include "damage/RepositionTrigger.h"
#include "damage/ReusableBalloonPack.h"
#include "damage/ReusableCrate.h"
#include "damage/RollerAnimator.h"
#include "damage/ScalingAction.h"
#include "damage/ShapeFiller.h"
#include "damage/SlapFace.h"
#include "damage/SlapProfile.h"
#include "damage/SpawnTrash.h"
#include "damage/TextureAnimate.h"
#include "damage/TransformingAction.h"
#include "damage/TriggerAction.h"
#include "damage/TweenRotation.h"
#include "damage/UIPlacer.h"
#include "damage/WorldPosFollower.h"

namespace Torvik::Smackaroo::Scripts {

// To add a behaviour, include its header above and give it a line here. Count classes, not
// headers: HitProp.h alone accounts for four lines (HitPropBase, HitProp, SkinnedHitProps and
// IdleProp). HitPropBase is listed although it is abstract and can't be created itself. The names
// are written in full from the global namespace because the classes are spread over several
// namespaces, and each must be spelled exactly as its header declares it, Reusbales included.
void RegisterDamageTypes() {
  // Lives as long as the program and is never set back, so a second call costs one test and
  // changes nothing. It is a plain bool without a lock: the first call has to be over before
  // another thread may call.
  static bool done = false;
  if (done) return;
  // Set before the list, not after it, so that a call coming back in here while the list is still
  // running returns at once instead of starting over.
  done = true;
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::HitAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::DelayedAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::CounterAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::BalloonProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::HitParticleInvoke::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::SlapProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ActionProfiles::FollowStopper::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Breakables::BarrelProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Breakables::GlassProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Breakables::IceProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::ScalingAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::TransformingAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::PlayAnim::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::RollerAnimator::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::TweenRotation::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::MiniEventInvoker::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::EnableDelayedEvent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::Damage::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamageReceiverObjects::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamageReceiverSpecificDirection::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Props::HitPropBase::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Props::HitProp::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Props::SkinnedHitProps::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Props::IdleProp::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::PartRelay::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Reusbales::ReusableCrate::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Reusbales::ReusableBalloonPack::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::TriggerAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::RepositionTrigger::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ForceAction::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CollisionRigidBodyActivation::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::MiniEventListener::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::SlapFace::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::Positioner::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::WorldPosFollower::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::UIPlacer::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::TextureAnimate::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ParticleFollower::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ShapeFiller::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CrossPromo::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::SpawnTrash::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::DestroyWithCount::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SpecialActions::GrassNailProfile::StaticClass();
}

}  // namespace Torvik::Smackaroo::Scripts

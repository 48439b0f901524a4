/*
 * Calls StaticClass once for each listed weapon type, gathering controllers, components,
 * projectiles and plain data records in a single function. The results are dropped, so the calls
 * are made only for their effect. A type joins the pass with a line in the list and a header that
 * declares it. That header may come in through another one: SpawnData arrives with
 * PunchMeshChanger.h and PunchData with PunchSpawner.h. Helpers that carry no class macro, such as
 * MissedTouch and ProjectileLoading, have no line here.
 */
#include "weapons/RegisterTypes.h"

#include "weapons/AcidHandController.h"
#include "weapons/ArmChangingComponent.h"
#include "weapons/ArmSpawner.h"
#include "weapons/ArrowThrowController.h"
#include "weapons/BeamHandController.h"
#include "weapons/BeamLine.h"
#include "weapons/CameraShake.h"
#include "weapons/CanonController.h"
#include "weapons/FireTank.h"
#include "weapons/FreezeController.h"
#include "weapons/HandChangingComponent.h"
#include "weapons/KeepGlobalScale.h"
#include "weapons/KnifeThrowController.h"
#include "weapons/KnifeThrower.h"
#include "weapons/LineSmooth.h"
#include "weapons/LookAtTarget.h"
#include "weapons/LootBoxSystem.h"
#include "weapons/MagicHandController.h"
#include "weapons/MeshRenderUpdater.h"
#include "weapons/PlaceholderController.h"
#include "weapons/PunchItem.h"
#include "weapons/PunchMeshChanger.h"
#include "weapons/PunchSpawner.h"
#include "weapons/RopeProfile.h"
#include "weapons/RopeWeaponController.h"
#include "weapons/SlingShotController.h"
#include "weapons/StartingWeapon.h"
#include "weapons/WebShooterController.h"
#include "weapons/WhipLashController.h"
#include "weapons/components/ForceAdjuster.h"
#include "weapons/projectiles/BezierCurve.h"
#include "weapons/projectiles/CanonProjectile.h"
#include "weapons/projectiles/DamagingMarbleProjectile.h"
#include "weapons/projectiles/DamagingProjectile.h"
#include "weapons/projectiles/KnifeProjectile.h"
#include "weapons/projectiles/MultiCanonProjectile.h"
#include "weapons/systems/ForceAdjuster.h"

namespace Torvik::Smackaroo::Scripts {

// The names are written out from the global namespace because short ones would not be enough:
// ForceAdjuster exists in both Components and Systems, as two classes with two headers, and each
// needs its own line. The order of the list does not put bases first; MagicHandController, for
// one, comes before its base RopeWeaponController. Bases from other folders, such as
// ControllerBase and engine::MeshGlow, are not listed.
void RegisterWeaponsTypes() {
  // Local to the function but kept between calls, so the whole program shares one flag and callers
  // need not agree on who registers first.
  static bool done = false;
  // A second call ends here without touching any class.
  if (done) return;
  // Set before the list rather than after it, so a call that came back into this function during
  // the pass would return at once instead of starting the list again.
  done = true;
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::AcidHandController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ArmChangingComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ArmProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ArmData::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ArmSpawner::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::ArrowThrowController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::BeamHandController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::BeamLine::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CameraShake::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::CanonController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::FireTank::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::FreezeController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::HandChangingComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::KeepGlobalScale::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::KnifeThrowController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::KnifeThrower::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::LineSmooth::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::LookAtTarget::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::LootBoxSystem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::MagicHandController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::MeshRenderUpdater::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::PlaceholderController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::PunchItem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::SpawnData::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::PunchMeshChanger::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::PunchData::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::PunchSpawner::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::RopeProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::RopeWeaponController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::SlingShotController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::StartingWeapon::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::WebShooterController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::WhipLashController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::ForceAdjuster::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::BezierCurve::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CanonProjectile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamagingMarbleProjectile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::DamagingProjectile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::KnifeProjectile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::MultiCanonProjectile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ForceAdjuster::StaticClass();
}

}  // namespace Torvik::Smackaroo::Scripts

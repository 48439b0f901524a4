/*
 * Reads the pointer once per frame and passes it on to the weapon's virtual hold, release and aim
 * steps, and offers the two ray casts those steps can use. Both casts go through CastToPart, which
 * looks past a large enclosing collider to the smaller parts inside it. Their results stay in
 * _aimingData and HittingData until the next hit. Kills arrive separately through HitReceive and
 * shake the same pivot that aiming turns.
 */
#include "core/ControllerBase.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/DebugInputBlocker.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/core/Scratch.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

using Helpers::DebugInputBlocker;
using Helpers::PlayerPrefsHandler;
using Managers::GameEvents;


void ControllerBase::OnEnabled() { GameEvents::HitReceive.Listen(this, &ControllerBase::ShakeThePunch); }

void ControllerBase::OnDisabled() { GameEvents::HitReceive.Remove(this, &ControllerBase::ShakeThePunch); }

void ControllerBase::OnFirstFrame() {
  if (engine::Transform* marker = target.get()) marker->sceneObject()->SetActive(false);
  // The level flow may already have given this controller the level's camera (the weapon is
  // often switched on in the same frame as the level is built); keep that one.
  if (!mainCam) mainCam = engine::Camera::main();
  if (engine::Collider* col = damageCol.get()) col->SetEnabled(false);
  // The member has the same name as the class, hence the qualified Managers::AudioManager. The
  // reference is taken once and does not follow a later change of Instance.
  AudioManager = Managers::AudioManager::Instance.get();
}

void ControllerBase::OnFrame() {
  const bool heldOnPlayArea = inputHandling && inputHandling->IsHeldDown();
  // Press is tested before release, so a tap that goes down and up within one frame can still
  // start and end a hold. Aiming runs last and sees the state both have left.
  if (engine::Input::GetMouseButtonDown(0) && heldOnPlayArea && !DebugInputBlocker::IsBlocking) HoldInput();
  if (engine::Input::GetMouseButtonUp(0) && IsMouseDown) ReleaseInput();
  HandleTheAimTarget();
}

void ControllerBase::OnDestroyed() { engine::Tweens::KillAll(); }

void ControllerBase::RaycastForAiming(float bannerHeight) {
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  engine::Vec3 screen = engine::Input::mousePosition();
  // Raised before the ray is built, so marker and pivot agree on the same point. With a
  // bannerHeight of 300, a pointer at y = 120 aims as if at 300, and one at 500 is unchanged.
  screen.y = std::max(screen.y, bannerHeight);
  const engine::Ray ray = cam->ScreenPointToRay(screen);
  if (!CastToPart(ray, RayLength, static_cast<uint32_t>(aimingLayer), _aimingData)) return;
  if (engine::Transform* marker = target.get()) {
    engine::Vec3 p = marker->position();
    // Only x and y follow the pointer; the marker keeps its own depth.
    marker->SetPosition({screen.x, screen.y, p.z});
  }
  if (engine::Transform* pivot = lookingPivot.get()) pivot->LookAt(_aimingData.point, engine::Vec3::Up());
}

bool ControllerBase::CastHittingRay() {
  engine::Transform* from = hittingRayPoint.get();
  if (!from) return false;
  return CastToPart(engine::Ray(from->position(), from->forward()), RayLength,
                    static_cast<uint32_t>(hittingLayer), HittingData);
}

namespace {
bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* above) {
  // The walk starts at the parent, so an object does not count as being below itself.
  for (o = o ? o->parent() : nullptr; o; o = o->parent())
    if (o == above) return true;
  return false;
}

// Whether a collider's object holds enabled colliders further down, on the mask's layers.
bool Encloses(const engine::Collider* c, uint32_t layerMask) {
  engine::SceneObject* o = c->sceneObject();
  static engine::Scratch<engine::Collider*> kept;
  engine::ScratchLease<engine::Collider*> inners(kept);
  o->GetComponentsInChildren(*inners);
  // Only parts the mask could let the ray hit are counted; otherwise an outer collider would be
  // passed over for parts the ray cannot reach. For a part on layer 8 and mask 0x100, shifting
  // right by 8 leaves 1, so it counts. The `& 31` keeps the shift within the mask's 32 bits.
  for (engine::Collider* inner : *inners)
    if (inner != c && inner->sceneObject() != o && inner->isActiveAndEnabled() && !inner->isTrigger &&
        ((layerMask >> (inner->sceneObject()->layer() & 31)) & 1u))
      return true;
  return false;
}
}  // namespace

// Relies on the hits running from nearest to farthest. With a capsule at 0 and its own arm at 1,
// the arm is picked. With a capsule at 0 and a wall at 1 that is not part of it, the walk steps to
// the wall and asks the same question there. With the capsule alone, the capsule is returned.
bool ControllerBase::CastToPart(const engine::Ray& ray, float maxDistance, uint32_t layerMask, engine::RaycastHit& hit) {
  static engine::Scratch<engine::RaycastHit> kept;
  engine::ScratchLease<engine::RaycastHit> lease(kept);
  std::vector<engine::RaycastHit>& hits = *lease;
  engine::Physics::RaycastAll(ray, maxDistance, layerMask, hits);
  if (hits.empty()) return false;
  size_t pick = 0;
  for (;;) {
    engine::Collider* outer = hits[pick].collider.get();
    if (!outer || !Encloses(outer, layerMask)) break;
    // hits.size() stands for "no part found" and also ends the search at the first match.
    size_t part = hits.size();
    for (size_t i = pick + 1; i < hits.size() && part == hits.size(); ++i)
      if (hits[i].collider && IsBelow(hits[i].collider->sceneObject(), outer->sceneObject())) part = i;
    if (part < hits.size()) {
      pick = part;
      break;
    }
    if (pick + 1 >= hits.size()) break;  // nothing behind it: the stand-in itself
    ++pick;                              // past it; what follows may stand in for others
  }
  // Written only here, after a pick is certain, so callers keep their previous hit on a miss.
  hit = hits[pick];
  return true;
}

void ControllerBase::ShakeThePunch(engine::Transform*) {
  if (!PlayerPrefsHandler::ToShakePunch) return;
  engine::Transform* pivot = lookingPivot.get();
  if (!pivot) return;
  // A kill during the previous shake first puts the pivot back where that shake started, so
  // overlapping shakes cannot leave it displaced.
  if (_shake.IsActive() && _shake.target() == pivot) _shake.Complete();
  // The handle is kept so that the next kill can find this shake and finish it first.
  _shake = engine::Tweens::ShakePosition(pivot, 0.5f, 0.1f, 10, 90, false, true);
}

void ControllerBase::CalculateRotation() {
  // Without a pivot the previously recorded rotation stays.
  if (lookingPivot) PivotRotation = lookingPivot->rotation();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase;
SMK_REGISTER(ControllerBase, "Torvik.Smackaroo.Scripts.Systems.Controllers.ControllerBase") {
  SMK_FIELD(controllerType);
  SMK_FIELD(mainCam);
  SMK_FIELD(lookingPivot);
  SMK_FIELD(hittingRayPoint);
  SMK_FIELD(inputHandling);
  SMK_FIELD(handIcon);
  SMK_FIELD(target);
  SMK_FIELD(aimingLayer);
  SMK_FIELD(hittingLayer);
  SMK_FIELD(damageCol);
  SMK_FIELD(positionVector);
  SMK_FIELD(rotationVector);
  SMK_FIELD(PivotRotation);
  SMK_FIELD(IsMouseDown);
  SMK_FIELD(distanceOffset);
  SMK_FIELD(AudioManager);
  SMK_METHOD(CalculateRotation);
}

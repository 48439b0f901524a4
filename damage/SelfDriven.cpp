// Behaviours that act by themselves: triggers, contacts, mini events, every step or frame.
#include "core/EventManager.h"
#include "damage/CollisionRigidBodyActivation.h"
#include "damage/CrossPromo.h"
#include "damage/ForceAction.h"
#include "damage/MiniEventListener.h"
#include "damage/ParticleFollower.h"
#include "damage/Positioner.h"
#include "damage/RepositionTrigger.h"
#include "damage/ShapeFiller.h"
#include "damage/SlapFace.h"
#include "damage/TextureAnimate.h"
#include "damage/TriggerAction.h"
#include "damage/UIPlacer.h"
#include "damage/WorldPosFollower.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Material.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::EventManager;

namespace {
// The tag comes from TriggerAction but also decides for RepositionTrigger, so changing it changes
// both. A null collider is no puppet; any other must belong to a node, which is used unchecked.
bool IsPuppet(engine::Collider* other) { return other && other->sceneObject()->CompareTag(TriggerAction::PuppetTag); }
}  // namespace

// There is no once-only flag: each entry by a tagged node invokes the list again.
void TriggerAction::OnTriggerBegin(engine::Collider* other) {
  if (IsPuppet(other)) onTriggerEntered.Invoke();
}

// Moves the node that owns the collider, not its root, and sets its position only; rotation and
// velocity are not touched here.
void RepositionTrigger::OnTriggerBegin(engine::Collider* other) {
  if (!IsPuppet(other) || !transferringPos) return;
  other->sceneObject()->transform()->SetPosition(transferringPos->position());
}

// Compares the closing speed with the threshold, and a speed equal to it counts. With
// forceThreshold 5, a relative velocity of (3, 0, 4) has length 5 and fires; (3, 0, 3), about
// 4.24, is ignored and does not use up the single shot.
void ForceAction::OnContactBegin(const engine::Collision& collision) {
  if (_isToNotDetect) return;
  if (collision.relativeVelocity.Length() < forceThreshold) return;
  // Set before the callbacks run, so a contact they cause can't fire the list a second time.
  if (!isToDetectForceMultipleTimes) _isToNotDetect = true;
  onImpact.Invoke();
}

// The first contact with anything, however light, hands the body to the physics. The flag is spent
// even when no body is assigned.
void CollisionRigidBodyActivation::OnContactBegin(const engine::Collision&) {
  if (_isAlreadyActed) return;
  _isAlreadyActed = true;
  if (engine::RigidBody* body = _rigidbody.get()) body->SetKinematic(false);
}

// Must mirror OnDisabled(): the same object and method are added and removed.
void MiniEventListener::OnEnabled() { EventManager::OnMiniEvent.Listen(this, &MiniEventListener::Respond); }
void MiniEventListener::OnDisabled() { EventManager::OnMiniEvent.Remove(this, &MiniEventListener::Respond); }
// Every enabled listener gets every mini event and filters by id. As an invoker counts from 0 by
// default, id 2 answers its third call.
void MiniEventListener::Respond(int eventId) {
  if (eventId == eventIdToRespond) onMiniEventListened.Invoke();
}

// Players take turns, one per delay. The timer restarts on the frame that triggers and is first
// reduced on the next one.
void SlapFace::OnFrame() {
  if (_curTimer < kDueBelow) {
    if (!anim.empty()) {
      if (engine::AnimationPlayer* player = anim[static_cast<size_t>(_curSlappingAnim) % anim.size()].get())
        player->SetTrigger(SlapTrigger);
      // Moves on even if that player was missing, so an empty slot costs one turn. With three
      // entries, index 2 is followed by (2 + 1) % 3 = 0.
      _curSlappingAnim = (_curSlappingAnim + 1) % static_cast<int>(anim.size());
    }
    _curTimer = delayBwSlaps;
  } else {
    _curTimer -= engine::Time::deltaTime;
  }
}

// The offset is added along the world axes and does not turn with the target.
void Positioner::OnFrame() {
  if (targetPoint) transform()->SetPosition(targetPoint->position() + offsetVector);
}

void WorldPosFollower::OnFirstFrame() { _uiRectTransform = engine::SceneObject::Cast<engine::RectTransform>(transform()); }

void WorldPosFollower::OnFrame() {
  engine::RectTransform* rect = _uiRectTransform.get();
  engine::Camera* cam = mainCamera.get();
  if (!target || !rect || !cam) return;
  const engine::Vec3 s = cam->WorldToScreenPoint(target->position() + offset);
  // Only x and y come from the projection; the element keeps its own z.
  rect->SetPosition({s.x, s.y, rect->position().z});
}

// Runs only when called, not every frame, so the item stays put if the camera or the element moves
// later.
void UIPlacer::Place() {
  engine::Transform* item = itemToMove.get();
  engine::Camera* cam = worldCamera.get();
  engine::RectTransform* point = screenPoint.get();
  if (!item || !cam || !point) return;
  // on a screen-space overlay the element's world position is its screen point
  const engine::Vec3 s = point->position();
  item->SetPosition(cam->ScreenToWorldPoint({s.x, s.y, distance}));
}

// Resolved on every call and not stored. Null when there is no renderer or matIndex is out of
// range, such as 2 with two materials.
engine::Material* TextureAnimate::Target() {
  engine::RendererComponent* r = myRenderer.get();
  if (!r) r = GetComponent<engine::RendererComponent>();
  if (!r || matIndex < 0) return nullptr;
  std::vector<engine::Material*> own = r->materials();
  return static_cast<size_t>(matIndex) < own.size() ? own[static_cast<size_t>(matIndex)] : nullptr;
}

// Starts from the material's present offset so that the texture doesn't jump on the first scrolled
// frame.
void TextureAnimate::OnFirstFrame() {
  if (engine::Material* m = Target()) {
    const engine::Vec2 o = m->mainTextureOffset();
    _curX = o.x;
    _curY = o.y;
  }
}

// The offset adds up without wrapping: at speedX 0.5 it has moved 1.5 after 3 seconds. It keeps
// counting while there is no material.
void TextureAnimate::OnLateFrame() {
  _curX += engine::Time::deltaTime * speedX;
  _curY += engine::Time::deltaTime * speedY;
  if (engine::Material* m = Target()) m->SetMainTextureOffset({_curX, _curY});
}

void ParticleFollower::OnCreated() {
  if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
  // A negative maximum is raised to 0, since cast to size_t it would ask for an enormous buffer.
  if (engine::ParticleSystem* ps = particleSystem.get()) particles.resize(static_cast<size_t>(std::max(0, ps->maxParticles)));
}

void ParticleFollower::OnFrame() {
  timeElapsed += engine::Time::deltaTime;
  engine::ParticleSystem* ps = particleSystem.get();
  if (!ps) return;
  // Tested before the points, so the effect stops on time even if one of them has gone.
  if (timeElapsed >= lightningDuration) {
    ps->Stop();
    return;
  }
  if (!pointA || !pointB) return;
  // With a duration of 0.5 and 0.125 elapsed, t is 0.25, a quarter of the way from pointA to
  // pointB.
  const float t = lightningDuration > 0 ? engine::Clamp01(timeElapsed / lightningDuration) : 1.0f;
  engine::Vec3 at = engine::Vec3::Lerp(pointA->position(), pointB->position(), t);
  // The point reached is in world space; a system simulating locally needs it in its own space.
  if (ps->simulationSpace == engine::ParticleSimulationSpace::Local) at = ps->transform()->InverseTransformPoint(at);
  if (!ps->isEmitting()) ps->Play();
  engine::EmitParams p;
  p.SetPosition(at);
  p.SetStartSize(kParticleSize);
  p.SetStartColor(engine::Color::White());
  ps->Emit(p, 1);
}

// With fillOffset 0.5, fillingSpeed 0.2 and a 0.02 s frame, the step is 0.002.
void ShapeFiller::OnLateFrame() {
  const double step = static_cast<double>(fillOffset) * fillingSpeed * engine::Time::deltaTime;
  auto fill = [step](engine::SplineFollower* f, engine::TubeMesh* tube) {
    if (!f || !tube) return;
    f->SetPercent(f->GetPercent() + step);
    // The tube is filled one step beyond the follower: from 0.4 the follower goes to 0.402 and the
    // tube to 0.404.
    tube->SetClipRange(0, f->GetPercent() + step);
  };
  fill(follower.get(), tubeToFill.get());
  fill(followerR.get(), tubeToFillR.get());
}

void CrossPromo::OnEnabled() {
  engine::Button* button = myBtn.get();
  if (!button) return;
  // The listener holds a reference it checks on each click, not a bare pointer, so a click after
  // this component has gone does nothing.
  engine::Ref<CrossPromo> self(this);
  button->onClick.AddListener([self] {
    if (CrossPromo* promo = self.get()) promo->OpenPromo();
  });
}

// Clears all the button's listeners, not just the one added above, so the button must serve this
// component alone.
void CrossPromo::OnDisabled() {
  if (engine::Button* button = myBtn.get()) button->onClick.RemoveAllListeners();
}

void CrossPromo::OpenPromo() { engine::OpenUrl(promoLink); }

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;

// SMK_COMPONENT_NAME(SlapFace) becomes "Torvik.Smackaroo.Scripts.Components.SlapFace"; renaming a
// class therefore changes its registered name.
#define SMK_COMPONENT_NAME(C) "Torvik.Smackaroo.Scripts.Components." #C

SMK_REGISTER(TriggerAction, SMK_COMPONENT_NAME(TriggerAction)) { SMK_FIELD(onTriggerEntered); }
SMK_REGISTER(RepositionTrigger, SMK_COMPONENT_NAME(RepositionTrigger)) { SMK_FIELD(transferringPos); }
SMK_REGISTER(ForceAction, SMK_COMPONENT_NAME(ForceAction)) {
  SMK_FIELD(forceThreshold);
  SMK_FIELD(onImpact);
  SMK_FIELD(isToDetectForceMultipleTimes);
  SMK_FIELD(_isToNotDetect);
}
SMK_REGISTER(CollisionRigidBodyActivation, SMK_COMPONENT_NAME(CollisionRigidBodyActivation)) {
  SMK_FIELD(_rigidbody);
  SMK_FIELD(_isAlreadyActed);
}
SMK_REGISTER(MiniEventListener, SMK_COMPONENT_NAME(MiniEventListener)) {
  SMK_FIELD(eventIdToRespond);
  SMK_FIELD(onMiniEventListened);
  // A second name for the same value as the field, reached through the getter and setter.
  r.Property("EventIdToRespond", &MiniEventListener::GetEventIdToRespond, &MiniEventListener::SetEventIdToRespond);
}
SMK_REGISTER(SlapFace, SMK_COMPONENT_NAME(SlapFace)) {
  SMK_ARRAY(anim);
  SMK_FIELD(delayBwSlaps);
  SMK_FIELD(_curSlappingAnim);
  SMK_FIELD(_curTimer);
}
SMK_REGISTER(Positioner, SMK_COMPONENT_NAME(Positioner)) {
  SMK_FIELD(targetPoint);
  SMK_FIELD(offsetVector);
}
SMK_REGISTER(WorldPosFollower, SMK_COMPONENT_NAME(WorldPosFollower)) {
  SMK_FIELD(mainCamera);
  SMK_FIELD(target);
  SMK_FIELD(offset);
  SMK_FIELD(_uiRectTransform);
}
SMK_REGISTER(UIPlacer, SMK_COMPONENT_NAME(UIPlacer)) {
  SMK_FIELD(itemToMove);
  SMK_FIELD(worldCamera);
  SMK_FIELD(screenPoint);
  SMK_FIELD(distance);
  SMK_FIELD(isTesting);
}
SMK_REGISTER(TextureAnimate, SMK_COMPONENT_NAME(TextureAnimate)) {
  SMK_FIELD(matIndex);
  SMK_FIELD(myRenderer);
  SMK_FIELD(speedY);
  SMK_FIELD(speedX);
  SMK_FIELD(_curX);
  SMK_FIELD(_curY);
}
// The particles buffer is not registered; OnCreated() sizes it.
SMK_REGISTER(ParticleFollower, SMK_COMPONENT_NAME(ParticleFollower)) {
  SMK_FIELD(pointA);
  SMK_FIELD(pointB);
  SMK_FIELD(lightningDuration);
  SMK_FIELD(particleSystem);
  SMK_FIELD(timeElapsed);
}
SMK_REGISTER(ShapeFiller, SMK_COMPONENT_NAME(ShapeFiller)) {
  SMK_FIELD(tubeToFill);
  SMK_FIELD(tubeToFillR);
  SMK_FIELD(fillingSpeed);
  SMK_FIELD(fillOffset);
  SMK_FIELD(follower);
  SMK_FIELD(followerR);
}
SMK_REGISTER(CrossPromo, SMK_COMPONENT_NAME(CrossPromo)) {
  SMK_FIELD(promoLink);
  SMK_FIELD(myBtn);
  SMK_METHOD(OpenPromo);
}

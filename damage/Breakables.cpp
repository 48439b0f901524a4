// Barrels, glass and ice.
#include "core/AudioManager.h"
#include "damage/BarrelProfile.h"
#include "damage/GlassProfile.h"
#include "damage/IceProfile.h"
#include "damage/PartRelay.h"
#include <algorithm>
#include <unordered_map>

#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Breakables {

using engine::ForceMode;
using Managers::AudioManager;

namespace {
constexpr float kBreakVolume = 0.75f;
// Offsets shorter than this count as no direction, which avoids normalising a vector of almost
// zero length.
constexpr float kShortestDirection = 0.00001f;

void PlayBreakClip(engine::AudioClip* clip) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(clip, kBreakVolume);
}

void SetKinematic(const std::vector<engine::Ref<engine::RigidBody>>& bodies, bool kinematic) {
  for (const auto& r : bodies)
    if (engine::RigidBody* body = r.get()) body->SetKinematic(kinematic);
}

// The body that `node`'s body hangs from through its joints, to the one that hangs from none
// (a character's hips for each of its parts); the node's own body when it hangs from none, and
// none without a body.
const engine::RigidBody* JointedRoot(const engine::SceneObject* node) {
  const engine::RigidBody* body = node->GetComponent<engine::RigidBody>();
  for (int steps = 0; body && steps < 64; ++steps) {
    const engine::Joint* joint = body->sceneObject()->GetComponent<engine::Joint>();
    const engine::RigidBody* up = joint ? joint->connectedBody.get() : nullptr;
    if (!up) break;
    body = up;
  }
  return body;
}
}  // namespace

// ---- BarrelProfile

void BarrelProfile::OnFirstFrame() {
  _myCol = GetComponent<engine::Collider>();
  SetKinematic(rb, true);
}

void BarrelProfile::Break() {
  // A barrel blasted before its first frame must still switch its collider off, or its own
  // blast would reach it again and again.
  if (!_myCol.IsSet()) _myCol = GetComponent<engine::Collider>();
  if (engine::Collider* col = _myCol.get()) col->SetEnabled(false);
  if (engine::SceneObject* drum = visualDrum.get()) drum->SetActive(false);
  SetKinematic(rb, false);
  Explode();
  // Explode() runs chained barrels to their end before it returns, so listeners are called after
  // the whole chain set off from here.
  if (isToInvokeEventOnExplosion) onExplosion.Invoke();
  PlayBreakClip(clipToPlayOnBreak.get());
}

void BarrelProfile::Explode() {
  const engine::Vec3 centre = transform()->position();
  // The blast belongs to the barrel's level, so it goes when the level does.
  if (engine::SceneObject* particle = explosionParticle.get())
    engine::Instantiate(particle, centre, transform()->rotation(), transform()->parent());
  // Held weakly: a hit may turn a character into a ragdoll copy or set off another barrel,
  // which removes or switches off colliders found here. Those are not reached any more.
  std::vector<engine::Ref<engine::Collider>> found;
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre, explosionRadius)) found.emplace_back(c);
  // Parts joined into one body (a character's) share one push between them: every reached part
  // still goes away from the barrel, with its share of its own force, so the body as a whole
  // takes one part's push. Pushed in full, each part would fly as fast as one struck part does
  // and take the body with it: tens of units a second, over the stage and through the camera.
  std::unordered_map<const engine::RigidBody*, int> reachedOfBody;
  for (const auto& ref : found) {
    const engine::Collider* col = ref.get();
    if (!col || !col->isActiveAndEnabled() || col->sceneObject()->GetComponent<Components::PartRelay>()) continue;
    if (!col->sceneObject()->GetComponent<Interfaces::IHitAble>()) continue;
    if (const engine::RigidBody* root = JointedRoot(col->sceneObject())) ++reachedOfBody[root];
  }
  for (const auto& ref : found) {
    engine::Collider* col = ref.get();
    if (!col || !col->isActiveAndEnabled()) continue;
    engine::SceneObject* node = col->sceneObject();
    // a piece that passes hits on to its body part: the blast reaches that part by its own collider
    if (node->GetComponent<Components::PartRelay>()) continue;
    engine::Ref<engine::Object> nodeAlive(node);
    engine::Vec3 direction = node->transform()->position() - centre;
    direction = direction.Length() < kShortestDirection ? engine::Vec3{} : direction.Normalized();
    // The stage faces the player, who looks along +z, and has no wall on the player's side: a
    // part between the barrel and the camera keeps only the up and sideways share of its push,
    // or the body would fly out over the camera and leave the picture.
    direction.z = std::max(direction.z, 0.0f);
    if (const engine::RigidBody* root = JointedRoot(node)) {
      auto share = reachedOfBody.find(root);
      if (share != reachedOfBody.end() && share->second > 1) direction = direction / static_cast<float>(share->second);
    }
    if (auto* hitable = node->GetComponent<Interfaces::IHitAble>()) hitable->Hit(direction);
    if (!nodeAlive.get()) continue;
    if (auto* breakable = node->GetComponent<Interfaces::IBreakable>()) breakable->Break();
  }
}

// ---- GlassProfile

void GlassProfile::OnFirstFrame() {
  _myCol = GetComponent<engine::Collider>();
  myRb = GetComponent<engine::RigidBody>();
  if (engine::RigidBody* body = myRb.get()) body->SetKinematic(true);
  // With simplyDrop there is no swap between whole and shards, here or in Break(), so both objects
  // are left as they are.
  if (!simplyDrop) {
    if (engine::SceneObject* whole = placementObj.get()) whole->SetActive(true);
    if (engine::SceneObject* shards = layersObj.get()) shards->SetActive(false);
  }
  SetKinematic(rb, true);
}

// Glass that is held ignores Break() until Release() clears IsAttached. Otherwise the whole pane
// gives way to shards that move freely.
void GlassProfile::Break() {
  if (IsAttached) return;
  if (engine::Collider* col = _myCol.get()) col->SetEnabled(false);
  if (!simplyDrop) {
    if (engine::SceneObject* whole = placementObj.get()) whole->SetActive(false);
    if (engine::SceneObject* shards = layersObj.get()) shards->SetActive(true);
  }
  // Looked up once for all shards. With a negative index they keep their own layer, as they do
  // with keepSameLayer.
  const int propsLayer = engine::ProjectSettings::Get().NameToLayer("Props");
  for (const auto& r : rb) {
    engine::RigidBody* shard = r.get();
    if (!shard) continue;
    shard->SetKinematic(false);
    if (!keepSameLayer && propsLayer >= 0) shard->sceneObject()->SetLayer(propsLayer);
  }
  PlayBreakClip(clipToPlayOnBreak.get());
}

engine::RigidBody* GlassProfile::Attach() {
  // Refused before IsAttached is set, so glass that cannot be grabbed stays breakable.
  if (cantAttach) return nullptr;
  IsAttached = true;
  engine::RigidBody* body = myRb.get();
  if (!body) return nullptr;
  body->SetKinematic(false);
  return body;
}

void GlassProfile::Release(engine::Vec3 direction, Interfaces::RopeType) {
  // Must be cleared before the delayed Break(), which would otherwise return at once. If the glass
  // is grabbed again within kBreakAfterRelease, that Break() finds it held and leaves it whole.
  IsAttached = false;
  if (engine::RigidBody* body = myRb.get()) body->AddForce(direction * kThrowFactor, ForceMode::Impulse);
  engine::Ref<GlassProfile> self(this);
  engine::Tweens::DelayedCall(kBreakAfterRelease, [self] {
    if (GlassProfile* glass = self.get()) glass->Break();
  }).SetTarget(this);
}

// ---- IceProfile

void IceProfile::Break() {
  // Without a camera the direction is zero, so the pieces come loose with no push. Otherwise each
  // gets the same impulse: forward (0, 0, 1) and breakingForce 5 give (0, 0, 5).
  const engine::Vec3 away = mainCam ? mainCam->forward() : engine::Vec3{};
  for (const auto& r : rb) {
    engine::RigidBody* piece = r.get();
    if (!piece) continue;
    piece->SetKinematic(false);
    piece->AddForce(away * breakingForce, ForceMode::Impulse);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Breakables

using namespace Torvik::Smackaroo::Scripts::Systems::Breakables;

SMK_REGISTER(BarrelProfile, "Torvik.Smackaroo.Scripts.Systems.Breakables.BarrelProfile") {
  SMK_ARRAY(rb);
  SMK_FIELD(clipToPlayOnBreak);
  SMK_FIELD(visualDrum);
  SMK_FIELD(explosionRadius);
  SMK_FIELD(explosionParticle);
  SMK_FIELD(isToInvokeEventOnExplosion);
  SMK_FIELD(onExplosion);
  SMK_FIELD(_myCol);
  SMK_METHOD(Break);
  SMK_METHOD(Explode);
}

SMK_REGISTER(GlassProfile, "Torvik.Smackaroo.Scripts.Systems.Breakables.GlassProfile") {
  SMK_ARRAY(rb);
  SMK_FIELD(myRb);
  SMK_FIELD(placementObj);
  SMK_FIELD(layersObj);
  SMK_FIELD(clipToPlayOnBreak);
  SMK_FIELD(simplyDrop);
  SMK_FIELD(cantAttach);
  SMK_FIELD(keepSameLayer);
  SMK_FIELD(_myCol);
  r.Property("IsAttached", &GlassProfile::GetIsAttached, &GlassProfile::SetIsAttached);
  SMK_METHOD(Break);
}

SMK_REGISTER(IceProfile, "Torvik.Smackaroo.Scripts.Systems.Breakables.IceProfile") {
  SMK_ARRAY(rb);
  SMK_FIELD(mainCam);
  SMK_FIELD(breakingForce);
  SMK_METHOD(Break);
}

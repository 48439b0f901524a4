/*
 * Counts the characters that go down on spike strips by watching each one change from standing to
 * killed. Frame compares the level with the ids that earlier calls left in one static State, so it
 * has to run every frame to test a body near the moment it falls. Finish logs the total from that
 * same State.
 */
#include "app/AutoPlaySpikes.h"

#include <algorithm>
#include <unordered_set>

#include "characters/AlienProfile.h"
#include "characters/DamageReceiverRagDoll.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace smackaroo {

using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::GroundDamage;

namespace {

struct State {
  int64_t levelId = 0;
  // Ids seen alive in this level. A character already killed when first seen never enters, so it
  // is never counted.
  std::unordered_set<int64_t> standing;
  // Runs across levels: a level change clears only the ids.
  int total = 0;
};
State& S() {
  static State s;
  return s;
}

// Whether a point touches the strip's box, within about a root's capsule radius.
bool Touches(engine::Vec3 at, GroundDamage* strip) {
  for (engine::Collider* c : strip->sceneObject()->GetComponents<engine::Collider>()) {
    auto* box = dynamic_cast<engine::BoxCollider*>(c);
    if (!box) continue;
    const engine::Vec3 local = c->transform()->InverseTransformPoint(at);
    const engine::Vec3 scale = c->transform()->lossyScale();
    const engine::Vec3 half = box->size * 0.5f;
    constexpr float kReach = 0.35f;
    // The reach is in world units but the test is in the box's own space, so a scale of 2 gives a
    // slack of 0.175. The floor prevents a division by zero on a flattened axis.
    const float slack[3] = {kReach / std::max(scale.x, 1e-3f), kReach / std::max(scale.y, 1e-3f),
                            kReach / std::max(scale.z, 1e-3f)};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      if (std::abs(local[i] - box->center[i]) > half[i] + slack[i]) inside = false;
    if (inside) return true;
  }
  return false;
}

// Whether the root's capsule (from its feet up to its height) touches the strip.
bool OnStrip(engine::Transform* root, GroundDamage* strip) {
  constexpr float kHeight = 1.76f;  // the character template's root capsule
  const float tall = kHeight * root->lossyScale().y;
  // At scale 1 this tests nine heights, 0 to 1.6. The 0.2 step is smaller than the reach, so a
  // thin strip cannot slip between two points.
  for (float y = 0; y <= tall; y += 0.2f)
    if (Touches(root->position() + engine::Vec3{0, y, 0}, strip)) return true;
  return false;
}

}  // namespace

void AutoPlaySpikes::Frame(engine::SceneObject* level, const std::string& levelName) {
  State& s = S();
  const int64_t id = level ? level->InstanceId() : 0;
  if (id != s.levelId) {
    s.levelId = id;
    s.standing.clear();
  }
  if (!level) return;
  std::vector<GroundDamage*> strips = level->GetComponentsInChildren<GroundDamage>();
  if (strips.empty()) return;
  for (AlienProfile* p : level->GetComponentsInChildren<AlienProfile>()) {
    const int64_t who = p->InstanceId();
    if (!p->IsKilled()) {
      s.standing.insert(who);
      continue;
    }
    // erase returns 1 only on the first frame a remembered character is found killed, so each fall
    // is tested once. Standing up again puts the id back.
    if (!s.standing.erase(who)) continue;  // was down already
    for (GroundDamage* strip : strips)
      if (OnStrip(p->transform(), strip)) {
        ++s.total;
        engine::Log::Info("AutoPlaySpikes: " + levelName + ": " + p->sceneObject()->name() + " went down on " +
                          strip->sceneObject()->name() + " (frame " + std::to_string(engine::Time::frameCount) + ")");
        // One fall counts once, even where strips overlap.
        break;
      }
  }
}

void AutoPlaySpikes::Finish() {
  engine::Log::Info("AutoPlaySpikes: " + std::to_string(S().total) + " characters went down on spike strips");
}

}  // namespace smackaroo

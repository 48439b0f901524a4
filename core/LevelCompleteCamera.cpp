/*
 * Each late frame after the win, measures how far the level camera must back away for each ragdoll
 * body and moves it part of the way to the largest distance. PullBackFor does the measuring for
 * one point, and OnLateFrame gathers the bodies, applies the limit and takes the step. The
 * distance already covered is kept in _pulled, which starts again at 0 when the counter changes.
 */
#include "core/LevelCompleteCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/LevelComponent.h"
#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Torvik::Smackaroo::Scripts::Ui {

// Backing away adds to the depth z and leaves x and y alone, so the answer is the depth needed
// minus z. With a 60 degree view, topMargin 0.2 and radius 0.25, the top tangent is 0.577 * 0.6 =
// 0.346; a body at y = 1.75 needs a depth of 2 / 0.346 = 5.77, so at z = 4 the result is 1.77.
float LevelCompleteCamera::PullBackFor(const engine::Camera& camera, engine::Vec3 point) const {
  const engine::Transform* t = camera.transform();
  const engine::Vec3 d = point - t->position();
  const float x = engine::Vec3::Dot(d, t->right()), y = engine::Vec3::Dot(d, t->up()),
              z = engine::Vec3::Dot(d, t->forward());
  const float tanV = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
  const float tanH = tanV * camera.aspect();
  // The picture spans tangents -tan .. +tan; each margin takes its share of that span.
  const float right = tanH * (1 - 2 * sideMargin), top = tanV * (1 - 2 * topMargin),
              bottom = tanV * (1 - 2 * bottomMargin);
  float need = nearest + bodyRadius;
  // Margins of half the picture or more leave no positive tangent; that limit is then skipped,
  // which also avoids dividing by zero.
  if (right > 0) need = std::max(need, (std::abs(x) + bodyRadius) / right);
  if (top > 0 && y > 0) need = std::max(need, (y + bodyRadius) / top);
  if (bottom > 0 && y < 0) need = std::max(need, (-y + bodyRadius) / bottom);
  return std::max(0.0f, need - z);
}

void LevelCompleteCamera::OnLateFrame() {
  Managers::PuppetCountManager* now = LevelProgressText::CurrentCounter();
  if (now != _counter.get()) {
    _counter = now;
    _camera = nullptr;
    _pulled = 0;
    _watching = false;
  }
  if (!now || !now->_hasCompleted) return;
  auto* level = now->sceneObject()->GetComponentInParent<Components::LevelComponent>();
  // The camera is looked up once per counter; if none is found, nothing moves until the counter
  // changes.
  if (!_watching) {
    _watching = true;
    engine::Transform* ct = level ? level->GetLevelCamera() : nullptr;
    _camera = ct ? ct->GetComponent<engine::Camera>() : nullptr;
  }
  engine::Camera* camera = _camera.get();
  if (!camera || !level) return;

  const int ragdoll = engine::ProjectSettings::Get().NameToLayer("Ragdoll");
  const int activeRagdoll = engine::ProjectSettings::Get().NameToLayer("ActiveRagdoll");
  static std::vector<engine::RigidBody*> bodies;  // kept between frames for its storage only
  bodies.clear();
  level->sceneObject()->GetComponentsInChildren(bodies);
  float wanted = 0;
  for (engine::RigidBody* b : bodies) {
    const int layer = b->sceneObject()->layer();
    if (layer != ragdoll && layer != activeRagdoll) continue;
    // Where the body will be a moment from now: the camera starts backing away before it must.
    const engine::Vec3 ahead = b->transform()->position() + b->velocity() * (lookAhead * engine::Time::timeScale);
    // Both places count, so a body heading back into the picture is still framed where it is now.
    const float need = std::max(PullBackFor(*camera, b->transform()->position()), PullBackFor(*camera, ahead));
    // A need beyond the limit is dropped, not shortened: with 10 of 14 units used, a need of 4
    // counts and a need of 5 is ignored, so one far body does not drag the camera to its limit.
    if (_pulled + need <= maxPullBack) wanted = std::max(wanted, need);
  }
  if (wanted <= 0) return;
  // Closes a share of the gap that depends on real time: at rate 24 and 60 frames per second, 1 -
  // exp(-0.4), about a third per frame.
  const float step = wanted * (1 - std::exp(-followRate * engine::Time::unscaledDeltaTime));
  const float move = std::min(step, maxPullBack - _pulled);
  if (move <= 0) return;
  engine::Transform* t = camera->transform();
  t->SetPosition(t->position() - t->forward() * move);
  _pulled += move;
  // A linear fog recedes with the camera, so the stage stays as clear as it was (a night
  // level's fog ends a few units behind its characters).
  if (engine::RenderSettings::fog && engine::RenderSettings::fogMode == engine::FogMode::Linear) {
    // Both ends move by the same amount, which keeps the depth of the fog band.
    engine::RenderSettings::fogStartDistance += move;
    engine::RenderSettings::fogEndDistance += move;
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelCompleteCamera;
SMK_REGISTER(LevelCompleteCamera, "Torvik.Smackaroo.Scripts.Ui.LevelCompleteCamera") {
  SMK_FIELD(sideMargin);
  SMK_FIELD(topMargin);
  SMK_FIELD(bottomMargin);
  SMK_FIELD(nearest);
  SMK_FIELD(bodyRadius);
  SMK_FIELD(maxPullBack);
  SMK_FIELD(followRate);
  SMK_FIELD(lookAhead);
}

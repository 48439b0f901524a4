/*
 * Works out the finger's path for dragging a seized body. Plan fixes start, end and duration once,
 * and At only interpolates between them, so the caller passes the seconds since the drag began.
 */
#include "app/AutoPlayRope.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "weapons/RopeWeaponController.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts::Systems::Controllers;

namespace {
constexpr float kHoldBeforeDrag = 0.15f;  // let the spring take the body first
constexpr float kDragSeconds = 0.7f;
constexpr float kSwingUp = 260;           // pixels, when nobody else is on the screen
constexpr float kMargin = 12;
}  // namespace

bool RopeDrag::Handles(ControllerBase* c) {
  return c && engine::SceneObject::Cast<RopeWeaponController>(c);
}

RopeDrag RopeDrag::Plan(const engine::Camera* cam, engine::Vec2 pressed, engine::Vec3 held,
                        const std::vector<engine::Vec3>& others, float floor) {
  RopeDrag d;
  d.active = true;
  d.from = pressed;
  d.to = {pressed.x, pressed.y + kSwingUp};
  d.seconds = kHoldBeforeDrag + kDragSeconds;
  if (!cam) return d;
  float best = std::numeric_limits<float>::max();
  for (const engine::Vec3& w : others) {
    const engine::Vec3 s = cam->WorldToScreenPoint(w);
    // A point behind the near plane has no usable screen position.
    if (s.z <= cam->nearClipPlane) continue;
    const float dist = (w - held).Length();
    if (dist < best) {
      best = dist;
      d.to = {s.x, s.y};
    }
  }
  const engine::Rect view = cam->pixelRect();
  d.to.x = std::clamp(d.to.x, view.x + kMargin, view.x + view.width - kMargin);
  // The higher of `floor` and the margin is the lower limit; clamp needs it to stay below the
  // upper one.
  d.to.y = std::clamp(d.to.y, std::max(floor, view.y + kMargin), view.y + view.height - kMargin);
  return d;
}

engine::Vec2 RopeDrag::At(float elapsed) const {
  float t = std::clamp((elapsed - kHoldBeforeDrag) / kDragSeconds, 0.0f, 1.0f);
  // Eases both ends: 0.325 seconds in, t is 0.25 and becomes about 0.16. During the first 0.15
  // seconds it is 0 and the finger rests at `from`.
  t = t * t * (3 - 2 * t);
  return from + (to - from) * t;
}

}  // namespace smackaroo

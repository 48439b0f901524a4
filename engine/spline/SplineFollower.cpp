/*
 * Advances a percent along a spline and writes the resulting pose to the object's transform. Place
 * does the writing for enabling, SetPercent and the frame update alike, and does nothing without a
 * spline.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

namespace engine {

void SplineFollower::SetPercent(double p) {
  percent = std::clamp(p, 0.0, 1.0);
  Place();
}

void SplineFollower::Place() {
  Spline* s = spline.get();
  if (!s) return;
  transform()->SetPosition(s->EvaluatePosition(percent));
  if (orient) transform()->SetRotation(Quat::LookRotation(s->EvaluateDirection(percent)));
}

void SplineFollower::OnEnabled() { Place(); }

void SplineFollower::OnFrame() {
  Spline* s = spline.get();
  if (!follow || !s) return;
  const float length = s->Length();
  // Divides world distance by world length: speed 2 over 0.5 s on a length of 10 adds 0.1.
  if (length > 0) percent = std::min(1.0, percent + static_cast<double>(followSpeed) * Time::deltaTime / length);
  Place();
}

SMK_REGISTER(SplineFollower, "Engine.SplineFollower") {
  SMK_FIELD(spline);
  SMK_FIELD(follow);
  SMK_FIELD(followSpeed);
  SMK_FIELD(orient);
  SMK_FIELD(percent);
  // Setting this property moves the object at once; the plain field only stores the number.
  r.Property("Percent", &SplineFollower::GetPercent, &SplineFollower::SetPercent);
  r.Method("SetFollow", &SplineFollower::SetFollow);
}

}  // namespace engine

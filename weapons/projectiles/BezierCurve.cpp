/*
 * Flies an object along an arc fixed at launch. CalculateBezier stores both ends and the control
 * point and starts the move, OnLateFrame advances it, and StopCalculating leaves the object where
 * it is. A target that moves after launch is not followed.
 */
#include "weapons/projectiles/BezierCurve.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

using engine::Vec3;

float BezierCurve::NormalizeDistance(Vec3 a, Vec3 b, float maxDist) {
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(maxDist > 0)) return 1;
  // With maxDist 10, a distance of 5 gives 0.5 and one of 25 gives 1.
  return std::min(Vec3::Distance(a, b), maxDist) / maxDist;
}

Vec3 BezierCurve::BezierLerp(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  const float u = 1 - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so a control point 1.5 above the midpoint lifts
  // the path by only 0.75.
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void BezierCurve::CalculateBezier(Vec3 reachingPos) {
  _reachingPos = reachingPos;
  _startPos = transform()->position();
  yOffset = NormalizeDistance(_startPos, reachingPos, maxDistanceForNormalization);
  bezierCenter = (_startPos + reachingPos) * 0.5f + Vec3{0, yOffset + 0.5f, 0};
  _toMove = true;
}

void BezierCurve::OnLateFrame() {
  if (!_toMove) return;
  // Once the progress reaches 1, the object is held at the end point every frame until
  // StopCalculating.
  _lerpTime = std::clamp(_lerpTime + engine::Time::deltaTime * lerpSpeed, 0.0f, 1.0f);
  const Vec3 position = BezierLerp(_startPos, bezierCenter, _reachingPos, _lerpTime);
  const Vec3 way = _reachingPos - position;
  const engine::Quat facing = way.Length() > 0.00001f ? engine::Quat::LookRotation(way.Normalized()) : engine::Quat::Identity();
  transform()->SetPositionAndRotation(position, facing);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::BezierCurve;
SMK_REGISTER(BezierCurve, "Torvik.Smackaroo.Scripts.Components.BezierCurve") {
  SMK_FIELD(maxDistanceForNormalization);
  SMK_FIELD(yOffset);
  SMK_FIELD(lerpSpeed);
  SMK_FIELD(bezierCenter);
  SMK_FIELD(_lerpTime);
  SMK_FIELD(_startPos);
  SMK_FIELD(_reachingPos);
  SMK_FIELD(_toMove);
  SMK_METHOD(StopCalculating);
}

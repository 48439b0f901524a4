#pragma once
// Flies its object along a quadratic arc to a point: from where it is when CalculateBezier is
// called, over a middle control point raised above the midpoint of the two ends, to the point.
// The further apart the ends, the higher the arc: the control point sits yOffset + 0.5 above
// the midpoint, yOffset growing from 0 (ends together) to 1 (maxDistanceForNormalization or
// more apart). lerpSpeed is the fraction of the arc flown per second.
//
// The move runs in the late frame step, after every frame step, so whatever else moved the
// object this frame is overwritten; the object faces along its way to the end point (and takes
// the identity rotation once it is there). The progress is not reset: each mover flies once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Torvik::Smackaroo::Scripts::Components {

class BezierCurve : public engine::Behaviour {
  SMK_CLASS(BezierCurve, engine::Behaviour)
 public:
  float maxDistanceForNormalization = 10;
  float yOffset = 0;
  float lerpSpeed = 1;
  engine::Vec3 bezierCenter;
  float _lerpTime = 0;
  engine::Vec3 _startPos;
  engine::Vec3 _reachingPos;
  bool _toMove = false;

  void CalculateBezier(engine::Vec3 reachingPos);
  void StopCalculating() { _toMove = false; }
  // min(distance(a, b), maxDist) / maxDist; 1 when maxDist is not positive.
  static float NormalizeDistance(engine::Vec3 a, engine::Vec3 b, float maxDist);
  static engine::Vec3 BezierLerp(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);

  void OnLateFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components

#pragma once
// Splines: a smooth path through control points, read by percent of its length.
//
// `points` are in the spline object's local space; the path is a Catmull-Rom curve through
// every point (end points repeated), or straight segments with `smooth` off. Percent 0 is the
// first point, 1 the last; percent runs by arc length, so equal steps are equal distances.
// Fewer than two points: every percent reads the spline object's own position.
//
// The arc-length table is rebuilt when `points`, `smooth` or `samplesPerSegment` change
// (compared on each query), so templates and code may write the fields directly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Spline : public Component {
  SMK_CLASS(Spline, Component)
 public:
  std::vector<Vec3> points;
  bool smooth = true;
  int samplesPerSegment = 16;

  // World position and unit direction of travel at `percent` (clamped to 0..1).
  Vec3 EvaluatePosition(double percent) const;
  Vec3 EvaluateDirection(double percent) const;
  // Length in world units (the spline object's transform applied).
  float Length() const;

 private:
  void Rebuild() const;
  Vec3 LocalAt(double percent) const;
  mutable std::vector<Vec3> builtFrom_;
  mutable bool builtSmooth_ = true;
  mutable int builtSamples_ = 0;
  mutable std::vector<Vec3> samples_;   // local positions along the curve
  mutable std::vector<float> lengths_;  // local arc length up to each sample
};

}  // namespace engine

#pragma once
// Moves its object along a spline: while `follow` is on, `followSpeed` world units per second
// (scaled time) towards the end, where it stops. SetPercent places the object at once, whether
// following or not. With `orient` the object also faces the direction of travel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Spline;

class SplineFollower : public Behaviour {
  SMK_CLASS(SplineFollower, Behaviour)
 public:
  Ref<Spline> spline;
  bool follow = true;
  float followSpeed = 1;
  bool orient = false;
  double percent = 0;  // 0..1 along the spline

  double GetPercent() const { return percent; }
  // Clamped to 0..1; the object moves there now.
  void SetPercent(double p);
  bool GetFollow() const { return follow; }
  void SetFollow(bool f) { follow = f; }

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Place();
};

}  // namespace engine

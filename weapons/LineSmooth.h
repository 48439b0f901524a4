#pragma once
// The web shooter's line: a quadratic Bezier curve from whipHandle to whipTip, bent sideways and
// upwards by the finger's movement.
//
// Every frame while whipHandle is set, the current bend follows its input (written by the
// controller: the pointer's movement this frame) at curveLerp per second and is clamped: the
// sideways bend to ±curveAmountX, the vertical bend first to at least 0 and then into
// [curveAmountVertical.x, curveAmountVertical.y]. The middle control point is
// (P0 + P2) / dividingOffset plus the bend; numSegments points along the curve go to the
// polyline renderer. A still finger (input 0) lets the sideways bend relax to 0 and the
// vertical one to max(0, curveAmountVertical.x).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

namespace Torvik::Smackaroo::Scripts::Components {

class LineSmooth : public engine::Behaviour {
  SMK_CLASS(LineSmooth, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> whipHandle;
  float dividingOffset = 2;
  engine::Vec3 whipTip;
  int numSegments = 10;
  engine::Vec2 curveAmountVertical;
  float curveAmountX = 1;
  float curveAmountY = 1;
  float curveLerp = 1;
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Vec3> whipPositions;
  float curCurveAmountX = 0;
  float curCurveAmountY = 0;
  float curCurveAmountXTemp = 0;
  float curCurveAmountYTemp = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

  void AdjustTheCurve(float xValue, float yValue) {
    curCurveAmountXTemp = xValue;
    curCurveAmountYTemp = yValue;
  }
  void SetEndPoint(engine::Vec3 endPointPos) { whipTip = endPointPos; }
  void ClampTheValues();
  static engine::Vec3 GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
  // One frame of the bend and the points, dt seconds after the last.
  void UpdateLine(float dt);

 private:
  int Segments() const { return numSegments < 2 ? 2 : numSegments; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components

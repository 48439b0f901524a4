/*
 * Draws a whip as a quadratic Bezier curve from the handle to whipTip. Each frame eases two curve
 * amounts towards their Temp factors times their limits, clamps them, offsets the middle control
 * point by them and samples the curve into whipPositions for the renderer.
 */
#include "weapons/LineSmooth.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

void LineSmooth::OnFirstFrame() {
  whipPositions.assign(static_cast<size_t>(Segments()), engine::Vec3{});
  if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositionCount(Segments());
}

void LineSmooth::OnFrame() { UpdateLine(engine::Time::deltaTime); }

void LineSmooth::ClampTheValues() {
  // std::clamp needs its low bound not above its high one; the absolute values ensure that for a
  // negative curveAmountX.
  curCurveAmountX = std::clamp(curCurveAmountX, -std::abs(curveAmountX), std::abs(curveAmountX));
  curCurveAmountY = std::max(curCurveAmountY, 0.0f);
  // The vertical limits are x for the least and y for the most: with (0.5, 2), 0.2 becomes 0.5 and
  // 3 becomes 2.
  if (curCurveAmountY < curveAmountVertical.x)
    curCurveAmountY = curveAmountVertical.x;
  else if (curCurveAmountY > curveAmountVertical.y)
    curCurveAmountY = curveAmountVertical.y;
}

engine::Vec3 LineSmooth::GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  const float u = 1 - t;
  // The weights add up to 1. At t 0.5 they are 0.25, 0.5 and 0.25, so the curve leans towards p1
  // without reaching it.
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void LineSmooth::UpdateLine(float dt) {
  engine::Transform* handle = whipHandle.get();
  if (!handle) return;
  // Capped at 1 so that a long frame lands on the target instead of overshooting: curveLerp 10
  // gives 0.2 at 0.02 s, but 1 at 0.2 s.
  const float k = std::clamp(curveLerp * dt, 0.0f, 1.0f);
  curCurveAmountX += (curCurveAmountXTemp * curveAmountX - curCurveAmountX) * k;
  curCurveAmountY += (curCurveAmountYTemp * curveAmountY - curCurveAmountY) * k;
  ClampTheValues();

  const engine::Vec3 p0 = handle->position();
  const engine::Vec3 p2 = whipTip;
  // A divisor of 2 puts p1 at the midpoint before the offset; 0 is replaced by 2 to avoid dividing
  // by zero.
  const float divisor = dividingOffset != 0 ? dividingOffset : 2;
  const engine::Vec3 p1 = (p0 + p2) / divisor + engine::Vec3{curCurveAmountX, curCurveAmountY, 0};
  const int n = Segments();
  whipPositions.resize(static_cast<size_t>(n));
  // Dividing by n - 1 makes the last point fall on the tip: 5 points take t 0, 0.25, 0.5, 0.75 and
  // 1.
  for (int i = 0; i < n; ++i)
    whipPositions[static_cast<size_t>(i)] = GetBezierPoint(p0, p1, p2, static_cast<float>(i) / (n - 1));
  if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositions(whipPositions);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::LineSmooth;
SMK_REGISTER(LineSmooth, "Torvik.Smackaroo.Scripts.Components.LineSmooth") {
  SMK_FIELD(whipHandle);
  SMK_FIELD(dividingOffset);
  SMK_FIELD(whipTip);
  SMK_FIELD(numSegments);
  SMK_FIELD(curveAmountVertical);
  SMK_FIELD(curveAmountX);
  SMK_FIELD(curveAmountY);
  SMK_FIELD(curveLerp);
  SMK_FIELD(lineRenderer);
  SMK_FIELD(whipPositions);
  SMK_FIELD(curCurveAmountX);
  SMK_FIELD(curCurveAmountY);
  SMK_FIELD(curCurveAmountXTemp);
  SMK_FIELD(curCurveAmountYTemp);
  SMK_METHOD(ClampTheValues);
}

/*
 * Stores the points of a polyline and turns them into world space on request; worldBounds builds
 * its box from that same conversion.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

SMK_REGISTER(LineRenderer, "Engine.LineRenderer") {
  SMK_FIELD(positions);
  r.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
  SMK_FIELD(startWidth);
  SMK_FIELD(endWidth);
  SMK_FIELD(widthMultiplier);
  SMK_FIELD(startColor);
  SMK_FIELD(endColor);
  SMK_FIELD(useWorldSpace);
  SMK_FIELD(loop);
}

// A negative count empties the list.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return (i >= 0 && i < positionCount()) ? positions[static_cast<size_t>(i)] : Vec3{};
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  // World-space points, and points with no transform to apply, are returned unchanged.
  if (useWorldSpace || !transform()) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  const Mat4& m = transform()->localToWorldMatrix();
  for (const Vec3& p : positions) out.push_back(m.MultiplyPoint3x4(p));
  return out;
}

Bounds LineRenderer::worldBounds() const {
  auto pts = WorldPositions();
  // With no points there is no pts[0] to start from, so the base class answers.
  if (pts.empty()) return RendererComponent::worldBounds();
  Vec3 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Centre and half size: x from 2 to 6 gives centre 4 and extent 2.
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine

#pragma once
// A polyline drawn as a flat strip that always faces the camera. Width and colour blend from
// the first point to the last. Points are world positions (useWorldSpace) or local to the
// object. Fewer than two points draw nothing.
#include <vector>

#include "engine/render/RendererComponent.h"

namespace engine {

class LineRenderer : public RendererComponent {
  SMK_CLASS(LineRenderer, RendererComponent)
 public:
  std::vector<Vec3> positions;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n);  // new points start at the origin
  void SetPosition(int index, Vec3 p);  // out-of-range indices are ignored
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& p) { positions = p; }
  void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
  void SetColors(Color start, Color end) { startColor = start; endColor = end; }

  // Points in world space.
  std::vector<Vec3> WorldPositions() const;
  bool HasContent() const override { return positions.size() >= 2; }
  bool IsTransparent() const override { return true; }
  Bounds worldBounds() const override;
};

}  // namespace engine

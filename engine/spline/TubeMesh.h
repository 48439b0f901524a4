#pragma once
// A tube built along a spline, shown only between two percents of it (the clip range): a
// filling pipe or a growing rope. The mesh is made by the tube itself and given to the
// MeshFilter on its object (added when missing); drawing is the object's MeshRenderer.
//
// The mesh is rebuilt when the clip range, the radius or the spline's pose or points change
// (checked after every frame's updates), so the tube follows a moved spline. An empty range
// (clipTo <= clipFrom) shows nothing.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Mesh;
class Spline;

class TubeMesh : public Behaviour {
  SMK_CLASS(TubeMesh, Behaviour)
 public:
  TubeMesh();
  ~TubeMesh() override;

  Ref<Spline> spline;
  float radius = 0.1f;
  int sides = 10;
  int segments = 48;  // rings over the whole spline; a clipped tube uses its share of them
  double clipFrom = 0;
  double clipTo = 1;

  void SetClipRange(double from, double to);
  double GetClipFrom() const { return clipFrom; }
  double GetClipTo() const { return clipTo; }
  void SetClipTo(float to) { SetClipRange(clipFrom, to); }
  // The mesh as last built (none before the tube was first enabled).
  Mesh* mesh() const { return mesh_.get(); }
  // Builds the mesh now if anything it depends on changed.
  void Refresh();

  void OnEnabled() override;
  void OnLateFrame() override;

 private:
  void Build();
  std::unique_ptr<Mesh> mesh_;
  std::vector<float> builtKey_;
};

}  // namespace engine

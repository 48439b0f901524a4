/*
 * Sweeps a ring of vertices along the clipped part of a spline and joins neighbouring rings with
 * triangles, leaving the ends open. Refresh gathers the build inputs into a key and calls Build
 * only when that key differs from the last one. The tube owns the mesh and the filter merely
 * points at it, which is why the destructor detaches it.
 */
#include "engine/spline/TubeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/spline/Spline.h"

namespace engine {

TubeMesh::TubeMesh() = default;
TubeMesh::~TubeMesh() {
  // The filter may outlive the tube on the same object: it must not read a freed mesh.
  if (mesh_ && sceneObject())
    if (auto* filter = sceneObject()->GetComponent<MeshFilter>(); filter && filter->mesh() == mesh_.get())
      filter->SetMesh(nullptr);
}

void TubeMesh::SetClipRange(double from, double to) {
  clipFrom = std::clamp(from, 0.0, 1.0);
  clipTo = std::clamp(to, 0.0, 1.0);
  Refresh();
}

void TubeMesh::OnEnabled() { Refresh(); }
void TubeMesh::OnLateFrame() { Refresh(); }

void TubeMesh::Refresh() {
  Spline* s = spline.get();
  std::vector<float> key = {static_cast<float>(clipFrom), static_cast<float>(clipTo), radius,
                            static_cast<float>(sides), static_cast<float>(segments), s ? 1.0f : 0.0f};
  if (s) {
    // The spline's pose relative to the tube: moving both together leaves the key unchanged,
    // barring rounding, because the vertices are local to the tube.
    const Mat4 m = transform()->worldToLocalMatrix() * s->transform()->localToWorldMatrix();
    key.insert(key.end(), std::begin(m.m), std::end(m.m));
    for (Vec3 p : s->points) key.insert(key.end(), {p.x, p.y, p.z});
    key.push_back(s->smooth ? 1.0f : 0.0f);
  }
  if (mesh_ && key == builtKey_) return;
  builtKey_ = std::move(key);
  Build();
}

void TubeMesh::Build() {
  if (!mesh_) {
    mesh_ = std::make_unique<Mesh>();
    mesh_->SetName(name() + " Tube");
  }
  MeshFilter* filter = sceneObject()->GetComponent<MeshFilter>();
  if (!filter) filter = sceneObject()->AddComponent<MeshFilter>();
  filter->SetMesh(mesh_.get());

  Mesh& m = *mesh_;
  m.Clear();
  Spline* s = spline.get();
  // Clamped again because the clip fields are public and can be written without SetClipRange.
  const double from = std::clamp(clipFrom, 0.0, 1.0), to = std::clamp(clipTo, 0.0, 1.0);
  if (!s || to <= from || sides < 3) {
    m.MarkChanged();
    m.RecalculateBounds();
    return;
  }
  // With 48 segments, a clip from 0.25 to 0.5 gives 12 steps and 13 rings. At least two rings keep
  // the division by rings - 1 valid.
  const int rings = std::max(2, static_cast<int>(std::ceil(std::max(1, segments) * (to - from))) + 1);
  const int ringVerts = sides + 1;  // the seam is doubled so the texture wraps once
  std::vector<uint32_t> tris;
  Vec3 lastNormal = {0, 1, 0};
  for (int r = 0; r < rings; ++r) {
    const double p = from + (to - from) * r / (rings - 1);
    const Vec3 centre = transform()->InverseTransformPoint(s->EvaluatePosition(p));
    const Vec3 dir = transform()->InverseTransformDirection(s->EvaluateDirection(p)).Normalized();
    // a frame that turns as little as possible from ring to ring
    Vec3 normal = lastNormal - dir * Vec3::Dot(lastNormal, dir);
    // The last normal was nearly parallel to the path, so nothing usable is left of it. Up serves
    // as the helper axis unless the path itself is close to vertical, where that cross product
    // would vanish too.
    if (normal.SqrLength() < 1e-6f) normal = std::abs(dir.y) < 0.9f ? Vec3::Cross(dir, Vec3::Up()) : Vec3::Cross(dir, Vec3::Right());
    normal = normal.Normalized();
    lastNormal = normal;
    const Vec3 binormal = Vec3::Cross(dir, normal);
    for (int k = 0; k <= sides; ++k) {
      const float a = 2.0f * 3.14159265f * k / sides;
      const Vec3 out = normal * std::cos(a) + binormal * std::sin(a);
      m.vertices.push_back(centre + out * radius);
      m.normals.push_back(out);
      // The second coordinate is the percent of the whole spline, so the texture stays in place as
      // the clip range moves.
      m.uv.push_back({static_cast<float>(k) / sides, static_cast<float>(p)});
    }
    if (r == 0) continue;
    const uint32_t a0 = static_cast<uint32_t>((r - 1) * ringVerts), b0 = static_cast<uint32_t>(r * ringVerts);
    for (int k = 0; k < sides; ++k) {
      const uint32_t a = a0 + k, b = b0 + k;
      // Two triangles per side. With 10 sides a ring has 11 vertices, so the first quad is 0, 11,
      // 1 and 1, 11, 12.
      tris.insert(tris.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  m.MarkChanged();
}

SMK_REGISTER(TubeMesh, "Engine.TubeMesh") {
  SMK_FIELD(spline);
  SMK_FIELD(radius);
  SMK_FIELD(sides);
  SMK_FIELD(segments);
  SMK_FIELD(clipFrom);
  SMK_FIELD(clipTo);
  r.Method("SetClipTo", &TubeMesh::SetClipTo);
}

}  // namespace engine

#pragma once
// Meshes: vertex arrays (positions, normals, texture coordinates, optional colours and bone
// weights) and one or more index lists (sub-meshes, one per material slot of a renderer).
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to, i.e. it is
// clockwise when seen from the front in this left-handed space. Back faces are not drawn, so a
// mesh built the other way round shows inside out.
//
// Procedural shapes (unit size, centred on the origin, y up): cube (1x1x1), sphere (diameter 1),
// capsule (height 2, diameter 1), cylinder (height 2, diameter 1), plane (10x10 in x/z, facing
// up), quad (1x1 in x/y, facing -z, i.e. towards a camera looking along +z).
//
// File format ".mesh.json":
//   {"procedural": "cube"}                       a built-in shape (also "sphere", "capsule", ...)
//   {"vertices": [x,y,z, ...], "normals": [...], "uv": [u,v, ...], "colors": [r,g,b,a, ...],
//    "triangles": [i0,i1,i2, ...] or "submeshes": [[...], [...]],
//    "boneWeights": [{"bones":[i0,i1,i2,i3], "weights":[w0,w1,w2,w3]}, ...],
//    "bindposes": [[16 floats, column-major], ...], "boneNames": ["Hips", ...]}
// Missing normals are computed; every index must name a vertex, every array must match the
// vertex count, or loading fails with a message naming the file and the array.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

struct BoneWeight {
  std::array<int, 4> bones{0, 0, 0, 0};
  std::array<float, 4> weights{0, 0, 0, 0};
};

struct Bounds {
  Vec3 center, extents;  // extents: half size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh : public Asset {
  SMK_CLASS(Mesh, Asset)
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;            // empty: white
  std::vector<BoneWeight> boneWeights;  // empty: not skinned
  std::vector<Mat4> bindposes;          // per bone: mesh space -> bone space at bind time
  std::vector<std::string> boneNames;   // optional, for matching bones by name
  // Every sub-mesh's indices concatenated, as ints (read-only mirror kept by SetTriangles;
  // registered as "indices" next to "vertices" so mesh colliders can read meshes by name).
  const std::vector<int>& indices() const { return flatIndices_; }

  // Sub-mesh index lists (triangles). Most meshes have one.
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
  void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
  // All sub-meshes' indices, concatenated.
  std::vector<uint32_t> triangles() const;
  void Clear();

  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Call after changing arrays in place so the GPU copy is refreshed.
  void MarkChanged() { ++version_; }
  uint32_t version() const { return version_; }
  // A message naming what is inconsistent, or empty when the mesh is sound.
  std::string Validate() const;

  // Built-in shapes, made once and shared (never destroyed).
  static Mesh* Primitive(PrimitiveShape shape);
  static bool ParseShape(const std::string& name, PrimitiveShape& out);
  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveShape shape);

  static std::unique_ptr<Mesh> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  static std::unique_ptr<Mesh> FromJsonText(const std::string& text, const std::string& where, std::string* error);
  std::string ToJsonText() const;

 private:
  void RebuildFlatIndices();
  std::vector<std::vector<uint32_t>> submeshes_;
  std::vector<int> flatIndices_;
  Bounds bounds_;
  uint32_t version_ = 1;
};

}  // namespace engine

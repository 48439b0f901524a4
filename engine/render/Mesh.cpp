/*
 * Stores triangle geometry, checks it, generates the six primitive shapes and converts meshes from
 * and to JSON. The indices live per sub-mesh in submeshes_; SetTriangles stores them, refreshes
 * the flat copy in flatIndices_ and raises version_. The shape builders fill vertices, normals and
 * uv without caring about winding, so CreatePrimitive runs OrientToNormals over the result and
 * then computes the bounds. FromJsonText either makes a primitive or reads the arrays, fills in
 * normals if there are none, validates, and computes the bounds last.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

namespace engine {

SMK_REGISTER(Mesh, "Engine.Mesh") {
  SMK_FIELD(vertices);
  SMK_FIELD(normals);
  SMK_FIELD(uv);
  // This list is derived from submeshes_ and holds the indices of all sub-meshes joined in order,
  // without the borders between them.
  r.template Field<&Mesh::flatIndices_>("indices");
}

void Mesh::RebuildFlatIndices() {
  flatIndices_.clear();
  for (auto& s : submeshes_)
    for (uint32_t i : s) flatIndices_.push_back(static_cast<int>(i));
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  // The function returns a reference, so an index outside the range needs an empty list that
  // outlives the call.
  static const std::vector<uint32_t> none;
  if (submesh < 0 || submesh >= subMeshCount()) return none;
  return submeshes_[static_cast<size_t>(submesh)];
}

// Replaces one sub-mesh's indices and grows the list as needed: writing sub-mesh 2 of an empty
// mesh creates 0 and 1 as empty ones. A negative number is ignored. The indices are not checked
// here; Validate does that.
void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
  if (submesh < 0) return;
  if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
  submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
  RebuildFlatIndices();
  ++version_;
}

std::vector<uint32_t> Mesh::triangles() const {
  std::vector<uint32_t> all;
  for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  boneWeights.clear();
  bindposes.clear();
  boneNames.clear();
  submeshes_.clear();
  flatIndices_.clear();
  bounds_ = {};
  ++version_;
}

// Each face's cross product is added to its three corners and the sums are normalised at the end,
// so a vertex shared by several faces gets a blend that favours large ones. The order of a, b and
// c decides which way the normal points. Triangles with an index past the vertices are skipped,
// and a vertex that no triangle uses keeps a zero sum.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  for (auto& sm : submeshes_)
    for (size_t i = 0; i + 2 < sm.size(); i += 3) {
      uint32_t a = sm[i], b = sm[i + 1], c = sm[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // area weighted
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  for (auto& n : normals) n = n.Normalized();
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// Returns the first problem found, or an empty string when there is none. The per-vertex arrays
// may be empty, otherwise they need one entry for each vertex.
std::string Mesh::Validate() const {
  size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return "\"normals\" has " + std::to_string(normals.size()) + " entries, expected " + std::to_string(n);
  if (!uv.empty() && uv.size() != n) return "\"uv\" has " + std::to_string(uv.size()) + " entries, expected " + std::to_string(n);
  if (!colors.empty() && colors.size() != n) return "\"colors\" has " + std::to_string(colors.size()) + " entries, expected " + std::to_string(n);
  if (!boneWeights.empty() && boneWeights.size() != n)
    return "\"boneWeights\" has " + std::to_string(boneWeights.size()) + " entries, expected " + std::to_string(n);
  for (size_t s = 0; s < submeshes_.size(); ++s) {
    if (submeshes_[s].size() % 3 != 0) return "sub-mesh " + std::to_string(s) + " index count is not a multiple of 3";
    for (uint32_t i : submeshes_[s])
      if (i >= n) return "sub-mesh " + std::to_string(s) + " index " + std::to_string(i) + " is past the " + std::to_string(n) + " vertices";
  }
  for (size_t v = 0; v < boneWeights.size(); ++v)
    for (int k = 0; k < 4; ++k) {
      int b = boneWeights[v].bones[static_cast<size_t>(k)];
      // A slot with weight 0 is unused and its bone number does not matter. Without bind poses
      // there is no upper limit to test against, so only negative bones are refused.
      if (boneWeights[v].weights[static_cast<size_t>(k)] != 0 && (b < 0 || (!bindposes.empty() && static_cast<size_t>(b) >= bindposes.size())))
        return "vertex " + std::to_string(v) + " names bone " + std::to_string(b) + " but there are " + std::to_string(bindposes.size()) + " bind poses";
    }
  return {};
}

// ------------------------------------------------------------------ primitives

namespace {

// Builders emit triangles in any order; this makes each face the side its normals point to.
void OrientToNormals(Mesh& m) {
  for (int s = 0; s < m.subMeshCount(); ++s) {
    std::vector<uint32_t> t = m.GetTriangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      Vec3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
      // The sum of the three corner normals stands for the outward side. A negative dot product
      // means that the triangle faces the other way, and swapping two corners reverses it.
      Vec3 n = m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]];
      if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) < 0) std::swap(t[i + 1], t[i + 2]);
    }
    m.SetTriangles(std::move(t), s);
  }
}

// The corners must run around the edge of the quad: it is split along a to c into the triangles a
// b c and a c d.
void AddQuad(std::vector<uint32_t>& t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  t.insert(t.end(), {a, b, c, a, c, d});
}

void BuildCube(Mesh& m) {
  // Each row is a normal followed by the two directions that span the face. The first row's first
  // corner is (0.5, 0, 0) - (0, 0, 0.5) - (0, 0.5, 0) = (0.5, -0.5, -0.5).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  std::vector<uint32_t> t;
  for (auto& f : faces) {
    // Faces do not share vertices, since a corner needs a different normal on each of its three
    // faces: 6 faces of 4 give 24 vertices.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Vec3 n = f[0], u = f[1], v = f[2];
    const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      m.vertices.push_back(n * 0.5f + u * (0.5f * cu[k]) + v * (0.5f * cv[k]));
      m.normals.push_back(n);
      m.uv.push_back({(cu[k] + 1) * 0.5f, (cv[k] + 1) * 0.5f});
    }
    AddQuad(t, base, base + 1, base + 2, base + 3);
  }
  m.SetTriangles(std::move(t));
}

// Latitude-longitude sphere of radius r; rings above the equator move up by `stretch`, rings
// below down by it (a capsule when stretch > 0).
void BuildRoundBody(Mesh& m, float r, float stretch, int segments, int rings) {
  std::vector<uint32_t> t;
  std::vector<float> lats;
  for (int i = 0; i <= rings; ++i) {
    float lat = kPi * static_cast<float>(i) / rings;  // 0 at the top
    lats.push_back(lat);
    if (stretch > 0 && i == rings / 2) lats.push_back(lat);  // the equator twice: top and bottom halves
  }
  int rowLen = segments + 1;
  for (size_t ri = 0; ri < lats.size(); ++ri) {
    float lat = lats[ri];
    // With 16 rings and a stretch there are 18 rows: row 8 is the equator moved up, row 9 the same
    // equator moved down, and the strip between them forms the straight wall. rings has to be even
    // for rings / 2 to fall on the equator.
    bool upper = stretch > 0 ? (ri <= static_cast<size_t>(rings / 2)) : true;
    float dy = stretch > 0 ? (upper ? stretch : -stretch) : 0;
    // The last column repeats the first position, so that u can reach 1 there instead of jumping
    // back to 0: 32 segments make 33 vertices a row.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * static_cast<float>(s) / segments;
      Vec3 n{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
      m.vertices.push_back(n * r + Vec3{0, dy, 0});
      m.normals.push_back(n);
      m.uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(ri) / (lats.size() - 1)});
    }
  }
  for (size_t ri = 0; ri + 1 < lats.size(); ++ri)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(ri * rowLen + s), b = a + 1;
      uint32_t c = static_cast<uint32_t>((ri + 1) * rowLen + s), d = c + 1;
      Vec3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c], pd = m.vertices[d];
      // skip degenerate triangles at the poles
      if (Vec3::Cross(pb - pa, pc - pa).SqrLength() > 1e-12f) t.insert(t.end(), {a, b, c});
      // At the top a and b coincide and only this triangle is kept; at the bottom c and d coincide
      // and only the other is. The limit is a little above zero because the computed sine at the
      // lower pole need not be exactly 0.
      if (Vec3::Cross(pd - pb, pc - pb).SqrLength() > 1e-12f) t.insert(t.end(), {b, d, c});
    }
  m.SetTriangles(std::move(t));
}

void BuildCylinder(Mesh& m, int segments) {
  std::vector<uint32_t> t;
  const float r = 0.5f, h = 1.0f;
  for (int s = 0; s <= segments; ++s) {
    float lon = 2 * kPi * static_cast<float>(s) / segments;
    Vec3 n{std::cos(lon), 0, std::sin(lon)};
    // Each step adds a bottom vertex and then a top one, so even indices lie at the bottom and odd
    // ones at the top.
    for (int k = 0; k < 2; ++k) {
      m.vertices.push_back(n * r + Vec3{0, k ? h : -h, 0});
      m.normals.push_back(n);
      m.uv.push_back({static_cast<float>(s) / segments, static_cast<float>(k)});
    }
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = static_cast<uint32_t>(s * 2);
    // For s = 0 this is 0, 2, 3, 1: bottom, next bottom, next top, top.
    AddQuad(t, a, a + 2, a + 3, a + 1);
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    Vec3 n{0, cap ? 1.0f : -1.0f, 0};
    // The caps repeat the rim positions because their normals point along y, not outwards. Each
    // cap is a fan whose first rim vertex is centre + 1.
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * static_cast<float>(s) / segments;
      m.vertices.push_back({std::cos(lon) * r, y, std::sin(lon) * r});
      m.normals.push_back(n);
      m.uv.push_back({0.5f + std::cos(lon) * 0.5f, 0.5f + std::sin(lon) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) t.insert(t.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
  m.SetTriangles(std::move(t));
}

void BuildGrid(Mesh& m, int cells, float size) {
  std::vector<uint32_t> t;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
      m.vertices.push_back({(fx - 0.5f) * size, 0, (fz - 0.5f) * size});
      m.normals.push_back({0, 1, 0});
      m.uv.push_back({fx, fz});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Rows are cells + 1 vertices long. With 10 cells, z = 1 and x = 2 give a = 13 and the quad
      // 13, 14, 25, 24.
      uint32_t a = static_cast<uint32_t>(z * (cells + 1) + x);
      AddQuad(t, a, a + 1, a + 1 + cells + 1, a + cells + 1);
    }
  m.SetTriangles(std::move(t));
}

void BuildQuad(Mesh& m) {
  const Vec2 c[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (auto& p : c) {
    m.vertices.push_back({p.x, p.y, 0});
    // The normal is -z, against the winding that AddQuad gives here, so OrientToNormals flips both
    // triangles.
    m.normals.push_back({0, 0, -1});
    m.uv.push_back({p.x + 0.5f, p.y + 0.5f});
  }
  std::vector<uint32_t> t;
  AddQuad(t, 0, 1, 2, 3);
  m.SetTriangles(std::move(t));
}

const char* ShapeName(PrimitiveShape s) {
  switch (s) {
    case PrimitiveShape::Cube: return "Cube";
    case PrimitiveShape::Sphere: return "Sphere";
    case PrimitiveShape::Capsule: return "Capsule";
    case PrimitiveShape::Cylinder: return "Cylinder";
    case PrimitiveShape::Plane: return "Plane";
    case PrimitiveShape::Quad: return "Quad";
  }
  return "Mesh";
}

}  // namespace

bool Mesh::ParseShape(const std::string& name, PrimitiveShape& out) {
  std::string n;
  // std::tolower takes an int that must be a valid unsigned char value, hence the cast; a negative
  // plain char would be undefined.
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, PrimitiveShape> table[] = {
      {"cube", PrimitiveShape::Cube},         {"sphere", PrimitiveShape::Sphere}, {"capsule", PrimitiveShape::Capsule},
      {"cylinder", PrimitiveShape::Cylinder}, {"plane", PrimitiveShape::Plane},   {"quad", PrimitiveShape::Quad},
  };
  for (auto& [k, v] : table)
    if (n == k) {
      out = v;
      return true;
    }
  return false;
}

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveShape shape) {
  auto m = std::make_unique<Mesh>();
  m->SetName(ShapeName(shape));
  switch (shape) {
    case PrimitiveShape::Cube: BuildCube(*m); break;
    case PrimitiveShape::Sphere: BuildRoundBody(*m, 0.5f, 0, 32, 16); break;
    case PrimitiveShape::Capsule: BuildRoundBody(*m, 0.5f, 0.5f, 32, 16); break;
    case PrimitiveShape::Cylinder: BuildCylinder(*m, 32); break;
    case PrimitiveShape::Plane: BuildGrid(*m, 10, 10); break;
    case PrimitiveShape::Quad: BuildQuad(*m); break;
  }
  OrientToNormals(*m);
  m->RecalculateBounds();
  return m;
}

Mesh* Mesh::Primitive(PrimitiveShape shape) {
  // One slot for each shape, so the enum values must stay within 0 to 5. The mesh is built on
  // first use and handed to all later callers, so a change to it affects them all; CreatePrimitive
  // gives a separate one.
  static Mesh* cache[6] = {};
  int i = static_cast<int>(shape);
  if (!cache[i]) cache[i] = CreatePrimitive(shape).release();  // shared for the process
  return cache[i];
}

// ------------------------------------------------------------------ files

namespace {
bool ReadFloats(const nlohmann::json& j, const char* key, size_t stride, std::vector<float>& out, std::string& err) {
  // A missing key is not an error and leaves out empty; the caller decides whether it is required.
  if (!j.contains(key)) return true;
  const auto& a = j[key];
  if (!a.is_array()) {
    err = std::string("\"") + key + "\" must be an array of numbers";
    return false;
  }
  for (const auto& v : a) {
    if (!v.is_number()) {
      err = std::string("\"") + key + "\" must hold numbers only";
      return false;
    }
    out.push_back(v.get<float>());
  }
  // Catches a cut-off last element: 7 numbers at a stride of 3 fail, so the caller can step
  // through whole groups.
  if (out.size() % stride != 0) {
    err = std::string("\"") + key + "\" length " + std::to_string(out.size()) + " is not a multiple of " + std::to_string(stride);
    return false;
  }
  return true;
}
bool ReadIndices(const nlohmann::json& a, const char* what, std::vector<uint32_t>& out, std::string& err) {
  if (!a.is_array()) {
    err = std::string("\"") + what + "\" must be an array of indices";
    return false;
  }
  for (const auto& v : a) {
    // Read as signed first, because a conversion straight to uint32_t would turn -1 into a huge
    // index.
    if (!v.is_number_integer() || v.get<int64_t>() < 0) {
      err = std::string("\"") + what + "\" must hold non-negative integers only";
      return false;
    }
    out.push_back(v.get<uint32_t>());
  }
  return true;
}
}  // namespace

std::unique_ptr<Mesh> Mesh::FromJsonText(const std::string& text, const std::string& where, std::string* error) {
  auto fail = [&](const std::string& e) -> std::unique_ptr<Mesh> {
    if (error) *error = where + ": " + e;
    return nullptr;
  };
  nlohmann::json j;
  std::string why;
  if (!ParseJsonText(text, j, &why)) return fail(why);
  if (!j.is_object()) return fail("a mesh file holds one JSON object");
  // A procedural file is complete with this one key; the others are not read.
  if (j.contains("procedural")) {
    PrimitiveShape s;
    if (!j["procedural"].is_string() || !ParseShape(j["procedural"].get<std::string>(), s))
      return fail("unknown \"procedural\" shape " + j["procedural"].dump() +
                  " (cube, sphere, capsule, cylinder, plane, quad)");
    return CreatePrimitive(s);
  }
  auto m = std::make_unique<Mesh>();
  std::string err;
  std::vector<float> pos, nor, tex, col;
  if (!ReadFloats(j, "vertices", 3, pos, err) || !ReadFloats(j, "normals", 3, nor, err) ||
      !ReadFloats(j, "uv", 2, tex, err) || !ReadFloats(j, "colors", 4, col, err))
    return fail(err);
  if (pos.empty()) return fail("\"vertices\" is missing or empty");
  for (size_t i = 0; i < pos.size(); i += 3) m->vertices.push_back({pos[i], pos[i + 1], pos[i + 2]});
  for (size_t i = 0; i < nor.size(); i += 3) m->normals.push_back({nor[i], nor[i + 1], nor[i + 2]});
  for (size_t i = 0; i < tex.size(); i += 2) m->uv.push_back({tex[i], tex[i + 1]});
  for (size_t i = 0; i < col.size(); i += 4) m->colors.push_back({col[i], col[i + 1], col[i + 2], col[i + 3]});
  if (j.contains("submeshes")) {
    if (!j["submeshes"].is_array()) return fail("\"submeshes\" must be an array of index arrays");
    // "submeshes" wins over "triangles" when both are present. The array position becomes the
    // sub-mesh number.
    int s = 0;
    for (const auto& sm : j["submeshes"]) {
      std::vector<uint32_t> idx;
      if (!ReadIndices(sm, "submeshes", idx, err)) return fail(err);
      m->SetTriangles(std::move(idx), s++);
    }
  } else if (j.contains("triangles")) {
    std::vector<uint32_t> idx;
    if (!ReadIndices(j["triangles"], "triangles", idx, err)) return fail(err);
    m->SetTriangles(std::move(idx));
  } else {
    return fail("\"triangles\" (or \"submeshes\") is missing");
  }
  if (j.contains("boneWeights")) {
    if (!j["boneWeights"].is_array()) return fail("\"boneWeights\" must be an array");
    for (const auto& bw : j["boneWeights"]) {
      BoneWeight w;
      if (!bw.is_object() || !bw.contains("bones") || !bw.contains("weights") || !bw["bones"].is_array() ||
          !bw["weights"].is_array() || bw["bones"].size() > 4 || bw["bones"].size() != bw["weights"].size())
        return fail("each \"boneWeights\" entry needs \"bones\" and \"weights\" arrays of equal length (at most 4)");
      // Fewer than 4 bones are allowed; the remaining slots keep what BoneWeight starts with.
      for (size_t k = 0; k < bw["bones"].size(); ++k) {
        if (!bw["bones"][k].is_number_integer() || !bw["weights"][k].is_number())
          return fail("\"boneWeights\" bones must be integers and weights numbers");
        w.bones[k] = bw["bones"][k].get<int>();
        w.weights[k] = bw["weights"][k].get<float>();
      }
      m->boneWeights.push_back(w);
    }
  }
  if (j.contains("bindposes")) {
    if (!j["bindposes"].is_array()) return fail("\"bindposes\" must be an array of 16-number arrays");
    for (const auto& bp : j["bindposes"]) {
      if (!bp.is_array() || bp.size() != 16) return fail("each bind pose must be 16 numbers (column-major)");
      Mat4 mat;
      for (int k = 0; k < 16; ++k) {
        if (!bp[static_cast<size_t>(k)].is_number()) return fail("bind poses must hold numbers only");
        mat.m[k] = bp[static_cast<size_t>(k)].get<float>();
      }
      m->bindposes.push_back(mat);
    }
  }
  if (j.contains("boneNames")) {
    if (!j["boneNames"].is_array()) return fail("\"boneNames\" must be an array of strings");
    for (const auto& n : j["boneNames"]) {
      if (!n.is_string()) return fail("\"boneNames\" must hold strings only");
      m->boneNames.push_back(n.get<std::string>());
    }
  }
  // Runs before Validate, which is possible because RecalculateNormals skips triangles with bad
  // indices. Bounds wait until the mesh has passed.
  if (m->normals.empty()) m->RecalculateNormals();
  std::string bad = m->Validate();
  if (!bad.empty()) return fail(bad);
  m->RecalculateBounds();
  return m;
}

std::unique_ptr<Mesh> Mesh::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto m = FromJsonText(ss.str(), file.string(), error);
  // A procedural mesh already bears its shape's name, such as "Cube", and keeps it. Others take
  // the file name up to the first dot.
  if (m && (m->name().empty() || m->name() == "Mesh")) {
    std::string stem = file.filename().string();
    if (auto p = stem.find('.'); p != std::string::npos) stem = stem.substr(0, p);
    m->SetName(stem);
  }
  return m;
}

// Writes the keys that FromJsonText reads. Optional arrays are left out when empty, and the
// indices go out under "submeshes" even if there is only one, so the split survives a round trip.
// The name is not written.
std::string Mesh::ToJsonText() const {
  nlohmann::json j;
  auto flat3 = [](const std::vector<Vec3>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& p : v) a.insert(a.end(), {p.x, p.y, p.z});
    return a;
  };
  j["vertices"] = flat3(vertices);
  if (!normals.empty()) j["normals"] = flat3(normals);
  if (!uv.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& p : uv) a.insert(a.end(), {p.x, p.y});
    j["uv"] = a;
  }
  if (!colors.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& c : colors) a.insert(a.end(), {c.r, c.g, c.b, c.a});
    j["colors"] = a;
  }
  nlohmann::json sms = nlohmann::json::array();
  for (auto& s : submeshes_) sms.push_back(s);
  j["submeshes"] = sms;
  if (!boneWeights.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& w : boneWeights) a.push_back({{"bones", w.bones}, {"weights", w.weights}});
    j["boneWeights"] = a;
  }
  if (!bindposes.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& b : bindposes) a.push_back(std::vector<float>(b.m, b.m + 16));
    j["bindposes"] = a;
  }
  if (!boneNames.empty()) j["boneNames"] = boneNames;
  return j.dump();
}

}  // namespace engine

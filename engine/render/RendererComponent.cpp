/*
 * Gives renderers their material slots and world bounds, and skins meshes on the CPU. Reading
 * through sharedMaterial() leaves the slots alone, while material() and materials() go through
 * OwnCopy, which puts a private clone into the slot and keeps it alive in ownMaterials_. Mesh
 * bounds pass through TransformBounds to become world boxes, with the base class's box as the
 * answer when there is no mesh. ComputeSkinned reads the bones' current placement on every call,
 * so its result is only as fresh as the transforms at that moment.
 */
#include "engine/core/Scratch.h"
#include "engine/render/RendererComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

SMK_REGISTER(RendererComponent, "Engine.Renderer") {
  r.Property("enabled", &RendererComponent::GetEnabled, &RendererComponent::SetEnabledFlag);
  SMK_FIELD(sharedMaterials);
  r.Property("sharedMaterial", &RendererComponent::sharedMaterialRef, &RendererComponent::SetSharedMaterial);
  SMK_FIELD(shadowCastingMode);
  SMK_FIELD(receiveShadows);
  SMK_FIELD(sortingOrder);
}
SMK_REGISTER(MeshFilter, "Engine.MeshFilter") {
  SMK_FIELD(sharedMesh);
  r.Property("mesh", &MeshFilter::sharedMeshRef, &MeshFilter::SetMeshRef);
}
SMK_REGISTER(MeshRenderer, "Engine.MeshRenderer") {}
SMK_REGISTER(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer") {
  SMK_FIELD(sharedMesh);
  SMK_ARRAY(bones);
  SMK_FIELD(rootBone);
  SMK_FIELD(updateWhenOffscreen);
}

RendererComponent::RendererComponent() { Renderer::EnsureRegistered(); }
RendererComponent::~RendererComponent() = default;

Material* RendererComponent::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

// Touches slot 0 only; further slots keep their materials. A clone that sat in slot 0 stays in
// ownMaterials_, so a pointer handed out earlier by material() remains valid.
void RendererComponent::SetSharedMaterial(const Ref<Material>& m) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = m;
}

bool RendererComponent::HasOwnMaterial(const Material* m) const {
  if (!m) return false;
  for (auto& o : ownMaterials_)
    if (o.get() == m) return true;
  return false;
}

Material* RendererComponent::OwnCopy(size_t slot) {
  if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
  Material* cur = sharedMaterials[slot].get();
  // Returning an existing clone makes repeated material() calls give the same pointer instead of
  // cloning each time. A clone owned by another renderer does not count and is cloned again.
  if (cur && HasOwnMaterial(cur)) return cur;
  // No material yet: the copy starts from the default look, as drawing would.
  const Material* src = cur ? cur : Material::Default();
  auto copy = src->Clone();
  Material* raw = copy.get();
  // The raw pointer was taken first because the move empties `copy`. Growth of ownMaterials_ moves
  // the unique_ptrs, not the materials, so earlier raw pointers survive.
  ownMaterials_.push_back(std::move(copy));
  sharedMaterials[slot] = Ref<Material>(raw);
  return raw;
}

Material* RendererComponent::material() { return OwnCopy(0); }

std::vector<Material*> RendererComponent::materials() {
  std::vector<Material*> out;
  // At least one slot is handled, so a renderer without slots gains slot 0 with a clone of the
  // default material.
  size_t n = std::max<size_t>(1, sharedMaterials.size());
  for (size_t i = 0; i < n; ++i) out.push_back(OwnCopy(i));
  return out;
}

bool RendererComponent::isVisible() const {
  return isActiveAndEnabled() && shadowCastingMode != ShadowCastingMode::ShadowsOnly;
}

Bounds RendererComponent::worldBounds() const {
  Bounds b;
  if (transform()) b.center = transform()->position();
  return b;
}

bool RendererComponent::IsTransparent() const {
  Material* m = sharedMaterial();
  return m ? m->IsTransparent() : false;
}

namespace {
// Transforms the centre as a point and sums the extents through absolute matrix entries, which
// gives the axis-aligned box around the turned one. A quarter turn about z takes extents (2, 1, 0)
// to (1, 2, 0); without fabs the signed entries could cancel or go negative.
Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Vec3 c = m.MultiplyPoint3x4(local.center);
  Vec3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m.at(row, 0)) * local.extents.x + std::fabs(m.at(row, 1)) * local.extents.y +
             std::fabs(m.at(row, 2)) * local.extents.z;
  return {c, e};
}
}  // namespace

Mesh* MeshRenderer::mesh() const {
  auto* f = GetComponent<MeshFilter>();
  return f ? f->mesh() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
  Mesh* m = mesh();
  if (!m || !transform()) return RendererComponent::worldBounds();
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& b) {
  bones.clear();
  // A null entry still takes a place in the list, because vertex weights refer to bones by index.
  for (Transform* t : b) bones.push_back(Ref<Transform>(t));
}

void SkinnedMeshRenderer::ComputeSkinned(std::vector<Vec3>& positions, std::vector<Vec3>& normals) const {
  positions.clear();
  normals.clear();
  Mesh* m = mesh();
  if (!m) return;
  const Mat4 self = transform() ? transform()->localToWorldMatrix() : Mat4::Identity();
  const size_t n = m->vertices.size();
  positions.resize(n);
  normals.resize(n);
  const bool skinned = !m->boneWeights.empty() && !bones.empty();
  if (!skinned) {
    for (size_t i = 0; i < n; ++i) {
      positions[i] = self.MultiplyPoint3x4(m->vertices[i]);
      normals[i] = i < m->normals.size() ? self.MultiplyVector(m->normals[i]).Normalized() : Vec3::Up();
    }
    return;
  }
  // Per bone: world placement times bind pose; a missing bone keeps its vertices on the
  // renderer (mesh space as placed by the renderer's transform).
  static Scratch<Mat4> kept;  // kept: particles emitted from a body skin it every emission
  ScratchLease<Mat4> lease(kept);
  std::vector<Mat4>& skin = *lease;
  // Every entry is assigned in the loop below, so nothing depends on what the reused buffer held
  // before.
  skin.resize(bones.size());
  for (size_t b = 0; b < bones.size(); ++b) {
    Transform* t = bones[b].get();
    // The bind pose stands on the right, so it acts on the vertex before the bone does. A bone
    // past the end of bindposes uses its world matrix alone.
    if (t && b < m->bindposes.size()) skin[b] = t->localToWorldMatrix() * m->bindposes[b];
    else if (t) skin[b] = t->localToWorldMatrix();
    else skin[b] = self;
  }
  for (size_t i = 0; i < n; ++i) {
    const BoneWeight& w = m->boneWeights[i];
    Vec3 p, nn;
    float total = 0;
    const Vec3 v = m->vertices[i];
    const Vec3 vn = i < m->normals.size() ? m->normals[i] : Vec3::Up();
    for (int k = 0; k < 4; ++k) {
      float wt = w.weights[static_cast<size_t>(k)];
      int bi = w.bones[static_cast<size_t>(k)];
      // Unused influences are skipped before their bone index is looked at; an out-of-range index
      // with real weight falls back to the renderer's transform.
      if (wt <= 0) continue;
      const Mat4& mat = (bi >= 0 && static_cast<size_t>(bi) < skin.size()) ? skin[static_cast<size_t>(bi)] : self;
      p += mat.MultiplyPoint3x4(v) * wt;
      nn += mat.MultiplyVector(vn) * wt;
      total += wt;
    }
    // A vertex without positive weight would otherwise collapse to the world origin.
    if (total <= 0) {
      p = self.MultiplyPoint3x4(v);
      nn = self.MultiplyVector(vn);
    } else if (std::fabs(total - 1) > 1e-4f) {
      // Weights of 0.5 and 0.3 sum to 0.8, and dividing by that stops the point being pulled
      // towards the origin. The normal needs no such step, since it is normalized below.
      p = p / total;
    }
    positions[i] = p;
    normals[i] = nn.Normalized();
  }
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  Mesh* m = mesh();
  if (!m) return RendererComponent::worldBounds();
  Transform* anchor = rootBone.get() ? rootBone.get() : transform();
  if (!anchor) return m->bounds();
  // Cheap estimate: mesh bounds around the root bone, a little generous for posed limbs.
  Bounds b = TransformBounds(m->bounds(), anchor->localToWorldMatrix());
  b.extents = b.extents * 1.5f;
  return b;
}

}  // namespace engine

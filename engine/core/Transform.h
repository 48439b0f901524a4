#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent,
// with the world values derived (and cached until something above changes).
#include "engine/core/ChunkPool.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Transform : public Component, public ChunkPooled<Transform> {
  SMK_CLASS(Transform, Component)
 public:
  Transform() = default;

  // Local placement
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  void SetLocalPositionAndRotation(Vec3 p, Quat q);

  // World placement
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // Accumulated scale (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  // Turn so forward points at `target` with the given world up.
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

  // Hierarchy
  Transform* parent() const;
  Transform* root() const;
  // Keep world placement (true) or keep the local values (false). Null: scene root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Clamped to [0, child count - 1].
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // Direct child by name, or a "a/b/c" path of names.
  Transform* Find(const std::string& path) const;
  // Descendants (not this), depth first, parent before children, inactive included.
  void GetDescendants(std::vector<Transform*>& out) const;

  // Marks this subtree's world values stale. Engine-internal.
  void MarkDirty() const;
  void MarkDirtyForce() const;
  // Bumps whenever the local placement is written (physics uses it to spot moved bodies).
  uint32_t version() const { return version_; }

 private:
  friend class Cloner;
  friend class SceneObject;
  void Recompute() const;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
  mutable bool dirty_ = true;
  mutable Mat4 localToWorld_;
  mutable Quat worldRotation_;
  mutable Vec3 lossyScale_{1, 1, 1};
};

}  // namespace engine

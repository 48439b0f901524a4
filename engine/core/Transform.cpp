/*
 * Keeps the local placement as the source and derives the world matrix, rotation and scale from it
 * on demand. Local setters store a value, raise the version and mark the subtree dirty; a world
 * getter on a dirty transform recomputes it, bringing its ancestors up to date first. World
 * setters convert through the parent and end in the local setters. The tree itself lives in the
 * scene objects: a parent owns its children and a scene its roots, so reparenting and sibling
 * moves shift those owning pointers.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// The setters are registered rather than the fields, so a write made through them still raises the
// version and marks the subtree dirty.
SMK_REGISTER(Transform, "Engine.Transform") {
  r.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  r.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
  r.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
  r.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}

// A dirty transform's whole subtree is dirty (a transform is recomputed only after its parent),
// so marking stops at the first dirty one: writing a stale transform costs nothing more.
void Transform::MarkDirty() const {
  if (dirty_) return;
  dirty_ = true;
  SceneObject* o = sceneObject();
  if (!o) return;
  for (auto& c : o->children_) c->transform_->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  // Normalized so that rounding errors from repeated products, as in Rotate, don't build up in the
  // stored value.
  localRotation_ = q.Normalized();
  ++version_;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  ++version_;
  MarkDirty();
}

// Clears the flag so that MarkDirty doesn't return at this transform. The walk still stops at a
// child that is already dirty.
void Transform::MarkDirtyForce() const {
  dirty_ = false;
  MarkDirty();
}

void Transform::Recompute() const {
  Transform* p = parent();
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (p) {
    // This call must come first: it recomputes the parent if it is dirty, which makes the direct
    // reads of its worldRotation_ and lossyScale_ below current.
    localToWorld_ = p->localToWorldMatrix() * local;
    worldRotation_ = (p->worldRotation_ * localRotation_).Normalized();
    lossyScale_ = Vec3::Scale(p->lossyScale_, localScale_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) Recompute();
  return localToWorld_;
}

Vec3 Transform::position() const {
  const Mat4& m = localToWorldMatrix();
  return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

Quat Transform::rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  if (dirty_) Recompute();
  return lossyScale_;
}

void Transform::SetPosition(Vec3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  Transform* par = parent();
  // World rotation is parent * local, so the local value is the parent's inverse * world, in that
  // order.
  SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  Transform* par = parent();
  if (par)
    SetLocalPositionAndRotation(par->InverseTransformPoint(p), par->rotation().Inverse() * q);
  else
    SetLocalPositionAndRotation(p, q);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
  SceneObject* o = sceneObject();
  return (o && o->parent_) ? o->parent_->transform_ : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

namespace {
void SetSceneRecursive(SceneObject* o, Scene* s);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject* self = sceneObject();
  if (!self) return;
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle

  // World values are read before the move because they derive from the old parent, which is gone
  // from the chain afterwards.
  Vec3 wp, ws;
  Quat wr;
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }

  // take the object out of its current owner
  std::unique_ptr<SceneObject> holder;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == self) {
        // Ownership moves into `holder` before the erase; erasing the slot while it still held the
        // pointer would delete the object.
        holder = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (self->parent_)
    take(self->parent_->children_);
  else if (self->scene_)
    take(self->scene_->roots_);
  if (!holder) return;  // detached copies are attached by the cloner, not here

  Scene* targetScene;
  if (newParent) {
    SceneObject* np = newParent->sceneObject();
    self->parent_ = np;
    targetScene = np->scene_;
    np->children_.push_back(std::move(holder));
  } else {
    self->parent_ = nullptr;
    // A new root stays in its own scene if that scene is live, and otherwise goes to the active
    // one.
    targetScene = self->scene_;
    if (!targetScene || !targetScene->isLive()) targetScene = World::Get().activeScene();
    targetScene->roots_.push_back(std::move(holder));
  }
  if (self->scene_ != targetScene) SetSceneRecursive(self, targetScene);
  // The local values are unchanged but the parent is not, so the cached world values are stale for
  // the whole subtree.
  MarkDirtyForce();

  if (worldPositionStays) {
    Transform* p = parent();
    if (p) {
      Vec3 ps = p->lossyScale();
      localPosition_ = p->InverseTransformPoint(wp);
      localRotation_ = (p->rotation().Inverse() * wr).Normalized();
      // Divides out the new parent's scale: a world scale of 2 under a parent scale of 4 is stored
      // as 0.5. An axis the parent flattens to 0 is stored as 0 instead of dividing by it.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
    ++version_;
    MarkDirtyForce();
  }
  // Runs last, once parent, scene and placement are settled, because the new parent may be active
  // where the old one wasn't, or the reverse, and the change can run component callbacks.
  World::Get().UpdateActivation(self);
}

namespace {
void SetSceneRecursive(SceneObject* o, Scene* s) {
  o->VisitDepthFirst(true, [s](const SceneObject* c) {
    const_cast<SceneObject*>(c)->SetSceneInternal(s);
    return true;
  });
}
}  // namespace

int Transform::childCount() const {
  SceneObject* o = sceneObject();
  return o ? static_cast<int>(o->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  SceneObject* o = sceneObject();
  if (!o || index < 0 || index >= static_cast<int>(o->children_.size())) return nullptr;
  return o->children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
  SceneObject* self = sceneObject();
  if (!self) return 0;
  // An object with neither parent nor scene searches its own children, doesn't find itself there
  // and gets 0.
  const auto& list = self->parent_ ? self->parent_->children_
                                   : (self->scene_ ? self->scene_->roots_ : self->children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  SceneObject* self = sceneObject();
  if (!self) return;
  auto* list = self->parent_ ? &self->parent_->children_ : (self->scene_ ? &self->scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  int cur = GetSiblingIndex();
  int target = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (cur == target) return;
  // The target counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
  // gives B C A D. The last index equals the shortened size, which inserts at the end.
  auto holder = std::move((*list)[cur]);
  list->erase(list->begin() + cur);
  list->insert(list->begin() + target, std::move(holder));
}

// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// Walks one name per '/' part and takes the first matching child, without going back: if two
// children are named "a", "a/b" looks only under the first. A missing part gives null. An empty
// path, or the end of "a/", looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (int i = 0; i < cur->childCount(); ++i)
      if (cur->GetChild(i)->sceneObject()->name() == seg) {
        next = cur->GetChild(i);
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

void Transform::GetDescendants(std::vector<Transform*>& out) const {
  for (int i = 0; i < childCount(); ++i) {
    Transform* c = GetChild(i);
    out.push_back(c);
    c->GetDescendants(out);
  }
}

}  // namespace engine

/*
 * Copies a scene object's subtree in two passes and can place the copy in a scene. CloneDetached
 * first builds the objects and components, leaving in each copied source a cloneTarget_ pointer to
 * its copy, then walks the reference fields of the new components and redirects those whose target
 * has such a pointer. Make attaches the result to a parent or the active scene, sets scene and
 * placement, and only then lets the world activate it. The pointers live on the source objects, so
 * they are cleared before CloneDetached returns.
 */
#include "engine/core/Clone.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

void CopyFields(const ClassInfo& cls, void* dst, const void* src) {
  for (const FieldInfo* f : cls.AllFields()) f->type->copy(f->address(dst), f->address(const_cast<void*>(src)));
}

namespace {

void SetSceneDeep(SceneObject* o, Scene* s) {
  o->VisitDepthFirst(true, [s](const SceneObject* c) {
    const_cast<SceneObject*>(c)->SetSceneInternal(s);
    return true;
  });
}

// Fields that hold or may hold references, worked out once per class and cached. A list of lists
// is taken without looking deeper. The returned reference stays valid while RemapValue recurses
// and adds other classes, because unordered_map does not move its elements when it grows.
const std::vector<const FieldInfo*>& RefFields(const ClassInfo& cls) {
  static std::unordered_map<const ClassInfo*, std::vector<const FieldInfo*>> cache;
  auto it = cache.find(&cls);
  if (it != cache.end()) return it->second;
  std::vector<const FieldInfo*> out;
  for (const FieldInfo* f : cls.AllFields()) {
    const TypeInfo* t = f->type;
    bool refs = t->kind == TypeKind::ObjectRef || (t->kind == TypeKind::Record && t->Class()->ContainsRefs()) ||
                (t->IsList() && (t->element->kind == TypeKind::ObjectRef ||
                                 (t->element->kind == TypeKind::Record && t->element->Class()->ContainsRefs()) ||
                                 t->element->IsList()));
    if (refs) out.push_back(f);
  }
  return cache.emplace(&cls, std::move(out)).first->second;
}

void RemapValue(const TypeInfo* t, void* addr) {
  switch (t->kind) {
    case TypeKind::ObjectRef: {
      auto* r = static_cast<RefBase*>(addr);
      Object* o = r->object();
      // Only sources copied in this run have a target, so a null reference or one to an outside
      // object keeps its value.
      if (o && o->cloneTarget_) r->SetHandle(o->cloneTarget_->handle());
      break;
    }
    case TypeKind::Record:
      for (const FieldInfo* f : RefFields(*t->Class())) RemapValue(f->type, f->address(addr));
      break;
    case TypeKind::List:
    case TypeKind::Array: {
      size_t n = t->count(addr);
      for (size_t i = 0; i < n; ++i)
        if (void* e = t->at(addr, i)) RemapValue(t->element, e);
      break;
    }
    default: break;
  }
}

struct CloneState {
  std::vector<const Object*> sources;
  std::vector<Component*> made;
};

}  // namespace



std::unique_ptr<SceneObject> Cloner::CloneDetached(const SceneObject* original, const Component* of,
                                                   Component** counterpart) {
  if (!original) return nullptr;
  CloneState st;
  struct Rec {
    static std::unique_ptr<SceneObject> Go(const SceneObject* src, CloneState& st) {
      auto dst = std::make_unique<SceneObject>();
      dst->name_ = src->name_;
      dst->layer_ = src->layer_;
      dst->tag_ = src->tag_;
      dst->activeSelf_ = src->activeSelf_;

      const Transform* srcT = src->transform_;
      const ClassInfo& tcls = srcT->GetClass();
      // A new object brings a transform of its own; it is swapped only when the source's is of
      // another class that can be made.
      if (&tcls != &Transform::StaticClass() && tcls.factory) {
        std::unique_ptr<Transform> t(static_cast<Transform*>(tcls.factory().release()));
        dst->ReplaceTransform(std::move(t));
      }
      Transform* dstT = dst->transform_;
      dstT->localPosition_ = srcT->localPosition_;
      dstT->localRotation_ = srcT->localRotation_;
      dstT->localScale_ = srcT->localScale_;
      // Field addresses count from the Object part, so the pointer is cast to it before it turns
      // into void*.
      CopyFields(tcls, static_cast<Object*>(dstT), static_cast<const Object*>(srcT));
      src->cloneTarget_ = dst.get();
      srcT->cloneTarget_ = dstT;
      st.sources.push_back(src);
      st.sources.push_back(srcT);
      st.made.push_back(dstT);

      // Index 0 is the transform, already copied above.
      for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* sc = src->components_[i].get();
        const ClassInfo& cls = sc->GetClass();
        if (!cls.factory) {
          Log::Warning("Copy: component class " + cls.name + " cannot be made; left out of the copy", src);
          continue;
        }
        std::unique_ptr<Component> nc(static_cast<Component*>(cls.factory().release()));
        CopyFields(cls, static_cast<Object*>(nc.get()), static_cast<const Object*>(sc));
        // Written directly, since SetEnabled would notify the world about a component that is
        // still detached.
        nc->enabled_ = sc->enabled_;
        nc->owner_ = dst.get();
        sc->cloneTarget_ = nc.get();
        st.sources.push_back(sc);
        st.made.push_back(nc.get());
        if (cls.hearsContacts) ++dst->contactHearers_;
        dst->components_.push_back(std::move(nc));
      }
      for (auto& child : src->children_) {
        auto c = Go(child.get(), st);
        c->parent_ = dst.get();
        dst->children_.push_back(std::move(c));
      }
      return dst;
    }
  };
  auto root = Rec::Go(original, st);
  // Remapping waits until the whole subtree exists: a component may refer to a later sibling or a
  // child that was not yet made during the first pass.
  for (Component* c : st.made) {
    const ClassInfo& cls = c->GetClass();
    for (const FieldInfo* f : RefFields(cls)) RemapValue(f->type, f->address(static_cast<Object*>(c)));
  }
  // Read before the loop below clears the pointers; a component left out of the copy gives null.
  if (of && counterpart) *counterpart = static_cast<Component*>(of->cloneTarget_);
  // A pointer left behind would make the next copy redirect outside references into this one.
  for (const Object* o : st.sources) o->cloneTarget_ = nullptr;
  return root;
}

SceneObject* Cloner::Make(const SceneObject* original, const Component* of, Component** counterpart,
                          Transform* parent, Placement placement, Vec3 position, Quat rotation) {
  if (!original) return nullptr;
  Vec3 wp = original->transform()->position();
  Quat wr = original->transform()->rotation();
  auto copy = CloneDetached(original, of, counterpart);
  SceneObject* raw = copy.get();
  Scene* scene;
  if (parent) {
    SceneObject* p = parent->sceneObject();
    raw->parent_ = p;
    scene = p->scene_;
    p->children_.push_back(std::move(copy));
  } else {
    scene = World::Get().activeScene();
    scene->roots_.push_back(std::move(copy));
  }
  // Activation can run the copy's own code, so scene and placement are settled first.
  SetSceneDeep(raw, scene);
  Transform* t = raw->transform();
  t->MarkDirtyForce();
  if (placement == Placement::KeepWorld)
    t->SetPositionAndRotation(wp, wr);
  else if (placement == Placement::At)
    t->SetPositionAndRotation(position, rotation);
  // The copy's creation steps may destroy it (a duplicate that removes itself): report none.
  Ref<SceneObject> made(raw);
  Ref<Component> madeCounterpart(counterpart ? *counterpart : nullptr);
  World::Get().UpdateActivation(raw);
  // Read again through the Ref, so a component destroyed during activation is reported as null.
  if (counterpart) *counterpart = madeCounterpart.get();
  return made.get();
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
  return Cloner::Make(original, nullptr, nullptr, parent,
                      (!parent || worldPositionStays) ? Cloner::Placement::KeepWorld : Cloner::Placement::KeepLocal);
}

SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation, Transform* parent) {
  return Cloner::Make(original, nullptr, nullptr, parent, Cloner::Placement::At, position, rotation);
}

}  // namespace engine

#pragma once
// A glow spread over the surface of meshes: particle emitters whose shape is the current
// (skinned) surface of a renderer.
//
// The object's first ParticleSystem below it (its own included) is the emitter prototype.
// UpdateMeshEffect(object) gives the next emitter the renderer of `object` (a skinned mesh, or
// a plain mesh renderer) as its shape, making a copy of the prototype beside it when every
// emitter already has a mesh. IsActive switches the whole glow: on, it forgets the meshes it
// had (the next UpdateMeshEffect calls name the new ones) and emitters play as they get a mesh;
// off, they stop emitting and their last particles fade where they are.
//
// ReleaseMeshes() lets go of every mesh: the emitters fall back to a plain circle shape at their
// own place, so nothing keeps reading a body that is about to be removed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class MeshGlow : public Behaviour {
  SMK_CLASS(MeshGlow, Behaviour)
 public:
  float circleRadius = 0.3f;  // shape of an emitter that has let go of its mesh

  bool IsActive() const { return active_; }
  void SetIsActive(bool value);
  void UpdateMeshEffect(SceneObject* object);
  void ReleaseMeshes();

  // Emitters with a mesh assigned since the glow was last switched on.
  int meshCount() const { return used_; }
  const std::vector<Ref<ParticleSystem>>& emitters() const { return emitters_; }

 private:
  void FindEmitters();
  ParticleSystem* NextEmitter();

  std::vector<Ref<ParticleSystem>> emitters_;
  int used_ = 0;
  bool active_ = false;
};

}  // namespace engine

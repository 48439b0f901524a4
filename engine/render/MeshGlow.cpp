/*
 * Hands out particle emitters one by one to mesh renderers, growing a pool from one prototype.
 * Each UpdateMeshEffect call takes the next emitter through NextEmitter, and used_ counts those
 * handed out. Switching the glow on or releasing the meshes sets used_ back to zero, so the same
 * emitters are reused before a copy is made.
 */
#include "engine/render/MeshGlow.h"

#include <algorithm>

#include "engine/core/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshGlow::FindEmitters() {
  // Emitters that went away drop out, in place (this runs for every glowing part, every frame).
  emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(), [](const Ref<ParticleSystem>& e) { return !e; }),
                  emitters_.end());
  // The search runs only while the list is empty, so a ParticleSystem added later is not picked up
  // as long as one known emitter lives.
  if (emitters_.empty())
    for (ParticleSystem* p : sceneObject()->GetComponentsInChildren<ParticleSystem>(true)) emitters_.push_back(p);
}

ParticleSystem* MeshGlow::NextEmitter() {
  FindEmitters();
  if (emitters_.empty()) return nullptr;
  if (used_ < static_cast<int>(emitters_.size())) return emitters_[static_cast<size_t>(used_++)].get();
  ParticleSystem* prototype = emitters_.front().get();
  ParticleSystem* copy = Instantiate(prototype, prototype->transform()->parent(), false);
  if (!copy) return nullptr;
  // Stopped and emptied, the copy starts its clock at zero when UpdateMeshEffect plays it.
  copy->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  emitters_.push_back(copy);
  ++used_;
  return copy;
}

void MeshGlow::SetIsActive(bool value) {
  active_ = value;
  FindEmitters();
  if (value) {
    used_ = 0;
    return;
  }
  for (const Ref<ParticleSystem>& e : emitters_)
    if (e) e->Stop(false, ParticleStopBehavior::StopEmitting);
}

void MeshGlow::UpdateMeshEffect(SceneObject* object) {
  if (!object) return;
  RendererComponent* surface = object->GetComponent<SkinnedMeshRenderer>();
  if (!surface) surface = object->GetComponent<MeshRenderer>();
  if (!surface) return;
  ParticleSystem* emitter = NextEmitter();
  if (!emitter) return;
  emitter->shapeType = ParticleShape::MeshRenderer;
  emitter->shapeMeshRenderer = surface;
  // While the glow is off the emitter still gets its surface and counts as used, but is not
  // started.
  if (active_ && !emitter->isEmitting()) emitter->Play(false);
}

void MeshGlow::ReleaseMeshes() {
  FindEmitters();
  for (const Ref<ParticleSystem>& e : emitters_) {
    if (!e) continue;
    e->shapeType = ParticleShape::Circle;
    e->shapeRadius = circleRadius;
    e->shapeMeshRenderer = nullptr;
  }
  used_ = 0;
}

SMK_REGISTER(MeshGlow, "Engine.MeshGlow") {
  SMK_FIELD(circleRadius);
  r.Property("IsActive", &MeshGlow::IsActive, &MeshGlow::SetIsActive);
  SMK_METHOD(UpdateMeshEffect);
  SMK_METHOD(ReleaseMeshes);
}

}  // namespace engine

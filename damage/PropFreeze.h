#pragma once
// The freezer's material on a prop: the node's own renderer of the wanted kind, or the first
// one on an active node below it.
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

template <class RendererKind>
engine::RendererComponent* FindFreezeRenderer(const engine::SceneObject* node) {
  if (!node) return nullptr;
  if (auto* own = node->GetComponent<RendererKind>()) return own;
  return node->GetComponentInChildren<RendererKind>(false);
}

// Gives `mat` to the renderer; false when there is no material or no renderer.
inline bool GiveFreezeMaterial(engine::RendererComponent* renderer, engine::Material* mat) {
  if (!renderer || !mat) return false;
  renderer->SetMaterial(mat);
  return true;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers

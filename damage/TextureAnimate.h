#pragma once
// A scrolling texture: after every frame's updates the main texture offset of material matIndex
// of myRenderer moves on by (speedX, speedY) per second. The renderer gets its own copy of the
// material, so other renderers using it stand still.
#include "engine/core/SceneObject.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Components {

class TextureAnimate : public engine::Behaviour {
  SMK_CLASS(TextureAnimate, engine::Behaviour)
 public:
  int matIndex = 0;
  engine::Ref<engine::RendererComponent> myRenderer;
  float speedY = 0.1f;
  float speedX = 0.1f;
  float _curX = 0;
  float _curY = 0;

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  // Material matIndex of the renderer (its own copy), or none.
  engine::Material* Target();
};

}  // namespace Torvik::Smackaroo::Scripts::Components

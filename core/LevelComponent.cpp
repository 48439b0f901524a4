#include "core/LevelComponent.h"

#include "core/PrefsData.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace Torvik::Smackaroo::Scripts::Components {

void LevelComponent::OnCreated() {
  engine::Transform* t = levelCameraTransforms.get();
  engine::Camera* cam = t ? t->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  // The banner strip stands on the safe area's bottom edge, so the picture stops above it.
  cam->rect = Helpers::PrefsData::AreAdsRemoved ? engine::Rect{0, 0, 1, 1}
                                                : engine::Rect{0, engine::Screen::BannerStripTop(0.08f), 1, 1};
  cam->SetCullingMask(cam->cullingMaskBits() & ~(1u << WeaponLayer));
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::LevelComponent;
SMK_REGISTER(LevelComponent, "Torvik.Smackaroo.Scripts.Components.LevelComponent") {
  SMK_FIELD(levelCameraTransforms);
  SMK_FIELD(keepOriginalFov);
  SMK_FIELD(distanceOffset);
}

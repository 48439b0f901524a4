/*
 * Keeps a list of the enabled lights, which OnEnabled and OnDisabled maintain, and picks from it
 * the strongest directional one.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

SMK_REGISTER(Light, "Engine.Light") {
  SMK_FIELD(type);
  SMK_FIELD(color);
  SMK_FIELD(intensity);
  SMK_FIELD(range);
  SMK_FIELD(shadows);
  SMK_FIELD(cullingMask);
}

namespace {
std::vector<Light*>& Enabled() {
  static std::vector<Light*> v;
  return v;
}
}  // namespace

Light::Light() { Renderer::EnsureRegistered(); }

void Light::OnEnabled() { Enabled().push_back(this); }
void Light::OnDisabled() {
  auto& v = Enabled();
  // std::remove keeps the order of the rest, so on equal intensity MainDirectional, with its
  // strict comparison, still returns the light enabled earliest.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Light* Light::MainDirectional() {
  Light* best = nullptr;
  for (Light* l : Enabled())
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

Vec3 Light::direction() const { return transform() ? transform()->forward() : Vec3::Forward(); }

}  // namespace engine

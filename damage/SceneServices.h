#pragma once
// The scene services that hits use: sounds by name, the mark a miss leaves and the physics
// layers the hit logic names. A scene without a sound manager or effects manager (tests, tools)
// simply stays silent and shows nothing.
#include <string>

#include "core/AudioManager.h"
#include "core/EffectsManager.h"
#include "damage/NodeCapabilities.h"
#include "engine/render/RendererComponent.h"
#include "engine/core/Math.h"
#include "engine/core/ProjectSettings.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

struct SceneServices {
  static void PlaySound(const std::string& name) {
    if (Managers::AudioManager* a = Managers::AudioManager::Instance.get()) a->PlaySound(name);
  }

  static void PlaySoundOneShotAt(const std::string& name, engine::Vec3 position) {
    if (Managers::AudioManager* a = Managers::AudioManager::Instance.get()) a->PlaySoundOneShotAt(name, position);
  }

  // The stage: the ground, or a visible node that takes no hit of any kind. Characters, props
  // and invisible walls are not.
  static bool IsStage(engine::SceneObject* node) {
    if (!node) return false;
    if (node->CompareTag("Ground")) return true;
    if (!node->GetComponent<engine::RendererComponent>()) return false;
    NodeCapabilities caps = NodeCapabilities::Of(node);
    return !(caps.hitAble() || caps.action() || caps.prop() || caps.breakable() || caps.attachable());
  }

  // A shot that met the stage: a puff and a mark where it struck. Other nodes show nothing here.
  static void MarkMiss(engine::SceneObject* node, engine::Vec3 point, engine::Vec3 normal) {
    Managers::EffectsManager* effects = Managers::EffectsManager::Instance.get();
    if (!effects || !IsStage(node)) return;
    effects->ShowMissAt(point, normal);
  }

  // Layer numbers by name (-1 when the project has no such layer).
  static int Layer(const char* name) { return engine::ProjectSettings::Get().NameToLayer(name); }
  static bool IsOnAimLayer(const engine::SceneObject* node) {
    int aim = Layer("AimLayer");
    return node && aim >= 0 && node->layer() == aim;
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers

#pragma once
// The scene services that hits use: sounds by name and the physics layers the hit logic names.
// A scene without a sound manager (tests, tools) simply stays silent.
#include <string>

#include "core/AudioManager.h"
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

  // Layer numbers by name (-1 when the project has no such layer).
  static int Layer(const char* name) { return engine::ProjectSettings::Get().NameToLayer(name); }
  static bool IsOnAimLayer(const engine::SceneObject* node) {
    int aim = Layer("AimLayer");
    return node && aim >= 0 && node->layer() == aim;
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers

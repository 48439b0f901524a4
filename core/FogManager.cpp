/*
 * Keeps the enabled managers in one list shared by all instances and copies the settings of the
 * last entry into the global render settings. Enabling appends and applies; disabling removes and,
 * if the owner left, applies the next newest or turns fog off. Handles of destroyed managers are
 * pruned before each use.
 */
#include "core/FogManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Managers {

namespace {
// A function-local static is built on first use, so the hook registered during static
// initialisation can rely on it.
std::vector<engine::Ref<FogManager>>& Stack() {
  static std::vector<engine::Ref<FogManager>> stack;
  return stack;
}
void Prune() {
  auto& s = Stack();
  s.erase(std::remove_if(s.begin(), s.end(), [](const engine::Ref<FogManager>& r) { return !r; }), s.end());
}
// The variable exists to run the registration at start-up; the hook empties the list when the
// world resets.
[[maybe_unused]] const int kResetHook = engine::World::Get().AddResetHook([] { Stack().clear(); });
}  // namespace

const std::vector<engine::Ref<FogManager>>& FogManager::Enabled() {
  Prune();
  return Stack();
}

void FogManager::OnEnabled() {
  Prune();
  Stack().emplace_back(this);
  EnableFog();
}

void FogManager::OnDisabled() {
  Prune();
  auto& s = Stack();
  // Read before the erase, which changes the last entry.
  const bool owner = !s.empty() && s.back().get() == this;
  s.erase(std::remove_if(s.begin(), s.end(), [this](const engine::Ref<FogManager>& r) { return r.get() == this; }),
          s.end());
  if (!owner) return;  // a newer level's fog is showing
  if (!s.empty())
    s.back()->EnableFog();
  else
    DisableFog();
}

void FogManager::EnableFog() {
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = fogColor;
  engine::RenderSettings::fogMode = fogMode;
  engine::RenderSettings::fogStartDistance = fogStartDistance;
  engine::RenderSettings::fogEndDistance = fogEndDistance;
}

void FogManager::DisableFog() { engine::RenderSettings::fog = false; }

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::FogManager;
SMK_REGISTER(FogManager, "Torvik.Smackaroo.Scripts.Managers.FogManager") {
  SMK_FIELD(fogColor);
  SMK_FIELD(fogMode);
  SMK_FIELD(fogStartDistance);
  SMK_FIELD(fogEndDistance);
  SMK_METHOD(EnableFog);
  SMK_METHOD(DisableFog);
}

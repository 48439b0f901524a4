/*
 * Answers lookups over one shared set of project tables that begins with built-in defaults. Names
 * are matched exactly by linear search and the first match wins; a miss gives -1, an empty string
 * or false instead of an error.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>

namespace engine {

ProjectSettings::ProjectSettings() { ResetToDefaults(); }

ProjectSettings& ProjectSettings::Get() {
  static ProjectSettings s;
  return s;
}

void ProjectSettings::ResetToDefaults() {
  layers = {};
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
  // All bits set: each layer collides with every layer, itself included, until SetCollision clears
  // a pair.
  collision.fill(0xffffffffu);
  scenes.clear();
}

int ProjectSettings::NameToLayer(const std::string& name) const {
  // Unnamed layers hold empty strings, so without this check an empty name would match layer 3
  // under the defaults.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layers[i] == name) return i;
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  static const std::string empty;
  return (layer >= 0 && layer < 32) ? layers[layer] : empty;
}

uint32_t ProjectSettings::GetMask(std::initializer_list<const char*> names) const {
  uint32_t m = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

bool ProjectSettings::HasTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::Collides(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (collision[a] >> b) & 1u;
}

void ProjectSettings::SetCollision(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  // Both rows change together so that Collides(a, b) and Collides(b, a) agree.
  if (collide) {
    collision[a] |= 1u << b;
    collision[b] |= 1u << a;
  } else {
    collision[a] &= ~(1u << b);
    collision[b] &= ~(1u << a);
  }
}

int ProjectSettings::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine

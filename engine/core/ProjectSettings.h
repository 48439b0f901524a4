#pragma once
// Project-wide tables: the 32 layers, the tags, the layer collision matrix and the scene build
// list. Filled from assets/ProjectSettings.json at start-up (see engine/data).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ProjectSettings {
  std::array<std::string, 32> layers;
  std::vector<std::string> tags;
  // bit j of collision[i]: layers i and j collide (kept symmetric by SetCollision)
  std::array<uint32_t, 32> collision;
  std::vector<std::string> scenes;  // build list: scene names in build order

  ProjectSettings();
  static ProjectSettings& Get();
  void ResetToDefaults();

  // -1 when no layer has that name.
  int NameToLayer(const std::string& name) const;
  const std::string& LayerToName(int layer) const;
  // A mask of the named layers (unknown names add nothing).
  uint32_t GetMask(std::initializer_list<const char*> names) const;
  bool HasTag(const std::string& tag) const;
  bool Collides(int a, int b) const;
  void SetCollision(int a, int b, bool collide);
  int SceneIndex(const std::string& name) const;
};

}  // namespace engine

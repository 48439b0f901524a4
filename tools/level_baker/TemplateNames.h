#pragma once
// Resource names of the templates under the resources folder, found by loading each one.
#include <string>
#include <unordered_map>

#include "engine/core/SceneObject.h"

namespace smk::tools {

class TemplateNames {
 public:
  // Loads every *.template.json below the resources root (they are cached by the resources).
  void Scan();
  std::string NameOf(const engine::SceneObject* root) const;

 private:
  std::unordered_map<const engine::SceneObject*, std::string> names_;
};

}  // namespace smk::tools

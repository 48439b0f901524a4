/*
 * Builds a reverse lookup from loaded template roots to their resource names. Scan fills the map,
 * and NameOf finds nothing until it has run.
 */
#include "tools/level_baker/TemplateNames.h"

#include <filesystem>

#include "engine/data/Resources.h"

namespace smk::tools {

void TemplateNames::Scan() {
  namespace fs = std::filesystem;
  const fs::path& root = engine::Resources::Root();
  std::error_code ec;
  if (!fs::exists(root, ec)) return;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string file = it->path().generic_string();
    const std::string ext = ".template.json";
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string rel = fs::relative(it->path(), root, ec).generic_string();
    // Cuts the 14-character extension: "Characters/Alien.template.json" has 30 characters, so the
    // first 16 remain, "Characters/Alien".
    std::string name = rel.substr(0, rel.size() - ext.size());
    if (engine::SceneObject* t = engine::Resources::LoadTemplate(name)) names_[t] = name;
  }
}

// Matches by pointer, so an instance made from a template gets an empty name.
std::string TemplateNames::NameOf(const engine::SceneObject* root) const {
  auto it = names_.find(root);
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace smk::tools

// Skin check: a character that can wear the player's skin needs, for every skin type that has
// props, an entry with one attachment point (a bone) per prop; otherwise the props of that skin
// would silently be left off.
#include "Checks.h"
#include "characters/CharacterSkinHandler.h"
#include "characters/Skin.h"
#include "characters/SkinsPropsData.h"
#include "engine/data/Resources.h"

namespace {

using namespace engine;
using namespace Torvik::Smackaroo::Scripts;

void CheckSkins(const std::string&, const SceneObject& root, std::vector<std::string>& problems) {
  auto handlers = root.GetComponentsInChildren<Components::CharacterSkinHandler>(true);
  if (handlers.empty()) return;
  auto* data = Resources::Load<ScriptableData::SkinsPropsData>("Data/SkinsPropsData");
  if (!data) {
    problems.push_back(root.name() + ": a skin handler, but no Data/SkinsPropsData to dress it from");
    return;
  }
  for (Components::CharacterSkinHandler* h : handlers) {
    const std::string where = h->sceneObject()->name() + ": CharacterSkinHandler";
    for (const ScriptableData::SkinsProps& record : data->skinsPropsArray) {
      if (record.props.empty()) continue;
      const std::string type = EnumName(record.skinType);
      int i = h->GetSkinToSpawnIndex(record.skinType);
      if (i < 0) {
        problems.push_back(where + ": no entry for skin " + type);
        continue;
      }
      const auto& points = h->skinData[static_cast<size_t>(i)].attachmentPoints;
      if (points.size() < record.props.size())
        problems.push_back(where + ": skin " + type + " has " + std::to_string(record.props.size()) + " props but " +
                           std::to_string(points.size()) + " attachment points");
      for (size_t k = 0; k < points.size(); ++k)
        if (!points[k].parent)
          problems.push_back(where + ": skin " + type + " attachment point " + std::to_string(k) + " has no bone");
      for (size_t k = 0; k < record.props.size(); ++k)
        if (!record.props[k]) problems.push_back("Data/SkinsPropsData: skin " + type + " prop " + std::to_string(k) + " is missing");
    }
  }
}

const bool registered = (validate::RegisterTemplateCheck("skin attachment points", &CheckSkins), true);

}  // namespace

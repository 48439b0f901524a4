/*
 * Fills a level list from JSON text, checking the whole text before the asset's own data is
 * touched.
 */
#include "core/DataSO.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

bool DataSO::FromJson(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  nlohmann::json doc;
  std::string why;
  if (!engine::ParseJsonText(text, doc, &why)) return fail(why);
  if (!doc.is_object()) return fail("expected an object");
  // Names are collected in a local list, so ["A", 3] fails at the 3 and the old list survives with
  // no trace of "A".
  LevelData parsed;
  auto it = doc.find("levelSequenceData");
  // A missing or null key is not an error: {} succeeds and leaves the list empty.
  if (it != doc.end() && !it->is_null()) {
    if (!it->is_array()) return fail("\"levelSequenceData\" is not an array");
    for (const auto& name : *it) {
      if (!name.is_string()) return fail("\"levelSequenceData\" holds a value that is not a string");
      parsed.levelSequenceData.push_back(name.get<std::string>());
    }
  }
  data = std::move(parsed);
  return true;
}

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData

using Torvik::Smackaroo::Scripts::ScriptableData::DataSO;
using Torvik::Smackaroo::Scripts::ScriptableData::LevelData;

SMK_REGISTER(LevelData, "Torvik.Smackaroo.Scripts.ScriptableData.LevelData") { SMK_FIELD(levelSequenceData); }
SMK_REGISTER(DataSO, "Torvik.Smackaroo.Scripts.ScriptableData.DataSO") { SMK_FIELD(data); }

/*
 * Turns a JSON settings text into the process-wide ProjectSettings, all or nothing: each section
 * is checked and written into a local object that replaces the shared one as the last step.
 * Explicit and on-demand loads run through the same text loader. g_source and g_autoFile remember
 * which kind came last and for which file, so the on-demand path neither overrides an explicit
 * load nor tries the same file again.
 */
#include "engine/data/ProjectSettingsLoader.h"

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/Resources.h"

namespace engine {

using nlohmann::json;

namespace {
// Settings loaded on purpose stay; settings loaded on demand follow the resources folder, so
// switching Resources::SetRoot to another asset tree picks up that tree's settings.
enum class Source { None, Explicit, Auto };
Source g_source = Source::None;
std::filesystem::path g_autoFile;
bool LoadFile(const std::filesystem::path& file, std::string* error);

// The result is always false, so a caller can report and leave in one return statement.
bool Fail(std::string* error, const std::string& file, const std::string& what) {
  if (error) *error = file + ": " + what;
  return false;
}
}  // namespace

bool LoadProjectSettingsText(const std::string& text, const std::string& file, std::string* error) {
  json doc;
  std::string why;
  if (!ParseJsonText(text, doc, &why)) return Fail(error, file, "bad JSON: " + why);
  if (!doc.is_object()) return Fail(error, file, "bad JSON (expected an object)");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "layers" && k != "tags" && k != "noCollision" && k != "scenes") return Fail(error, file, k + ": unknown key");
  }

  // Build into a copy so a bad file changes nothing.
  ProjectSettings s;
  // s starts from default-constructed settings, not the current ones, so a section the file leaves
  // out ends up at its default. Layers come before noCollision because its pairs look names up in
  // s.layers.
  if (doc.contains("layers")) {
    const json& ls = doc["layers"];
    if (!ls.is_array() || ls.size() > 32) return Fail(error, file, "layers: expected an array of at most 32 names");
    s.layers = {};
    for (size_t i = 0; i < ls.size(); ++i) {
      if (!ls[i].is_string()) return Fail(error, file, "layers[" + std::to_string(i) + "]: expected a string");
      std::string n = ls[i].get<std::string>();
      // The position is the layer number: ["A", "", "B"] makes B layer 2. Empty entries keep a
      // slot unnamed and may repeat.
      if (!n.empty() && s.NameToLayer(n) >= 0)
        return Fail(error, file, "layers[" + std::to_string(i) + "]: duplicate layer name \"" + n + "\"");
      s.layers[i] = n;
    }
  }
  if (doc.contains("tags")) {
    const json& ts = doc["tags"];
    if (!ts.is_array()) return Fail(error, file, "tags: expected an array of names");
    s.tags.clear();
    for (size_t i = 0; i < ts.size(); ++i) {
      if (!ts[i].is_string() || ts[i].get<std::string>().empty())
        return Fail(error, file, "tags[" + std::to_string(i) + "]: expected a non-empty string");
      // A repeated tag is dropped quietly, while a repeated layer or scene name fails the load.
      if (!s.HasTag(ts[i].get<std::string>())) s.tags.push_back(ts[i].get<std::string>());
    }
    // Every object starts untagged: the tag must exist.
    if (!s.HasTag("Untagged")) s.tags.insert(s.tags.begin(), "Untagged");
  }
  // Every bit set means all layers collide; the pairs below only switch collisions off.
  s.collision.fill(0xffffffffu);
  if (doc.contains("noCollision")) {
    const json& pairs = doc["noCollision"];
    if (!pairs.is_array()) return Fail(error, file, "noCollision: expected an array of [layer, layer] pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
      std::string where = "noCollision[" + std::to_string(i) + "]";
      const json& p = pairs[i];
      if (!p.is_array() || p.size() != 2) return Fail(error, file, where + ": expected [layer, layer]");
      int l[2];
      for (int k = 0; k < 2; ++k) {
        // A layer is given by name or by a whole number from 0 to 31. Anything else, such as 32 or
        // 1.5, becomes -1 and is refused below.
        if (p[k].is_string()) l[k] = s.NameToLayer(p[k].get<std::string>());
        else if (p[k].is_number_integer() && p[k].get<int64_t>() >= 0 && p[k].get<int64_t>() < 32)
          l[k] = static_cast<int>(p[k].get<int64_t>());
        else l[k] = -1;
        if (l[k] < 0) return Fail(error, file, where + ": no layer " + p[k].dump());
      }
      s.SetCollision(l[0], l[1], false);
    }
  }
  if (doc.contains("scenes")) {
    const json& sc = doc["scenes"];
    if (!sc.is_array()) return Fail(error, file, "scenes: expected an array of scene names");
    s.scenes.clear();
    for (size_t i = 0; i < sc.size(); ++i) {
      if (!sc[i].is_string() || sc[i].get<std::string>().empty())
        return Fail(error, file, "scenes[" + std::to_string(i) + "]: expected a scene name");
      // The position in this list is the build index, so a name may appear only once.
      if (s.SceneIndex(sc[i].get<std::string>()) >= 0)
        return Fail(error, file, "scenes[" + std::to_string(i) + "]: \"" + sc[i].get<std::string>() + "\" listed twice");
      s.scenes.push_back(sc[i].get<std::string>());
    }
  }
  ProjectSettings::Get() = s;
  // This also runs for on-demand loads; EnsureProjectSettings puts Auto back afterwards.
  g_source = Source::Explicit;
  return true;
}

namespace {
bool LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(error, file.string(), "missing file");
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadProjectSettingsText(ss.str(), file.string(), error);
}
}  // namespace

bool LoadProjectSettings(const std::filesystem::path& file, std::string* error) { return LoadFile(file, error); }

void EnsureProjectSettings() {
  if (g_source == Source::Explicit) return;
  // A root of "assets/Resources" gives "assets/ProjectSettings.json".
  std::filesystem::path file = Resources::Root().parent_path() / "ProjectSettings.json";
  if (g_source == Source::Auto && g_autoFile == file) return;
  // Once per folder, whatever the outcome: a broken file is reported a single time.
  g_source = Source::Auto;
  g_autoFile = file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  std::string error;
  if (!LoadFile(file, &error)) Log::Error("Project settings: " + error);
  // A successful load has just set Explicit. Left that way, the early return above would keep a
  // later resources folder's settings from being picked up.
  g_source = Source::Auto;
}

// The settings themselves stay as they are; only the next EnsureProjectSettings is free to read
// the file again.
void ForgetProjectSettings() {
  g_source = Source::None;
  g_autoFile.clear();
}

}  // namespace engine

// Every authored level in assets/Authored bakes, builds back into itself, and matches the
// level template committed in assets/Resources/NewLevels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "characters/CharacterPool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "tools/level_baker/Baker.h"
#include "tools/level_baker/DocumentWriter.h"
#include "tools/level_baker/TemplateNames.h"

using namespace engine;
using namespace smk::tools;
using namespace Torvik::Smackaroo::Scripts::Pooling;
namespace fs = std::filesystem;

namespace {
// A missing folder gives an empty list, since the error code overload of is_directory reports it
// without throwing.
std::vector<fs::path> AuthoredLevels() {
  std::vector<fs::path> out;
  fs::path dir = fs::path(SMK_ASSETS_DIR) / "Authored";
  std::error_code ec;
  if (fs::is_directory(dir, ec))
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().string().ends_with(".level.json")) out.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes failures appear in the same sequence on
  // each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Returns null when the file does not parse, which is also recorded as a failure, and when it
// holds no root or several. Callers have to check the result before using it.
SceneObject* ParseInto(const fs::path& file, Scene* scene) {
  DocumentError err;
  auto table = ParseDocumentFile(file, &err);
  if (!table) {
    ADD_FAILURE() << err.ToString();
    return nullptr;
  }
  auto roots = table->Instantiate(scene);
  return roots.size() == 1 ? roots[0] : nullptr;
}
}  // namespace

TEST(AuthoredLevels, EachBakesAndBuildsBackIntoItself) {
  World::Get().Reset();
  ASSERT_TRUE(LoadProjectSettings(fs::path(SMK_ASSETS_DIR) / "ProjectSettings.json"));
  Resources::SetRoot(fs::path(SMK_ASSETS_DIR) / "Resources");
  TemplateNames names;
  names.Scan();
  for (const fs::path& file : AuthoredLevels()) {
    SCOPED_TRACE(file.filename().string());
    Scene authoring("authoring", -1, false);
    // The file is read twice because BakeLevel changes the objects it is given. The second copy
    // stays as authored and is what the built level is compared with at the end.
    SceneObject* toBake = ParseInto(file, &authoring);
    SceneObject* authored = ParseInto(file, &authoring);
    ASSERT_TRUE(toBake && authored);
    BakeReport report = BakeLevel(toBake);
    for (auto& w : report.warnings) ADD_FAILURE() << w;
    EXPECT_GT(report.markers, 0);
    DocumentWriter writer([&](const SceneObject* o) { return names.NameOf(o); });
    nlohmann::json baked = writer.Write({toBake});
    for (auto& w : writer.warnings) ADD_FAILURE() << w;

    // the committed template is what the baker makes now
    std::string stem = file.filename().string();
    // Cuts the whole double extension: "A.level.json" becomes "A", where path::stem would leave
    // "A.level".
    stem = stem.substr(0, stem.size() - std::string(".level.json").size());
    fs::path committed = fs::path(SMK_ASSETS_DIR) / "Resources/NewLevels" / (stem + ".template.json");
    std::ifstream in(committed);
    ASSERT_TRUE(in) << "no baked template " << committed << " (run tools/level_author/make_levels.sh)";
    nlohmann::json onDisk = nlohmann::json::parse(in);
    // Parsed values are compared, not text, so indentation and key order make no difference.
    EXPECT_EQ(onDisk, baked) << committed << " is stale (run tools/level_author/make_levels.sh)";

    Scene game("game", -1, false);
    SceneObject* built = ParseInto(committed, &game);
    ASSERT_NE(built, nullptr);
    // Opened after the template has been read, so it captures what BuildLevel logs. Anything other
    // than an Info entry fails the level.
    LogCapture log;
    CharacterPool::BuildLevel(built);
    for (auto& e : log.Entries())
      if (e.level != LogLevel::Info) ADD_FAILURE() << e.message;
    // Each difference becomes a failure of its own, so one run shows them all.
    for (auto& d : CompareLevels(authored, built)) ADD_FAILURE() << d;
  }
  Resources::Clear();
  World::Get().Reset();
}

// The levels the game loads are what the level author and the level baker make now: each level
// of the author is written as tools/level_author writes it, baked as tools/level_baker bakes it,
// and the result is byte for byte the committed template in assets/Resources/NewLevels, which
// builds back into the authored level. The level lists are the author's too, and no committed
// level template is one the author no longer makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "characters/CharacterPool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "tools/level_author/Authoring.h"
#include "tools/level_author/Levels.h"
#include "tools/level_baker/Baker.h"
#include "tools/level_baker/DocumentWriter.h"
#include "tools/level_baker/TemplateNames.h"

using namespace engine;
using namespace smk::tools;
using namespace smk::tools::authoring;
using namespace Torvik::Smackaroo::Scripts::Pooling;
namespace fs = std::filesystem;

namespace {
const char* kRerun = " (run tools/level_author/make_levels.sh)";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

SceneObject* ParseInto(const std::string& text, const std::string& label, Scene* scene) {
  DocumentError err;
  auto table = ParseDocumentText(text, label, &err);
  if (!table) {
    ADD_FAILURE() << err.ToString();
    return nullptr;
  }
  auto roots = table->Instantiate(scene);
  return roots.size() == 1 ? roots[0] : nullptr;
}

// The first line that differs, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
    if (!ga && !gb) return "same lines, different line ends";
    if (!ga || !gb || la != lb)
      return "line " + std::to_string(line) + ": committed \"" + (ga ? la : "<end>") + "\", made \"" +
             (gb ? lb : "<end>") + "\"";
  }
}
}  // namespace

TEST(AuthoredLevels, EachIsWhatTheAuthorAndTheBakerMakeNow) {
  World::Get().Reset();
  ASSERT_TRUE(LoadProjectSettings(fs::path(SMK_ASSETS_DIR) / "ProjectSettings.json"));
  const fs::path resources = fs::path(SMK_ASSETS_DIR) / "Resources";
  Resources::SetRoot(resources);
  TemplateNames names;
  names.Scan();
  auto nameOf = [&](const SceneObject* o) { return names.NameOf(o); };

  nlohmann::json sequence = nlohmann::json::array(), mature = nlohmann::json::array();
  nlohmann::json weapons = nlohmann::json::object();
  std::set<std::string> made;
  for (const LevelEntry& entry : AllLevels()) {
    SCOPED_TRACE(entry.name);
    made.insert(entry.name);
    sequence.push_back(entry.name);
    if (entry.mature) mature.push_back(entry.name);
    weapons[entry.name] = entry.weapons;

    // what level_author writes
    std::string authoredText;
    {
      Scene scene("authoring", -1, false);
      LevelBuilder level(&scene, entry.name, kCharacterTemplate);
      EXPECT_GT(AuthorLevel(entry, level), 0);
      DocumentWriter writer(nameOf);
      authoredText = writer.Write({level.root()}).dump(1) + "\n";
      for (auto& w : writer.warnings) ADD_FAILURE() << w;
    }

    // what level_baker makes of it
    Scene authoring("authoring", -1, false);
    const std::string label = entry.name + ".level.json";
    SceneObject* toBake = ParseInto(authoredText, label, &authoring);
    SceneObject* authored = ParseInto(authoredText, label, &authoring);
    ASSERT_TRUE(toBake && authored);
    BakeReport report = BakeLevel(toBake);
    for (auto& w : report.warnings) ADD_FAILURE() << w;
    EXPECT_GT(report.markers, 0);
    DocumentWriter writer(nameOf);
    const std::string baked = writer.Write({toBake}).dump(1) + "\n";
    for (auto& w : writer.warnings) ADD_FAILURE() << w;

    const fs::path committed = resources / "NewLevels" / (entry.name + ".template.json");
    ASSERT_TRUE(fs::exists(committed)) << "no baked template " << committed << kRerun;
    const std::string onDisk = ReadText(committed);
    if (onDisk != baked) {
      ADD_FAILURE() << committed << " is stale, " << FirstDifference(onDisk, baked) << kRerun;
      continue;
    }

    // the committed template builds back into the authored level
    Scene game("game", -1, false);
    SceneObject* built = ParseInto(onDisk, committed.string(), &game);
    ASSERT_NE(built, nullptr);
    LogCapture log;
    CharacterPool::BuildLevel(built);
    for (auto& e : log.Entries())
      if (e.level != LogLevel::Info) ADD_FAILURE() << e.message;
    for (auto& d : CompareLevels(authored, built)) ADD_FAILURE() << d;
  }

  // no committed level template that the author no longer makes
  for (auto& e : fs::directory_iterator(resources / "NewLevels")) {
    std::string file = e.path().filename().string();
    if (!file.ends_with(".template.json")) continue;
    EXPECT_TRUE(made.count(file.substr(0, file.size() - std::string(".template.json").size())))
        << "NewLevels/" << file << " is made by no level of tools/level_author" << kRerun;
  }
  // the level lists the author writes
  auto readJson = [](const fs::path& p) { return nlohmann::json::parse(ReadText(p), nullptr, false); };
  EXPECT_EQ(readJson(resources / "LevelSequenceData0.json")["levelSequenceData"], sequence) << kRerun;
  EXPECT_EQ(readJson(resources / "MatureLevelsData.json")["levelSequenceData"], mature) << kRerun;
  EXPECT_EQ(readJson(resources / "LevelWeapons.json")["levelWeapons"], weapons) << kRerun;
  Resources::Clear();
  World::Get().Reset();
}

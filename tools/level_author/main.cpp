// level_author: builds the game's authored levels and writes them, with the level lists.
//
//   level_author [--assets DIR] --out DIR [--no-lists] [--doc FILE] [LEVEL...]
//
// Each level is built in code (tools/level_author/Levels.cpp) with its characters standing as
// full copies of the character template, edited the way a designer would, and written as
// <out>/<name>.level.json, an intermediate the repository does not keep (make_levels.sh writes
// them into the build folder). Without level names every level is written
// and so are the level lists (Resources/LevelSequenceData0.json and MatureLevelsData.json) and the
// weapons each level is made for (Resources/LevelWeapons.json, read by the automatic player);
// --doc FILE also writes the level list with each level's idea (docs/levels.md).
// Then tools/bake_levels.sh turns the authored levels into the level templates the game loads;
// tools/level_author/make_levels.sh does both.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "tools/level_author/Authoring.h"
#include "tools/level_author/Levels.h"
#include "tools/level_baker/DocumentWriter.h"
#include "tools/level_baker/TemplateNames.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace smk::tools;

namespace {
const char* kUsage = "usage: level_author [--assets DIR] --out DIR [--no-lists] [--doc FILE] [LEVEL...]\n";

// Returns false when the file cannot be opened or the write leaves the stream in error. A failure
// to make the parent directories is swallowed by ec and shows up as the failed open.
bool WriteFile(const fs::path& file, const nlohmann::json& doc, int indent = 1) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file);
  if (!out) return false;
  out << doc.dump(indent) << "\n";
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  fs::path assets = SMK_ASSETS_DIR;
  fs::path outDir;
  bool lists = true;
  fs::path docFile;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (a == "--doc" && i + 1 < argc) {
      docFile = argv[++i];
    } else if (a == "--no-lists") {
      lists = false;
    } else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "level_author: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      wanted.push_back(a);
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr,
                 "level_author: --out DIR is needed, the folder for the authored levels "
                 "(tools/level_author/make_levels.sh uses BUILD_DIR/authored-levels)\n%s",
                 kUsage);
    return 2;
  }

  const std::vector<authoring::LevelEntry>& levels = authoring::AllLevels();
  std::set<std::string> known;
  for (auto& l : levels) known.insert(l.name);
  for (auto& w : wanted)
    if (!known.count(w)) {
      std::fprintf(stderr, "level_author: no level called %s\n", w.c_str());
      return 2;
    }

  std::string error;
  if (!LoadProjectSettings(assets / "ProjectSettings.json", &error)) {
    std::fprintf(stderr, "level_author: %s\n", error.c_str());
    return 1;
  }
  Resources::SetRoot(assets / "Resources");
  TemplateNames names;
  names.Scan();

  int failures = 0;
  for (const authoring::LevelEntry& entry : levels) {
    if (!wanted.empty() && !known.count(entry.name)) continue;
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), entry.name) == wanted.end()) continue;
    Scene scene("authoring", -1, false);
    try {
      authoring::LevelBuilder level(&scene, entry.name, authoring::kCharacterTemplate);
      int characters = authoring::AuthorLevel(entry, level);
      DocumentWriter writer([&](const SceneObject* o) { return names.NameOf(o); });
      nlohmann::json doc = writer.Write({level.root()});
      if (!writer.warnings.empty()) {
        for (auto& w : writer.warnings) std::fprintf(stderr, "level_author: %s: %s\n", entry.name.c_str(), w.c_str());
        ++failures;
        continue;
      }
      fs::path file = outDir / (entry.name + ".level.json");
      if (!WriteFile(file, doc)) {
        std::fprintf(stderr, "level_author: cannot write %s\n", file.string().c_str());
        ++failures;
        continue;
      }
      std::printf("level_author: %s: %d characters -> %s\n", entry.name.c_str(), characters, file.string().c_str());
    } catch (const authoring::AuthoringError& e) {
      std::fprintf(stderr, "level_author: %s: %s\n", entry.name.c_str(), e.what());
      ++failures;
    }
  }

  if (lists && wanted.empty() && failures == 0) {
    nlohmann::json sequence = nlohmann::json::array(), mature = nlohmann::json::array();
    nlohmann::json weapons = nlohmann::json::object();
    for (auto& l : levels) {
      sequence.push_back(l.name);
      if (l.mature) mature.push_back(l.name);
      weapons[l.name] = l.weapons;
    }
    bool ok = WriteFile(assets / "Resources/LevelSequenceData0.json", {{"levelSequenceData", sequence}}, 2) &&
              WriteFile(assets / "Resources/MatureLevelsData.json", {{"levelSequenceData", mature}}, 2) &&
              WriteFile(assets / "Resources/LevelWeapons.json", {{"levelWeapons", weapons}}, 2);
    if (ok && !docFile.empty()) {
      std::ofstream doc(docFile);
      doc << "# Levels\n\nThe level sequence in play order, written by tools/level_author from the levels' code\n"
             "(tools/level_author/Levels.cpp, AllLevels). The weapons are those each level is made for: the\n"
             "automatic player plays the first one that has unlocked. The player may hold any weapon on any\n"
             "level, and the level author refuses a level that one of the ten weapons cannot finish. Mature levels are played only with mature levels switched on.\n\n"
             "| # | Level | Weapons | Idea |\n|---|---|---|---|\n";
      int n = 0;
      for (auto& l : levels) {
        std::string names;
        for (auto& w : l.weapons) names += (names.empty() ? "" : ", ") + w;
        doc << "| " << ++n << " | " << l.name << (l.mature ? " (mature)" : "") << " | " << names << " | " << l.idea
            << " |\n";
      }
      doc << "\n## Mature list\n\n";
      for (auto& l : levels)
        if (l.mature) doc << "- " << l.name << "\n";
      ok = static_cast<bool>(doc);
    }
    if (!ok) {
      std::fprintf(stderr, "level_author: cannot write the level lists\n");
      ++failures;
    } else {
      std::printf("level_author: level lists: %zu levels, %zu mature\n", sequence.size(), mature.size());
    }
  }
  World::Get().Reset();
  return failures == 0 ? 0 : 1;
}

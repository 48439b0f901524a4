// level_baker: bakes authored levels into level templates with character markers.
//
//   level_baker [--assets DIR] AUTHORED.level.json OUT.template.json
//
// The authored level is a document in which every character stands as a full copy of its
// character template, marked with an AuthoredCharacter component naming the template.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "tools/level_baker/Baker.h"
#include "tools/level_baker/DocumentWriter.h"
#include "tools/level_baker/TemplateNames.h"

using namespace engine;

// Runs the bake from command line to output file: it reads the settings, indexes the templates,
// instantiates the authored document, bakes its single root in place and writes the result as
// JSON. Wrong usage returns 2, and a failed load, a wrong root count or an unwritable output
// returns 1. Warnings from baking and writing go to stderr but do not change the exit code.
int main(int argc, char** argv) {
  std::string assets = SMK_ASSETS_DIR;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) assets = argv[++i];
    else if (a == "--help" || a == "-h") {
      std::printf("usage: level_baker [--assets DIR] AUTHORED.level.json OUT.template.json\n");
      return 0;
    } else files.push_back(a);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: level_baker [--assets DIR] AUTHORED.level.json OUT.template.json\n");
    return 2;
  }
  std::string err;
  if (!LoadProjectSettings(assets + "/ProjectSettings.json", &err)) {
    std::fprintf(stderr, "level_baker: %s\n", err.c_str());
    return 1;
  }
  // The root must be set before Scan, which walks the folder it names.
  Resources::SetRoot(assets + "/Resources");
  smk::tools::TemplateNames names;
  names.Scan();

  DocumentError derr;
  auto table = ParseDocumentFile(files[0], &derr);
  if (!table) {
    std::fprintf(stderr, "level_baker: %s\n", derr.ToString().c_str());
    return 1;
  }
  Scene authoring("authoring", -1, false);
  std::vector<SceneObject*> roots = table->Instantiate(&authoring);
  if (roots.size() != 1) {
    std::fprintf(stderr, "level_baker: %s: a level has exactly one root object\n", files[0].c_str());
    return 1;
  }
  // Baking changes the hierarchy under roots[0] itself, so the writer below sees the baked level
  // through the same pointer.
  smk::tools::BakeReport report = smk::tools::BakeLevel(roots[0]);
  for (auto& w : report.warnings) std::fprintf(stderr, "level_baker: warning: %s\n", w.c_str());

  // The lambda holds names by reference, so names must outlive the writer.
  smk::tools::DocumentWriter writer([&](const SceneObject* o) { return names.NameOf(o); });
  nlohmann::json doc = writer.Write(roots);
  for (auto& w : writer.warnings) std::fprintf(stderr, "level_baker: warning: %s\n", w.c_str());
  // Opened only after baking and writing have finished, so an earlier failure leaves an existing
  // output file untouched.
  std::ofstream out(files[1]);
  if (!out) {
    std::fprintf(stderr, "level_baker: cannot write %s\n", files[1].c_str());
    return 1;
  }
  out << doc.dump(1) << "\n";
  std::printf("level_baker: %s -> %s: %d markers, %d records\n", files[0].c_str(), files[1].c_str(), report.markers,
              report.records);
  World::Get().Reset();
  return 0;
}

// Files nested far deeper than any of our formats are refused at parse time with the file's
// name, by every reader; none of them may recurse on the value (printing it for an error
// message used to overflow the stack).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/animation/AnimationLoader.h"
#include "engine/data/Document.h"
#include "engine/data/JsonText.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The depth counts brackets only, so Nested(2) gives [[1]]. The text is balanced and otherwise
// valid JSON, which leaves its depth as the sole reason to refuse it.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(DeepNesting, TheBoundCountsBracketsOutsideStringsAndNamesTheLine) {
  nlohmann::json out;
  std::string error;
  EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth), out, &error)) << error;
  EXPECT_FALSE(ParseJsonText("{\n\"a\":\n" + Nested(kMaxJsonDepth), out, &error));
  EXPECT_EQ(error, "line 3: nested deeper than 64 levels");
  // The first call left an array in out, so this shows that a refusal also clears an earlier
  // result.
  EXPECT_TRUE(out.is_null());
  // The 500 brackets sit inside a string and must not count. The escaped quote after them must not
  // end the string either.
  EXPECT_TRUE(ParseJsonText("{\"s\": \"" + std::string(500, '[') + "\\\"\"}", out, &error)) << error;
  EXPECT_FALSE(ParseJsonText("{\"a\": 1", out, &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST(DeepNesting, EveryReaderRefusesAHugelyNestedFileNamingIt) {
  // Built once and captured by reference, so the cases share one text.
  const std::string deep = Nested(100000);
  fs::path dir = fs::temp_directory_path() / ("smk_deep_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* what;
    // Each load runs its own reader, expects the refusal there and hands back the message, so the
    // loop below can judge all readers alike.
    std::function<std::string()> load;  // the error text
  };
  const Case cases[] = {
      {"mesh procedural field",
       [&] {
         std::string e;
         EXPECT_EQ(Mesh::FromJsonText("{\"procedural\": " + deep + "}", "Meshes/Deep.mesh.json", &e), nullptr);
         return e;
       }},
      {"project settings noCollision",
       [&] {
         std::string e;
         EXPECT_FALSE(LoadProjectSettingsText("{\"noCollision\": [" + deep + "]}", "DeepProjectSettings.json", &e));
         return e;
       }},
      {"scene layer mask",
       [&] {
         DocumentError e;
         EXPECT_EQ(ParseDocumentText("{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Camera\", "
                                     "\"fields\": {\"cullingMask\": " + deep + "}}]}]}",
                                     "Scenes/Deep.scene.json", &e),
                   nullptr);
         return e.ToString();
       }},
      {"material",
       [&] {
         std::string e;
         EXPECT_EQ(Material::FromJsonText("{\"color\": " + deep + "}", "Materials/Deep.mat.json", &e, {}), nullptr);
         return e;
       }},
      {"input recording keys",
       [&] {
         fs::path rec = dir / "Deep.rec";
         // The temporary stream closes at the end of this statement, so the file is complete
         // before StartReplay opens it. The header line is valid, which leaves the nested second
         // line to be refused.
         std::ofstream(rec) << "{\"input\": \"smackaroo\", \"version\": 1}\n{\"frame\": 1, \"keys\": " << deep << "}\n";
         std::string e;
         EXPECT_FALSE(Input::StartReplay(rec.string(), &e));
         return e;
       }},
  };
  for (const Case& c : cases) {
    std::string error = c.load();
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << c.what << ": " << error;
    // Each file name above contains Deep with a capital letter. The temporary directory has it in
    // lower case, so the directory alone cannot satisfy this check.
    EXPECT_NE(error.find("Deep"), std::string::npos) << c.what << " must name the file: " << error;
  }
  fs::remove_all(dir);
}

}  // namespace

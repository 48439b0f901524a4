// Templates, scenes and data assets: one document format. A document that parses is also
// instantiated into a scene and destroyed, so field values are applied as the game would.
#include "FuzzSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  engine::DocumentError error;
  auto table = engine::ParseDocumentText(fuzz::Text(data, size), "fuzz.template.json", &error);
  if (table) {
    engine::World::Get().Reset();
    engine::Scene* scene = engine::World::Get().activeScene();
    if (scene)
      for (engine::SceneObject* o : table->Instantiate(scene)) engine::DestroyImmediate(o);
  }
  return 0;
}

#pragma once
// Turns the character markers of a level into characters.
//
// BuildLevel runs while the level copy is still inactive: every marker's character template is
// copied under a parked, inactive root, the baked differences are re-applied in a fixed order,
// references across characters are wired, and only then are the copies switched on, so every
// character component starts exactly once, fully configured. ReleaseLevel takes them down again
// before the level is destroyed. Copies are never reused.
//
// Failures are contained per record (warnings) and per stage (errors), all prefixed
// "CharacterPool: "; a broken record never stops the rest of the build.
#include <string>
#include <unordered_map>
#include <vector>

#include "characters/CharacterSpawn.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

class CharacterPool {
 public:
  static void BuildLevel(engine::SceneObject* levelRoot);
  static void ReleaseLevel(engine::SceneObject* levelRoot);

  // ---- internal operations (public for the tools and tests) ----
  using PathMapType = std::unordered_map<std::string, engine::Transform*>;

  static void Build(CharacterSpawn* spawn);
  static void Release(CharacterSpawn* spawn);
  static engine::SceneObject* Rent(engine::SceneObject* templateRoot);
  template <class Step>
  static void Stage(CharacterSpawn* spawn, const char* name, Step&& step);
  static void BuildPathMap(engine::SceneObject* root);
  static void BuildMapInto(PathMapType& map, engine::SceneObject* root);
  static void Walk(PathMapType& map, engine::Transform* parent, const std::string& prefix);
  static engine::Transform* Resolve(const std::string& path);
  static engine::Component* ResolveComponent(const std::string& path, const std::string& typeName, int typeIndex);
  // The scene object (empty type name), its transform ("Transform") or the addressed component.
  static engine::Object* ResolveIn(PathMapType& map, const std::string& path, const std::string& typeName,
                                   int typeIndex);
  static void DestroySafe(engine::Object* o);

  static void ApplyRemovals(CharacterSpawn* spawn);
  static void ApplyAdditions(CharacterSpawn* spawn);
  static void ApplyComponentStates(CharacterSpawn* spawn);
  static void ApplyOverrides(CharacterSpawn* spawn);
  static void ApplyAttachments(CharacterSpawn* spawn);
  static void ApplyArraySizes(CharacterSpawn* spawn);
  static void ApplyBackReferences(CharacterSpawn* spawn);

  // Member paths: field names separated by ".", with "Array" + "data[N]" addressing element N.
  static bool ResizeByPath(engine::Object* root, const std::string& arrayPath, int size);
  static bool SetByPath(engine::Object* root, const std::string& path, engine::Object* value);
  static const engine::FieldInfo* FindField(const engine::ClassInfo* type, const std::string& name);
  static int ParseIndex(const std::string& seg);
  // Adapts an object value to the member type wanted (transform <-> scene object <-> component).
  static engine::Object* Coerce(engine::Object* target, const engine::TypeInfo* wanted);

  // ---- overrides ----
  static void Apply(const BakedOverride& ov);
  static bool TrySetBuiltin(engine::Component* comp, const BakedOverride& ov);
  static void ApplyByReflection(engine::Component* comp, const BakedOverride& ov);
  using Setter = std::function<void(const void* value)>;
  static void SetMember(engine::Component* comp, const BakedOverride& ov, const engine::TypeInfo* memberType,
                        const Setter& setter);
  static float Num(const BakedOverride& ov);
  static bool Flag(const BakedOverride& ov);

  // Shared state, created on first use and reused for every marker.
  static engine::SceneObject* ParkedRoot();
  static PathMapType PathMap;
  static PathMapType TargetMap;
  static std::vector<engine::Ref<engine::Component>> ToRemove;

 private:
  static void LogStageFailure(CharacterSpawn* spawn, const char* name, const std::string& what);
};

template <class Step>
void CharacterPool::Stage(CharacterSpawn* spawn, const char* name, Step&& step) {
  try {
    step(spawn);
  } catch (const std::exception& e) {
    LogStageFailure(spawn, name, e.what());
  } catch (...) {
    // Whatever else a step throws must not escape the build either.
    LogStageFailure(spawn, name, "an exception that is not a std::exception");
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Pooling

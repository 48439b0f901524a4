#pragma once
// Writes live objects as a template document (the format the engine's document loader reads).
//
// Every registered field of every component is written. References to objects and components
// inside the written hierarchy become document-local ids; references to assets become
// {"asset": name} and to template roots {"template": name}; anything else (a live object
// elsewhere) cannot be expressed and is written as null with a warning. JSON has no
// infinities or NaN: a field holding one is left out when it is the class default (a joint's
// unlimited break force) and reported otherwise.
#include <functional>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace smk::tools {

class DocumentWriter {
 public:
  // Resource name of a template root, or empty when the object is not one.
  using TemplateNamer = std::function<std::string(const engine::SceneObject*)>;
  explicit DocumentWriter(TemplateNamer namer) : namer_(std::move(namer)) {}

  nlohmann::json Write(const std::vector<engine::SceneObject*>& roots);
  std::vector<std::string> warnings;

 private:
  nlohmann::json WriteObject(const engine::SceneObject* o);
  nlohmann::json WriteValue(const engine::TypeInfo* t, const void* addr, const std::string& where);
  nlohmann::json WriteRef(const engine::Object* target, const std::string& where);
  void Collect(const engine::SceneObject* o);
  const void* DefaultOf(const engine::ClassInfo* cls);
  bool SkipNonFinite(const engine::ClassInfo* cls, const engine::FieldInfo* f, const void* addr, const std::string& where);
  std::string IdOf(const engine::Object* o);

  TemplateNamer namer_;
  std::unordered_map<const engine::Object*, std::string> ids_;   // inside the written set
  std::unordered_map<const engine::Object*, bool> used_;          // ids actually referenced
  int next_ = 1;
  std::unordered_map<const engine::ClassInfo*, std::shared_ptr<void>> defaults_;
};

}  // namespace smk::tools

#pragma once
// Between the document parser and the resource cache (engine-internal): loads that report
// why they failed instead of logging, so a document gives one error, not two.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Document.h"

namespace engine::detail {

Object* LoadResourceQuiet(const std::string& name, const ClassInfo& wanted, std::string* why);
// Refuses a template that is already being loaded further up (a reference cycle).
SceneObject* LoadTemplateQuiet(const std::string& name, std::string* why);
// A data asset document ({"class": ..., "fields": {...}}) whose class derives from `base`.
std::unique_ptr<Object> ParseDataAsset(const std::string& text, const std::string& fileLabel, const ClassInfo& base,
                                       DocumentError* error);

}  // namespace engine::detail

#pragma once
// Extra checks the template validator runs on every template that loaded. A check appends
// one line per problem ("object path: what is wrong"); the validator prefixes the file.
// Register from any .cpp in this folder:
//   static const bool registered = (RegisterTemplateCheck("spawn markers", &CheckSpawns), true);
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace validate {

using TemplateCheck = std::function<void(const std::string& resourceName, const engine::SceneObject& root,
                                         std::vector<std::string>& problems)>;

void RegisterTemplateCheck(const std::string& label, TemplateCheck check);

struct NamedCheck {
  std::string label;
  TemplateCheck check;
};
const std::vector<NamedCheck>& TemplateChecks();

}  // namespace validate

/*
 * Keeps the checks in a function-local static, built on first use, so registrations made during
 * static initialization find the list ready.
 */
#include "Checks.h"

namespace validate {

namespace {
std::vector<NamedCheck>& MutableChecks() {
  static std::vector<NamedCheck> checks;
  return checks;
}
}  // namespace

void RegisterTemplateCheck(const std::string& label, TemplateCheck check) {
  MutableChecks().push_back({label, std::move(check)});
}
const std::vector<NamedCheck>& TemplateChecks() { return MutableChecks(); }

}  // namespace validate

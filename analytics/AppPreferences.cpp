/*
 * Reads and writes integers through one shared Android preferences object, which is fetched for
 * the current activity when first needed and dropped by a hook on world reset. While no object is
 * available, reads give the caller's default and writes do nothing.
 */
#include "analytics/AppPreferences.h"

#include "engine/core/World.h"

namespace Fernwick {

namespace {
std::shared_ptr<Android::Preferences>& Slot() {
  static std::shared_ptr<Android::Preferences> instance;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::World::Get().AddResetHook([] { Slot().reset(); });
  }
  return instance;
}
}  // namespace

std::shared_ptr<Android::Preferences> AppPreferences::appPreferences() {
  auto& slot = Slot();
  // A null result is not final: the next call asks the library again.
  if (!slot) slot = Android::Preferences::getInstance(AndroidRuntime::CurrentActivity());
  return slot;
}

int AppPreferences::GetInt(const std::string& key, int defaultValue) {
  auto p = appPreferences();
  return p ? p->getInt(key, defaultValue) : defaultValue;
}
void AppPreferences::SetInt(const std::string& key, int value) {
  if (auto p = appPreferences()) p->putInt(key, value);
}
void AppPreferences::Save() {
  if (auto p = appPreferences()) p->apply();
}

}  // namespace Fernwick

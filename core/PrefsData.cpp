/*
 * Typed preference objects that forward each read and write to the key-value Store; no value is
 * cached here, so a read reflects what the store holds at that moment.
 */
#include "core/PrefsData.h"

#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

using engine::Store;

// The limits go along with the read only; Set passes its value on without them.
int IntPref::Get() const { return Store::GetInt(key_, default_, least_, most_); }
void IntPref::Set(int value) const { Store::SetInt(key_, value); }
int ReadOnlyIntPref::Get() const { return Store::GetInt(key_, default_); }
std::string StringPref::Get() const { return Store::GetString(key_, default_); }
void StringPref::Set(const std::string& value) const { Store::SetString(key_, value); }

bool AdsRemovedPref::Get() const {
  if (PrefsData::RemoveAd.Get() == 1) return true;
  return PrefsData::HasGotMegaDeal.Get() == 1;
}

// The enumerator's name is part of the stored key, so renaming one loses its saved flag.
std::string PrefsData::ShownTextKey(Enums::PunchType type) { return "IsShown" + engine::EnumName(type); }
bool PrefsData::HasShownTextFor(Enums::PunchType type) { return Store::GetInt(ShownTextKey(type), 0) == 1; }
void PrefsData::SetTextFor(Enums::PunchType type, int value) { Store::SetInt(ShownTextKey(type), value); }

}  // namespace Torvik::Smackaroo::Scripts::Helpers

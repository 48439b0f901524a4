/*
 * Plays the consent service on two stores: a status in memory and shared preferences kept in a
 * JSON file. Update works out the status from the sandbox's region and from whether a purpose
 * string is stored. LoadAndShowConsentFormIfRequired opens the form when that status is Required
 * and writes the answer to the preferences before its callback runs. Update therefore has to
 * answer before the form is asked for, or no form appears. The preferences are read from disk
 * once, and every change writes the whole file again.
 */
#include "sdk/Ump.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/AdSandbox.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"
#include "sdk/SandboxAdScreen.h"

namespace {
constexpr const char* kService = "UMP";
using GoogleMobileAds::Ump::Api::ConsentStatus;

struct Prefs {
  // True once the file has been looked for, even if it was missing or damaged.
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
};
struct State {
  bool hooked = false;
  ConsentStatus status = ConsentStatus::Unknown;
  Prefs prefs;
};
State& S() {
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    // The shared preferences outlive a world reset, as the store does (Clear empties them).
    engine::World::Get().AddResetHook([] { S().status = ConsentStatus::Unknown; });
  }
  return s;
}
// Empty when there is no data folder; the preferences then live in memory only.
std::string PrefsPath() {
  const std::string& dir = Sandbox::DataDir();
  return dir.empty() ? std::string() : (std::filesystem::path(dir) / "shared_prefs.json").string();
}
nlohmann::json& Values() {
  Prefs& p = S().prefs;
  if (!p.loaded) {
    // Set before reading, so the file is tried once per run and later edits from outside go
    // unseen. The data folder has to be known before the first call.
    p.loaded = true;
    std::string path = PrefsPath();
    if (!path.empty() && std::filesystem::exists(path)) {
      std::ifstream in(path);
      // With exceptions turned off, broken text gives a discarded value, which is not an object
      // and so ends in the warning.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_object()) p.values = j;
      else engine::Log::Warning("Shared preferences: " + path + " is damaged; starting empty");
    }
  }
  return p.values;
}
void SavePrefs() {
  std::string path = PrefsPath();
  if (path.empty()) return;
  // Written beside the real file and then renamed over it, so a stop in the middle of writing
  // leaves the old file whole. The error code keeps a failed rename from throwing.
  std::ofstream out(path + ".tmp", std::ios::trunc);
  out << Values().dump(2);
  out.close();
  std::error_code ec;
  std::filesystem::rename(path + ".tmp", path, ec);
}
// Purpose digits written for each answer of the form (purpose 1 first).
std::string PurposesFor(const std::string& answer) {
  if (answer == "accept") return "11111111111";
  if (answer == "refuse") return "11000010110";  // basic ads only: 1, 2, 7, 9, 10
  // "rejectAll" ends up here, and so does any text not listed above.
  return "00000000000";
}
}  // namespace

namespace GoogleMobileAds::Ump::Api {

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters& request, std::function<void(const FormError*)> callback) {
  const AdSandbox::Consent& c = AdSandbox::Get().consent;
  Journal::Record(kService, "Update", "",
                  {{"debugGeography", static_cast<int>(request.ConsentDebugSettings.DebugGeography)},
                   {"testDevices", request.ConsentDebugSettings.TestDeviceHashedIds.size()},
                   {"underAge", request.TagForUnderAgeOfConsent}});
  AdSandbox::After(c.updateSeconds, [callback] {
    const AdSandbox::Consent& cfg = AdSandbox::Get().consent;
    // A failed update leaves the status as it was, so an earlier consent still counts. The error
    // lives on this stack frame, and the callback must not keep the pointer.
    if (cfg.updateError) {
      Journal::Record(kService, "UpdateFailed", "");
      FormError e{1, "Consent information could not be updated (sandbox)"};
      if (callback) callback(&e);
      return;
    }
    State& s = S();
    // Outside "EEA" a stored answer does not matter. Inside, the key's presence is enough: a
    // stored "00000000000" also gives Obtained, since the person has answered.
    if (cfg.region != "EEA") s.status = ConsentStatus::NotRequired;
    else s.status = AndroidSharedPreferences::Has("IABTCF_PurposeConsents") ? ConsentStatus::Obtained : ConsentStatus::Required;
    Journal::Record(kService, "Updated", ConsentStatusName(s.status));
    if (callback) callback(nullptr);
  });
}

Api::ConsentStatus ConsentInformation::ConsentStatus() { return S().status; }
bool ConsentInformation::CanRequestAds() {
  // Obtained means answered, not agreed: a refusal allows requests too, and the purpose string
  // says what was granted.
  return S().status == ConsentStatus::NotRequired || S().status == ConsentStatus::Obtained;
}
void ConsentInformation::Reset() {
  S().status = ConsentStatus::Unknown;
  // Removes just the two consent keys and keeps other preferences. The next successful Update in
  // the "EEA" region then gives Required again.
  Values().erase("IABTCF_PurposeConsents");
  Values().erase("IABTCF_gdprApplies");
  SavePrefs();
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> callback) {
  const AdSandbox::Consent& c = AdSandbox::Get().consent;
  Journal::Record(kService, "LoadAndShowConsentFormIfRequired", "", {{"status", ConsentStatusName(S().status)}});
  // Tested before the status, so the error is reported even when no form would be needed.
  if (c.formError) {
    AdSandbox::After(0.1, [callback] {
      FormError e{2, "The consent form could not be loaded (sandbox)"};
      if (callback) callback(&e);
    });
    return;
  }
  // Nothing to ask, which counts as success. Unknown lands here as well.
  if (S().status != ConsentStatus::Required) {
    AdSandbox::After(0, [callback] {
      if (callback) callback(nullptr);
    });
    return;
  }
  SandboxAdScreen::ShowConsentForm([callback](const std::string& answer) {
    std::string purposes = PurposesFor(answer);
    // Stored before the callback runs, so the callback can already read the new purposes.
    AndroidSharedPreferences::SetString("IABTCF_PurposeConsents", purposes);
    AndroidSharedPreferences::SetInt("IABTCF_gdprApplies", 1);
    S().status = ConsentStatus::Obtained;
    Journal::Record(kService, "FormAnswered", answer, {{"purposeConsents", purposes}});
    if (callback) callback(nullptr);
  });
}

}  // namespace GoogleMobileAds::Ump::Api

std::string AndroidSharedPreferences::GetString(const std::string& key, const std::string& fallback) {
  const auto& v = Values();
  // contains comes first because operator[] on a const json needs an existing key. A value of
  // another type gives the fallback instead of an exception.
  return v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : fallback;
}
int AndroidSharedPreferences::GetInt(const std::string& key, int fallback) {
  const auto& v = Values();
  // Whole numbers only: a stored 1.0 or "1" gives the fallback.
  return v.contains(key) && v[key].is_number_integer() ? v[key].get<int>() : fallback;
}
void AndroidSharedPreferences::SetString(const std::string& key, const std::string& value) {
  Values()[key] = value;
  SavePrefs();
}
void AndroidSharedPreferences::SetInt(const std::string& key, int value) {
  Values()[key] = value;
  SavePrefs();
}
bool AndroidSharedPreferences::Has(const std::string& key) { return Values().contains(key); }
void AndroidSharedPreferences::Clear() {
  // Empties the preferences but not the consent status, which stays until the next Update or
  // reset.
  Values() = nlohmann::json::object();
  SavePrefs();
}

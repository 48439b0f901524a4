#pragma once
// Stand-in for Google's User Messaging Platform (consent) and the application's shared
// preferences where it writes the IAB TCF v2 values ("IABTCF_PurposeConsents",
// "IABTCF_gdprApplies"). The sandbox's "ads.consent" says where the user is and how the form is
// answered; the shared preferences are kept in <data folder>/shared_prefs.json (in memory when
// there is no data folder), so a returning user is Obtained and not asked again. Answers arrive
// on the main thread. Journal service "UMP".
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GoogleMobileAds::Ump::Api {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
const char* ConsentStatusName(ConsentStatus s);

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};
struct ConsentDebugSettings {
  Api::DebugGeography DebugGeography = Api::DebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};
struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  Api::ConsentDebugSettings ConsentDebugSettings;
};

class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& request, std::function<void(const FormError* error)> callback);
  static Api::ConsentStatus ConsentStatus();
  static bool CanRequestAds();
  static void Reset();
};

class ConsentForm {
 public:
  static void LoadAndShowConsentFormIfRequired(std::function<void(const FormError* error)> callback);
};

}  // namespace GoogleMobileAds::Ump::Api

// The application's shared preferences (Android's default ones).
class AndroidSharedPreferences {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = {});
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static bool Has(const std::string& key);
  static void Clear();
};

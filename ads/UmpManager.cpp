/*
 * Runs the consent flow and starts the ad networks with its result. A delayed timer leads to the
 * consent update, whose status either settles the answer at once or brings up the form. Each
 * outcome ends in InitializeAds, directly or through StartWithoutAnswer, and that call publishes
 * the static consent flags before any network starts. The SDK callbacks hold a Ref to the manager
 * and test it before use.
 */
#include "ads/UmpManager.h"

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "engine/store/Store.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/GoogleMobileAds.h"
#include "sdk/Ump.h"

using namespace GoogleMobileAds::Ump::Api;

namespace {
bool g_hooked = false;
}

void UmpManager::OnCreated() { engine::World::Get().KeepAcrossLoads(sceneObject()); }

void UmpManager::OnFirstFrame() {
  if (!g_hooked) {
    g_hooked = true;
    engine::World::Get().AddResetHook([] { ConsentKnown = PersonalisedAdsAllowed = false; });
  }
  engine::Ref<UmpManager> self(this);
  engine::Timers::After(this, _initialDelay, [self] {
    if (self) self->StartUmp();
  }, false);
}

void UmpManager::StartUmp() {
  ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  request.ConsentDebugSettings.DebugGeography = DebugGeography::EEA;
  request.ConsentDebugSettings.TestDeviceHashedIds.push_back("");
  for (const auto& id : testDeviceHashedIds) request.ConsentDebugSettings.TestDeviceHashedIds.push_back(id);
  engine::Ref<UmpManager> self(this);
  ConsentInformation::Update(request, [self](const FormError* error) {
    if (self) self->OnConsentInfoUpdated(error != nullptr, error ? error->Message : std::string());
  });
}

// An error wins over the status: even a stored answer is then left unread and this launch runs
// non-personalised.
void UmpManager::OnConsentInfoUpdated(bool hasError, const std::string& error) {
  ConsentStatus status = ConsentInformation::ConsentStatus();
  engine::Log::Info(ConsentStatusName(status));
  if (hasError) {
    StartWithoutAnswer("Consent information update failed: " + error);
    return;
  }
  if (status == ConsentStatus::Obtained) {
    // The answer given at an earlier launch; without a stored one nothing was allowed.
    isAdPersonalized = engine::Store::GetInt("AdsPersonalized", 0) == 1;
    InitializeAds();
  }
  if (status == ConsentStatus::NotRequired) {
    engine::Log::Info("initializeAds For Non EEa Area");
    isAdPersonalized = true;
    engine::Store::SetInt("AdsPersonalized", 1);
    InitializeAds();
    SendFirebaseLog("ConsentForm_NotRequired_Granted");
  }
  // Obtained and NotRequired have already started the ads above and leave here. Required alone
  // goes on to the form; what remains, such as an unknown status, starts without an answer.
  if (status != ConsentStatus::Required) {
    if (status != ConsentStatus::Obtained && status != ConsentStatus::NotRequired)
      StartWithoutAnswer(std::string("Consent status ") + ConsentStatusName(status) + " gives no answer");
    return;
  }
  engine::Ref<UmpManager> self(this);
  ConsentForm::LoadAndShowConsentFormIfRequired([self](const FormError* formError) {
    if (!self) return;
    if (formError) {
      self->StartWithoutAnswer(formError->Message);
      return;
    }
    engine::Log::Info("Show Form For EEa Area");
    self->OnDismissForm();
  });
}

void UmpManager::OnDismissForm() {
  SendFirebaseLog("ConsentForm_Shown");
  std::string purposes = AndroidSharedPreferences::GetString("IABTCF_PurposeConsents", "");
  int gdprApplies = AndroidSharedPreferences::GetInt("IABTCF_gdprApplies", 0);
  // Starts from all refused, so purposes beyond a short string count as refused: "1111" leaves
  // purposes 5 to 11 at '0'.
  purposeConsentsDefault.fill('0');
  if (purposes.empty()) {
    // Nothing of the answer was kept: ask again at the next launch.
    ConsentInformation::Reset();
    StartWithoutAnswer("The consent form left no purpose consents");
    return;
  }
  // Both bounds are needed: characters after the eleventh are ignored rather than written past the
  // array.
  for (size_t i = 0; i < purposes.size() && i < purposeConsentsDefault.size(); ++i) {
    purposeConsentsDefault[i] = purposes[i];
    engine::Log::Info(std::string(1, purposes[i]));
  }
  // Purposes are numbered from 1 and the array from 0, hence p - 1.
  auto granted = [this](std::initializer_list<int> ps) {
    for (int p : ps)
      if (purposeConsentsDefault[p - 1] != '1') return false;
    return true;
  };
  // The wider set is tested first because it contains the narrower one. "11110010110" has 1, 2, 3,
  // 4, 7, 9 and 10 and is granted; "11000010110" lacks 3 and 4 and is denied; "10000000000" is
  // rejected.
  if (granted({1, 2, 3, 4, 7, 9, 10})) {
    isAdPersonalized = true;
    SendFirebaseLog("ConsentForm_Granted");
  } else if (granted({1, 2, 7, 9, 10})) {
    isAdPersonalized = false;
    SendFirebaseLog("ConsentForm_Denied");
  } else {
    // Even the basic-ads purposes were refused: a refusal all the same.
    isAdPersonalized = false;
    SendFirebaseLog("ConsentForm_Rejected");
  }
  // Stored before the CanRequestAds check, so the answer is there for the Obtained branch of a
  // later launch even if this one falls back to StartWithoutAnswer, which clears only the flag in
  // memory.
  engine::Store::SetInt("AdsPersonalized", isAdPersonalized ? 1 : 0);
  datastore = purposeConsentsDefault[0] == '1';
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->AdjustUpdateOption(std::to_string(gdprApplies), isAdPersonalized ? 1 : 0);
  if (ConsentInformation::CanRequestAds()) InitializeAds();
  else StartWithoutAnswer("The consent service does not allow ad requests");
}

void UmpManager::StartWithoutAnswer(const std::string& why) {
  engine::Log::Error(why + "; non-personalised ads until the user answers");
  isAdPersonalized = false;
  InitializeAds();
}

void UmpManager::InitializeAds() {
  engine::Log::Info("initializeAdst");
  // Both flags are set before the networks start, so code reached from InitializeMax or the AdMob
  // callback already sees the outcome.
  ConsentKnown = true;
  PersonalisedAdsAllowed = isAdPersonalized;
  if (AdsManager::Instance) AdsManager::Instance->InitializeMax(isAdPersonalized);
  // AdMob starts even when there is no AdsManager. Its ads are loaded from the completion
  // callback, not right after the call.
  GoogleMobileAds::Api::MobileAds::Initialize([] {
    AnalyticsManager::ShowLogs("Admob Initialize Successfully");
    if (AdmobManager::Instance) AdmobManager::Instance->LoadAds();
  });
}

void UmpManager::SendFirebaseLog(const std::string& log) {
  // An event sent before Firebase is initialised is dropped, not queued.
  if (FirebaseManager::IsFirebaseInitialized()) Firebase::Analytics::FirebaseAnalytics::LogEvent(log);
}

SMK_REGISTER(UmpManager, "UmpManager") { SMK_FIELD(testDeviceHashedIds); }

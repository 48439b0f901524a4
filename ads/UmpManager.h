#pragma once
// Gathers the advertising consent (Google UMP) 1 s after the game starts, turns it into one flag
// (personalised ads allowed or not), stores it ("AdsPersonalized"), tells Adjust, and then starts
// the ads with it. Until the outcome is known no ad network starts: AdsCaller's early banner
// requests wait for it (ConsentKnown). A flow that ends without an answer (an update or form
// error, no consent string, or ads that may not be requested) starts the ads non-personalised
// and leaves the form to be offered again at the next launch; any refusal is non-personalised.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class UmpManager : public engine::Behaviour {
  SMK_CLASS(UmpManager, engine::Behaviour)
 public:
  std::array<char, 11> purposeConsentsDefault{};
  bool datastore = false;
  bool isAdPersonalized = false;
  float _initialDelay = 1.0f;
  // Hashed test-device ids sent with the debug settings (a setting).
  std::vector<std::string> testDeviceHashedIds;

  // The consent flow has ended this run, with or without an answer.
  static inline bool ConsentKnown = false;
  // The user allowed personalised ads this run. False until an answer says so.
  static inline bool PersonalisedAdsAllowed = false;

  void OnCreated() override;
  void OnFirstFrame() override;
  void StartUmp();
  void OnConsentInfoUpdated(bool hasError, const std::string& error);
  void OnDismissForm();
  void InitializeAds();
  // The flow ended without an answer: non-personalised ads this run (nothing is stored).
  void StartWithoutAnswer(const std::string& why);
  static void SendFirebaseLog(const std::string& log);
};

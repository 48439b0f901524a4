#pragma once
// Gathers the advertising consent (Google UMP) 1 s after the game starts, turns it into one flag
// (personalised ads allowed or not), stores it ("AdsPersonalized"), tells Adjust, and then starts
// the ads with it. Until the outcome is known no ad network starts: AdsCaller's early banner
// requests wait for it (ConsentKnown).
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

  // The consent outcome is known (or the consent flow ended without one) this run.
  static inline bool ConsentKnown = false;

  void OnCreated() override;
  void OnFirstFrame() override;
  void StartUmp();
  void OnConsentInfoUpdated(bool hasError, const std::string& error);
  void OnDismissForm();
  void InitializeAds();
  static void SendFirebaseLog(const std::string& log);
};

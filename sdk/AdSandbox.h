#pragma once
// What the stand-in ad and consent services (MAX, Metica, Google Mobile Ads, UMP) read from the
// "ads" section of the sandbox file (docs/sandbox.md), and the plumbing they share:
//
//   - a seeded random source, so a run with the same file repeats (fills and revenue);
//   - main-thread timers for load and show times (engine::Timers, real time: headless runs step
//     a fixed frame time, so they repeat too);
//   - the service thread: callbacks of MAX and Metica are delivered there, as the real SDKs
//     deliver them on their own threads, so the game's hand-over to the main thread is real.
//
// A damaged "ads" section is refused whole (one error line, the defaults in force), the way the
// sandbox file refuses a damaged known section.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class AdSandbox {
 public:
  // How one ad service fills its loads.
  struct Network {
    double fillRate = 1.0;         // chance a load succeeds, 0..1
    double loadSeconds = 1.0;      // from the load call to its answer
    double failUntilSeconds = 0;   // every load answered before this second of the run fails
  };
  struct Revenue {  // USD per impression
    double interstitial = 0.012, rewarded = 0.02, banner = 0.0006, mrec = 0.0012, appOpen = 0.006;
  };
  struct Consent {
    std::string region = "EEA";      // "EEA": the form is required once; "other": not required
    std::string answer = "accept";   // headless answer of the form: accept, refuse, rejectAll
    double formSeconds = 1.5;        // headless: how long the form stays before it answers
    double updateSeconds = 0.3;      // the consent-information update
    bool updateError = false;        // the update ends with an error
    bool formError = false;          // the form fails to load
  };
  struct Settings {
    uint32_t seed = 1;
    Network max, metica, admob;
    double initSeconds = 0.5;          // each SDK's own start
    double showSeconds = 5.0;          // a full-screen ad closes itself after this (headless)
    double windowCloseGraceSeconds = 3.0;  // window: after the countdown, the ad closes itself this much later
    double bannerRefreshSeconds = 30;  // a shown banner earns a new impression this often
    std::string countryCode = "US";
    std::string networkName = "SandboxNetwork";
    std::string meticaGroup = "trial";  // smart-floors answer: trial, holdout, forcedHoldout, none
    Revenue revenue;
    Consent consent;
  };

  static const Settings& Get();
  static Settings& Mutable();  // tests
  // Reads `section` (the "ads" object) into `out`; false with `error` naming the fault.
  static bool Parse(const nlohmann::json& section, Settings& out, std::string& error);

  // Seconds of the run (real time since start-up; fixed steps when headless).
  static double Now();
  // A load of this network answered now fails (first the failure window, then the fill rate).
  static bool LoadFails(const Network& network);
  // Uniform in [0, 1) from the seeded source.
  static double Uniform();

  // Runs fn on the main thread after `seconds` of real time.
  static void After(double seconds, std::function<void()> fn);
  // Runs fn on the service thread (in the order posted).
  static void OnServiceThread(std::function<void()> fn);
  // Waits until the service thread has run everything posted so far (tests, shutdown).
  static void FlushServiceThread();
  static bool IsServiceThread();
};

#pragma once
// The sandbox file: how the stand-in services behave, read once at start-up from
// <data folder>/sandbox.json (format in docs/sandbox.md).
//
//   missing file      the defaults below, silently
//   damaged file      (not JSON, not an object, a known field of the wrong type or out of range)
//                     refused whole: one error line naming the file and the fault, then the
//                     defaults. Never a crash.
//   unknown members   of a known section: a warning each (a typo would otherwise go unseen);
//                     unknown sections are kept for the services that read them (Section()).
//
// Values are read on the main thread; Load and the setters are for start-up and tests.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class Sandbox {
 public:
  struct Firebase {
    // The answer of the dependency check: "Available" or another status name
    // ("UnavailableOther", "UnavailableUpdaterequired", ...).
    std::string dependencyStatus = "Available";
    double dependencySeconds = 0.1;
  };
  struct RemoteConfig {
    // Remote values by parameter name (numbers, booleans or text, as the service would hold).
    nlohmann::json values = nlohmann::json::object();
    // How the fetch ends: "success", "faulted" (the task fails), "canceled", "throttled"
    // (completes with the Failure status, reason Throttled), "error" (Failure, reason Error),
    // "pending" (completes while still Pending).
    std::string fetch = "success";
    double fetchSeconds = 0.3;     // how long the fetch takes
    double activateSeconds = 0.05;
    double throttleSeconds = 3600;  // for "throttled": the throttle end time lies this far ahead
  };
  struct Attribution {
    // The network text of the attribution Adjust reports ("Organic", "Applovin Organic", ...);
    // empty: no attribution callback at all.
    std::string network = "Organic";
    double seconds = 2.0;  // after Adjust starts
  };
  struct Publisher {
    bool libraryAvailable = true;  // false: the initializer class gives no instance
  };
  struct JournalSettings {
    int64_t maxBytes = 4 * 1024 * 1024;
  };
  struct Settings {
    Firebase firebase;
    RemoteConfig remoteConfig;
    Attribution attribution;
    Publisher publisher;
    JournalSettings journal;
    nlohmann::json raw = nlohmann::json::object();  // the whole file as read (empty when refused)
  };

  static constexpr const char* kFileName = "sandbox.json";

  // Reads <dir>/sandbox.json. False when the file exists but was refused (defaults in force).
  static bool Load(const std::string& dir);
  // Same, from text; `origin` names it in messages.
  static bool LoadFromText(std::string_view text, std::string_view origin);
  // Back to the defaults (World::Reset does this too).
  static void UseDefaults();

  static const Settings& Get();
  static Settings& Mutable();  // tests and tools
  // A section of the file not read here (e.g. "ads"), or null when absent or refused.
  static const nlohmann::json& Section(std::string_view name);
  // The folder the file was read from; empty when none was given (tests).
  static const std::string& DataDir();
};

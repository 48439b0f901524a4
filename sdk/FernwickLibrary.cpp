/*
 * Journals each call to a publisher's initializer and integer preference store, and keeps the
 * little state the two need. Both are single shared instances, created on first request and
 * dropped by a world reset, so a later getInstance builds new ones. Preferences are read from disk
 * once, when the instance is created; putInt changes memory only, and apply writes the whole map
 * back. Values put but not applied are therefore missing from the instance created after a reset.
 */
#include "sdk/FernwickLibrary.h"

#include <iterator>
#include <stdexcept>

#include "engine/data/JsonText.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace fs = std::filesystem;

std::shared_ptr<AndroidActivity> AndroidRuntime::CurrentActivity() {
  static auto activity = std::make_shared<AndroidActivity>(AndroidActivity{"com.torvik.smackaroo.GameActivity"});
  return activity;
}

namespace Fernwick::Android {

namespace {
constexpr const char* kService = "Fernwick";

struct State {
  std::shared_ptr<LibraryInitializer> initializer;
  std::shared_ptr<Preferences> preferences;
  bool hooked = false;
};
// hooked stays true after the first call, so the reset hook is added once however many resets
// follow.
State& S() {
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      S().initializer.reset();
      S().preferences.reset();
    });
  }
  return s;
}

// A null activity is journaled as an empty name instead of being dereferenced.
std::string ActivityName(const std::shared_ptr<AndroidActivity>& a) { return a ? a->className : std::string(); }
}  // namespace

std::shared_ptr<LibraryInitializer> LibraryInitializer::getInstance(const std::shared_ptr<AndroidActivity>& activity) {
  State& s = S();
  bool available = Sandbox::Get().publisher.libraryAvailable;
  Journal::Record(kService, "getInstance", "LibraryInitializer",
                  {{"activity", ActivityName(activity)}, {"available", available}});
  // The row above is written first, so a refused request is journaled too. An initializer created
  // earlier is kept, just not handed out.
  if (!available) return nullptr;
  if (!s.initializer) s.initializer = std::make_shared<LibraryInitializer>();
  return s.initializer;
}

void LibraryInitializer::CurrentLoadedScene(const std::shared_ptr<AndroidActivity>& activity,
                                            const std::string& sceneName, const std::string& loadedLevel,
                                            const std::string& unlockedLevels) {
  Journal::Record(kService, "CurrentLoadedScene", sceneName,
                  {{"activity", ActivityName(activity)}, {"loadedLevel", loadedLevel}, {"unlockedLevels", unlockedLevels}});
}

void LibraryInitializer::SetHandler(const std::shared_ptr<AndroidActivity>& activity) {
  Journal::Record(kService, "SetHandler", "", {{"activity", ActivityName(activity)}});
}

void LibraryInitializer::updateWaitTime(int time) { Journal::Record(kService, "updateWaitTime", "", {{"time", time}}); }

std::shared_ptr<Preferences> Preferences::getInstance(const std::shared_ptr<AndroidActivity>& activity) {
  State& s = S();
  Journal::Record(kService, "getInstance", "Preferences", {{"activity", ActivityName(activity)}});
  if (s.preferences) return s.preferences;
  auto prefs = std::make_shared<Preferences>();
  // Without a data folder file_ stays empty, which apply takes as the sign to skip the disk.
  if (!Sandbox::DataDir().empty()) {
    prefs->file_ = (fs::path(Sandbox::DataDir()) / kFileName).string();
    std::ifstream in(prefs->file_);
    // A file that cannot be opened, as on a first run, is no error and leaves the map empty.
    if (in) {
      try {
        std::string text((std::istreambuf_iterator<char>(in)), {});
        nlohmann::json j;
        std::string why;
        // Turning a parse failure into an exception lets it share the handler below with errors
        // thrown while reading the entries.
        if (!engine::ParseJsonText(text, j, &why)) throw std::runtime_error(why);
        // Only whole numbers are taken. From {"level": 3, "name": "x"} just level is loaded, and
        // the next apply rewrites the file without name.
        for (auto it = j.begin(); it != j.end(); ++it)
          if (it->is_number_integer()) prefs->values_[it.key()] = it->get<int>();
      } catch (const std::exception& e) {
        engine::Log::Error("Fernwick: " + prefs->file_ + " is damaged (" + e.what() + "); starting with empty preferences");
      }
    }
  }
  s.preferences = prefs;
  return prefs;
}

int Preferences::getInt(const std::string& key, int defaultValue) {
  auto it = values_.find(key);
  // The default is returned but not stored, so a later call with another default gets that one.
  int value = it == values_.end() ? defaultValue : it->second;
  Journal::Record(kService, "getInt", key, {{"default", defaultValue}, {"result", value}});
  return value;
}

void Preferences::putInt(const std::string& key, int value) {
  values_[key] = value;
  Journal::Record(kService, "putInt", key, {{"value", value}});
}

void Preferences::apply() {
  Journal::Record(kService, "apply", "");
  if (file_.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string tmp = file_ + ".tmp";
  {
    // The enclosing block ends before the rename, so the stream is closed by the time the file is
    // moved. An early return leaves the previous file as it was.
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) {
      engine::Log::Error("Fernwick: cannot write " + tmp + "; the preferences are kept for this run only");
      return;
    }
  }
  std::error_code ec;
  // The error_code form reports failure without throwing, so apply only logs it and the values
  // stay in memory.
  fs::rename(tmp, file_, ec);
  if (ec) engine::Log::Error("Fernwick: cannot replace " + file_ + " (" + ec.message() + ")");
}

}  // namespace Fernwick::Android

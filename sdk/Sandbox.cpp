#include "sdk/Sandbox.h"

#include "engine/data/JsonText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct State {
  Sandbox::Settings settings;
  std::string dataDir;
  bool hooked = false;
};

// The hook is registered once, on first use, and hooked stays true across resets; only the
// settings and the data directory are cleared.
State& S() {
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      S().settings = Sandbox::Settings{};
      S().dataDir.clear();
    });
  }
  return s;
}

// Thrown for well-formed JSON with unacceptable content; its message ends up in the log line of
// LoadFromText.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the members of one section; `origin` for warnings about unknown members.
class SectionReader {
 public:
  // A missing section leaves section_ null, so every later read finds nothing and the defaults
  // stand. The reader points into root and keeps name and origin without copying them, so all
  // three must outlive it.
  SectionReader(const json& root, const char* name, std::string_view origin) : name_(name), origin_(origin) {
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) throw Refused(std::string("\"") + name + "\" must be an object");
    section_ = &*it;
  }
  // Warns about members nobody asked for. This works only if every supported key has been read
  // before the reader goes out of scope.
  ~SectionReader() {
    if (!section_) return;
    for (auto it = section_->begin(); it != section_->end(); ++it)
      if (!known_.contains(it.key()))
        engine::Log::Warning("Sandbox: " + std::string(origin_) + ": unknown member \"" + name_ + "." + it.key() +
                             "\" ignored");
  }

  void Text(const char* key, std::string& out) {
    if (const json* v = Find(key)) {
      if (!v->is_string()) Fault(key, "must be text");
      out = v->get<std::string>();
    }
  }
  void Seconds(const char* key, double& out) {
    if (const json* v = Find(key)) {
      if (!v->is_number()) Fault(key, "must be a number of seconds");
      double d = v->get<double>();
      // Both ends are allowed: 0 and 86400 pass, -1 and 86400.5 are refused.
      if (!std::isfinite(d) || d < 0 || d > 24 * 3600) Fault(key, "must be between 0 and 86400 seconds");
      out = d;
    }
  }
  void Bool(const char* key, bool& out) {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) Fault(key, "must be true or false");
      out = v->get<bool>();
    }
  }
  void Bytes(const char* key, int64_t& out, int64_t min) {
    if (const json* v = Find(key)) {
      // A number written with a fraction is refused, even 4096.0. A value too large for int64_t
      // turns negative in the conversion and then fails the minimum check.
      if (!v->is_number_integer()) Fault(key, "must be a whole number of bytes");
      int64_t n = v->get<int64_t>();
      if (n < min) Fault(key, "must be at least " + std::to_string(min));
      out = n;
    }
  }
  void Object(const char* key, json& out) {
    if (const json* v = Find(key)) {
      if (!v->is_object()) Fault(key, "must be an object");
      out = *v;
    }
  }
  void OneOf(const char* key, std::string& out, std::initializer_list<const char*> choices) {
    if (const json* v = Find(key)) {
      std::string list;
      bool ok = false;
      // Runs through all choices even after a match, because the same loop builds the list for the
      // error message.
      for (const char* c : choices) {
        list += std::string(list.empty() ? "" : ", ") + c;
        if (v->is_string() && *v == c) ok = true;
      }
      if (!ok) Fault(key, "must be one of " + list);
      out = v->get<std::string>();
    }
  }

 private:
  const json* Find(const char* key) {
    // Recorded before the lookup, so a key counts as known whether or not the section holds it.
    known_.insert(key);
    if (!section_) return nullptr;
    auto it = section_->find(key);
    return it == section_->end() ? nullptr : &*it;
  }
  // Throws in every case, so callers can use the value after their check without an else.
  [[noreturn]] void Fault(const char* key, const std::string& what) {
    section_ = nullptr;  // no warnings about the rest of a refused section
    throw Refused(std::string("\"") + name_ + "." + key + "\" " + what);
  }

  const json* section_ = nullptr;
  const char* name_;
  std::string_view origin_;
  std::set<std::string> known_;
};

// Works on a fresh Settings, so a throw halfway leaves no partly filled result. For example,
// "libraryAvailable" set to 1 throws, and firebase values already read are lost with it.
Sandbox::Settings Parse(const json& root, std::string_view origin) {
  if (!root.is_object()) throw Refused("the file must hold one JSON object");
  Sandbox::Settings s;
  // Keeps the whole document, including sections that have no typed fields here.
  s.raw = root;
  {
    // The braces end each reader's life, so its warnings come out before the next section is read.
    SectionReader r(root, "firebase", origin);
    r.Text("dependencyStatus", s.firebase.dependencyStatus);
    r.Seconds("dependencySeconds", s.firebase.dependencySeconds);
  }
  {
    SectionReader r(root, "remoteConfig", origin);
    r.Object("values", s.remoteConfig.values);
    r.OneOf("fetch", s.remoteConfig.fetch, {"success", "faulted", "canceled", "throttled", "error", "pending"});
    r.Seconds("fetchSeconds", s.remoteConfig.fetchSeconds);
    r.Seconds("activateSeconds", s.remoteConfig.activateSeconds);
    r.Seconds("throttleSeconds", s.remoteConfig.throttleSeconds);
  }
  {
    SectionReader r(root, "attribution", origin);
    r.Text("network", s.attribution.network);
    r.Seconds("seconds", s.attribution.seconds);
  }
  {
    SectionReader r(root, "publisher", origin);
    r.Bool("libraryAvailable", s.publisher.libraryAvailable);
  }
  {
    SectionReader r(root, "journal", origin);
    // 4096 is the lowest accepted size; 4095 is refused.
    r.Bytes("maxBytes", s.journal.maxBytes, 4096);
  }
  return s;
}

}  // namespace

// Returns true only when the text was parsed and accepted. Every failure is logged and puts the
// defaults in place, so settings from an earlier load never linger.
bool Sandbox::LoadFromText(std::string_view text, std::string_view origin) {
  State& st = S();
  try {
    json root;
    std::string why;
    if (!engine::ParseJsonText(text, root, &why)) {
      engine::Log::Error("Sandbox: " + std::string(origin) + " is not valid JSON (" + why +
                         "); the stand-in services use their defaults");
      st.settings = Settings{};
      return false;
    }
    st.settings = Parse(root, origin);
    engine::Log::Info("Sandbox: using " + std::string(origin));
    return true;
  } catch (const json::parse_error& e) {
    engine::Log::Error("Sandbox: " + std::string(origin) + " is not valid JSON (" + e.what() +
                       "); the stand-in services use their defaults");
  } catch (const std::exception& e) {
    engine::Log::Error("Sandbox: " + std::string(origin) + " is refused: " + e.what() +
                       "; the stand-in services use their defaults");
  }
  st.settings = Settings{};
  return false;
}

// Starts from defaults, so a directory without the file is a normal case that returns true.
bool Sandbox::Load(const std::string& dir) {
  State& st = S();
  st.settings = Settings{};
  st.dataDir = dir;
  fs::path path = fs::path(dir) / kFileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Copying through rdbuf() leaves the flags of in alone, so this catches a file that could not be
  // opened.
  if (!in.good() && !in.eof()) {
    engine::Log::Error("Sandbox: cannot read " + path.string() + "; the stand-in services use their defaults");
    return false;
  }
  std::string dirKept = st.dataDir;
  bool ok = LoadFromText(text.str(), path.string());
  st.dataDir = dirKept;
  return ok;
}

// Leaves the data directory as it was.
void Sandbox::UseDefaults() { S().settings = Settings{}; }
const Sandbox::Settings& Sandbox::Get() { return S().settings; }
// Edits take effect at once and skip the checks in Parse. They do not reach the raw JSON, so
// Section() still shows what was loaded, unless raw itself is edited.
Sandbox::Settings& Sandbox::Mutable() { return S().settings; }
const std::string& Sandbox::DataDir() { return S().dataDir; }

// An absent section gives a shared null value instead of an error. A reference to a present
// section points into the current settings, so it must not be kept across another load or a reset.
const nlohmann::json& Sandbox::Section(std::string_view name) {
  static const json none;
  const json& raw = S().settings.raw;
  auto it = raw.find(name);
  return it == raw.end() ? none : *it;
}

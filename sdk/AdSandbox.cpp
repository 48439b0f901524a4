/*
 * Loads the ad settings on first use, and gives the ad services one random source, timers and a
 * worker that runs their callbacks in order. Settings and generator live in one State, reached
 * through S() and filled by Mutable(), which parses the "ads" section and seeds the generator. A
 * world reset empties the callback queue and marks the settings as unread, so the next access
 * loads and seeds again. The worker is separate and survives resets; its queue is guarded by a
 * mutex, except where no thread could be started and one thread does all the work.
 */
#include "sdk/AdSandbox.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "sdk/AndroidRuntime.h"
#include "sdk/Sandbox.h"

namespace {

struct State {
  bool loaded = false;
  bool hooked = false;
  AdSandbox::Settings settings;
  std::mt19937 rng{1};
};
State& S() {
  static State s;
  if (!s.hooked) {
    // Set once and not cleared by a reset, so the hook is added a single time.
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      // Queued callbacks finish before the settings are marked unread, so they still see those of
      // the run that is ending.
      AdSandbox::FlushServiceThread();
      S().loaded = false;
    });
  }
  return s;
}

bool ReadNumber(const nlohmann::json& o, const char* key, double lo, double hi, double& out, const std::string& where,
                std::string& error) {
  // A missing key leaves `out` untouched, which is how defaults survive; the other readers do the
  // same. A key that is present with null is refused, since null is not a number. Both bounds are
  // allowed values.
  if (!o.contains(key)) return true;
  const auto& v = o[key];
  if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
    error = "\"" + where + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = v.get<double>();
  return true;
}
bool ReadText(const nlohmann::json& o, const char* key, std::string& out, const std::string& where, std::string& error,
              std::initializer_list<const char*> allowed = {}) {
  if (!o.contains(key)) return true;
  if (!o[key].is_string()) {
    error = "\"" + where + key + "\" must be text";
    return false;
  }
  std::string v = o[key].get<std::string>();
  // An empty list accepts any text. Otherwise the value must match one entry exactly, and `out` is
  // written only after that check.
  if (allowed.size()) {
    bool ok = false;
    std::string list;
    for (const char* a : allowed) {
      ok = ok || v == a;
      list += (list.empty() ? "" : ", ") + std::string(a);
    }
    if (!ok) {
      error = "\"" + where + key + "\" must be one of " + list;
      return false;
    }
  }
  out = v;
  return true;
}
bool ReadBool(const nlohmann::json& o, const char* key, bool& out, const std::string& where, std::string& error) {
  if (!o.contains(key)) return true;
  if (!o[key].is_boolean()) {
    error = "\"" + where + key + "\" must be true or false";
    return false;
  }
  out = o[key].get<bool>();
  return true;
}
// Only warns, so a misspelled key does not make the section fail. `o` must be an object, because
// it.key() throws for other JSON values; the callers check that first.
void WarnUnknown(const nlohmann::json& o, const std::string& where, std::initializer_list<const char*> known) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    if (!found) engine::Log::Warning("Sandbox: unknown member \"" + where + it.key() + "\" is ignored");
  }
}
constexpr double kDay = 86400;

bool ReadNetwork(const nlohmann::json& o, AdSandbox::Network& n, const std::string& where, std::string& error) {
  if (!o.is_object()) {
    error = "\"" + where + "\" must be an object";
    return false;
  }
  WarnUnknown(o, where + ".", {"fillRate", "loadSeconds", "failUntilSeconds"});
  // `n` arrives holding the shared values, and absent keys keep them. The chain stops at the first
  // bad member, so `error` names that one.
  return ReadNumber(o, "fillRate", 0, 1, n.fillRate, where + ".", error) &&
         ReadNumber(o, "loadSeconds", 0, kDay, n.loadSeconds, where + ".", error) &&
         ReadNumber(o, "failUntilSeconds", 0, kDay, n.failUntilSeconds, where + ".", error);
}

// The service thread: one worker, started on first use, living for the process.
// Where the platform has no threads (a browser page), the jobs run on the main thread at the
// end of the frame that queued them, where a service thread would have finished them too.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> jobs;
  // True while a job runs. The job has already left the queue by then, so an empty queue alone
  // does not mean the work is done.
  bool busy = false;
  bool threadless = false;
  std::thread::id id;
  Worker() {
    try {
      std::thread t([this] { Run(); });
      id = t.get_id();
      t.detach();
    } catch (const std::system_error&) {
      // std::thread throws system_error when no thread can be started. The queue is then drained
      // at the end of each frame, unless a job is still running at that point.
      threadless = true;
      engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [this] { if (!busy) Drain(); });
    }
  }
  // Threadless: runs what is queued (jobs queued by these jobs included).
  void Drain() {
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      try {
        job();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("An ad service callback threw: ") + e.what());
      }
      busy = false;
    }
  }
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return !jobs.empty(); });
      auto job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      // The job runs unlocked because it may post another job: OnServiceThread takes this same
      // mutex, which a thread cannot lock twice.
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        // An exception leaving the thread's function would end the process, so it is logged and
        // the loop goes on with the next job.
        engine::Log::Error(std::string("An ad service callback threw: ") + e.what());
      }
      lock.lock();
      busy = false;
      // Wakes FlushServiceThread only once the queue is empty, so jobs posted by the last job are
      // waited for as well.
      if (jobs.empty()) idle.notify_all();
    }
  }
};
Worker& W() {
  static Worker* w = new Worker();  // never destroyed: the detached thread outlives statics
  return *w;
}

}  // namespace

// Fills `s` as it goes, so after a false return it may be partly changed and should be dropped.
// Null, for an absent section, succeeds and changes nothing.
bool AdSandbox::Parse(const nlohmann::json& o, Settings& s, std::string& error) {
  if (o.is_null()) return true;
  if (!o.is_object()) {
    error = "\"ads\" must be an object";
    return false;
  }
  WarnUnknown(o, "ads.", {"seed", "fillRate", "loadSeconds", "failUntilSeconds", "max", "metica", "admob",
                          "initSeconds", "showSeconds", "windowCloseGraceSeconds", "bannerRefreshSeconds",
                          "countryCode", "networkName", "meticaGroup", "revenue", "consent"});
  double seed = s.seed;
  Network common;
  if (!ReadNumber(o, "seed", 0, 4294967295.0, seed, "ads.", error) ||
      !ReadNumber(o, "fillRate", 0, 1, common.fillRate, "ads.", error) ||
      !ReadNumber(o, "loadSeconds", 0, kDay, common.loadSeconds, "ads.", error) ||
      !ReadNumber(o, "failUntilSeconds", 0, kDay, common.failUntilSeconds, "ads.", error) ||
      !ReadNumber(o, "initSeconds", 0, kDay, s.initSeconds, "ads.", error) ||
      !ReadNumber(o, "showSeconds", 0.1, kDay, s.showSeconds, "ads.", error) ||
      !ReadNumber(o, "windowCloseGraceSeconds", 0, kDay, s.windowCloseGraceSeconds, "ads.", error) ||
      !ReadNumber(o, "bannerRefreshSeconds", 1, kDay, s.bannerRefreshSeconds, "ads.", error) ||
      !ReadText(o, "countryCode", s.countryCode, "ads.", error) ||
      !ReadText(o, "networkName", s.networkName, "ads.", error) ||
      !ReadText(o, "meticaGroup", s.meticaGroup, "ads.", error, {"trial", "holdout", "forcedHoldout", "none"}))
    return false;
  // The upper bound checked above is the largest uint32_t, so the cast cannot overflow; a fraction
  // is cut off, 7.9 giving 7.
  s.seed = static_cast<uint32_t>(seed);
  // The shared values go to all three networks before their own objects are read. With "fillRate"
  // 0.5 in "ads" and 0.9 in "ads.max", max gets 0.9 while metica and admob get 0.5.
  s.max = s.metica = s.admob = common;
  if ((o.contains("max") && !ReadNetwork(o["max"], s.max, "ads.max", error)) ||
      (o.contains("metica") && !ReadNetwork(o["metica"], s.metica, "ads.metica", error)) ||
      (o.contains("admob") && !ReadNetwork(o["admob"], s.admob, "ads.admob", error)))
    return false;
  if (o.contains("revenue")) {
    const auto& r = o["revenue"];
    if (!r.is_object()) {
      error = "\"ads.revenue\" must be an object";
      return false;
    }
    WarnUnknown(r, "ads.revenue.", {"interstitial", "rewarded", "banner", "mrec", "appOpen"});
    if (!ReadNumber(r, "interstitial", 0, 1000, s.revenue.interstitial, "ads.revenue.", error) ||
        !ReadNumber(r, "rewarded", 0, 1000, s.revenue.rewarded, "ads.revenue.", error) ||
        !ReadNumber(r, "banner", 0, 1000, s.revenue.banner, "ads.revenue.", error) ||
        !ReadNumber(r, "mrec", 0, 1000, s.revenue.mrec, "ads.revenue.", error) ||
        !ReadNumber(r, "appOpen", 0, 1000, s.revenue.appOpen, "ads.revenue.", error))
      return false;
  }
  if (o.contains("consent")) {
    const auto& c = o["consent"];
    if (!c.is_object()) {
      error = "\"ads.consent\" must be an object";
      return false;
    }
    WarnUnknown(c, "ads.consent.", {"region", "answer", "formSeconds", "updateSeconds", "updateError", "formError"});
    if (!ReadText(c, "region", s.consent.region, "ads.consent.", error, {"EEA", "other"}) ||
        !ReadText(c, "answer", s.consent.answer, "ads.consent.", error, {"accept", "refuse", "rejectAll"}) ||
        !ReadNumber(c, "formSeconds", 0, kDay, s.consent.formSeconds, "ads.consent.", error) ||
        !ReadNumber(c, "updateSeconds", 0, kDay, s.consent.updateSeconds, "ads.consent.", error) ||
        !ReadBool(c, "updateError", s.consent.updateError, "ads.consent.", error) ||
        !ReadBool(c, "formError", s.consent.formError, "ads.consent.", error))
      return false;
  }
  return true;
}

const AdSandbox::Settings& AdSandbox::Get() { return Mutable(); }

AdSandbox::Settings& AdSandbox::Mutable() {
  State& s = S();
  if (!s.loaded) {
    s.loaded = true;
    s.settings = Settings{};
    // Parsed into a separate object, so a section refused halfway leaves the defaults whole.
    Settings read;
    std::string error;
    if (Parse(Sandbox::Section("ads"), read, error)) {
      s.settings = read;
    } else {
      engine::Log::Error("Sandbox: the \"ads\" section is refused: " + error + "; the ad services use their defaults");
    }
    // Seeded at each load, also after a refused section, so the draws start over from the seed in
    // force.
    s.rng.seed(s.settings.seed);
  }
  return s.settings;
}

// The region is the countryCode of the ad settings, so this call can be the one that loads them.
std::string AndroidRuntime::RegionCode() { return AdSandbox::Get().countryCode; }

double AdSandbox::Now() { return engine::Time::unscaledTime; }

double AdSandbox::Uniform() {
  // Called for its side effect: it loads the settings and seeds the generator before the first
  // draw.
  Mutable();
  return std::uniform_real_distribution<double>(0.0, 1.0)(S().rng);
}

bool AdSandbox::LoadFails(const Network& n) {
  // Inside the failure window no random number is drawn, so these loads do not shift later draws.
  // With failUntilSeconds 10, a load answered at 9.9 fails here and one at 10 goes on to the draw.
  if (Now() < n.failUntilSeconds) return true;
  // Draws lie in [0, 1): a fillRate of 1 lets the load succeed, 0 makes it fail, and 0.3 fails a
  // draw of 0.3 or more.
  return Uniform() >= n.fillRate;
}

void AdSandbox::After(double seconds, std::function<void()> fn) {
  engine::Timers::After(static_cast<float>(seconds), std::move(fn), true);
}

void AdSandbox::OnServiceThread(std::function<void()> fn) {
  Worker& w = W();
  if (w.threadless) {
    w.jobs.push_back(std::move(fn));
    return;
  }
  std::lock_guard<std::mutex> lock(w.mutex);
  w.jobs.push_back(std::move(fn));
  w.wake.notify_one();
}

void AdSandbox::FlushServiceThread() {
  Worker& w = W();
  if (w.threadless) {
    // Called from inside a job, this returns at once instead of nesting; the Drain already running
    // takes the remaining jobs.
    if (!w.busy) w.Drain();
    return;
  }
  std::unique_lock<std::mutex> lock(w.mutex);
  // Must not be reached from a job on the service thread: busy stays true until that job returns,
  // so it would wait for itself.
  w.idle.wait(lock, [&w] { return w.jobs.empty() && !w.busy; });
}

bool AdSandbox::IsServiceThread() {
  Worker& w = W();
  // Without a thread of its own, the service thread counts as current while a job is running.
  return w.threadless ? w.busy : std::this_thread::get_id() == w.id;
}

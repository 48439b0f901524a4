#include "engine/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

// Commits between two background checkpoints. Each commit appends at least one page to the
// log, so this bounds the log to a few hundred kilobytes between checkpoints.
constexpr long kCommitsPerCheckpoint = 32;
constexpr int kBusyTimeoutMs = 2000;
// Log length (pages) beyond which a checkpoint makes sure the log starts over.
constexpr int kRestartLogFrames = 1000;

#ifdef __EMSCRIPTEN__
// In the browser the folder is a memory copy that the page writes to IndexedDB now and then
// (after Save, when the page is hidden, every few seconds). That copy must always be a whole
// store on its own: one file, a rollback journal that only exists inside a commit (commits
// never span two frames), and no second connection, since the page has one thread.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr bool kCheckpointThread = false;
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr bool kCheckpointThread = true;
#endif

// Tells the page that the store's file has changed (commits) or must be kept now (Save).
void Written(bool mustKeep) {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.onStoreWritten) Module.onStoreWritten($0); }, mustKeep ? 1 : 0);
#else
  (void)mustKeep;
#endif
}

enum class Kind : uint8_t { Deleted, Int, Float, String };

// Type names as written in the file's `type` column.
const char* KindText(Kind k) {
  switch (k) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    default: return "";
  }
}

struct Entry {
  Kind kind = Kind::Deleted;  // Deleted: a removal not yet committed
  bool dirty = false;
  // A warning about this value (unreadable as the type asked for) has been logged. Each write
  // makes a fresh entry, so a new value is reported afresh.
  mutable bool reported = false;
  int i = 0;
  float f = 0;
  std::string s;

  bool SameAs(const Entry& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
      case Kind::Int: return i == o.i;
      // Bitwise: a NaN written again is still "the same", -0 vs 0 is not.
      case Kind::Float: return std::memcmp(&f, &o.f, sizeof f) == 0;
      case Kind::String: return s == o.s;
      default: return true;
    }
  }
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};
using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs passive checkpoints on its own connection so that the fsyncs a checkpoint needs never
// stall a frame. The main connection has automatic checkpoints switched off.
class Checkpointer {
 public:
  explicit Checkpointer(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  void Request() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requested_ = true;
    }
    cv_.notify_one();
  }
  long completed() const { return completed_.load(); }

 private:
  void Run() {
    sqlite3* db = nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      cv_.wait(lock, [this] { return requested_ || stop_; });
      if (stop_) break;
      requested_ = false;
      lock.unlock();
      if (!db) {
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
          sqlite3_close(db);
          db = nullptr;
        } else {
          sqlite3_busy_timeout(db, kBusyTimeoutMs);
          // A connection learns that the file is in WAL mode only once it has read it; until
          // then a checkpoint does nothing.
          sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
        }
      }
      int logFrames = 0;
      if (db && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr) == SQLITE_OK) {
        completed_.fetch_add(1);
        // The log starts over only when a commit finds it fully copied; a game that commits
        // every frame may never leave that gap. Past a limit, wait for one (a commit may then
        // wait briefly on this checkpoint).
        if (logFrames > kRestartLogFrames)
          sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
      }
      lock.lock();
    }
    lock.unlock();
    if (db) sqlite3_close(db);
  }

  std::string path_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool requested_ = false;
  bool stop_ = false;
  std::atomic<long> completed_{0};
};

void ExitHandler();

class StoreImpl {
 public:
  // Keys ------------------------------------------------------------------------------
  const Entry* Find(std::string_view key) const {
    auto it = map_.find(key);
    if (it == map_.end() || it->second.kind == Kind::Deleted) return nullptr;
    return &it->second;
  }

  void Write(std::string_view key, Entry value) {
    EnsureHooks();
    auto it = map_.find(key);
    if (it == map_.end()) {
      it = map_.emplace(std::string(key), Entry{}).first;
    } else if (it->second.SameAs(value)) {
      return;  // nothing changes on disk either
    }
    bool wasDirty = it->second.dirty;
    it->second = std::move(value);
    it->second.dirty = true;
    if (!wasDirty) dirtyKeys_.push_back(it->first);
  }

  void Delete(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end() || it->second.kind == Kind::Deleted) return;
    Write(key, Entry{});
  }

  void DeleteAll() {
    EnsureHooks();
    map_.clear();
    dirtyKeys_.clear();
    clearPending_ = true;
  }

  // Commit ------------------------------------------------------------------------------
  // Writes every pending change in one transaction. On failure the changes stay pending and
  // the next commit tries again; a damaged file is set aside and the mirror rewritten.
  bool Commit() {
    if (dirtyKeys_.empty() && !clearPending_) return true;
    if (!db_) {
      MarkClean();
      return true;
    }
    int rc = WriteTransaction();
    if (rc != SQLITE_OK && IsCorruption(rc)) {
      SetAsideAndStartFresh(sqlite3_errstr(rc));
      if (!db_) return false;
      rc = WriteTransaction();
    }
    if (rc != SQLITE_OK) {
      ++stats_.failures;
      if (!failing_)
        Log::Error("Store: could not save to " + path_ + " (" + lastError_ + "); changes are kept and retried");
      failing_ = true;
      return false;
    }
    if (failing_) Log::Info("Store: saving to " + path_ + " works again");
    failing_ = false;
    MarkClean();
    ++stats_.commits;
    Written(false);
    if (++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint && checkpointer_) {
      commitsSinceCheckpoint_ = 0;
      checkpointer_->Request();
    }
    return true;
  }

  bool Save() {
    if (!Commit()) return false;
    if (!db_) return true;
    // A full checkpoint syncs the log and then the database file: durable past power loss.
    // The background checkpointer may be running one on its own connection; only one runs at a
    // time and the other is told "busy" at once, so wait for it (bounded) instead of giving up.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    for (int waited = 0; rc == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    }
    Written(true);
    if (rc == SQLITE_OK)
      ++stats_.checkpoints;
    else
      Log::Warning(std::string("Store: checkpoint on save did not complete (") + sqlite3_errmsg(db_) +
                   "); the writes are committed");
    return true;
  }

  // Open and close ------------------------------------------------------------------------
  bool Open(const std::string& dir) {
    EnsureHooks();
    if (db_) Close();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      Log::Error("Store: cannot create the data folder " + dir + " (" + ec.message() + "); keeping the store in memory");
      return false;
    }
    std::string path = (fs::path(dir) / Store::kFileName).string();
    Map loaded;
    std::string why;
    int rc = OpenFile(path, loaded, why);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
      path_ = path;
      SetAside(why);
      loaded.clear();
      rc = OpenFile(path, loaded, why);
    }
    if (rc != SQLITE_OK) {
      path_.clear();
      Log::Error("Store: cannot open " + path + " (" + why + "); keeping the store in memory");
      return false;
    }
    path_ = path;
    // What was written while the store was in memory is not dropped: it wins over the file.
    for (auto& [k, e] : map_) {
      if (e.kind == Kind::Deleted) continue;
      Entry& dst = loaded[k];
      dst = e;
      dst.dirty = true;
    }
    map_ = std::move(loaded);
    dirtyKeys_.clear();
    clearPending_ = false;
    for (auto& [k, e] : map_)
      if (e.dirty) dirtyKeys_.push_back(k);
    StartCheckpointer();
    Commit();
    return true;
  }

  // Commit, final checkpoint, close. `quiet` when the process is exiting (no logging then:
  // the log's own statics may already be gone).
  void CloseFile(bool commit, bool quiet = false) {
    if (!db_) return;
    if (commit) {
      if (quiet) {
        int rc = WriteTransaction();
        if (rc == SQLITE_OK) MarkClean();
      } else {
        Commit();
      }
    }
    StopCheckpointer();
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
      ++stats_.checkpoints;
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  void Close() {
    CloseFile(true);
    path_.clear();
    map_.clear();
    dirtyKeys_.clear();
    clearPending_ = false;
    failing_ = false;
  }

  void ExitFlush() { CloseFile(true, true); }

  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  Store::Stats stats() const {
    Store::Stats s = stats_;
    s.checkpoints += checkpointer_ ? checkpointer_->completed() : 0;
    s.checkpoints += retiredCheckpoints_;
    return s;
  }

  void EnsureHooks() {
    assert(MainThread());
    if (hooked_) return;
    hooked_ = true;
    World::Get().AddSystem(Phase::EndOfFrame, [this] { Commit(); });
    World::Get().AddResetHook([this] { Close(); });
    std::atexit(ExitHandler);
  }

 private:
  bool MainThread() {
    static const std::thread::id main = std::this_thread::get_id();
    return std::this_thread::get_id() == main;
  }

  void MarkClean() {
    for (const std::string& k : dirtyKeys_) {
      auto it = map_.find(k);
      if (it == map_.end()) continue;
      if (it->second.kind == Kind::Deleted)
        map_.erase(it);
      else
        it->second.dirty = false;
    }
    dirtyKeys_.clear();
    clearPending_ = false;
  }

  int Fail(int rc) {
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }

  int Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? rc : Fail(rc);
  }

  int WriteTransaction() {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    if (clearPending_) rc = Exec("DELETE FROM kv");
    for (size_t n = 0; rc == SQLITE_OK && n < dirtyKeys_.size(); ++n) {
      const std::string& k = dirtyKeys_[n];
      auto it = map_.find(k);
      if (it == map_.end()) continue;
      const Entry& e = it->second;
      sqlite3_stmt* st = e.kind == Kind::Deleted ? del_ : upsert_;
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
      if (e.kind != Kind::Deleted) {
        sqlite3_bind_text(st, 2, KindText(e.kind), -1, SQLITE_STATIC);
        switch (e.kind) {
          case Kind::Int: sqlite3_bind_int(st, 3, e.i); break;
          case Kind::Float: sqlite3_bind_double(st, 3, e.f); break;
          default: sqlite3_bind_text(st, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC); break;
        }
      }
      rc = sqlite3_step(st);
      rc = rc == SQLITE_DONE ? SQLITE_OK : Fail(rc);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }

  // Opens and checks the file, loading every row into `out`. Leaves db_ open on success.
  int OpenFile(const std::string& path, Map& out, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = Configure(out);
    if (rc != SQLITE_OK) {
      why = lastError_.empty() ? sqlite3_errstr(rc) : lastError_;
      lastError_.clear();
      FinalizeStatements();
      sqlite3_close(db_);
      db_ = nullptr;
    }
    return rc;
  }

  int Configure(Map& out) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // journal_mode reads the header: the first statement that fails on a file of garbage.
    int rc = Exec(kJournalMode);
    if (rc != SQLITE_OK) return rc;
    rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return rc;
    // When the log starts over, shrink the file back to this size.
    rc = Exec("PRAGMA journal_size_limit=1048576");
    if (rc != SQLITE_OK) return rc;
    rc = Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    if (rc != SQLITE_OK) return rc;
    rc = QuickCheck();
    if (rc != SQLITE_OK) return rc;
    rc = Load(out);
    if (rc != SQLITE_OK) return rc;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK)
      return Fail(sqlite3_errcode(db_));
    // Checkpoints are the helper thread's job (and Save's and Close's).
    sqlite3_wal_autocheckpoint(db_, 0);
    return SQLITE_OK;
  }

  int QuickCheck() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    std::string result;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      if (t && std::string_view(reinterpret_cast<const char*>(t)) != "ok") result += reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(rc);
    if (!result.empty()) {
      lastError_ = "integrity check: " + result.substr(0, 200);
      return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
  }

  // Every row is kept as the value it holds (whole number, number or text), whatever its type
  // column says: a hand edit that put the text '224' into an int row still reads as 224. Only
  // what cannot be kept at all is left out, with a warning naming the key.
  int Load(Map& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      std::string key(k ? k : "", sqlite3_column_bytes(st, 0));
      Entry e;
      auto leftOut = [&](const std::string& why) {
        Log::Warning("Store: \"" + key + "\" holds " + why + "; its default is used instead");
      };
      switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(st, 1);
          e.kind = Kind::Int;
          e.i = static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
          if (e.i != v) {
            Log::Warning("Store: \"" + key + "\" holds " + std::to_string(v) + ", beyond the whole-number range; " +
                         std::to_string(e.i) + " is used instead");
            e.reported = true;
          }
          break;
        }
        case SQLITE_FLOAT:
          e.kind = Kind::Float;
          e.f = static_cast<float>(sqlite3_column_double(st, 1));
          break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const void* v = sqlite3_column_type(st, 1) == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 1))
                                                                    : sqlite3_column_blob(st, 1);
          const int bytes = sqlite3_column_bytes(st, 1);
          if (bytes > Store::kMaxStringBytes) {
            leftOut("a text of " + std::to_string(bytes) + " bytes (at most " + std::to_string(Store::kMaxStringBytes) + ")");
            continue;
          }
          e.kind = Kind::String;
          e.s.assign(v ? static_cast<const char*>(v) : "", static_cast<size_t>(bytes));
          break;
        }
        default:
          leftOut("no value");
          continue;
      }
      out[std::move(key)] = std::move(e);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(rc);
    return SQLITE_OK;
  }

  void FinalizeStatements() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(del_);
    upsert_ = del_ = nullptr;
  }

  void StopCheckpointer() {
    if (!checkpointer_) return;
    retiredCheckpoints_ += checkpointer_->completed();
    checkpointer_.reset();
  }

  void StartCheckpointer() {
    if (!kCheckpointThread) return;
    try {
      checkpointer_ = std::make_unique<Checkpointer>(path_);
    } catch (const std::exception&) {
      // No helper thread: let commits checkpoint on their own rather than grow the log.
      sqlite3_wal_autocheckpoint(db_, 1000);
    }
  }

  // Renames the file (and its log and index, which belong to it) out of the way.
  void SetAside(const std::string& why, const char* next = "starting with a fresh store") {
    StopCheckpointer();
    if (db_) {
      FinalizeStatements();
      sqlite3_close(db_);
      db_ = nullptr;
    }
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path_ + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    std::string how = ec ? " could not be moved aside (" + ec.message() + ")" : " was set aside as " + aside;
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code e2;
      if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, aside + suffix, e2);
    }
    // When the rename failed the damaged file stays where it is, untouched; opening a fresh
    // one then fails too and the store stays in memory for this run.
    Log::Error("Store: " + path_ + " is damaged (" + why + ") and" + how + "; " + next);
  }

  // Mid-run damage: keep everything the mirror holds by writing it all into a fresh file.
  void SetAsideAndStartFresh(const std::string& why) {
    std::string path = path_;
    SetAside(why, "writing what the game holds to a fresh store");
    Map discard;
    std::string err;
    if (OpenFile(path, discard, err) != SQLITE_OK) {
      Log::Error("Store: cannot create a fresh " + path + " (" + err + "); keeping the store in memory");
      path_.clear();
      return;
    }
    dirtyKeys_.clear();
    for (auto& [k, e] : map_) {
      e.dirty = true;
      dirtyKeys_.push_back(k);
    }
    clearPending_ = false;
    StartCheckpointer();
  }

  Map map_;
  std::vector<std::string> dirtyKeys_;
  bool clearPending_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  std::string path_;
  std::string lastError_;
  std::unique_ptr<Checkpointer> checkpointer_;
  long commitsSinceCheckpoint_ = 0;
  long retiredCheckpoints_ = 0;
  bool failing_ = false;
  bool hooked_ = false;
  Store::Stats stats_;
};

StoreImpl& Impl() {
  static StoreImpl* s = new StoreImpl();  // lives for the process; flushed by the exit handler
  return *s;
}

void ExitHandler() { Impl().ExitFlush(); }

}  // namespace

namespace {

// How a stored value reads as the type asked for.
enum class Reading {
  Exact,       // it is that value
  Nearest,     // it is not of that type; the nearest value of the type is used
  Unreadable,  // it does not read as that type at all
};

std::string_view Trimmed(std::string_view t) {
  const size_t b = t.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  t = t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  return t;
}

// A finite decimal number ("2.5", "-3", "1e3"); not hexadecimal, not "nan" or "inf".
bool ReadNumber(std::string_view text, double& out) {
  std::string_view t = Trimmed(text);
  double v = 0;
  auto [p, ec] = engine::ParseNumber(t.data(), t.data() + t.size(), v);
  if (t.empty() || p != t.data() + t.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Well formed but beyond a double ("1e400", "1e-400"): strtod gives the nearest.
    v = std::strtod(std::string(t).c_str(), nullptr);
    if (std::isinf(v)) v = std::copysign(std::numeric_limits<double>::max(), v);
  } else if (ec != std::errc() || !std::isfinite(v)) {
    return false;
  }
  out = v;
  return true;
}

int NearestInt(double v) {
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::lround(v));
}

Reading ReadInt(const Entry& e, int& out) {
  double number = 0;
  switch (e.kind) {
    case Kind::Int:
      out = e.i;
      return Reading::Exact;
    case Kind::Float:
      if (!std::isfinite(e.f)) return Reading::Unreadable;
      number = e.f;
      break;
    case Kind::String: {
      std::string_view t = Trimmed(e.s);
      long long whole = 0;
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
      if (!t.empty() && ec == std::errc() && p == t.data() + t.size()) {
        out = NearestInt(static_cast<double>(whole));
        return out == whole ? Reading::Exact : Reading::Nearest;
      }
      if (!ReadNumber(t, number)) return Reading::Unreadable;
      break;
    }
    default:
      return Reading::Unreadable;
  }
  out = NearestInt(number);
  return out == number ? Reading::Exact : Reading::Nearest;
}

Reading ReadFloat(const Entry& e, float& out) {
  double number = 0;
  switch (e.kind) {
    case Kind::Float:
      out = e.f;
      return Reading::Exact;
    case Kind::Int:
      out = static_cast<float>(e.i);
      return Reading::Exact;
    case Kind::String:
      if (!ReadNumber(e.s, number)) return Reading::Unreadable;
      out = static_cast<float>(std::clamp<double>(number, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
      return std::fabs(number) <= std::numeric_limits<float>::max() ? Reading::Exact : Reading::Nearest;
    default:
      return Reading::Unreadable;
  }
}

std::string FloatText(float f) { return engine::ShortestText(f); }

std::string ValueText(const Entry& e) {
  switch (e.kind) {
    case Kind::Int: return std::to_string(e.i);
    case Kind::Float: return FloatText(e.f);
    case Kind::String: return "\"" + (e.s.size() > 40 ? e.s.substr(0, 40) + "..." : e.s) + "\"";
    default: return "nothing";
  }
}

// One warning per stored value: "Store: "key" holds <value>, <why>; <instead>".
void Report(std::string_view key, const Entry& e, const std::string& why, const std::string& instead) {
  if (e.reported) return;
  e.reported = true;
  Log::Warning("Store: \"" + std::string(key) + "\" holds " + ValueText(e) + ", " + why + "; " + instead);
}

void ReportReading(std::string_view key, const Entry& e, Reading r, const char* type, const std::string& used) {
  if (r == Reading::Exact) return;
  Report(key, e, r == Reading::Unreadable ? std::string("which is not ") + type : std::string("not ") + type,
         used + " is used instead");
}

}  // namespace

int Store::GetInt(std::string_view key, int def) {
  const Entry* e = Impl().Find(key);
  if (!e) return def;
  int v = def;
  const Reading r = ReadInt(*e, v);
  if (r == Reading::Unreadable) v = def;
  ReportReading(key, *e, r, "a whole number", std::to_string(v));
  return v;
}
int Store::GetInt(std::string_view key, int def, int least, int most) {
  const Entry* e = Impl().Find(key);
  if (!e) return def;
  int v = def;
  const Reading r = ReadInt(*e, v);
  std::string why;
  if (r == Reading::Unreadable) {
    v = def;
    why = "which is not a whole number";
  } else if (v < least) {
    v = least;
    why = "below its least valid value " + std::to_string(least);
  } else if (v > most) {
    v = most;
    why = "above its greatest valid value " + std::to_string(most);
  } else if (r == Reading::Nearest) {
    why = "not a whole number";
  } else {
    return v;
  }
  Report(key, *e, why, std::to_string(v) + " is stored instead");
  SetInt(key, v);
  return v;
}
void Store::SetInt(std::string_view key, int value) {
  Entry e;
  e.kind = Kind::Int;
  e.i = value;
  Impl().Write(key, std::move(e));
}
float Store::GetFloat(std::string_view key, float def) {
  const Entry* e = Impl().Find(key);
  if (!e) return def;
  float v = def;
  const Reading r = ReadFloat(*e, v);
  if (r == Reading::Unreadable) v = def;
  ReportReading(key, *e, r, "a number", FloatText(v));
  return v;
}
void Store::SetFloat(std::string_view key, float value) {
  Entry e;
  e.kind = Kind::Float;
  e.f = value;
  Impl().Write(key, std::move(e));
}
std::string Store::GetString(std::string_view key, std::string_view def) {
  const Entry* e = Impl().Find(key);
  if (!e) return std::string(def);
  switch (e->kind) {
    case Kind::String: return e->s;
    case Kind::Int: return std::to_string(e->i);
    case Kind::Float: return FloatText(e->f);
    default: return std::string(def);
  }
}
void Store::SetString(std::string_view key, std::string_view value) {
  if (value.size() > static_cast<size_t>(kMaxStringBytes)) {
    Log::Error("Store: \"" + std::string(key) + "\": a text of " + std::to_string(value.size()) +
               " bytes is too long to keep (at most " + std::to_string(kMaxStringBytes) + ")");
    return;
  }
  Entry e;
  e.kind = Kind::String;
  e.s = value;
  Impl().Write(key, std::move(e));
}
bool Store::HasKey(std::string_view key) { return Impl().Find(key) != nullptr; }
void Store::DeleteKey(std::string_view key) { Impl().Delete(key); }
void Store::DeleteAll() { Impl().DeleteAll(); }
bool Store::Save() { return Impl().Save(); }
bool Store::Open(const std::string& dir) { return Impl().Open(dir); }
void Store::Close() { Impl().Close(); }
bool Store::IsPersistent() { return Impl().persistent(); }
std::string Store::FilePath() { return Impl().persistent() ? Impl().path() : std::string(); }
Store::Stats Store::GetStats() { return Impl().stats(); }

std::string Store::DefaultDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "smackaroo").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "smackaroo").string();
  return "smackaroo-data";
}

}  // namespace engine

/*
 * Buffers journal rows in a mutex-guarded pending list and moves them in batches, at each commit,
 * to an SQLite table or, while no file is open, to an in-memory deque. Ids are given at recording
 * time, so a batch is already in order when it is written. A batch that fails to write returns to
 * the front of the pending list, and a damaged file is renamed and replaced before one more
 * attempt. keptBytes_ follows the payload of the stored rows and decides when the oldest are
 * dropped. Opening a file carries earlier rows into it under new ids that follow the file's last.
 */
#include "sdk/Journal.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// Matches without recursion by remembering the latest star and the text position its run ends at.
// On a mismatch the star takes in one more character and matching resumes just after it. For "*ab"
// on "aab", the star first takes nothing, 'b' fails against the second 'a', the star then takes
// the first 'a', and "ab" matches the rest.
bool GlobMatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool FieldMatches(const std::string& pattern, const std::string& value) {
  return pattern.empty() || GlobMatch(pattern, value);
}

// Configure turns on extended result codes, which carry detail above the low byte, so the primary
// code has to be masked out first. For example, 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A NULL column gives an empty string. The byte count is passed along so that text with an
// embedded zero byte is not cut short.
std::string ColumnText(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
}

// Filtering is done here and not in SQL, so rows from a file follow the same wildcard rules as
// rows in memory. If stepping fails midway, out keeps the rows read so far and the error code is
// returned.
int ReadRows(sqlite3* db, const Journal::Filter& filter, std::vector<Journal::Row>& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT id, frame, time, service, call, name, args FROM journal ORDER BY id", -1,
                              &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Journal::Row r;
    r.id = sqlite3_column_int64(st, 0);
    r.frame = sqlite3_column_int64(st, 1);
    r.time = sqlite3_column_double(st, 2);
    r.service = ColumnText(st, 3);
    r.call = ColumnText(st, 4);
    r.name = ColumnText(st, 5);
    r.args = ColumnText(st, 6);
    if (filter.Matches(r)) out.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

class JournalImpl {
 public:
  void Record(Journal::Row row) {
    // Hooking registers with the World, so it is left to the main thread. A row from another
    // thread just waits in pending_ until a commit runs.
    if (std::this_thread::get_id() == mainThread_) Hook();
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbering and appending under one lock keeps pending_ sorted by id even when several threads
    // record at once.
    row.id = ++lastId_;
    pending_.push_back(std::move(row));
    pendingBytes_ += Journal::RowBytes(pending_.back());
  }

  // Stored rows come first and pending ones after, which gives id order without forcing a commit.
  // If the file cannot be read, the error is logged and the pending matches are still returned.
  std::vector<Journal::Row> Query(const Journal::Filter& f) {
    std::vector<Journal::Row> out;
    if (db_) {
      if (ReadRows(db_, f, out) != SQLITE_OK)
        engine::Log::Error(std::string("Journal: cannot read ") + path_ + " (" + sqlite3_errmsg(db_) + ")");
    } else {
      for (const Journal::Row& r : memory_)
        if (f.Matches(r)) out.push_back(r);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Journal::Row& r : pending_)
      if (f.Matches(r)) out.push_back(r);
    return out;
  }

  bool Commit() {
    std::vector<Journal::Row> rows;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty()) return true;
      // Taking the whole batch by swap keeps the lock short, so other threads can go on recording
      // while the disk is busy.
      rows.swap(pending_);
      pendingBytes_ = 0;
    }
    if (!db_) {
      for (Journal::Row& r : rows) {
        keptBytes_ += Journal::RowBytes(r);
        memory_.push_back(std::move(r));
      }
      // Drop down to nine tenths of the bound so that the next rows do not drop again at once.
      if (keptBytes_ > maxBytes_)
        while (!memory_.empty() && keptBytes_ > maxBytes_ - maxBytes_ / 10) {
          keptBytes_ -= Journal::RowBytes(memory_.front());
          memory_.pop_front();
          ++dropped_;
        }
      return true;
    }
    int rc = WriteTransaction(rows);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
      SetAside(sqlite3_errstr(rc));
      // OpenFile reloads keptBytes_ and fileLastId_ from the fresh file, so the retry counts from
      // that file and not from the damaged one. The rows keep the ids they already have.
      if (OpenFile(path_) == SQLITE_OK) rc = WriteTransaction(rows);
    }
    if (rc != SQLITE_OK) {
      // Keep the rows for the next try, ahead of what came since.
      std::lock_guard<std::mutex> lock(mutex_);
      for (const Journal::Row& r : pending_) rows.push_back(r);
      pending_.swap(rows);
      pendingBytes_ = 0;
      for (const Journal::Row& r : pending_) pendingBytes_ += Journal::RowBytes(r);
      // One error is logged for a run of failed commits, not one per frame; the next successful
      // file write clears failing_ and arms the message again.
      if (!failing_)
        engine::Log::Error("Journal: could not write to " + path_ + " (" + lastError_ + "); rows are kept and retried");
      failing_ = true;
      return false;
    }
    failing_ = false;
    return true;
  }

  bool Open(const std::string& dir) {
    Hook();
    // With no file open, this moves the pending rows into memory_, so that earlier holds them
    // ahead of anything another thread records while the file is being opened.
    Commit();
    CloseFile();
    // What was journaled in memory before the file was opened goes into it, in order.
    std::vector<Journal::Row> earlier(memory_.begin(), memory_.end());
    const int64_t earlierBytes = keptBytes_;
    memory_.clear();
    keptBytes_ = 0;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string path = (fs::path(dir) / Journal::kFileName).string();
    path_ = path;
    int rc = ec ? SQLITE_CANTOPEN : OpenFile(path);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
      SetAside(lastError_);
      rc = OpenFile(path);
    }
    if (rc != SQLITE_OK) {
      engine::Log::Error("Journal: cannot open " + path + " (" + (ec ? ec.message() : lastError_) +
                         "); keeping the journal in memory");
      path_.clear();
      memory_.assign(earlier.begin(), earlier.end());
      keptBytes_ = earlierBytes;
      return false;
    }
    {
      // Rows not in the file yet follow the file's own, numbered on from its last.
      std::lock_guard<std::mutex> lock(mutex_);
      earlier.insert(earlier.end(), pending_.begin(), pending_.end());
      pending_.swap(earlier);
      // Volatile rows were numbered from 1 and could collide with ids in the file, so all waiting
      // rows are renumbered. If the file ends at 120, three waiting rows become 121, 122 and 123.
      // The lock is held throughout because Record draws from the same counter.
      lastId_ = fileLastId_;
      pendingBytes_ = 0;
      for (Journal::Row& r : pending_) {
        r.id = ++lastId_;
        pendingBytes_ += Journal::RowBytes(r);
      }
    }
    return Commit();
  }

  void Close() {
    Commit();
    CloseFile();
    path_.clear();
    memory_.clear();
    keptBytes_ = 0;
  }

  // Unlike Close, this throws pending rows away instead of committing them, and it also restarts
  // the ids, the dropped count and the size bound.
  void Reset() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      pendingBytes_ = 0;
    }
    CloseFile();
    path_.clear();
    memory_.clear();
    keptBytes_ = 0;
    lastId_ = fileLastId_ = 0;
    dropped_ = 0;
    maxBytes_ = Journal::kDefaultMaxBytes;
  }

  // Registers the end-of-frame commit and the reset hook once. The flag is set before the World is
  // called, so a nested call returns at once. Capturing this is sound because Impl never deletes
  // the object.
  void Hook() {
    if (hooked_) return;
    hooked_ = true;
    engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [this] { Commit(); });
    engine::World::Get().AddResetHook([this] { Reset(); });
  }

  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  void SetMaxBytes(int64_t b) { maxBytes_ = std::max(b, Journal::kMinMaxBytes); }
  int64_t maxBytes() const { return maxBytes_; }
  int64_t payload() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keptBytes_ + pendingBytes_;
  }
  int64_t dropped() const { return dropped_; }

 private:
  int Fail(int rc) {
    // The message is copied right away because later calls on the connection, such as a rollback
    // or a close, replace it or take it away.
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }
  int Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? rc : Fail(rc);
  }

  int OpenFile(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = Configure();
    if (rc != SQLITE_OK) {
      if (lastError_.empty()) lastError_ = sqlite3_errstr(rc);
      // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
      // Closing also resets db_ to null, which is how the other methods tell that the journal is
      // in memory.
      CloseFile();
    }
    return rc;
  }

  int Configure() {
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 1);
    int rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA journal_size_limit=1048576");
    if (rc == SQLITE_OK)
      rc = Exec(
          "CREATE TABLE IF NOT EXISTS journal (id INTEGER PRIMARY KEY AUTOINCREMENT, frame INTEGER NOT NULL, "
          "time REAL NOT NULL, service TEXT NOT NULL, call TEXT NOT NULL, name TEXT NOT NULL, args TEXT NOT NULL, "
          "bytes INTEGER NOT NULL)");
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* st = nullptr;
    // The stored bytes column lets the payload be summed without measuring every text again.
    // COALESCE turns the NULL sum of an empty table into 0.
    rc = sqlite3_prepare_v2(db_, "SELECT COALESCE(SUM(bytes), 0) FROM journal", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    rc = sqlite3_step(st);
    keptBytes_ = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return Fail(rc);
    // The highest id ever given, dropped rows included, so ids never repeat.
    rc = sqlite3_prepare_v2(db_, "SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'journal'), 0), "
                                 "COALESCE((SELECT MAX(id) FROM journal), 0))", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    rc = sqlite3_step(st);
    fileLastId_ = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return Fail(rc);
    // The placeholders are numbered, so id is bound as parameter 8 although it is the first
    // column. Insert relies on this numbering.
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO journal (id, frame, time, service, call, name, args, bytes) "
                            "VALUES (?8, ?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                            -1, &insert_, nullptr);
    return rc == SQLITE_OK ? rc : Fail(rc);
  }

  // SQLITE_STATIC makes SQLite use the row's own text buffers without copying them, so the row
  // must stay unchanged until the step is done. Clearing the bindings afterwards leaves no
  // pointers to it in the reused statement.
  int Insert(const Journal::Row& r) {
    sqlite3_reset(insert_);
    sqlite3_bind_int64(insert_, 1, r.frame);
    sqlite3_bind_double(insert_, 2, r.time);
    sqlite3_bind_text(insert_, 3, r.service.data(), static_cast<int>(r.service.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 4, r.call.data(), static_cast<int>(r.call.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 5, r.name.data(), static_cast<int>(r.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 6, r.args.data(), static_cast<int>(r.args.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 7, Journal::RowBytes(r));
    sqlite3_bind_int64(insert_, 8, r.id);
    int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    return rc == SQLITE_DONE ? SQLITE_OK : Fail(rc);
  }

  // Drops the oldest rows until the payload is at nine tenths of the bound.
  int Trim(int64_t& kept, int64_t& dropped) {
    // Works on the caller's running totals, which become real after the commit. With a bound of
    // 4096 the target is 4096 - 409 = 3687; at 4200 bytes in rows of 100, six rows go and 3600
    // bytes remain.
    if (kept <= maxBytes_) return SQLITE_OK;
    const int64_t target = maxBytes_ - maxBytes_ / 10;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT id, bytes FROM journal ORDER BY id", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    int64_t cut = 0;
    while (kept > target && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      cut = sqlite3_column_int64(st, 0);
      kept -= sqlite3_column_int64(st, 1);
      ++dropped;
    }
    sqlite3_finalize(st);
    // When the loop stops at the target, rc still holds SQLITE_ROW from the last step; SQLITE_DONE
    // means the table ran out first. Both are normal endings, and cut is the id of the newest row
    // to delete.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
    std::string sql = "DELETE FROM journal WHERE id <= " + std::to_string(cut);
    return Exec(sql.c_str());
  }

  // Inserts and trimming share one transaction, so a failure undoes both. The totals are kept in
  // locals and copied to the members after COMMIT, which leaves the counters true to the file when
  // anything fails. BEGIN IMMEDIATE takes the write lock up front, before any row is inserted.
  int WriteTransaction(const std::vector<Journal::Row>& rows) {
    int64_t kept = keptBytes_, dropped = 0;
    int rc = Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
      rc = Insert(rows[i]);
      kept += Journal::RowBytes(rows[i]);
    }
    if (rc == SQLITE_OK) rc = Trim(kept, dropped);
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
      // Some errors make SQLite roll back by itself, so the transaction is checked first. The
      // direct sqlite3_exec call, unlike Exec, leaves the original error in lastError_.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
    keptBytes_ = kept;
    dropped_ += dropped;
    if (!rows.empty()) fileLastId_ = rows.back().id;
    return SQLITE_OK;
  }

  // The prepared insert has to be finalized first, because sqlite3_close refuses a connection with
  // live statements. The truncating checkpoint moves the write-ahead log into the main file and
  // empties the log.
  void CloseFile() {
    if (!db_) return;
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

  void SetAside(const std::string& why) {
    CloseFile();
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path_ + ".corrupt-" + stamp;
    std::error_code ec;
    fs::rename(path_, aside, ec);
    // The side files move with the database: a leftover write-ahead log must not be picked up by
    // the fresh file created under the same name.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code e2;
      if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, aside + suffix, e2);
    }
    engine::Log::Error("Journal: " + path_ + " is damaged (" + why + ") and " +
                       (ec ? "could not be moved aside (" + ec.message() + ")" : "was set aside as " + aside) +
                       "; starting a fresh journal");
    lastError_.clear();
  }

  // Taken when the object is built, so the thread that first reaches Impl counts as the main
  // thread.
  const std::thread::id mainThread_ = std::this_thread::get_id();
  std::mutex mutex_;  // guards pending_ and pendingBytes_
  std::vector<Journal::Row> pending_;
  int64_t pendingBytes_ = 0;
  std::deque<Journal::Row> memory_;  // the rows of a volatile journal
  int64_t keptBytes_ = 0;            // payload of the written (or volatile) rows
  int64_t lastId_ = 0;      // the last id given (guarded by mutex_)
  int64_t fileLastId_ = 0;  // the last id in the file
  int64_t dropped_ = 0;
  int64_t maxBytes_ = Journal::kDefaultMaxBytes;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string path_, lastError_;
  bool failing_ = false;
  bool hooked_ = false;
};

JournalImpl& Impl() {
  static JournalImpl* impl = new JournalImpl();  // lives for the process
  return *impl;
}

}  // namespace

bool Journal::Filter::Matches(const Row& r) const {
  return FieldMatches(service, r.service) && FieldMatches(call, r.call) && FieldMatches(name, r.name);
}

void Journal::Record(std::string_view service, std::string_view call, std::string_view name,
                     const nlohmann::json& args) {
  Row r;
  r.frame = engine::Time::frameCount;
  r.time = engine::Time::realtimeSinceStartup;
  r.service = service;
  r.call = call;
  r.name = name;
  // Null arguments are stored as an empty object, so the column always holds JSON text. The
  // replace handler substitutes invalid UTF-8, where the default one would throw out of Record.
  r.args = args.is_null() ? "{}" : args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Impl().Record(std::move(r));
}

std::vector<Journal::Row> Journal::Query(const Filter& filter) { return Impl().Query(filter); }
bool Journal::Commit() { return Impl().Commit(); }
bool Journal::Open(const std::string& dir) { return Impl().Open(dir); }
void Journal::Close() { Impl().Close(); }
bool Journal::IsPersistent() { return Impl().persistent(); }
std::string Journal::FilePath() { return Impl().persistent() ? Impl().path() : std::string(); }
void Journal::SetMaxBytes(int64_t bytes) {
  // Hooking here makes sure that a World reset restores the default bound even if nothing has been
  // recorded yet.
  Impl().Hook();
  Impl().SetMaxBytes(bytes);
}
int64_t Journal::MaxBytes() { return Impl().maxBytes(); }
int64_t Journal::PayloadBytes() { return Impl().payload(); }
int64_t Journal::DroppedRows() { return Impl().dropped(); }
// Measures text in bytes. "Firebase", "LogEvent", an empty name and "{}" come to 48 + 8 + 8 + 0 +
// 2 = 66. The same figure is stored in the bytes column, so the sum made on opening agrees with
// the running count.
int64_t Journal::RowBytes(const Row& r) {
  return kRowOverhead + static_cast<int64_t>(r.service.size() + r.call.size() + r.name.size() + r.args.size());
}

// Uses a connection of its own and leaves the live journal's state alone, so rows still pending in
// a running game do not appear. Matches are appended to out, and some may already be there when a
// later read error returns false.
bool Journal::ReadFile(const std::string& dir, const Filter& filter, std::vector<Row>& out, std::string& error) {
  std::string path = (fs::path(dir) / kFileName).string();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    error = "no journal at " + path + " (the game writes one there when it runs with --data-dir " + dir + ")";
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    rc = ReadRows(db, filter, out);
  }
  // The message has to be built before the close, since it belongs to the connection. If no handle
  // was created, the text comes from the result code instead.
  if (rc != SQLITE_OK) error = "cannot read " + path + " (" + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

#pragma once
// The event journal of the stand-in services: every call the game makes on an outside service
// (analytics, remote configuration, attribution, the publisher's library) is one row, in call
// order, that a person reads with `smackaroo --journal` and tests query.
//
// A row: service ("Firebase", "GameAnalytics", ...), call ("LogEvent", ...), name (the event or
// key the call is about; may be empty), args (a JSON object with the call's arguments), and
// the frame and real time at which it was made.
//
// Where it lives: Open(dir) keeps it in <dir>/journal.db, beside the store's file. Rows made
// during a frame are written in one transaction at the end of that frame (the same moment the
// store commits), so a killed process keeps every row of the frames that finished; rows of the
// frame that was running when it died may be lost. Until Open (and after Close or
// World::Reset) the journal is a volatile one in memory, which is what tests get.
//
// Bound: the rows' payload (the bytes of their texts plus a fixed overhead each) is kept at or
// below MaxBytes(): when a commit goes over it, the oldest rows are dropped until a tenth of the
// bound is free again. Freed pages are reused, so the file stays near the bound.
//
// Record() may be called from any thread (ad-revenue reports arrive on native threads); the
// rest is main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class Journal {
 public:
  struct Row {
    int64_t id = 0;  // given when recorded, rising with every row, never reused
    int64_t frame = 0;
    double time = 0;  // real seconds since start-up
    std::string service, call, name;
    std::string args;  // JSON object text
  };
  // Empty fields match everything; otherwise exact text, or a glob with * and ? wildcards.
  struct Filter {
    std::string service, call, name;
    bool Matches(const Row& r) const;
  };

  static void Record(std::string_view service, std::string_view call, std::string_view name,
                     const nlohmann::json& args = nlohmann::json::object());

  // Every row, written or pending, that matches, oldest first.
  static std::vector<Row> Query(const Filter& filter = {});
  // Writes pending rows now (the end of each frame does it too).
  static bool Commit();

  // Opens <dir>/journal.db (creating it); pending and volatile rows go into it. A damaged file
  // is set aside as journal.db.corrupt-<time> with an error logged and a fresh one is used.
  // False, with an error logged, when no file can be used: the journal stays in memory.
  static bool Open(const std::string& dir);
  static void Close();
  static bool IsPersistent();
  static std::string FilePath();
  static constexpr const char* kFileName = "journal.db";

  // Reads the journal file in `dir` without opening it for writing (the game may be running).
  // False with `error` set when there is no readable journal there.
  static bool ReadFile(const std::string& dir, const Filter& filter, std::vector<Row>& out, std::string& error);

  static constexpr int64_t kDefaultMaxBytes = 4 * 1024 * 1024;
  static constexpr int64_t kMinMaxBytes = 4 * 1024;
  static constexpr int64_t kRowOverhead = 48;
  // Clamped to at least kMinMaxBytes. Applies from the next commit.
  static void SetMaxBytes(int64_t bytes);
  static int64_t MaxBytes();
  // Payload of the rows kept (written and pending), as counted against the bound.
  static int64_t PayloadBytes();
  static int64_t RowBytes(const Row& r);
  // Rows dropped for the bound since Open (or start-up).
  static int64_t DroppedRows();
};

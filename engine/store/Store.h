#pragma once
// The persistent key/value store: ints, floats and strings by key, kept across launches.
//
// Reads come from an in-memory mirror, so a write is visible to the very next read. Writes
// become durable at the end of the frame that made them: the store commits one transaction
// per frame in Phase::EndOfFrame, and also on Save() and Close(). A process that is killed
// (SIGKILL, a crash, the phone reclaiming it) loses no write of a frame that finished; writes
// of the frame that was running when it died may be lost.
//
// Backing: one SQLite file, <dir>/store.db, in WAL mode with synchronous=NORMAL. A commit is
// then an append to the log handed to the OS, without waiting for the disk: safe against a
// killed process, cheap enough to do every frame. Power loss can drop the last commits (never
// corrupt the file); Save() also checkpoints the log, which syncs it to disk, so call it after
// writes that must survive power loss as well. Checkpoints otherwise run on a helper thread
// every few dozen commits and on Close(), never inside a frame.
//
// In the browser the file lives in the page's memory file system, in a folder the page keeps in
// IndexedDB: there the store uses a rollback journal (the file alone is always whole between two
// frames) and no helper thread, and tells the page after each commit and Save() so that it
// writes the folder out (at once after Save(), else within seconds; see docs/web.md).
//
// Where it lives: nothing is on disk until the program calls Open(). Until then (and after
// Close() or World::Reset()) the store is a volatile one in memory, which is what tests get.
// The game opens DefaultDirectory() ($XDG_DATA_HOME/smackaroo or ~/.local/share/smackaroo)
// or the folder given on its command line.
//
// A damaged file is never deleted: it is renamed to store.db.corrupt-<timestamp> (its log
// along with it), an error is logged and a fresh file is used. Keys may hold any characters.
//
// Values are kept as what they hold, whatever type wrote them: reading a key as another type
// gives the value when it reads as that type (a text " 224 " or "2.24e2" is the whole number
// 224 and the number 224; a whole number 7 is the text "7"). A value that reads only roughly
// (2.5 as a whole number: 3; a number beyond the int range: the nearest int) or not at all (the
// text "abc" or "0x10" as a number: the default) is reported once with its key in a warning.
// Rows changed by hand in the file are read the same way, by the value they hold.
//
// Main thread only (the helper thread never touches the mirror).
#include <string>
#include <string_view>

namespace engine {

class Store {
 public:
  // Keys -----------------------------------------------------------------------------
  static int GetInt(std::string_view key, int defaultValue = 0);
  // The same, for a value that is valid only from `least` to `most` (`defaultValue` among
  // them): a stored value outside that range, or one that does not read as a whole number, is
  // reported once with its key and replaced in the store by the nearest valid value (the
  // default when it does not read at all). A missing key gives the default and writes nothing.
  static int GetInt(std::string_view key, int defaultValue, int least, int most);
  // A count: a whole number from 0 up (GetInt with that range, default 0).
  static int GetCount(std::string_view key) { return GetInt(key, 0, 0, kMaxInt); }
  static constexpr int kMaxInt = 2147483647;
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // Texts longer than kMaxStringBytes are refused (logged, not written); a stored one that long
  // reads as the default.
  static void SetString(std::string_view key, std::string_view value);
  static constexpr int kMaxStringBytes = 1 << 20;
  // True when the key holds a value of any type.
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Commits what is pending now and checkpoints the log (durable even against power loss).
  // Returns false, with an error logged, when the file could not be written; the writes stay
  // pending and are retried at the next commit.
  static bool Save();

  // Location -------------------------------------------------------------------------
  // Opens (creating the folder and file if needed) <dir>/store.db and loads it. Whatever the
  // volatile store held before is written into it (keys already in the file are overwritten).
  // A store already open is closed first. On a damaged file: set aside, error logged, fresh
  // file, returns true. Returns false, with an error logged, when no file can be used at all
  // (folder not writable, ...); the store then stays volatile and the game goes on.
  static bool Open(const std::string& dir);
  // Commits, checkpoints and closes the file; the store becomes an empty volatile one.
  static void Close();
  static bool IsPersistent();
  // Full path of the open file, empty while volatile.
  static std::string FilePath();
  // $XDG_DATA_HOME/smackaroo, else $HOME/.local/share/smackaroo, else ./smackaroo-data.
  static std::string DefaultDirectory();
  static constexpr const char* kFileName = "store.db";

  // Counters for tests and diagnostics.
  struct Stats {
    long commits = 0;      // transactions committed
    long checkpoints = 0;  // log checkpoints completed
    long failures = 0;     // failed commits
  };
  static Stats GetStats();
};

}  // namespace engine

#pragma once
// Engine log: debug, info, warning and error lines with an optional context object. Debug
// lines (what happens every time, e.g. each vibration pulse) print only with the print level
// lowered to Debug.
// Callable from any thread. Tests read what was logged through a LogCapture.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty for none
};

class Log {
 public:
  static void Debug(const std::string& msg, const Object* context = nullptr);
  static void Info(const std::string& msg, const Object* context = nullptr);
  static void Warning(const std::string& msg, const Object* context = nullptr);
  static void Error(const std::string& msg, const Object* context = nullptr);
  static void Write(LogLevel level, const std::string& msg, const Object* context = nullptr);

  // Lines below this level are not printed (they still reach captures).
  static void SetPrintLevel(LogLevel level);
  static LogLevel PrintLevel();
  static bool ParseLevel(const std::string& text, LogLevel& out);
  // Whether a line at `level` would go anywhere (printed, or a capture is listening): lines
  // built on every event can skip their formatting when not.
  static bool Wants(LogLevel level);
};

// Collects every line logged while it lives (all threads). Nested captures each see every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // Number of lines at `level` whose message contains `text`.
  int Count(LogLevel level, const std::string& text) const;
  bool Contains(const std::string& text) const;
  void Clear();

 private:
  friend class Log;
  void Add(const LogEntry& e);
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine

/*
 * Sends log lines to stderr and to the live LogCapture objects. Write drops a line that nobody
 * wants, builds the entry, then under one shared mutex hands it to the captures and prints it if
 * its level reaches the print level. Captures join and leave the shared list in their constructor
 * and destructor, and guard their own entries with a second mutex, which Write locks after the
 * shared one.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/core/Object.h"

namespace engine {

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> c;
  return c;
}
std::atomic<int> g_printLevel{static_cast<int>(LogLevel::Info)};
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "off";
  }
}
}  // namespace

void Log::Debug(const std::string& msg, const Object* context) { Write(LogLevel::Debug, msg, context); }
void Log::Info(const std::string& msg, const Object* context) { Write(LogLevel::Info, msg, context); }
void Log::Warning(const std::string& msg, const Object* context) { Write(LogLevel::Warning, msg, context); }
void Log::Error(const std::string& msg, const Object* context) { Write(LogLevel::Error, msg, context); }

bool Log::Wants(LogLevel level) {
  // The print level is atomic, so this answer needs no lock. With Warning (1) set, an Error (2)
  // line returns here and an Info (0) line goes on to look for captures.
  if (static_cast<int>(level) >= g_printLevel.load()) return true;
  std::lock_guard<std::mutex> lock(SinkMutex());
  return !Captures().empty();
}

void Log::Write(LogLevel level, const std::string& msg, const Object* context) {
  if (!Wants(level)) return;
  // Built before locking, because name() is a virtual call and the mutex is not recursive: a
  // name() that logged would deadlock under it.
  LogEntry e{level, msg, context ? context->name() : std::string()};
  std::lock_guard<std::mutex> lock(SinkMutex());
  for (LogCapture* c : Captures()) c->Add(e);
  if (static_cast<int>(level) >= g_printLevel.load()) {
    if (e.context.empty())
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), msg.c_str(), e.context.c_str());
  }
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = static_cast<int>(level); }
LogLevel Log::PrintLevel() { return static_cast<LogLevel>(g_printLevel.load()); }

// Matches exact lower-case names; on unknown text it returns false and leaves `out` as it was.
bool Log::ParseLevel(const std::string& text, LogLevel& out) {
  if (text == "debug") out = LogLevel::Debug;
  else if (text == "info") out = LogLevel::Info;
  else if (text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else if (text == "off") out = LogLevel::Off;
  else return false;
  return true;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a Write that is handing out a line, so the capture is not destroyed while Add runs
  // on it from there.
  std::lock_guard<std::mutex> lock(SinkMutex());
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(const LogEntry& e) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(e);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_;
}

int LogCapture::Count(LogLevel level, const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace engine

// The store's value reading: the input becomes the rows of a store file ("key<TAB>type<TAB>value"
// per line; a value is bound as a whole number, a real, a blob or a text by its prefix "i:",
// "r:", "b:" or none), which the store then opens and reads back as every type.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  // In memory where the system offers it: every input writes and opens a whole store file.
  static const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static const fs::path dir = base / ("smk-fuzz-store-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  if (sqlite3_open((dir / engine::Store::kFileName).string().c_str(), &db) != SQLITE_OK) return 0;
  sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES (?, ?, ?)", -1, &st, nullptr);
  std::vector<std::string> keys;
  std::istringstream lines(fuzz::Text(data, size));
  std::string line;
  while (std::getline(lines, line) && keys.size() < 64) {
    size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    std::string key = line.substr(0, t1), type = line.substr(t1 + 1, t2 - t1 - 1), value = line.substr(t2 + 1);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
    if (value.rfind("i:", 0) == 0) sqlite3_bind_int64(st, 3, std::strtoll(value.c_str() + 2, nullptr, 10));
    else if (value.rfind("r:", 0) == 0) sqlite3_bind_double(st, 3, std::strtod(value.c_str() + 2, nullptr));
    else if (value.rfind("b:", 0) == 0) sqlite3_bind_blob(st, 3, value.data() + 2, static_cast<int>(value.size() - 2), SQLITE_TRANSIENT);
    else sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
    keys.push_back(key);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);

  engine::Store::Open(dir.string());
  for (const std::string& k : keys) {
    (void)engine::Store::GetInt(k, 0);
    (void)engine::Store::GetFloat(k, 0);
    (void)engine::Store::GetString(k, "");
  }
  engine::Store::Close();
  return 0;
}

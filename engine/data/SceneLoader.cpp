/*
 * Parses scene files into document tables and makes the scene built from one the world's active
 * scene. A request is first resolved to a name and build index, then served at once, at the next
 * SceneActivation phase, or as an operation that advances one stage per phase. The last two wait
 * in SceneLoaderState, whose Step runs as a world system and handles the deferred swap before the
 * operations. Parsing comes before swapping on each route, so a broken file leaves the current
 * scene in place.
 */
#include "engine/data/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"

namespace engine {

namespace fs = std::filesystem;

// Holds at most one deferred swap, but any number of asynchronous operations in the order they
// were started.
struct SceneLoaderState {
  fs::path scenesDir;
  bool dirSet = false;
  // A deferred swap waiting for the SceneActivation phase.
  std::shared_ptr<const DocumentTable> pending;
  std::string pendingName;
  int pendingIndex = -1;
  std::vector<std::shared_ptr<SceneLoadOperation>> ops;
  bool hooked = false;

  static SceneLoaderState& Get();
  void Hook();
  void Step();
  static void Swap(const DocumentTable& table, const std::string& name, int index);
  static void AsyncStep(SceneLoadOperation& op, bool mayActivate);
  static std::shared_ptr<SceneLoadOperation> MakeOp(const std::string& name, int index) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = name;
    op->buildIndex_ = index;
    return op;
  }
};

SceneLoaderState& SceneLoaderState::Get() {
  static SceneLoaderState* s = new SceneLoaderState();
  s->Hook();
  return *s;
}

// Get calls this on every access; the flag keeps Step from being registered more than once. A
// world reset drops waiting loads but keeps the scenes folder.
void SceneLoaderState::Hook() {
  if (hooked) return;
  hooked = true;
  World::Get().AddSystem(Phase::SceneActivation, [] { Get().Step(); });
  World::Get().AddResetHook([] {
    auto& s = Get();
    s.pending.reset();
    s.ops.clear();
  });
}

namespace {

fs::path SceneFile(const std::string& name) { return SceneLoader::ScenesDir() / (name + ".scene.json"); }

// Build index and name for a request; false (and a log line) when it cannot be served.
bool Resolve(int index, const std::string* name, std::string& outName, int& outIndex) {
  EnsureProjectSettings();
  const auto& list = ProjectSettings::Get().scenes;
  // A null name means the request is by build index.
  if (!name) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
      Log::Error("Scene load: build index " + std::to_string(index) + " is not in the scene list (" +
                 std::to_string(list.size()) + " scenes)");
      return false;
    }
    outName = list[index];
    outIndex = index;
    return true;
  }
  outName = *name;
  outIndex = ProjectSettings::Get().SceneIndex(*name);
  std::error_code ec;
  // A scene outside the list can still be loaded by name if its file exists; its index is then
  // negative. For a listed name the file is not checked here, and a missing one surfaces when it
  // is parsed.
  if (outIndex < 0 && !fs::is_regular_file(SceneFile(*name), ec)) {
    Log::Error("Scene load: no scene named \"" + *name + "\" in the scene list or under " +
               SceneLoader::ScenesDir().string());
    return false;
  }
  return true;
}

std::shared_ptr<const DocumentTable> Parse(const std::string& name) {
  DocumentError err;
  auto table = ParseDocumentFile(SceneFile(name), &err);
  if (!table) Log::Error("Scene load: " + err.ToString());
  return table;
}

}  // namespace

// The new scene is filled before it is handed over, so the old one stays active while objects are
// created. The world takes ownership.
void SceneLoaderState::Swap(const DocumentTable& table, const std::string& name, int index) {
  auto scene = std::make_unique<Scene>(name, index, false);
  table.Instantiate(scene.get());
  World::Get().SetActiveScene(std::move(scene));
}

// Advances one operation by at most one stage: 0 to 1 only reports progress, 1 to 2 parses, 2 to 3
// swaps. An operation that nothing holds back therefore swaps on its third Step.
void SceneLoaderState::AsyncStep(SceneLoadOperation& op, bool mayActivate) {
  switch (op.stage_) {
    case 0:  // give the caller a frame at progress 0, as loads that start at once do not
      op.stage_ = 1;
      op.progress_ = 0.1f;
      return;
    case 1: {
      DocumentError err;
      auto table = ParseDocumentFile(SceneFile(op.sceneName_), &err);
      if (!table) {
        // A failed load is also done, so it leaves the queue and does not block the loads behind
        // it.
        op.failed_ = true;
        op.done_ = true;
        op.error_ = err.ToString();
        op.stage_ = 3;
        Log::Error("Scene load: " + op.error_);
        return;
      }
      op.table_ = table;
      op.progress_ = 0.9f;
      op.stage_ = 2;
      return;
    }
    case 2:
      // Waits at progress 0.9 until the caller allows activation and no earlier operation is
      // unfinished.
      if (!op.allow_ || !mayActivate) return;
      {
        // The local pointer keeps the table alive through Swap after the operation gives up its
        // share. done_ is set only once the new scene is in place.
        auto table = std::static_pointer_cast<const DocumentTable>(op.table_);
        op.table_.reset();
        op.stage_ = 3;
        Swap(*table, op.sceneName_, op.buildIndex_);
        op.progress_ = 1;
        op.done_ = true;
      }
      return;
    default: return;
  }
}

void SceneLoaderState::Step() {
  if (pending) {
    // The slot is emptied before Swap, so a LoadScene made while the swap runs is kept for the
    // next Step instead of being cleared.
    auto table = std::move(pending);
    pending.reset();
    Swap(*table, pendingName, pendingIndex);
  }
  if (ops.empty()) return;
  // Loads finish in the order they were started; one held at 0.9 holds the ones after it.
  auto current = ops;
  bool mayActivate = true;
  // Walks a copy, because a load started during a swap appends to ops and could invalidate the
  // iteration. Such a load gets its first stage on the next Step. With A held at 0.9, B behind it
  // still parses but waits there too.
  for (auto& op : current) {
    AsyncStep(*op, mayActivate);
    if (!op->done_) mayActivate = false;
  }
  // Only the queue's share is dropped; a caller holding the operation can still read its result.
  std::erase_if(ops, [](const std::shared_ptr<SceneLoadOperation>& o) { return o->done_; });
}

// ------------------------------------------------------------------ public

void SceneLoader::SetScenesDir(const fs::path& dir) {
  auto& s = SceneLoaderState::Get();
  s.scenesDir = dir;
  s.dirSet = true;
}

fs::path SceneLoader::ScenesDir() {
  auto& s = SceneLoaderState::Get();
  if (s.dirSet) return s.scenesDir;
  // Worked out on each call, so it follows Resources::SetRoot: "assets/Resources" gives
  // "assets/Scenes".
  return Resources::Root().parent_path() / "Scenes";
}

int SceneLoader::SceneCount() {
  EnsureProjectSettings();
  return static_cast<int>(ProjectSettings::Get().scenes.size());
}

std::string SceneLoader::SceneNameAt(int i) {
  EnsureProjectSettings();
  const auto& list = ProjectSettings::Get().scenes;
  // An index out of range gives an empty string, not an error.
  return (i >= 0 && i < static_cast<int>(list.size())) ? list[i] : std::string();
}

// Parses right away and defers only the swap, so the caller learns of a broken file from the
// return value. A failed request leaves an earlier pending one untouched.
static bool Deferred(int index, const std::string* name) {
  std::string n;
  int i;
  if (!Resolve(index, name, n, i)) return false;
  auto table = Parse(n);
  if (!table) return false;
  auto& s = SceneLoaderState::Get();
  s.pending = table;  // a later request in the same frame wins, as the last call decides
  s.pendingName = n;
  s.pendingIndex = i;
  return true;
}

// The active scene has already changed when this returns true. A deferred request made earlier
// stays pending and still swaps at the next Step.
static bool Now(int index, const std::string* name) {
  std::string n;
  int i;
  if (!Resolve(index, name, n, i)) return false;
  auto table = Parse(n);
  if (!table) return false;
  SceneLoaderState::Get();  // make sure the hooks exist before the first scene runs
  SceneLoaderState::Swap(*table, n, i);
  return true;
}

// Null means only that the request could not be resolved. A file that fails to parse shows up
// later, on the operation itself.
static std::shared_ptr<SceneLoadOperation> Async(int index, const std::string* name) {
  std::string n;
  int i;
  if (!Resolve(index, name, n, i)) return nullptr;
  auto op = SceneLoaderState::MakeOp(n, i);
  SceneLoaderState::Get().ops.push_back(op);
  return op;
}

bool SceneLoader::LoadScene(int buildIndex) { return Deferred(buildIndex, nullptr); }
// The -1 is a placeholder; Resolve ignores the index when a name is given.
bool SceneLoader::LoadScene(const std::string& name) { return Deferred(-1, &name); }
bool SceneLoader::LoadSceneNow(int buildIndex) { return Now(buildIndex, nullptr); }
bool SceneLoader::LoadSceneNow(const std::string& name) { return Now(-1, &name); }
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex) { return Async(buildIndex, nullptr); }
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(const std::string& name) { return Async(-1, &name); }

// Goes by name through the deferred route, so the file is read again now and the swap follows in
// the SceneActivation phase.
bool SceneLoader::ReloadActiveScene() {
  std::string name = ActiveSceneName();
  return LoadScene(name);
}

std::string SceneLoader::ActiveSceneName() {
  Scene* s = World::Get().activeScene();
  return s ? s->name() : std::string();
}

int SceneLoader::ActiveSceneIndex() {
  Scene* s = World::Get().activeScene();
  return s ? s->buildIndex() : -1;
}

// Covers deferred and asynchronous loads, including an operation held at 0.9; LoadSceneNow never
// shows up here.
bool SceneLoader::IsLoading() {
  auto& s = SceneLoaderState::Get();
  return s.pending != nullptr || !s.ops.empty();
}

}  // namespace engine

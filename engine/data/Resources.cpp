/*
 * Turns names into files under one root folder, loads them and keeps one shared object for each.
 * Assets are owned here and keyed by file path; templates are keyed by name and held as handles to
 * root objects in the asset scene. The public loads wrap quiet functions that hand back a reason
 * instead of logging it. Parsing a document resolves its references through those same functions,
 * so a load can re-enter this code halfway through another, and the two in-progress records in the
 * shared state turn a cycle into an error. Nothing here locks.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/ResourcesInternal.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* kTemplateExt = ".template.json";
const char* kDataAssetExt = ".asset.json";

struct LoaderEntry {
  std::string ext;
  const ClassInfo* cls;
  Resources::Loader fn;
};

// The single cache state. An entry in loadingTemplates or loadingAssets exists only while that
// file is being parsed or loaded, so finding a name there means the request came from inside its
// own load.
struct State {
  fs::path root;
  bool rootSet = false;
  std::vector<LoaderEntry> loaders;  // longest extension first
  std::unordered_map<std::string, std::unique_ptr<Object>> assets;  // by file path
  std::unordered_map<std::string, Ref<SceneObject>> templates;       // by name
  std::vector<std::string> loadingTemplates;                         // the chain being loaded
  std::unordered_set<std::string> loadingAssets;
  bool resetHooked = false;
};

// Binary mode keeps the bytes as they are on disk. An empty file counts as success and gives an
// empty string.
bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::unique_ptr<Object> LoadTextFile(const fs::path& file, const std::string&) {
  auto t = std::make_unique<TextAsset>();
  if (!ReadFile(file, t->text)) {
    Log::Error("Resources: cannot read " + file.string());
    return nullptr;
  }
  return t;
}

void AddLoader(State& s, LoaderEntry e) {
  // Re-registering an extension for the same class replaces the loader (tests, hot reload).
  for (auto& l : s.loaders)
    if (l.ext == e.ext && l.cls == e.cls) {
      l.fn = std::move(e.fn);
      return;
    }
  // Lookups take the first match, so the order is the priority: with both X.asset.json and X.json
  // present, the former is tried first. The stable sort leaves extensions of equal length in
  // registration order.
  s.loaders.push_back(std::move(e));
  std::stable_sort(s.loaders.begin(), s.loaders.end(),
                   [](const LoaderEntry& a, const LoaderEntry& b) { return a.ext.size() > b.ext.size(); });
}

// Built on first use and never deleted, so it stays usable during static destruction.
State& S() {
  static State* s = [] {
    auto* st = new State();
    // Data assets are handled by the cache itself (they need the document parser); the
    // entry only makes the extension known to lookups.
    AddLoader(*st, {kDataAssetExt, &DataAsset::StaticClass(), nullptr});
    AddLoader(*st, {".json", &TextAsset::StaticClass(), LoadTextFile});
    AddLoader(*st, {".txt", &TextAsset::StaticClass(), LoadTextFile});
    return st;
  }();
  if (!s->resetHooked) {
    // Set before World is touched, so a call that came back here could not add the hook twice.
    s->resetHooked = true;
    World::Get().AddResetHook([] { Resources::Clear(); });
  }
  return *s;
}

// Forces the state and the reset hook into being at static initialisation, before any resource is
// asked for.
[[maybe_unused]] const bool kHooked = (S(), true);

// With SMK_ASSETS_DIR set to "data" this gives data/Resources; unset or empty gives
// assets/Resources.
fs::path DefaultRoot() {
  if (const char* env = std::getenv("SMK_ASSETS_DIR"); env && *env) return (fs::path(env) / "Resources").lexically_normal();
  return fs::path("assets") / "Resources";
}

// Whether a loader making `made` can answer a request for `wanted`: the loader's class may be
// more general (the data asset loader makes any DataAsset subclass) or more specific.
bool Compatible(const ClassInfo& made, const ClassInfo& wanted) { return made.IsA(wanted) || wanted.IsA(made); }

Object* LoadWith(State& s, const LoaderEntry& l, const fs::path& file, const std::string& name, const ClassInfo& wanted,
                 std::string* why) {
  std::string key = file.string();
  // One file makes one object, whatever class is asked for. A cached object of the wrong class is
  // therefore an error, not a reason to load the file again.
  if (auto it = s.assets.find(key); it != s.assets.end()) {
    Object* o = it->second.get();
    if (!o->IsA(wanted)) {
      if (why) *why = key + ": is a " + o->GetClass().name + ", not a " + wanted.name;
      return nullptr;
    }
    return o;
  }
  if (s.loadingAssets.count(key)) {
    if (why) *why = key + ": data assets refer to each other in a cycle";
    return nullptr;
  }
  std::unique_ptr<Object> made;
  if (l.ext == kDataAssetExt) {
    std::string text;
    if (!ReadFile(file, text)) {
      if (why) *why = key + ": cannot read file";
      return nullptr;
    }
    s.loadingAssets.insert(key);
    DocumentError err;
    // A caller may ask for something more general than DataAsset, such as Object. The parser still
    // has to be limited to data assets, so the base is never wider than DataAsset.
    const ClassInfo& base = wanted.IsA(DataAsset::StaticClass()) ? wanted : DataAsset::StaticClass();
    made = detail::ParseDataAsset(text, key, base, &err);
    s.loadingAssets.erase(key);
    if (!made) {
      if (why) *why = err.ToString();
      return nullptr;
    }
  } else {
    s.loadingAssets.insert(key);
    made = l.fn ? l.fn(file, name) : nullptr;
    s.loadingAssets.erase(key);
    if (!made) {
      if (why) *why = key + ": failed to load";
      return nullptr;
    }
  }
  // Compatible also admits loaders whose class is more general than the wanted one, so the real
  // class is known only now.
  if (!made->IsA(wanted)) {
    if (why) *why = key + ": is a " + made->GetClass().name + ", not a " + wanted.name;
    return nullptr;
  }
  // "Sounds/Win" gets the object name "Win", while an Asset also keeps the full resource name.
  made->SetName(fs::path(name).filename().string());
  if (auto* a = dynamic_cast<Asset*>(made.get())) a->SetResourceName(name);
  Object* raw = made.get();
  // Stored only after every check, so a failed load leaves no entry and the next request reads the
  // file again.
  s.assets[key] = std::move(made);
  return raw;
}

bool BadName(const std::string& name) {
  if (name.empty()) return true;
  // Names stay inside the resources folder.
  fs::path p(name);
  // Joining an absolute path to the root would discard the root.
  if (p.is_absolute()) return true;
  for (auto& part : p)
    if (part == "..") return true;
  return false;
}

}  // namespace

// ------------------------------------------------------------------ internal, quiet

namespace detail {

Object* LoadResourceQuiet(const std::string& name, const ClassInfo& wanted, std::string* why) {
  State& s = S();
  if (BadName(name)) {
    if (why) *why = "bad resource name \"" + name + "\"";
    return nullptr;
  }
  if (wanted.IsA(SceneObject::StaticClass())) return LoadTemplateQuiet(name, why);
  std::string firstWhy;
  for (const LoaderEntry& l : s.loaders) {
    if (!Compatible(*l.cls, wanted)) continue;
    fs::path file = Resources::Root() / (name + l.ext);
    // With an error code the check does not throw; a file system error reads as no such file.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::string w;
    if (Object* o = LoadWith(s, l, file, name, wanted, &w)) return o;
    // A failed file does not end the search, as a shorter extension may still answer. If none
    // does, the first failure is reported, the one with the highest priority.
    if (firstWhy.empty()) firstWhy = w;
  }
  if (why)
    *why = !firstWhy.empty() ? firstWhy
                             : "no " + wanted.name + " resource \"" + name + "\" under " + Resources::Root().string();
  return nullptr;
}

SceneObject* LoadTemplateQuiet(const std::string& name, std::string* why) {
  State& s = S();
  if (BadName(name)) {
    if (why) *why = "bad template name \"" + name + "\"";
    return nullptr;
  }
  if (auto it = s.templates.find(name); it != s.templates.end()) {
    // The handle reads null once the template's object has been destroyed elsewhere; the stale
    // entry is then dropped and the file loaded afresh.
    if (SceneObject* o = it->second.get()) return o;
    s.templates.erase(it);
  }
  // If A uses B and B uses A, the chain holds A, B when A is requested again, and the message
  // reads "A -> B -> A".
  if (std::find(s.loadingTemplates.begin(), s.loadingTemplates.end(), name) != s.loadingTemplates.end()) {
    std::string chain;
    for (auto& n : s.loadingTemplates) chain += n + " -> ";
    if (why) *why = "template reference cycle: " + chain + name;
    return nullptr;
  }
  fs::path file = Resources::Root() / (name + kTemplateExt);
  s.loadingTemplates.push_back(name);
  DocumentError err;
  auto table = ParseDocumentFile(file, &err);
  // Popped before any of the returns below, so a failed parse leaves the chain as it was.
  s.loadingTemplates.pop_back();
  if (!table) {
    if (why) *why = err.ToString();
    return nullptr;
  }
  // Checked before Instantiate, so a refused document leaves no objects in the asset scene.
  if (table->rootCount() != 1) {
    if (why) *why = file.string() + ": a template has exactly one root object, this one has " +
                    std::to_string(table->rootCount());
    return nullptr;
  }
  std::vector<SceneObject*> roots = table->Instantiate(World::Get().assetScene());
  SceneObject* root = roots.empty() ? nullptr : roots[0];
  if (!root) {
    if (why) *why = file.string() + ": no root object";
    return nullptr;
  }
  s.templates[name] = Ref<SceneObject>(root);
  return root;
}

}  // namespace detail

// ------------------------------------------------------------------ public

void Resources::SetRoot(const fs::path& given) {
  State& s = S();
  fs::path dir = given.lexically_normal();
  if (dir.filename().empty()) dir = dir.parent_path();  // "assets/Resources/" -> "assets/Resources"
  if (s.rootSet && s.root == dir) return;
  // Templates are keyed by name alone, so entries from the old folder would otherwise answer for
  // the new one.
  Clear();
  s.root = dir;
  s.rootSet = true;
}

const fs::path& Resources::Root() {
  State& s = S();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

// Only the address of assetClass is kept, so it must outlive the cache. Objects already cached
// from a replaced loader stay as they are.
void Resources::RegisterLoader(const std::string& extension, const ClassInfo& assetClass, Loader fn) {
  if (extension.empty() || extension[0] != '.' || !fn) {
    Log::Error("Resources: a loader needs an extension starting with '.' and a function (got \"" + extension + "\")");
    return;
  }
  AddLoader(S(), {extension, &assetClass, std::move(fn)});
}

Object* Resources::Load(const std::string& name, const ClassInfo& wanted) {
  std::string why;
  Object* o = detail::LoadResourceQuiet(name, wanted, &why);
  if (!o) Log::Warning("Resources: " + why);
  return o;
}

TextAsset* Resources::LoadText(const std::string& name) { return Load<TextAsset>(name); }

SceneObject* Resources::LoadTemplate(const std::string& name) {
  std::string why;
  SceneObject* o = detail::LoadTemplateQuiet(name, &why);
  if (!o) Log::Error("Resources: " + why);
  return o;
}

// On success `why` is left untouched, so test the returned pointer, not the text.
SceneObject* Resources::LoadTemplate(const std::string& name, std::string& why) {
  return detail::LoadTemplateQuiet(name, &why);
}

// True means only that a file is there; loading it may still fail. Templates have no loader entry,
// hence the separate check.
bool Resources::Exists(const std::string& name) {
  if (BadName(name)) return false;
  std::error_code ec;
  if (fs::is_regular_file(Root() / (name + kTemplateExt), ec)) return true;
  for (const LoaderEntry& l : S().loaders)
    if (fs::is_regular_file(Root() / (name + l.ext), ec)) return true;
  return false;
}

// Follows the search order of LoadResourceQuiet but stops at the first existing file, without
// trying to load it.
fs::path Resources::FileFor(const std::string& name, const ClassInfo& wanted) {
  if (BadName(name)) return {};
  std::error_code ec;
  if (wanted.IsA(SceneObject::StaticClass())) {
    fs::path f = Root() / (name + kTemplateExt);
    return fs::is_regular_file(f, ec) ? f : fs::path{};
  }
  for (const LoaderEntry& l : S().loaders) {
    if (!Compatible(*l.cls, wanted)) continue;
    fs::path f = Root() / (name + l.ext);
    if (fs::is_regular_file(f, ec)) return f;
  }
  return {};
}

// Raw pointers obtained from Load dangle after this. The root and the registered loaders are kept.
void Resources::Clear() {
  State& s = S();
  // Templates first: their fields may point at assets, which must outlive nothing.
  auto templates = std::move(s.templates);
  // A moved-from map has no guaranteed content, so it is emptied explicitly. The loop walks the
  // local map, which changes to the cache during destruction cannot disturb.
  s.templates.clear();
  for (auto& [name, ref] : templates)
    if (SceneObject* o = ref.get()) World::Get().DestroyImmediate(o);
  s.assets.clear();
}

}  // namespace engine

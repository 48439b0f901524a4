// Spawn-marker check: every baked record of every character marker must resolve against a copy
// of the marker's character template; a record that would find nothing is reported.
#include "Checks.h"
#include "characters/CharacterPool.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace engine;
using namespace Torvik::Smackaroo::Scripts::Pooling;

// The type selects one list: empty stands for the object itself, the two transform types share the
// second list, and every other type falls to the component list. Names are compared whole, so
// "localPosition" matches but "localPosition.x" does not.
bool IsBuiltinMember(const std::string& type, const std::string& prop) {
  static const char* objectMembers[] = {"m_Layer", "m_Name", "m_IsActive", "m_TagString"};
  static const char* transformMembers[] = {"localPosition", "localRotation", "localScale", "m_RootOrder"};
  static const char* componentMembers[] = {"m_Enabled", "m_Materials", "m_Controller", "m_Avatar", "m_ApplyRootMotion"};
  if (type.empty()) {
    for (auto* m : objectMembers)
      if (prop == m) return true;
    return false;
  }
  if (type == "Transform" || type == "RectTransform") {
    for (auto* m : transformMembers)
      if (prop == m) return true;
    return false;
  }
  for (auto* m : componentMembers)
    if (prop == m) return true;
  return false;
}

// Looks up the part of the path before the first dot, so "colors.size" is tested as "colors".
// Without a dot, find gives npos and substr keeps the whole name. Deeper parts of the path are not
// checked.
bool HasMember(const Component* c, const std::string& prop) {
  std::string first = prop.substr(0, prop.find('.'));
  const ClassInfo& cls = c->GetClass();
  return cls.FindField(first) || cls.FindProperty(first);
}

// Replays the marker's records on a fresh copy of its template, in stages: each group of records
// is resolved before it is applied, and the states, overrides and later groups are judged against
// the copy as the removals and additions left it. Keep that order when adding a check.
void CheckMarker(CharacterSpawn* s, const std::string& where, std::vector<std::string>& problems) {
  auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
  if (!s->sourcePrefab) {
    report("marker without a character template");
    return;
  }
  SceneObject* copy = CharacterPool::Rent(s->sourcePrefab.get());
  // Has to come before the first Resolve, because the records name their objects by path within
  // this copy.
  CharacterPool::BuildPathMap(copy);
  for (auto& r : s->removedComponents)
    if (!CharacterPool::ResolveComponent(r.path, r.typeName, r.typeIndex))
      report("removed component " + r.typeName + "[" + std::to_string(r.typeIndex) + "] at '" + r.path + "' finds nothing");
  for (auto& r : s->removedObjects)
    if (!CharacterPool::Resolve(r.path)) report("removed object '" + r.path + "' finds nothing");
  // Applied only after both removal loops; otherwise a removal that worked would be reported as
  // finding nothing.
  CharacterPool::ApplyRemovals(s);
  for (auto& r : s->addedComponents) {
    if (!CharacterPool::Resolve(r.path)) report("added component " + r.typeName + " at '" + r.path + "' finds no object");
    if (!r.template_) report("added component " + r.typeName + " at '" + r.path + "' has no template component");
  }
  CharacterPool::ApplyAdditions(s);
  for (auto& r : s->componentStates) {
    if (!r.template_) report("component state " + r.typeName + " at '" + r.path + "' has no template component");
    if (!CharacterPool::ResolveComponent(r.path, r.typeName, r.typeIndex))
      report("component state " + r.typeName + "[" + std::to_string(r.typeIndex) + "] at '" + r.path + "' finds nothing");
  }
  // The object must resolve first. Object and transform overrides are then settled by name alone,
  // while other types also need the component itself to be found.
  for (auto& ov : s->overrides) {
    if (!CharacterPool::Resolve(ov.path)) {
      report("override " + ov.prop + " at '" + ov.path + "' finds no object");
      continue;
    }
    if (ov.type.empty() || ov.type == "Transform" || ov.type == "RectTransform") {
      if (!IsBuiltinMember(ov.type, ov.prop)) report("override " + ov.prop + " at '" + ov.path + "' names no member");
      continue;
    }
    Component* c = CharacterPool::ResolveComponent(ov.path, ov.type, ov.typeIndex);
    if (!c) {
      report("override " + ov.type + "." + ov.prop + " at '" + ov.path + "' finds no component");
      continue;
    }
    // A built-in name passes without a look at the class; other names must be a field or property
    // of the component found.
    if (!IsBuiltinMember(ov.type, ov.prop) && !HasMember(c, ov.prop))
      report("override " + ov.type + "." + ov.prop + " at '" + ov.path + "' names no member");
  }
  for (auto& a : s->attachments) {
    if (!a.child) report("attachment under '" + a.parentPath + "' has no object");
    if (!CharacterPool::Resolve(a.parentPath)) report("attachment parent '" + a.parentPath + "' finds nothing");
  }
  for (auto& r : s->arraySizes) {
    // A direct reference to the owner wins; the path, type and index are used only when it is
    // null.
    Object* owner = r.owner.get();
    if (!owner) owner = CharacterPool::ResolveComponent(r.ownerPath, r.ownerType, r.ownerTypeIndex);
    if (!owner) report("array size " + r.arrayPath + " finds no owner " + r.ownerType + " at '" + r.ownerPath + "'");
    else if (!owner->GetClass().FindField(r.arrayPath.substr(0, r.arrayPath.find('.'))))
      report("array size " + r.arrayPath + " names no member of " + owner->GetClass().name);
  }
  // A record without a field name is skipped. One with a direct target needs only its owner, as
  // there is no target path to resolve.
  for (auto& r : s->backReferences) {
    if (r.field.empty()) continue;
    Object* owner = r.owner.get();
    if (!owner) owner = CharacterPool::ResolveComponent(r.ownerPath, r.ownerType, r.ownerTypeIndex);
    if (!owner) report("back reference " + r.field + " finds no owner " + r.ownerType + " at '" + r.ownerPath + "'");
    if (r.directTarget) continue;
    CharacterSpawn* other = r.targetSpawn.get();
    // A target in another marker is sought in that marker's source template, through TargetMap, so
    // this marker's PathMap stays intact for the records that follow. A null target marker, or
    // this marker itself, means the target lies in the current copy.
    if (other && other != s) {
      if (!other->sourcePrefab) {
        report("back reference " + r.field + " points at a marker without a template");
        continue;
      }
      CharacterPool::BuildMapInto(CharacterPool::TargetMap, other->sourcePrefab.get());
      if (!CharacterPool::ResolveIn(CharacterPool::TargetMap, r.targetPath, r.targetType, r.targetTypeIndex))
        report("back reference " + r.field + " -> '" + r.targetPath + "' finds nothing in " + other->sceneObject()->name());
    } else if (!CharacterPool::ResolveIn(CharacterPool::PathMap, r.targetPath, r.targetType, r.targetTypeIndex)) {
      report("back reference " + r.field + " -> '" + r.targetPath + "' finds nothing");
    }
  }
  DestroyImmediate(copy);
}

// Works in two passes over one copy of the level: first each marker's records are checked singly,
// then the whole level is built and the pool's own complaints are collected. Templates without
// markers return before anything is copied.
void CheckSpawns(const std::string&, const SceneObject& root, std::vector<std::string>& problems) {
  auto markers = root.GetComponentsInChildren<CharacterSpawn>(true);
  if (markers.empty()) return;
  // Work on a copy of the level so the template itself stays untouched.
  SceneObject* holder = SceneObject::Create("~ValidateSpawns");
  // Switched off before the level is instantiated beneath it, so the copy is never active in the
  // hierarchy.
  holder->SetActive(false);
  SceneObject* level = Instantiate(&root, holder->transform());
  for (CharacterSpawn* s : level->GetComponentsInChildren<CharacterSpawn>(true)) {
    std::string path;
    // Builds the path from the marker upwards and stops short of the level root: a marker "Spawn"
    // under "Enemies" gives "Enemies/Spawn".
    for (Transform* t = s->transform(); t && t != level->transform(); t = t->parent())
      path = t->sceneObject()->name() + (path.empty() ? "" : "/" + path);
    CheckMarker(s, path, problems);
  }
  // A full build of the copy, reporting what the pool itself warns about.
  LogCapture log;
  CharacterPool::BuildLevel(level);
  // rfind with position 0 is a prefix test, so only messages that begin with the pool's tag count,
  // and Info entries are ignored.
  for (auto& e : log.Entries())
    if (e.level != LogLevel::Info && e.message.rfind("CharacterPool: ", 0) == 0) problems.push_back(e.message);
  // The level is released while its objects still exist; destroying the holder then removes the
  // copy.
  CharacterPool::ReleaseLevel(level);
  DestroyImmediate(holder);
}

// The comma expression registers the check and yields true, so it happens while the program's
// statics are initialized.
[[maybe_unused]] const bool registered = (validate::RegisterTemplateCheck("spawn markers", &CheckSpawns), true);

}  // namespace

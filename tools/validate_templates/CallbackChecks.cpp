// Callback-list check: every call a template binds (callback lists, arrays and records holding
// them) must name a target, and the target's class must bind the method by that name. Such a
// call would otherwise only be skipped with a warning when the list runs in the game.
#include "Checks.h"
#include "engine/core/Transform.h"
#include "engine/data/CallbackList.h"

namespace {

using namespace engine;

std::string PathOf(const SceneObject* o) {
  std::string path = o->name();
  for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

void CheckCalls(const std::vector<PersistentCall>& calls, const std::string& where, std::vector<std::string>& problems) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const PersistentCall& call = calls[i];
    const std::string at = where + ": call " + std::to_string(i) + " (" + call.methodName + ")";
    Object* target = call.target.object();
    if (!target) {
      problems.push_back(at + ": no target");
      continue;
    }
    if (!target->GetClass().FindMethod(call.methodName))
      problems.push_back(at + ": " + target->GetClass().name + " has no bindable method \"" + call.methodName + "\"");
  }
}

// Walks a value of `type` at `p` for the callback lists inside it.
void Walk(const TypeInfo& type, void* p, const std::string& where, std::vector<std::string>& problems, int depth) {
  if (depth > 8 || !p) return;
  if (type.kind == TypeKind::Record) {
    const ClassInfo* cls = type.Class();
    if (!cls) return;
    if (const FieldInfo* calls = cls->FindField("calls");
        calls && calls->type->IsList() && calls->type->element->Class() == &PersistentCall::StaticClass()) {
      CheckCalls(calls->Get<std::vector<PersistentCall>>(p), where, problems);
      return;
    }
    for (const FieldInfo* f : cls->AllFields()) Walk(*f->type, f->address(p), where + "." + f->name, problems, depth + 1);
  } else if (type.IsList() && type.element && type.element->kind == TypeKind::Record) {
    for (size_t i = 0; i < type.count(p); ++i)
      Walk(*type.element, type.at(p, i), where + "[" + std::to_string(i) + "]", problems, depth + 1);
  }
}

void CheckCallbacks(const std::string&, const SceneObject& root, std::vector<std::string>& problems) {
  root.VisitDepthFirst(true, [&](const SceneObject* o) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      const ClassInfo& cls = c->GetClass();
      for (const FieldInfo* f : cls.AllFields())
        Walk(*f->type, f->address(static_cast<Object*>(c)), PathOf(o) + ": " + cls.name + "." + f->name, problems, 0);
    }
    return true;
  });
}

const bool registered = (validate::RegisterTemplateCheck("callback lists", &CheckCallbacks), true);

}  // namespace

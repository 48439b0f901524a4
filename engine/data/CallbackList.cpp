/*
 * Builds, runs and edits callback lists, and registers their persistent part for reflection. A run
 * starts in Invoke, which puts an InvokeGuard on the stack, passes it to InvokePersistent and then
 * walks a copy of the listeners, asking the guard after each callee returns whether the list still
 * exists. A persistent call is looked up afresh each time it runs: the target first, then the
 * method by name, then the fit of the argument. The typed lists share InvokePersistent and bring
 * their own Invoke from the header template.
 */
#include "engine/data/CallbackList.h"

#include "engine/core/Log.h"

namespace engine {

SMK_REGISTER(PersistentCall, "Engine.PersistentCall") {
  SMK_FIELD(target);
  SMK_FIELD(methodName);
  SMK_FIELD(argKind);
  SMK_FIELD(boolArg);
  SMK_FIELD(intArg);
  SMK_FIELD(floatArg);
  SMK_FIELD(stringArg);
  SMK_FIELD(objectArg);
  SMK_FIELD(dynamic);
}

SMK_REGISTER(CallbackList, "Engine.CallbackList") { SMK_FIELD(calls); }
SMK_REGISTER(BoolCallbackList, "Engine.BoolCallbackList") { SMK_FIELD(calls); }
SMK_REGISTER(IntCallbackList, "Engine.IntCallbackList") { SMK_FIELD(calls); }
SMK_REGISTER(FloatCallbackList, "Engine.FloatCallbackList") { SMK_FIELD(calls); }
SMK_REGISTER(StringCallbackList, "Engine.StringCallbackList") { SMK_FIELD(calls); }

Arg PersistentCall::FixedArg() const {
  switch (argKind) {
    case CallArgKind::None: return std::monostate{};
    case CallArgKind::Bool: return boolArg;
    case CallArgKind::Int: return intArg;
    case CallArgKind::Float: return floatArg;
    case CallArgKind::String: return stringArg;
    case CallArgKind::Object: return objectArg.get();
  }
  // Reached when argKind holds a number outside the enum; the call then counts as having no
  // argument.
  return std::monostate{};
}

PersistentCall PersistentCall::Make(Object* t, std::string m) {
  PersistentCall c;
  c.target = t;
  c.methodName = std::move(m);
  return c;
}
PersistentCall PersistentCall::Make(Object* t, std::string m, bool arg) {
  PersistentCall c = Make(t, std::move(m));
  c.argKind = CallArgKind::Bool;
  c.boolArg = arg;
  return c;
}
PersistentCall PersistentCall::Make(Object* t, std::string m, int arg) {
  PersistentCall c = Make(t, std::move(m));
  c.argKind = CallArgKind::Int;
  c.intArg = arg;
  return c;
}
PersistentCall PersistentCall::Make(Object* t, std::string m, float arg) {
  PersistentCall c = Make(t, std::move(m));
  c.argKind = CallArgKind::Float;
  c.floatArg = arg;
  return c;
}
// Text has to arrive as a std::string to get here. A bare string literal prefers the bool
// overload, because pointer to bool is a built-in conversion and std::string is not.
PersistentCall PersistentCall::Make(Object* t, std::string m, std::string arg) {
  PersistentCall c = Make(t, std::move(m));
  c.argKind = CallArgKind::String;
  c.stringArg = std::move(arg);
  return c;
}
PersistentCall PersistentCall::Make(Object* t, std::string m, Object* arg) {
  PersistentCall c = Make(t, std::move(m));
  c.argKind = CallArgKind::Object;
  c.objectArg = arg;
  return c;
}

namespace {

bool IsNumberLike(const Arg& a) {
  return std::holds_alternative<bool>(a) || std::holds_alternative<int>(a) || std::holds_alternative<float>(a);
}

// Whether an argument can be handed to a method of kind k. Numbers convert among themselves
// (a float slider bound to an int method still works); strings and objects must match.
bool Fits(ArgKind k, const Arg& a) {
  // An empty argument fits every kind, so a call with argKind None may name a method that takes a
  // value. An int given to a String method does not fit.
  switch (k) {
    case ArgKind::None: return true;  // the argument is ignored
    case ArgKind::Bool:
    case ArgKind::Int:
    case ArgKind::Float: return IsNumberLike(a) || std::holds_alternative<std::monostate>(a);
    case ArgKind::String: return std::holds_alternative<std::string>(a) || std::holds_alternative<std::monostate>(a);
    case ArgKind::Object: return std::holds_alternative<Object*>(a) || std::holds_alternative<std::monostate>(a);
  }
  return false;
}

}  // namespace

void CallbackListBase::InvokePersistent(const Arg* dynamicArg, const detail::InvokeGuard& guard) const {
  if (calls.empty()) return;
  // A call may change this list (a handler clearing its own button); run what was there.
  std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& c : snapshot) {
    Object* target = c.target.get();
    if (!target) {
      Log::Warning("Callback list: target of \"" + c.methodName + "\" is missing or destroyed; call skipped");
      continue;
    }
    const MethodInfo* m = target->GetClass().FindMethod(c.methodName);
    if (!m) {
      Log::Warning("Callback list: " + target->GetClass().name + " has no bindable method \"" + c.methodName +
                       "\"; call skipped",
                   target);
      continue;
    }
    // On a plain CallbackList the dynamic flag has no effect, since its Invoke passes a null
    // dynamicArg.
    Arg arg = (c.dynamic && dynamicArg) ? *dynamicArg : c.FixedArg();
    if (!Fits(m->arg, arg)) {
      Log::Warning("Callback list: argument of \"" + c.methodName + "\" does not fit " + target->GetClass().name +
                       "." + c.methodName + "; call skipped",
                   target);
      continue;
    }
    m->invoke(target, arg);
    // c and target's name lookup used the local snapshot, but members of this list may be gone
    // after invoke, so nothing may read them before this test.
    if (guard.gone()) return;  // the call destroyed this list
  }
}

// Ids count up separately in each list, so an id is only meaningful to the list that issued it.
void CallbackListBase::RemoveListener(ListenerId id) { EraseListener(id); }
void CallbackListBase::RemoveAllListeners() { EraseAllListeners(); }

ListenerId CallbackList::AddListener(std::function<void()> fn) {
  ListenerId id = NextId();
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void CallbackList::Invoke() const {
  detail::InvokeGuard guard(invoking_);
  InvokePersistent(nullptr, guard);
  if (guard.gone() || listeners_.empty()) return;
  // Copied after the persistent calls have run, so a listener that one of them adds is already
  // called in this Invoke.
  auto snapshot = listeners_;
  for (auto& l : snapshot) {
    if (l.second) l.second();
    if (guard.gone()) return;
  }
}

void CallbackList::EraseListener(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->first == id) {
      listeners_.erase(it);
      // Erasing invalidates the iterator, so the loop must end here; ids are unique within a list.
      break;
    }
}

void CallbackList::EraseAllListeners() {
  listeners_.clear();
}

}  // namespace engine

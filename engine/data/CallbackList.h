#pragma once
// Callback lists: calls configured in templates plus listeners added in code.
//
// A list holds an ordered set of persistent calls (target object, method name, fixed
// argument) that templates write, and run-time listeners (std::function) that code adds and
// removes by id. Invoke() runs the persistent calls in order, each through the target class's
// member table (ClassInfo::FindMethod), then the listeners in the order they were added.
//
// - An empty list does nothing.
// - A call whose target was destroyed, or whose method the target's class does not bind, is
//   skipped with one warning per skipped call; the rest still run.
// - Both sets are snapshotted at the start of Invoke: listeners added or removed while the
//   list runs take effect on the next Invoke.
// - A call or listener that destroys the list itself (its component's object) ends the run
//   there: nothing more of that list is called or read.
// - Copying a list (copying a template, CopyFields) copies the persistent calls only; the
//   copy's targets are remapped like any other reference. Listeners belong to the code that
//   added them and stay with the original. Moving a list moves both.
//
// The typed lists (BoolCallbackList, IntCallbackList, FloatCallbackList, StringCallbackList)
// pass Invoke's argument to their listeners, and to persistent calls marked `dynamic` (the
// toggle's "on value changed", a drop-down's selected index). Non-dynamic calls use their
// fixed argument.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// Kind of a persistent call's fixed argument.
enum class CallArgKind : uint8_t { None, Bool, Int, Float, String, Object };
SMK_ENUM(CallArgKind, "Engine.CallArgKind", None, Bool, Int, Float, String, Object)

struct PersistentCall {
  SMK_RECORD(PersistentCall)
  Ref<Object> target;
  std::string methodName;
  CallArgKind argKind = CallArgKind::None;
  bool boolArg = false;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
  Ref<Object> objectArg;
  // Typed lists only: pass the value given to Invoke instead of the fixed argument.
  bool dynamic = false;

  // The fixed argument as a method argument.
  Arg FixedArg() const;
  static PersistentCall Make(Object* target, std::string method);
  static PersistentCall Make(Object* target, std::string method, bool arg);
  static PersistentCall Make(Object* target, std::string method, int arg);
  static PersistentCall Make(Object* target, std::string method, float arg);
  static PersistentCall Make(Object* target, std::string method, std::string arg);
  static PersistentCall Make(Object* target, std::string method, Object* arg);
};

using ListenerId = int;

namespace detail {
// One running Invoke of a list; `destroyed` is set when the list goes while it runs.
struct InvokeScope {
  bool destroyed = false;
  InvokeScope* outer = nullptr;
};
// Kept by every list: the innermost running Invoke. Never copied or moved with the list.
class InvokeTracker {
 public:
  InvokeTracker() = default;
  InvokeTracker(const InvokeTracker&) {}
  InvokeTracker& operator=(const InvokeTracker&) { return *this; }
  ~InvokeTracker() {
    for (InvokeScope* s = top; s; s = s->outer) s->destroyed = true;
  }
  InvokeScope* top = nullptr;
};
// Enters an Invoke of a list for its lifetime; leaves it only if the list still exists.
class InvokeGuard {
 public:
  explicit InvokeGuard(InvokeTracker& t) : tracker_(t) {
    scope_.outer = t.top;
    t.top = &scope_;
  }
  ~InvokeGuard() {
    if (!scope_.destroyed) tracker_.top = scope_.outer;
  }
  InvokeGuard(const InvokeGuard&) = delete;
  InvokeGuard& operator=(const InvokeGuard&) = delete;
  bool gone() const { return scope_.destroyed; }

 private:
  InvokeTracker& tracker_;
  InvokeScope scope_;
};
}  // namespace detail

// Shared by every kind of list: the persistent calls and the listener bookkeeping.
class CallbackListBase {
 public:
  CallbackListBase() = default;
  CallbackListBase(const CallbackListBase& o) : calls(o.calls) {}
  CallbackListBase& operator=(const CallbackListBase& o) {
    calls = o.calls;
    return *this;
  }
  CallbackListBase(CallbackListBase&&) noexcept = default;
  CallbackListBase& operator=(CallbackListBase&&) noexcept = default;

  std::vector<PersistentCall> calls;

  // Appends a persistent call (what a template would hold).
  void AddPersistentCall(PersistentCall call) { calls.push_back(std::move(call)); }
  size_t persistentCallCount() const { return calls.size(); }
  virtual size_t listenerCount() const = 0;
  // True when Invoke would call nothing.
  bool empty() const { return calls.empty() && listenerCount() == 0; }

  // Removes a listener by the id AddListener returned; unknown ids are ignored.
  void RemoveListener(ListenerId id);
  // Removes every run-time listener; persistent calls stay.
  void RemoveAllListeners();

 protected:
  // Runs the persistent calls. `dynamicArg` is Invoke's argument for typed lists, else null.
  // Stops early once `guard` sees the list destroyed.
  void InvokePersistent(const Arg* dynamicArg, const detail::InvokeGuard& guard) const;
  mutable detail::InvokeTracker invoking_;
  ListenerId NextId() { return nextId_++; }
  // Derived lists keep their own std::function vectors; the base only counts and removes.
  virtual void EraseListener(ListenerId id) = 0;
  virtual void EraseAllListeners() = 0;
  virtual ~CallbackListBase() = default;

 private:
  ListenerId nextId_ = 1;
};

// A list whose listeners take no argument (a button's click).
class CallbackList : public CallbackListBase {
  SMK_RECORD(CallbackList)
 public:
  CallbackList() = default;
  ~CallbackList() override = default;
  // Copies take the persistent calls; listeners stay where they were added.
  CallbackList(const CallbackList& o) : CallbackListBase(o) {}
  CallbackList& operator=(const CallbackList& o) {
    CallbackListBase::operator=(o);
    return *this;
  }
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;

  ListenerId AddListener(std::function<void()> fn);
  void Invoke() const;
  size_t listenerCount() const override { return listeners_.size(); }

 private:
  void EraseListener(ListenerId id) override;
  void EraseAllListeners() override;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
};

// A list whose listeners take one value.
template <class T>
class TypedCallbackList : public CallbackListBase {
 public:
  TypedCallbackList() = default;
  ~TypedCallbackList() override = default;
  TypedCallbackList(const TypedCallbackList& o) : CallbackListBase(o) {}
  TypedCallbackList& operator=(const TypedCallbackList& o) {
    CallbackListBase::operator=(o);
    return *this;
  }
  TypedCallbackList(TypedCallbackList&&) noexcept = default;
  TypedCallbackList& operator=(TypedCallbackList&&) noexcept = default;

  ListenerId AddListener(std::function<void(T)> fn) {
    ListenerId id = NextId();
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  size_t listenerCount() const override { return listeners_.size(); }
  void Invoke(T value) const {
    detail::InvokeGuard guard(invoking_);
    Arg a{value};
    InvokePersistent(&a, guard);
    if (guard.gone() || listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
      if (l.second) l.second(value);
      if (guard.gone()) return;
    }
  }

 private:
  void EraseListener(ListenerId id) override {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        break;
      }
  }
  void EraseAllListeners() override { listeners_.clear(); }
  std::vector<std::pair<ListenerId, std::function<void(T)>>> listeners_;
};

#define SMK_TYPED_CALLBACK_LIST_(NAME, T)                      \
  class NAME : public TypedCallbackList<T> {                   \
    SMK_RECORD(NAME)                                           \
   public:                                                     \
    NAME() = default;                                          \
    NAME(const NAME&) = default;                               \
    NAME& operator=(const NAME&) = default;                    \
    NAME(NAME&&) noexcept = default;                           \
    NAME& operator=(NAME&&) noexcept = default;                \
  };
SMK_TYPED_CALLBACK_LIST_(BoolCallbackList, bool)
SMK_TYPED_CALLBACK_LIST_(IntCallbackList, int)
SMK_TYPED_CALLBACK_LIST_(FloatCallbackList, float)
SMK_TYPED_CALLBACK_LIST_(StringCallbackList, std::string)
#undef SMK_TYPED_CALLBACK_LIST_

}  // namespace engine

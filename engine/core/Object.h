#pragma once
// Base of everything that can be referenced: scene objects, components and assets.
//
// Every object owns a slot in a handle table; a handle is (slot, generation). A `Ref<T>`
// stores only the handle, so once the object is gone the reference reads as none instead of
// pointing at freed memory. Handles and refs are for the main thread only.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class ClassInfo;

struct Handle {
  uint32_t index = 0;  // 0 is never used: the none handle
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return index != 0; }
  int64_t ToId() const { return (static_cast<int64_t>(generation) << 32) | index; }
  static Handle FromId(int64_t id) {
    return {static_cast<uint32_t>(id & 0xffffffffu), static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32)};
  }
};

class Object {
 public:
  Object();
  // A copy is a new object: it gets its own handle and the same name.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle handle() const { return handle_; }
  int64_t InstanceId() const { return handle_.ToId(); }

  // Components report the name of their scene object.
  virtual const std::string& name() const { return name_; }
  virtual void SetName(const std::string& n) { name_ = n; }

  virtual const ClassInfo& GetClass() const = 0;
  static const ClassInfo& StaticClass();
  bool IsA(const ClassInfo& c) const;

  // The live object for a handle, or null once it was destroyed.
  static Object* Resolve(Handle h);
  // Live objects right now (for leak checks in tests).
  static size_t LiveCount();

  // Scratch link used while copying a hierarchy: original -> its copy. Engine-internal.
  mutable Object* cloneTarget_ = nullptr;

 protected:
  std::string name_;

 private:
  Handle handle_;
};

// Turns any pointer of an object kind or capability interface into its Object.
template <class T>
inline Object* AsObject(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>)
    return const_cast<Object*>(static_cast<const Object*>(p));
  else
    return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
}

// A weak reference. Reads as none once the object is destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Handle h) : h_(h) {}
  Handle handle() const { return h_; }
  void SetHandle(Handle h) { h_ = h; }
  Object* object() const { return Object::Resolve(h_); }
  bool IsSet() const { return static_cast<bool>(h_); }  // set, alive or not

 protected:
  Handle h_;
};

template <class T>
class Ref : public RefBase {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p ? AsObject(p)->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    Object* o = Object::Resolve(h_);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(o);
    else
      return dynamic_cast<T*>(o);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { h_ = Handle{}; }
};

// True while the object behind r exists; false for none and once it was destroyed. Usable
// through capability-interface refs as well.
template <class T>
inline bool IsAlive(const Ref<T>& r) { return r.get() != nullptr; }

}  // namespace engine

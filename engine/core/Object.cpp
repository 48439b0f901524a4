/*
 * Hands out and recycles the slots behind object handles. Constructors allocate, the destructor
 * frees, and Resolve accepts a handle only while its generation matches the slot's.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

namespace {
struct Slot {
  Object* ptr = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the none handle
  std::vector<uint32_t> freeList;
  size_t live = 0;

  Handle Allocate(Object* o) {
    uint32_t idx;
    if (!freeList.empty()) {
      idx = freeList.back();
      freeList.pop_back();
    } else {
      idx = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[idx].ptr = o;
    ++live;
    return {idx, slots[idx].generation};
  }
  void Free(Handle h) {
    Slot& s = slots[h.index];
    s.ptr = nullptr;
    // Retires old handles before the slot is reused: after a free, (7, 1) no longer matches slot
    // 7, now at generation 2.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    freeList.push_back(h.index);
    --live;
  }
};
HandleTable& Table() {
  static HandleTable* t = new HandleTable();  // never destroyed: objects may outlive static teardown
  return *t;
}
}  // namespace

Object::Object() : handle_(Table().Allocate(this)) {}
Object::Object(const Object& other) : name_(other.name_), handle_(Table().Allocate(this)) {}
// Runs after the derived destructors, so the handle still resolves while they execute.
Object::~Object() { Table().Free(handle_); }

Object* Object::Resolve(Handle h) {
  auto& t = Table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

bool Object::IsA(const ClassInfo& c) const { return GetClass().IsA(c); }

}  // namespace engine

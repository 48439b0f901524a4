#pragma once
// A vector kept from one call to the next of code that runs every frame, so that a steady frame
// makes no heap allocation once it has grown to size. The code may be reached again from inside
// itself (a callback that calls back into it): the inner call then gets a vector of its own.
//
//   static Scratch<Camera*> scratch;
//   ScratchLease<Camera*> list(scratch);   // empty vector, returned (emptied) on leaving
//   list->push_back(c);
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
struct Scratch {
  std::vector<T> buffer;
  bool busy = false;
};

template <class T>
class ScratchLease {
 public:
  explicit ScratchLease(Scratch<T>& s) : s_(s.busy ? nullptr : &s) {
    if (s_) {
      s_->busy = true;
      s_->buffer.clear();
    }
  }
  ~ScratchLease() {
    if (!s_) return;
    s_->buffer.clear();
    s_->busy = false;
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;

  std::vector<T>& get() { return s_ ? s_->buffer : own_; }
  std::vector<T>& operator*() { return get(); }
  std::vector<T>* operator->() { return &get(); }

 private:
  Scratch<T>* s_;
  std::vector<T> own_;
};

// Stable insertion sort: for the short lists sorted every frame (std::stable_sort allocates).
template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
  for (It i = first; i != last; ++i)
    for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

}  // namespace engine

#pragma once
// An event of a stand-in SDK: handlers are added and removed on the main thread and called on
// whichever thread the service delivers on, so the list is guarded and copied before a call.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.emplace_back(++next_, std::move(h));
    return next_;
  }
  void Remove(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.clear();
  }
  int Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(handlers_.size());
  }
  void Invoke(Args... args) const {
    std::vector<std::pair<int, Handler>> now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now = handlers_;
    }
    for (auto& [id, h] : now) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

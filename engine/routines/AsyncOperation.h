#pragma once
// Something that finishes later (a background scene load, a review request): routines can
// `co_await` it. Header-only so modules that do not link the routine scheduler can implement it.
namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  // 0..1; how far the work has come (a held scene activation stops at 0.9).
  virtual float progress() const = 0;
};

}  // namespace engine

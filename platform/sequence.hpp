#pragma once
// Timed sequences: coroutines owned by a behaviour. Inside one,
//   co_await wait(2.5);      // 2.5 s of scaled game time
//   co_await next_frame();   // the next frame
// A sequence starts running at once when started, lives as long as its
// object, and stands still while the time scale is 0.

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/coro.hpp"
#include "platform/recycled_memory.hpp"

namespace vx {

class World;
class Behaviour;

class Sequence {
 public:
  // A sequence's frame (its locals and where it waits) lives in a recycled
  // block: behaviours start sequences as their objects come and go.
  struct promise_type : recycled::Recycled {
    Behaviour* owner = nullptr;
    std::uint64_t sequence_id = 0;

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  Handle handle() const { return handle_; }
  bool done() const { return !handle_ || handle_.done(); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_{};
};

// Implemented in behaviour.cpp: parks the sequence in its world's schedule.
void schedule_sequence_wait(Sequence::Handle handle, double seconds);
void schedule_sequence_next_frame(Sequence::Handle handle);

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const { schedule_sequence_wait(handle, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const { schedule_sequence_next_frame(handle); }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline NextFrame next_frame() { return {}; }

}  // namespace vx

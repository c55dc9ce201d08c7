// Timed routines as C++20 coroutines, owned by the behaviour that started them.
//
//   Routine WinDelay() { co_await WaitSeconds(3); ShowWin(); }
//   RoutineHandle h = StartCoroutine(WinDelay());
//
// A routine is stopped when its owner's object is deactivated or destroyed, or by its handle.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Coro.h"
#include "platform/scene/Object.h"

namespace bb {

struct RoutineState;

/// The return type of a routine function.
class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    /// Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    Handle h_;
};

/// Names a running routine so that it can be stopped. Zero means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { Ready, Scaled, Real, Frame, Until, EndOfFrame };

/// The scheduler's record of one routine.
struct RoutineState {
    uint64_t id = 0;
    Object* owner = nullptr;
    std::shared_ptr<LifeBlock> ownerLife;
    Routine::Handle handle;
    WaitKind wait = WaitKind::Ready;
    double deadline = 0;
    uint64_t frame = 0;
    std::function<bool()> until;
    bool stopped = false;
    bool running = false;
    bool done = false;
    // Deadline of the timed wait that just ended, so that a following wait counts from it and
    // loops do not drift by a frame per wait.
    WaitKind carryKind = WaitKind::Ready;
    double carry = 0;
};

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
}

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled time (frozen while the time scale is 0).
struct WaitSeconds : WaitBase {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Scaled, seconds, nullptr);
    }
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds : WaitBase {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Real, seconds, nullptr);
    }
};

/// Waits until the next frame's routine phase.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Frame, 0, nullptr);
    }
};

/// Waits until after this frame has been rendered.
struct WaitEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::EndOfFrame, 0, nullptr);
    }
};

/// Waits, checking once per frame, until the condition holds.
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Until, 0, condition);
    }
};

}  // namespace bb

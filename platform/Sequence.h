// Timed sequences: C++20 coroutines owned by a component.
//
//     Sequence LevelManager::OffTimerText() {
//         co_await wait(3.0f);
//         hide(TimeOutText);
//     }
//     ...
//     run(OffTimerText());
//
// The first step runs at once, inside run(). Waits are in game seconds: they
// stretch with the time scale and stand still at time scale 0; they end at the
// first frame at which enough game time has passed. Sequences resume after the
// frame steps, in the order they were started. A sequence stops when its owner's
// object is hidden or destroyed, or when stopped through its handle; stopping
// destroys the coroutine frame and its locals at once (a sequence stopped from
// inside its own step finishes that step and is destroyed where it would wait).
#pragma once

#include "platform/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace fh {

class Sequence {
public:
    struct promise_type {
        // What the sequence waits for before its next step.
        enum class Wait : uint8_t { None, Seconds, Frame };
        Wait waitKind = Wait::None;
        double resumeAt = 0;  // game time, for Wait::Seconds
        int suspendFrame = 0;  // frame in which the wait began; a wait ends in a later frame

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Frames are kept blocks (KeptBlocks.h): starting a sequence makes no
        // heap allocation.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine to the scheduler (Component::run).
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_{};
};

// Awaitable: wait this many seconds of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Awaitable: wait for the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

// Names one running sequence so that its owner can stop it. Empty after stop
// or once the sequence has ended.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

}  // namespace fh

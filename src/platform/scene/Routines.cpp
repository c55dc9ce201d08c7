// The routine scheduler and delayed calls of the engine.
#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace bb {

// Runs coroutines and timed callbacks from two engine lists. StartRoutine takes the frame out of a
// Routine, records it and runs it at once up to its first wait. Each wait goes through SuspendOn
// to SuspendCurrent, which stores the condition that ResumeRoutines later tests before calling
// Resume. A stop destroys a waiting frame immediately but only flags a running one, which Resume
// destroys when control comes back. Finished records are erased at the end of a pass, so indexes
// stay valid while callbacks run. An exception that escapes a routine is logged and ends the
// process.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine failed: ") + e.what());
    } catch (...) {
        Log::Error("a routine failed with an unknown error");
    }
    std::abort();
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    Engine::Current().SuspendCurrent(h, kind, seconds, std::move(until));
}
}  // namespace detail

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    if (!owner || !owner->GetGameObject().ActiveInHierarchy() || !owner->GetGameObject().IsLive()) {
        // As with an inactive object in any engine of this kind: nothing starts.
        Log::Warning("a routine cannot start on an inactive object" +
                     std::string(owner ? ": " + owner->GetGameObject().Name() : ""));
        // Release has already taken the frame away from the Routine, so its destructor will not
        // free it and this must.
        h.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = owner;
    state->ownerLife = owner->Life();
    state->handle = h;
    // SuspendCurrent finds the record through this pointer, so it must be set before the first
    // Resume.
    h.promise().state = state.get();
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    RoutineHandle result{raw->id};
    // The body runs here up to its first wait, so the returned handle may name a routine that has
    // already finished. The raw pointer stays good even if the body starts other routines and the
    // list reallocates.
    Resume(*raw);
    return result;
}

void Engine::Resume(RoutineState& s) {
    // Calls nest when a routine's body starts another routine, so the outer one is restored
    // afterwards.
    RoutineState* previous = runningRoutine_;
    runningRoutine_ = &s;
    s.running = true;
    s.wait = WaitKind::Ready;
    s.frame = time_.frameCount;
    s.handle.resume();
    s.running = false;
    // The carried deadline serves only the wait made during this resume. A later one must count
    // from the current time.
    s.carryKind = WaitKind::Ready;
    runningRoutine_ = previous;
    if (s.handle.done())
        s.done = true;
    // Control is back, so a routine that was stopped from within its own body can now have its
    // frame destroyed.
    if (s.done || s.stopped) {
        s.handle.destroy();
        s.handle = nullptr;
        s.done = true;
    }
}

void Engine::SuspendCurrent(Routine::Handle h, WaitKind kind, double seconds,
                            std::function<bool()> until) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    s->until = std::move(until);
    s->frame = time_.frameCount;
    if (kind == WaitKind::Scaled || kind == WaitKind::Real) {
        double now = kind == WaitKind::Scaled ? time_.time : time_.unscaledTime;
        // With a carried deadline of 5.0 and a resume at 5.02, a further one second wait of the
        // same kind ends at 6.0, not 6.02. A wait of the other kind counts from its own clock.
        double base = s->carryKind == kind ? s->carry : now;
        s->deadline = base + seconds;
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started during the pass land beyond this count and are left to a later pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.done || s.running || !s.handle)
            continue;
        if (!s.ownerLife->alive) {
            s.stopped = true;
            s.handle.destroy();
            s.handle = nullptr;
            s.done = true;
            continue;
        }
        // The end-of-frame pass takes only end-of-frame waits, and the ordinary pass takes all the
        // others.
        if (endOfFrame != (s.wait == WaitKind::EndOfFrame))
            continue;
        // A routine never runs twice in one frame's pass, whatever it waits for.
        if (s.frame == time_.frameCount && s.wait != WaitKind::EndOfFrame)
            continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::Ready:
            case WaitKind::Frame:
            case WaitKind::EndOfFrame:
                ready = true;
                break;
            case WaitKind::Scaled:
                // The small tolerance keeps rounding in the clock from costing a whole extra
                // frame.
                ready = time_.time + 1e-9 >= s.deadline;
                break;
            case WaitKind::Real:
                ready = time_.unscaledTime + 1e-9 >= s.deadline;
                break;
            case WaitKind::Until:
                ready = !s.until || s.until();
                break;
        }
        // The condition above is caller code and may have stopped this very routine, which leaves
        // no frame to resume.
        if (!ready || s.done)
            continue;
        if (s.wait == WaitKind::Scaled || s.wait == WaitKind::Real) {
            s.carryKind = s.wait;
            s.carry = s.deadline;
        }
        if (s.wait == WaitKind::EndOfFrame)
            s.frame = 0;
        Resume(s);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->done; });
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle)
        return;
    for (auto& s : routines_) {
        if (s->id != handle.id || s->done)
            continue;
        // A running routine is only flagged, because its frame is still executing. Its code goes
        // on until the next wait or its end.
        s->stopped = true;
        if (!s->running) {
            s->handle.destroy();
            s->handle = nullptr;
            s->done = true;
        }
    }
}

void Engine::StopRoutinesOf(const Object* owner) {
    if (routines_.empty())
        return;
    // Stop those owned by the object itself or by any of its components.
    const auto* go = dynamic_cast<const GameObject*>(owner);
    for (auto& s : routines_) {
        if (s->done)
            continue;
        bool match = s->owner == owner;
        // The life check comes first because the owner pointer may dangle, and the cast would read
        // through it.
        if (!match && go && s->ownerLife->alive) {
            auto* c = dynamic_cast<Component*>(s->owner);
            match = c && &c->GetGameObject() == go;
        }
        if (!match)
            continue;
        s->stopped = true;
        if (!s->running) {
            s->handle.destroy();
            s->handle = nullptr;
            s->done = true;
        }
    }
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (auto& s : routines_) {
        if (s->id == handle.id)
            return !s->done && !s->stopped;
    }
    return false;
}

// Finished and stopped records can linger until the next pass, so the size of the list would count
// too many.
size_t Engine::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

// A negative delay counts as zero, and a repeating call whose rate is not positive fires just
// once.
void Engine::AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float rate,
                       bool repeat) {
    if (!owner || !fn)
        return;
    invokes_.push_back(
        {owner, owner->Life(), std::move(fn), time_.time + std::max(0.0f, delay), rate, repeat});
}

void Engine::RunInvokes() {
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries can be added while calling; copy what is needed first.
        if (invokes_[i].cancelled || !invokes_[i].life->alive) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < invokes_[i].deadline)
            continue;
        std::function<void()> fn = invokes_[i].fn;
        if (invokes_[i].repeat && invokes_[i].rate > 0) {
            // Counting from the old deadline avoids drift: with a rate of 0.5, a call due at 2.0
            // but made at 2.03 is next due at 2.5. The entry is updated before the call, so a
            // cancel made inside the callback holds.
            invokes_[i].deadline += invokes_[i].rate;
        } else {
            invokes_[i].cancelled = true;
        }
        fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.life->alive; });
}

void Engine::CancelInvokes(const Object* owner) {
    if (invokes_.empty())
        return;
    for (auto& e : invokes_) {
        // Entries are only marked, since this may be called from a callback while RunInvokes walks
        // the list.
        if (e.owner == owner)
            e.cancelled = true;
    }
}

bool Engine::HasInvokes(const Object* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.owner == owner && !e.cancelled && e.life->alive;
    });
}

}  // namespace bb
